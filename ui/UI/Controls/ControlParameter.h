#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

class Parameter;

/** One number offered for exact value entry: its display name and DSP parameter, and optionally a display range of
    its own with conversions between typed numbers and parameter values. */
struct ControlParameter
{
    /** Converts count numbers in place; min and max are the display range. */
    using Conversion = void (*) (float min, float max, float* values, std::size_t count);

    ControlParameter() = default;
    ControlParameter (juce::String displayName, Parameter* dspParameter)
        : name (std::move (displayName)), parameter (dspParameter)
    {
    }
    ControlParameter (juce::String displayName, Parameter* dspParameter, float defaultVal, juce::String unitText,
                      float min, float max, Conversion fromDisplayConversion, Conversion toDisplayConversion)
        : name (std::move (displayName)), parameter (dspParameter), hasCustomRange (true), defaultValue (defaultVal),
          unit (std::move (unitText)), minValue (min), maxValue (max), fromDisplay (fromDisplayConversion),
          toDisplay (toDisplayConversion)
    {
    }

    juce::String name;
    /** Null when the container's parameter is no Parameter. */
    Parameter* parameter = nullptr;
    /** Use the fields below in place of the Parameter's default, unit text and range. */
    bool hasCustomRange = false;
    float defaultValue = 0.0f;
    /** Empty: the Parameter's unit text. */
    juce::String unit;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    /** Typed numbers to parameter values; null: linear from minValue..maxValue to 0..1. */
    Conversion fromDisplay = nullptr;
    /** Parameter values to displayed numbers; null: linear from 0..1 to minValue..maxValue. */
    Conversion toDisplay = nullptr;
};
