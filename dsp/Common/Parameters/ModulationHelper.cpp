#include "ModulationHelper.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "../Math/Rounding.h"
#include "../Math/SignalProcessing.h"
#include "../Math/VectorClones.h"
#include "NoteConversion.h"
#include "Parameter.h"
#include "ParameterBufferList.h"

namespace
{
/** A block whose first value is 0 and whose minimum equals its maximum is all zeros. */
bool isSilent (const float* block, unsigned long frames)
{
    if (block[0] != 0.0f)
        return false;
    float low = 0.0f, high = 0.0f;
    SignalProcessing::minMax (block, &low, &high, frames);
    return low == high;
}

/** t[i] = in[i] + (modulator[i] × scale (+ shift)) × amount[i], rounded to a whole number when `whole`, then held
    within low .. high when `limited`: the passes of mul_s (or mul_s_add_s), mul_add, roundToInt and clip in one,
    each operation rounded as there. */
template <bool shifted, bool limited, bool whole = false>
ALWAYS_INLINE void addModulation (const float* modulator, float scale, float shift, const float* amount,
                                  const float* in, float* t, unsigned long frames, float low, float high) noexcept
{
    for (unsigned long i = 0; i < frames; ++i)
    {
        float w = 0.0f;
        if constexpr (shifted)
            w = modulator[i] * scale + shift;
        else
            w = modulator[i] * scale;
        float x = w * amount[i] + in[i];
        if constexpr (whole)
            x = Rounding::roundOne (x);
        if constexpr (limited)
        {
            x = x < low ? low : x;
            x = high < x ? high : x;
        }
        t[i] = x;
    }
}

/** addModulation from values that lie apart from t: the loop need not check that they do. */
template <bool shifted, bool limited, bool whole>
ALWAYS_INLINE void addModulationApart (const float* modulator, float scale, float shift, const float* amount,
                                       const float* __restrict in, float* t, unsigned long frames, float low,
                                       float high) noexcept
{
    addModulation<shifted, limited, whole> (modulator, scale, shift, amount, in, t, frames, low, high);
}

/** addModulation in place (in is t) or from values apart from t. */
template <bool shifted, bool limited, bool whole = false>
ALWAYS_INLINE void addModulationFrom (const float* modulator, float scale, float shift, const float* amount,
                                      const float* in, float* t, unsigned long frames, float low, float high) noexcept
{
    if (in == t)
        addModulation<shifted, limited, whole> (modulator, scale, shift, amount, t, t, frames, low, high);
    else
        addModulationApart<shifted, limited, whole> (modulator, scale, shift, amount, in, t, frames, low, high);
}

/** addModulationFrom with the shift, the limits and the rounding (which comes with the limits) chosen at run time,
    outside the loop; twice as wide on AVX2. */
VECTOR_CLONES void addModulationBlock (const float* modulator, float scale, float shift, const float* amount,
                                       const float* in, float* t, unsigned long frames, float low, float high,
                                       bool shifted, bool limited, bool whole) noexcept
{
    if (whole && shifted)
        addModulationFrom<true, true, true> (modulator, scale, shift, amount, in, t, frames, low, high);
    else if (whole)
        addModulationFrom<false, true, true> (modulator, scale, shift, amount, in, t, frames, low, high);
    else if (shifted && limited)
        addModulationFrom<true, true> (modulator, scale, shift, amount, in, t, frames, low, high);
    else if (shifted)
        addModulationFrom<true, false> (modulator, scale, shift, amount, in, t, frames, low, high);
    else if (limited)
        addModulationFrom<false, true> (modulator, scale, shift, amount, in, t, frames, low, high);
    else
        addModulationFrom<false, false> (modulator, scale, shift, amount, in, t, frames, low, high);
}

float* targetBlock (ModulationDestination& destination)
{
    if (destination.buffer != nullptr)
        return destination.buffer;
    if (destination.bufferList != nullptr && destination.parameter != nullptr)
        return destination.bufferList->getBuffer (destination.voice,
                                                  static_cast<std::uint64_t> (destination.parameter->id));
    return nullptr;
}

/** targetBlock for a modulation that gives its first `frames` samples new values: *values is where the values to
    modulate lie, so that a parameter's voice copy need not be made first. */
float* targetBlockFor (ModulationDestination& destination, unsigned long frames, const float** values)
{
    if (destination.buffer != nullptr)
    {
        *values = destination.buffer;
        return destination.buffer;
    }
    if (destination.bufferList != nullptr && destination.parameter != nullptr)
        return destination.bufferList->writeBuffer (
            destination.voice, static_cast<std::uint64_t> (destination.parameter->id), frames, values);
    return nullptr;
}

/** The values' frames samples modulated in the destination's domain and limits into the target t (values may be
    t): every step works element by element. */
void modulate (ModulationDestination& d, const float* values, float* t, const float* modulator, const float* amount,
               unsigned long frames, bool unipolarIntoBipolar, float scale)
{
    float k = scale * d.range;

    // The conversions into the modulation domain work element by element: a target that holds one value (before any
    // modulation, mostly) is converted once and filled.
    const bool listIndices = d.isIndex && d.parameter != nullptr && d.parameter->isList();
    const bool converts = d.modulateInHertz || d.modulateInNotes || d.toNormalised != nullptr || listIndices;
    const unsigned long converted = converts && SignalProcessing::holdsOneValue (values, frames) ? 1 : frames;
    if (converts && values != t)
    {
        if (converted == 1)
            t[0] = values[0];
        else
            std::memcpy (t, values, converted * sizeof (float));
        values = t;
    }

    if (d.modulateInHertz)
        NoteConversion::notesToHertz (t, converted);
    else if (d.modulateInNotes)
        NoteConversion::hertzToNotes (t, converted);

    if (d.toNormalised != nullptr)
    {
        d.toNormalised (d.minValue, d.maxValue, t, converted);
        // The amount is then a percentage of the normalised range.
        k = 0.01f;
    }

    if (listIndices)
        d.parameter->valueToIndex (t, converted);
    if (converted < frames)
        SignalProcessing::fill (t + 1, t[0], frames - 1);

    // Without conversions back, the limits (after the rounding, for an index without list) are applied in the same
    // pass.
    const bool noConversionBack = d.fromNormalised == nullptr && ! d.modulateInHertz && ! d.modulateInNotes;
    const bool limitsOnly = noConversionBack && ! d.isIndex;
    const bool wholeOnly = noConversionBack && d.isIndex && ! listIndices;
    const bool limited = limitsOnly || wholeOnly;
    if (unipolarIntoBipolar)
        addModulationBlock (modulator, 2.0f * k, -k, amount, values, t, frames, d.minValue, d.maxValue, true, limited,
                            wholeOnly);
    else
        addModulationBlock (modulator, k, 0.0f, amount, values, t, frames, d.minValue, d.maxValue, false, limited,
                            wholeOnly);
    if (limited)
        return;

    if (d.fromNormalised != nullptr)
        d.fromNormalised (d.minValue, d.maxValue, t, frames);

    if (d.modulateInHertz)
        NoteConversion::hertzToNotes (t, frames);
    else if (d.modulateInNotes)
        NoteConversion::notesToHertz (t, frames);

    if (d.isIndex)
    {
        SignalProcessing::roundToInt (t, t, frames);
        if (listIndices)
            d.parameter->indexToValue (t, frames);
    }

    SignalProcessing::clip (t, d.minValue, d.maxValue, t, frames);
}
} // namespace

