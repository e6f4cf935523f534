#include "HostParameterAssignment.h"

#include <cmath>

namespace HostParameterAssignment
{
void assign (juce::RangedAudioParameter& parameter, float value)
{
    if (auto* onOff = dynamic_cast<juce::AudioParameterBool*> (&parameter))
    {
        *onOff = value >= 0.5f;
        return;
    }
    if (auto* whole = dynamic_cast<juce::AudioParameterInt*> (&parameter))
    {
        if (std::isfinite (value))
            *whole = juce::roundToInt (juce::jlimit (-2.0e9f, 2.0e9f, value));
        return;
    }
    if (auto* number = dynamic_cast<juce::AudioParameterFloat*> (&parameter))
    {
        *number = value;
        return;
    }
    const auto normalised = parameter.convertTo0to1 (value);
    if (normalised != parameter.getValue())
        parameter.setValueNotifyingHost (normalised);
}

float plainValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

void recordPendingValues (juce::AudioProcessorValueTreeState* tree)
{
    if (tree == nullptr || tree->undoManager == nullptr)
        return;
    // The tree records changed values on its own timer; values still pending would otherwise land in the next
    // transaction and merge two gestures into one undo step. Copying the state records them now.
    tree->copyState();
}

void beginUndoTransaction (juce::AudioProcessorValueTreeState* tree)
{
    if (tree == nullptr || tree->undoManager == nullptr)
        return;
    recordPendingValues (tree);
    tree->undoManager->beginNewTransaction();
}

juce::RangedAudioParameter* listen (juce::AudioProcessorValueTreeState& tree, const std::string& name,
                                    juce::AudioProcessorValueTreeState::Listener& listener)
{
    auto* hostParameter = tree.getParameter (name);
    if (hostParameter != nullptr)
        tree.addParameterListener (name, &listener);
    return hostParameter;
}
} // namespace HostParameterAssignment
