#include "BitFlagsContainer.h"

#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

#include <climits>
#include <cmath>

namespace
{
/** v as a whole number when it has one (0 otherwise), so bit operations stay defined. */
int wholeValue (double v)
{
    return v > static_cast<double> (INT_MIN) && v < static_cast<double> (INT_MAX) ? static_cast<int> (v) : 0;
}
} // namespace

BitFlagsContainer::BitFlagsContainer (Parameter* dspParameter, const std::string& containerTitle,
                                      const std::vector<std::string>& titles, int mask)
    : OnOffContainer (dspParameter, containerTitle, titles), flag (mask)
{
}

BitFlagsContainer::~BitFlagsContainer()
{
    if (tree != nullptr && parameter != nullptr)
        tree->removeParameterListener (parameter->name, this);
}

void BitFlagsContainer::parameterChanged (const juce::String&, float newValue)
{
    isOn = (wholeValue (std::round (static_cast<double> (newValue))) & flag) != 0;
    valueChanged = true;
}

void BitFlagsContainer::updateState()
{
    if (tree == nullptr || hostParameter == nullptr)
        return;
    HostParameterAssignment::beginUndoTransaction (tree);

    const bool wasOn = isOn.load();
    isOn = ! wasOn;
    const int current = wholeValue (static_cast<double> (HostParameterAssignment::plainValue (*hostParameter)));
    const int next = wasOn ? (current & ~flag) : (current | flag);
    // An integer parameter is an AudioParameterInt: written through its own class, never as a float parameter.
    HostParameterAssignment::assign (*hostParameter, static_cast<float> (next));
}
