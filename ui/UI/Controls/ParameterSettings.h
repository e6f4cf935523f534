#pragma once

#include <juce_core/juce_core.h>

#include <string>

class Parameter;

/** The range and id of one parameter a view edits, copied from its DSP parameter (0..1 and no id without one). */
struct ParameterSettings
{
    explicit ParameterSettings (const Parameter* p);

    float min;
    float max;
    std::string id;
    /** id as the tree's listeners receive it, made once so the audio thread compares without allocating. */
    juce::String hostId;
};
