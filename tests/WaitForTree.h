#pragma once

// Waiting for a parameter tree to record its parameters' values, which it does on its own timer.
#include "WaitForMessages.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace WaitFor
{
/** Whether the tree's state holds every parameter's current value (nothing is left for its timer to record). */
inline bool treeHoldsEveryValue (juce::AudioProcessorValueTreeState& tree)
{
    for (auto* parameter : tree.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || tree.getParameter (ranged->paramID) != ranged)
            continue;
        const auto stored = tree.state.getChildWithProperty ("id", ranged->paramID).getProperty ("value");
        if (stored.isVoid())
            return false;
        // The tree keeps the value its listener was told, which a round trip through the normalised value may
        // change in the last bits; a gesture's change is far larger.
        const auto& range = ranged->getNormalisableRange();
        const double tolerance = 1.0e-6 * std::max (1.0, std::abs (static_cast<double> (range.end - range.start)));
        if (std::abs (static_cast<double> (stored) - ranged->convertFrom0to1 (ranged->getValue())) > tolerance)
            return false;
    }
    return true;
}

/** Runs the message loop until the tree's timer has recorded every parameter's current value. */
inline bool treeRecordsEveryValue (juce::AudioProcessorValueTreeState& tree)
{
    return messagesUntil ([&tree] { return treeHoldsEveryValue (tree); });
}
} // namespace WaitFor
