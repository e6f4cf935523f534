/*
 * Maps normalised 0..1 parameter values onto parameter ranges and back, in place, and builds the
 * general-purpose templates that use those mappings. The cubic transforms use the constant buffers
 * of 3 and 1/3 as element-wise exponents. The frequency transforms go through note numbers, so
 * equal steps of the normalised value give equal pitch steps. Each transform first cuts count to
 * the exponent buffers' length, then clips the values into range before mapping them. The
 * constructor gives each template its range, unit and flags; linearFrequency, rate, frequency and
 * milliseconds also get a forward and an inverse transform.
 */
#include "GenericTemplates.h"

#include "../Math/SignalProcessing.h"
#include "NoteConversion.h"
#include "ParameterFlags.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

namespace
{
// Equals the exponent arrays' length: holding every count to it keeps pow from reading past three
// or invertThree.
constexpr unsigned long exponentSize = 4096;

// Expands the index pack, discarding each index, to list v once per element, so the array can be
// built in a constant expression.
template <std::size_t... I> constexpr std::array<float, sizeof...(I)> filledWith (float v, std::index_sequence<I...>)
{
    return {{((void)I, v)...}};
}

unsigned long limited (unsigned long count)
{
    // Debug builds stop on an oversized block; other builds go on and transform only the first
    // 4096 values, leaving the rest untouched.
    assert (count <= exponentSize);
    return std::min (count, exponentSize);
}
} // namespace

// Constant-initialised, so they are ready before any other static object could use the transforms.
const std::array<float, 4096> GenericTemplates::three = filledWith (3.0f, std::make_index_sequence<exponentSize>{});
const std::array<float, 4096> GenericTemplates::invertThree =
    filledWith (0.33333334f, std::make_index_sequence<exponentSize>{});

// Example with min 20 and max 20000: an input of 0.5 cubes to 0.125, then 0.125 × 19980 + 20 gives
// 2517.5.
void GenericTemplates::powThree (float min, float max, float* buffer, unsigned long count)
{
    count = limited (count);
    SignalProcessing::clip (buffer, 0.0f, 1.0f, buffer, count);
    // The result comes first in pow's arguments, so this writes buffer to the power three back
    // into buffer.
    SignalProcessing::pow (buffer, three.data(), buffer, count);
    SignalProcessing::mul_s_add_s (buffer, max - min, min, buffer, count);
}

// Reverses powThree step by step: 2517.5 less 20 is 2497.5, divided by 19980 gives 0.125, whose
// cube root is 0.5. Clipping first keeps the base of the root between 0 and 1.
void GenericTemplates::invertPowThree (float min, float max, float* buffer, unsigned long count)
{
    count = limited (count);
    SignalProcessing::clip (buffer, min, max, buffer, count);
    SignalProcessing::add_s (buffer, -min, buffer, count);
    SignalProcessing::div_s (buffer, max - min, buffer, count);
    SignalProcessing::pow (buffer, invertThree.data(), buffer, count);
}

void GenericTemplates::ratioToFrequencies (float min, float max, float* buffer, unsigned long count)
{
    count = limited (count);
    // The range ends as note numbers: a ratio r becomes note low + r × (high − low) before the
    // exponential turns it into hertz.
    const float low = NoteConversion::note (min);
    const float high = NoteConversion::note (max);
    // Clipped, scaled into note numbers and turned into hertz in one pass.
    SignalProcessing::clip_line_exp_scaled (buffer, 0.0f, 1.0f, high - low, low, NoteConversion::noteToHertzExponent,
                                            NoteConversion::noteToHertzScale, buffer, count);
}

void GenericTemplates::frequenciesToRatio (float min, float max, float* buffer, unsigned long count)
{
    count = limited (count);
    const float low = NoteConversion::note (min);
    const float high = NoteConversion::note (max);
    // One value skips the vector calls, but follows the same clip, note conversion, offset and
    // division as the block path below.
    if (count == 1)
    {
        // A feedback value or a block that holds one value: the same operations, one call each.
        float v = buffer[0] < min ? min : buffer[0];
        v = max < v ? max : v;
        NoteConversion::hertzToNotes (&v, 1);
        v = v + -low;
        buffer[0] = v / (high - low);
        return;
    }
    SignalProcessing::clip (buffer, min, max, buffer, count);
    NoteConversion::hertzToNotes (buffer, count);
    SignalProcessing::add_s (buffer, -low, buffer, count);
    SignalProcessing::div_s (buffer, high - low, buffer, count);
}

ParameterTemplate GenericTemplates::make (float min, float max, ParameterUnit unit, std::uint32_t flags, float scale,
                                          ParameterTransform from, ParameterTransform to)
{
    ParameterTemplate t;
    t.minValue = min;
    t.maxValue = max;
    t.unit = unit;
    t.flags = flags;
    t.dspScale = scale;
    t.fromNormalised = from;
    t.toNormalised = to;
    return t;
}

// NotRamped variants differ from their ramped twins only in that flag; percentFraction and
// bipolarPercentFraction show percent but carry a DSP scale of 0.01.
GenericTemplates::GenericTemplates()
    : onOff (make (0.0f, 1.0f, ParameterUnit::OnOff)),
      onOffNotRamped (make (0.0f, 1.0f, ParameterUnit::OnOff, NotRamped)),
      unitRange (make (0.0f, 1.0f, ParameterUnit::Plain)),
      unitRangeNotRamped (make (0.0f, 1.0f, ParameterUnit::Plain, NotRamped)),
      bipolarRange (make (-1.0f, 1.0f, ParameterUnit::Plain)),
      bipolarRangeNotRamped (make (-1.0f, 1.0f, ParameterUnit::Plain, NotRamped)),
      percent (make (0.0f, 100.0f, ParameterUnit::Percent)),
      percentNotRamped (make (0.0f, 100.0f, ParameterUnit::Percent, NotRamped)),
      bipolarPercent (make (-100.0f, 100.0f, ParameterUnit::Percent)),
      percentFraction (make (0.0f, 100.0f, ParameterUnit::Percent, 0, 0.01f)),
      bipolarPercentFraction (make (-100.0f, 100.0f, ParameterUnit::Percent, 0, 0.01f)),
      bipolarPercentNotRamped (make (-100.0f, 100.0f, ParameterUnit::Percent, NotRamped)),
      halfBipolarRange (make (-0.5f, 0.5f, ParameterUnit::Plain)),
      integerPlusMinusTwo (make (-2.0f, 2.0f, ParameterUnit::Integer)),
      integerPlusMinusTwelve (make (-12.0f, 12.0f, ParameterUnit::Integer)),
      percentPlusMinusFifty (make (-50.0f, 50.0f, ParameterUnit::Percent)),
      innerFraction (make (0.01f, 0.99f, ParameterUnit::Plain)),
      degrees (make (-180.0f, 180.0f, ParameterUnit::Degrees)),
      linearFrequency (make (20.0f, 20000.0f, ParameterUnit::Hertz, LinearFrequency, 1.0f, powThree, invertPowThree)),
      decibels (make (-24.0f, 24.0f, ParameterUnit::Decibels, RawFeedback)),
      rate (make (0.0625f, 40.0f, ParameterUnit::Rate, 0, 1.0f, powThree, invertPowThree)),
      frequency (
          make (20.0f, 20000.0f, ParameterUnit::Hertz, RawFeedback, 1.0f, ratioToFrequencies, frequenciesToRatio)),
      milliseconds (make (0.0f, 16000.0f, ParameterUnit::Milliseconds, 0, 1.0f, powThree, invertPowThree))
{
}
