#pragma once

#include "ControlParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A host parameter to write, with the description of the value exact value entry offers for it. */
struct EditableParameter
{
    EditableParameter (juce::AudioProcessorParameter* parameter, const ControlParameter& description)
        : hostParameter (parameter), control (description)
    {
    }

    /** Not owned. */
    juce::AudioProcessorParameter* hostParameter;
    ControlParameter control;
};
