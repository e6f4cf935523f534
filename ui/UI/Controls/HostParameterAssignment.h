#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Writing a host parameter of the parameter tree by assignment, through its own class: a whole-number parameter
    as an integer, an on/off parameter as a bool, every other one as a float. The host is notified only when the
    value changes, without a change gesture. Message thread. */
namespace HostParameterAssignment
{
/** Assigns the plain value (in the parameter's own units). */
void assign (juce::RangedAudioParameter& parameter, float value);
/** The current plain value. */
float plainValue (const juce::RangedAudioParameter& parameter);
} // namespace HostParameterAssignment
