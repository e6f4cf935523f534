#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

/** Writing a host parameter of the parameter tree by assignment, through its own class: a whole-number parameter
    as an integer, an on/off parameter as a bool, every other one as a float. The host is notified only when the
    value changes, without a change gesture. Message thread. Also the widgets' common steps around it: binding to
    the parameter and opening an undo transaction. */
namespace HostParameterAssignment
{
/** Assigns the plain value (in the parameter's own units). */
void assign (juce::RangedAudioParameter& parameter, float value);
/** The current plain value. */
float plainValue (const juce::RangedAudioParameter& parameter);
/** Records in the tree's undo manager, when there is a tree with one, the values still waiting for the tree's
    timer, into the transaction that is open. Called at the start of every user gesture before its transaction
    opens, so that the values of an earlier gesture never land in it. */
void recordPendingValues (juce::AudioProcessorValueTreeState* tree);
/** Opens a new undo transaction at the start of a user's gesture, when there is a tree with an undo manager. The
    values of earlier gestures still waiting for the tree's timer are recorded first, so every gesture is its own
    undo step however soon it follows the last one. */
void beginUndoTransaction (juce::AudioProcessorValueTreeState* tree);
/** Registers listener for the tree's host parameter of that name and returns the parameter; null, and nothing
    registered, when the tree has no such parameter. */
juce::RangedAudioParameter* listen (juce::AudioProcessorValueTreeState& tree, const std::string& name,
                                    juce::AudioProcessorValueTreeState::Listener& listener);
} // namespace HostParameterAssignment
