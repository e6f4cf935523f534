/*
 * Describes kinds of parameter values; the group constructor turns each modulation destination
 * into one named integer choice.
 */
#include "ParameterTemplate.h"

#include "ModulationDestinationGroup.h"
#include "ParameterFlags.h"

ParameterTemplate::ParameterTemplate (ModulationDestinationGroup* group)
    : minValue (0.0f), maxValue (static_cast<float> (group->destinations.size()) - 1.0f), unit (ParameterUnit::Integer),
      flags (NotRamped | DestinationSelector), destinationGroup (group)
{
    for (const auto& destination : group->destinations)
        valueNames.push_back (destination.name);
}
