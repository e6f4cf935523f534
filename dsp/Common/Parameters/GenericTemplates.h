#pragma once

#include "ParameterTemplate.h"

#include <array>
#include <cstdint>

/** The framework's general-purpose parameter templates and the transforms between their ranges and 0..1.
    A product's template set derives from it and adds its own after these. */
class GenericTemplates
{
public:
    GenericTemplates();
    virtual ~GenericTemplates() = default;

    /** Exponent buffers of the cubic transforms: all 3, and all 1/3. */
    static const std::array<float, 4096> three;
    static const std::array<float, 4096> invertThree;

    /** In place, at most 4096 values: 0..1 cubed onto min..max. */
    static void powThree (float min, float max, float* buffer, unsigned long count);
    /** In place, at most 4096 values: the inverse of powThree. */
    static void invertPowThree (float min, float max, float* buffer, unsigned long count);
    /** In place, at most 4096 values: 0..1 onto the frequencies min..max, evenly in note numbers. */
    static void ratioToFrequencies (float min, float max, float* buffer, unsigned long count);
    /** In place, at most 4096 values: the inverse of ratioToFrequencies. */
    static void frequenciesToRatio (float min, float max, float* buffer, unsigned long count);

    ParameterTemplate onOff;
    ParameterTemplate onOffNotRamped;
    ParameterTemplate unitRange;
    ParameterTemplate unitRangeNotRamped;
    ParameterTemplate bipolarRange;
    ParameterTemplate bipolarRangeNotRamped;
    ParameterTemplate percent;
    ParameterTemplate percentNotRamped;
    ParameterTemplate bipolarPercent;
    ParameterTemplate percentFraction;
    ParameterTemplate bipolarPercentFraction;
    ParameterTemplate bipolarPercentNotRamped;
    ParameterTemplate halfBipolarRange;
    ParameterTemplate integerPlusMinusTwo;
    ParameterTemplate integerPlusMinusTwelve;
    ParameterTemplate percentPlusMinusFifty;
    ParameterTemplate innerFraction;
    ParameterTemplate degrees;
    ParameterTemplate linearFrequency;
    ParameterTemplate decibels;
    ParameterTemplate rate;
    ParameterTemplate frequency;
    ParameterTemplate milliseconds;

protected:
    /** A template of these fields; the others empty, the DSP scale 1 unless given. */
    static ParameterTemplate make (float min, float max, ParameterUnit unit, std::uint32_t flags = 0,
                                   float scale = 1.0f, ParameterTransform from = nullptr,
                                   ParameterTransform to = nullptr);
};
