#include "MultitimbralOscillator.h"

#include "Common/Math/BitMasks.h"
#include "Common/Math/SignalProcessing.h"
#include "Common/Math/VectorClones.h"

#include <algorithm>
#include <cmath>

// The same results from every clone: no multiply-add contraction in the wider ones.
NO_FP_CONTRACTION

namespace TorvikDSP
{
namespace
{
/** A whole-numbered position clamped to the timbre list (not-a-number gives the first). */
int timbreIndex (float position, float last)
{
    return position > 0.0f ? static_cast<int> (position < last ? position : last) : 0;
}

using namespace BitMasks;

/** 0..1 as SignalProcessing::clip holds it (not-a-number stays). */
ALWAYS_INLINE float clipToUnit (float x) noexcept
{
    const float y = select (maskOf (x < 0.0f), 0.0f, x);
    return select (maskOf (1.0f < y), 1.0f, y);
}

/** The weight of the timbre at `place` for a position (0..1, scaled by `last`): a triangle of width 2 around it. */
ALWAYS_INLINE float timbreWeight (float position, float last, float place) noexcept
{
    const float below = clipToUnit (position) * last - place;
    const float above = below + 1.0f;
    const float belowLow = select (maskOf (below < 0.0f), 0.0f, below);
    const float falling = 1.0f - select (maskOf (belowLow > 1.0f), 1.0f, belowLow);
    const float aboveLow = select (maskOf (above < 0.0f), 0.0f, above);
    const float rising = select (maskOf (aboveLow > 1.0f), 1.0f, aboveLow);
    return select (maskOf (falling < rising), falling, rising);
}

/** out = rendered × weight + out, or + 0 for the first timbre rendered, in one pass. */
VECTOR_CLONES void addWeighted (const float* rendered, const float* position, float last, float place,
                                float* __restrict out, unsigned long n, bool first)
{
    if (first)
        for (unsigned long i = 0; i < n; ++i)
            out[i] = rendered[i] * timbreWeight (position[i], last, place) + 0.0f;
    else
        for (unsigned long i = 0; i < n; ++i)
            out[i] = rendered[i] * timbreWeight (position[i], last, place) + out[i];
}

/** addWeighted for a position that holds one value over the block: the weight is taken once. */
VECTOR_CLONES void addWeightedOnce (const float* rendered, float weight, float* __restrict out, unsigned long n,
                                    bool first)
{
    if (first)
        for (unsigned long i = 0; i < n; ++i)
            out[i] = rendered[i] * weight + 0.0f;
    else
        for (unsigned long i = 0; i < n; ++i)
            out[i] = rendered[i] * weight + out[i];
}
} // namespace

MultitimbralOscillator::MultitimbralOscillator (std::vector<Timbre> timbreList)
    : OscillatorGroup (std::move (timbreList)), phaseWork (maxBlockFrames), positionWork (maxBlockFrames),
      shapeWork (maxBlockFrames), weightWork (maxBlockFrames), timbreWork (maxBlockFrames)
{
}

void MultitimbralOscillator::process (float* out, unsigned long frames, unsigned long channel,
                                      MultitimbralOscillatorParameters p)
{
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;

    if (oscillators.empty())
        return SignalProcessing::clear (out, frames);

    float* phase = phaseWork.data();
    groupPhasor.process (phase, frames, channel, phasorInputsOf (p));

    // The positions are read where they are; only a constant or a rescaled position needs a block of its own.
    const float* c = p.timbreBuffer;
    if (! p.timbreIsBuffer)
    {
        SignalProcessing::fill (positionWork.data(), p.timbre, frames);
        c = positionWork.data();
    }
    assert (c != nullptr);

    OscillatorParameters timbreInputs = p;
    timbreInputs.phaseGiven = true;

    const auto count = static_cast<float> (oscillators.size());
    if (shapeFromTimbre)
    {
        // The top 1 / (n + 1) of the range drives the shape from 0.5 to 0.975; the rest spreads the timbres.
        const float w = count / (count + 1.0f);
        float* shape = shapeWork.data();
        SignalProcessing::clip (c, w, 1.0f, shape, frames);
        SignalProcessing::add_s (shape, -w, shape, frames);
        SignalProcessing::mul_s (shape, 1.0f / (1.0f - w), shape, frames);
        SignalProcessing::mul_s_add_s (shape, 0.95f * 0.5f, 0.5f, shape, frames);
        SignalProcessing::div_s (c, w, positionWork.data(), frames);
        c = positionWork.data();
        timbreInputs.timeShape = 0.0f;
        timbreInputs.timeShapeBuffer = shape;
        timbreInputs.timeShapeIsBuffer = true;
    }

    // Clipping is monotonic: the extremes of the clipped positions are the clipped extremes.
    const float last = count - 1.0f;
    float lowest = 0.0f, highest = 0.0f;
    SignalProcessing::minMax (c, &lowest, &highest, frames);
    const int lo = timbreIndex (std::floor (clipToUnit (lowest) * last), last);
    const int hi = timbreIndex (std::ceil (clipToUnit (highest) * last), last);
    if (lo > hi)
        return SignalProcessing::clear (out, frames);

    // A position that holds still (the usual case) weighs each timbre by one factor.
    const bool onePosition = SignalProcessing::holdsOneValue (c, frames);
    float* rendered = timbreWork.data();
    for (int k = lo; k <= hi; ++k)
    {
        // The last timbre renders over the phase itself, which nothing reads after it.
        float* wave = k == hi ? phase : rendered;
        if (wave != phase)
            std::copy (phase, phase + frames, wave);
        oscillators[static_cast<std::size_t> (k)]->process (wave, frames, channel, timbreInputs);
        const auto place = static_cast<float> (k);
        if (onePosition)
            addWeightedOnce (wave, timbreWeight (c[0], last, place), out, frames, k == lo);
        else
            addWeighted (wave, c, last, place, out, frames, k == lo);
    }
}
} // namespace TorvikDSP
