#pragma once

#include "ModulationDestination.h"

#include <string>
#include <vector>

/** The destinations one selector chooses from, in selector order. Not changed once the kernel runs. */
class ModulationDestinationGroup
{
public:
    /** Appends a destination for voice 0 without buffers, transforms or parameter. Allocates: set-up only. */
    void add (std::string name, float range, bool modulateInNotes, bool bipolar, float min, float max);

    std::vector<ModulationDestination> destinations;
};
