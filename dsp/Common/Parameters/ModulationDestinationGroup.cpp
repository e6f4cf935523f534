/*
 * Builds one selector's destinations at set-up. Each add fills a default ModulationDestination
 * with a name, depth, domain flags and limits, then appends it in selector order.
 */
#include "ModulationDestinationGroup.h"

void ModulationDestinationGroup::add (std::string name, float range, bool modulateInNotes, bool bipolar, float min,
                                      float max)
{
    ModulationDestination destination;
    destination.name = std::move (name);
    destination.range = range;
    destination.modulateInNotes = modulateInNotes;
    destination.bipolar = bipolar;
    destination.minValue = min;
    destination.maxValue = max;
    destinations.push_back (std::move (destination));
}
