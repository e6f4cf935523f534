#pragma once

#include "UI/Controls/ControlParameter.h"

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <vector>

/** The plain records with which the owner of a mutable container describes its mutations: for each mutation key,
    the list of controls the container shows, top to bottom. The owner keeps the records and the map alive for as
    long as the container lives. */
namespace MutableConfiguration
{
/** The range, unit and conversions of one control's value. */
struct ControlValue
{
    /** Set by a double-click (or an alt-click) on a slider or knob; exact value entry's default. In the
        parameter's own units. */
    float defaultValue = 0.0f;
    /** The range of the displayed value. */
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /** Appended to the value text. */
    juce::String unit;
    /** Parameter values to displayed values; null: linear from 0..1 to minValue..maxValue. */
    ControlParameter::Conversion toDisplay = nullptr;
    /** Displayed values to parameter values; used only by exact value entry. */
    ControlParameter::Conversion fromDisplay = nullptr;
    /** The position of another control of the same list that is greyed while this control's parameter is 0;
        negative for none. */
    int linkedControl = -1;
};

/** One control of a list. */
struct Control
{
    enum Kind
    {
        slider = 0,
        knob = 1,
        onOff = 2,
        radio = 3
    };

    /** A Kind; any other value adds no control. */
    int kind = slider;
    /** The control's share of the container's height. */
    int weight = 1;
    /** Shown on the control and given to exact value entry. */
    std::string title;
    /** Not owned; null: no value text, no linked control and no exact value entry. */
    ControlValue* value = nullptr;
};

using List = std::vector<Control*>;
using Map = std::map<std::string, List>;
} // namespace MutableConfiguration
