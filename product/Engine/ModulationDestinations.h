#pragma once

#include "EModulator.h"

#include "Common/Parameters/ModulationDestinationGroup.h"

/** The destinations one of the effect's modulators can choose: "None", the effect's own parameters,
    then the rates and amounts of the modulators that run after it (the kernel runs the sequencer, the
    envelope follower, the second LFO and the first LFO in this order).

    Each entry starts with the group defaults (range 1, limits 0..1); the kernel binds its own groups to
    the parameters' real ranges at set-up. Construction allocates: set-up only.
*/
class ModulationDestinations : public ModulationDestinationGroup
{
public:
    explicit ModulationDestinations (EModulator modulator);
};