void ModulationHelper::processDestinations (ModulationNode node, unsigned long frames, float* modulator, float* work,
                                            ModulationDestinationGroup* group, bool unipolar, float scale)
{
    processDestinations (node, frames, frames, modulator, work, group, unipolar, scale);
}

void ModulationHelper::processDestinations (ModulationNode node, unsigned long frames, unsigned long written,
                                            float* modulator, float* work, ModulationDestinationGroup* group,
                                            bool unipolar, float scale)
{
    processDestinations (node, frames, written, 1, modulator, work, group, unipolar, scale);
}

void ModulationHelper::processDestinations (ModulationNode node, unsigned long frames, unsigned long written,
                                            unsigned long stride, float* modulator, float* work,
                                            ModulationDestinationGroup* group, bool unipolar, float scale)
{
    if (frames == 0 || group == nullptr || node.amount == nullptr || node.destinationIndex < 0 ||
        static_cast<std::size_t> (node.destinationIndex) >= group->destinations.size())
        return;

    auto& d = group->destinations[static_cast<std::size_t> (node.destinationIndex)];
    if (isSilent (node.amount, frames))
        return;
    // A constant-zero unipolar source still sits at the bottom of a bipolar destination's range.
    const bool unipolarIntoBipolar = unipolar && d.bipolar;
    if (! unipolarIntoBipolar && isSilent (modulator, frames))
        return;
    frames = std::min (frames, written);

    // A list's index search starts from its last answer: such a destination is modulated whole.
    const bool listIndices = d.isIndex && d.parameter != nullptr && d.parameter->isList();
    if (stride <= 1 || listIndices)
    {
        const float* values = nullptr;
        float* t = targetBlockFor (d, frames, &values);
        if (t != nullptr)
            modulate (d, values, t, modulator, node.amount, frames, unipolarIntoBipolar, scale);
        return;
    }
    float* t = targetBlock (d);
    if (t == nullptr)
        return;
    // Every element takes the same steps alone: the samples read are gathered, modulated side by side and put back.
    constexpr unsigned long gathered = 64;
    float target[gathered], source[gathered], amount[gathered];
    for (unsigned long start = 0; start < frames; start += gathered * stride)
    {
        unsigned long m = 0;
        for (unsigned long i = start; i < frames && m < gathered; i += stride, ++m)
        {
            target[m] = t[i];
            source[m] = modulator[i];
            amount[m] = node.amount[i];
        }
        modulate (d, target, target, source, amount, m, unipolarIntoBipolar, scale);
        for (unsigned long j = 0; j < m; ++j)
            t[start + j * stride] = target[j];
    }
}

bool ModulationHelper::reachesDestination (ModulationNode node, const ModulationDestinationGroup* group)
{
    if (group == nullptr || node.destinationIndex < 0 ||
        static_cast<std::size_t> (node.destinationIndex) >= group->destinations.size())
        return false;
    const auto& d = group->destinations[static_cast<std::size_t> (node.destinationIndex)];
    return d.buffer != nullptr || (d.bufferList != nullptr && d.parameter != nullptr);
}
