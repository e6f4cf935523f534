#include "EnvelopeFollower.h"

#include "../../Math/SignalProcessing.h"
#include "../../Math/VectorClones.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
float firstValue (float constant, const float* buffer, bool isBuffer)
{
    return isBuffer ? buffer[0] : constant;
}

/** The largest magnitude, 0 for none, passing over values that are not numbers: the same as SignalProcessing::peak,
    whose running maximum never takes such a value, so the order of the comparisons cannot matter. Running maxima
    over eight lanes, twice as wide on AVX2. */
VECTOR_CLONES float peakMagnitude (const float* x, unsigned long n) noexcept
{
    unsigned long i = 0;
    float lanes[8] = {};
#if defined(__GNUC__) && ! defined(__clang__)
    using Lanes = float __attribute__ ((vector_size (32)));
    using Bits = std::uint32_t __attribute__ ((vector_size (32)));
    Lanes running{};
    for (; i + 8 <= n; i += 8)
    {
        Bits bits;
        std::memcpy (&bits, x + i, sizeof bits);
        bits &= 0x7fffffffu;
        Lanes values;
        std::memcpy (&values, &bits, sizeof values);
        running = values > running ? values : running;
    }
    std::memcpy (lanes, &running, sizeof lanes);
#else
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k)
        {
            const float v = std::fabs (x[i + k]);
            lanes[k] = v > lanes[k] ? v : lanes[k];
        }
#endif
    float m = 0.0f;
    for (float v : lanes)
        m = v > m ? v : m;
    for (; i < n; ++i)
    {
        const float v = std::fabs (x[i]);
        m = v > m ? v : m;
    }
    return m;
}

template <bool buffered>
ALWAYS_INLINE void shapeEnvelopeLoop (float start, float step, float low, float high, const float* levels, float level,
                                      float* out, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        float v = start + static_cast<float> (i) * step;
        v = v < low ? low : v;
        v = high < v ? high : v;
        v = v * v;
        if constexpr (buffered)
            v = v * levels[i];
        else
            v = v * level;
        out[i] = std::fabs (v) < FLT_MIN ? 0.0f : v;
    }
}

/** out[i] = clip (start + i · step, low, high)², times the level, flushed below the smallest normal: the passes of
    ramp, clip, powTwo, mul (or mul_s) and flushDenormals in one, each operation rounded as there; twice as wide on
    AVX2. */
VECTOR_CLONES void shapeEnvelope (float start, float step, float low, float high, const float* levels, float level,
                                  float* out, unsigned long n) noexcept
{
    const auto count = static_cast<int> (n);
    if (levels != nullptr)
        shapeEnvelopeLoop<true> (start, step, low, high, levels, level, out, count);
    else
        shapeEnvelopeLoop<false> (start, step, low, high, levels, level, out, count);
}
} // namespace

EnvelopeFollower::EnvelopeFollower() : workBuffer (maxBlockFrames, 0.0f) {}

void EnvelopeFollower::init (int channelCount, double newSampleRate)
{
    channels = channelCount;
    sampleRate = newSampleRate;
    inputGain.init (1, newSampleRate);
    envelope.assign (static_cast<size_t> (std::max (channelCount, 0)), 0.0f);
}

void EnvelopeFollower::clear()
{
    std::fill (envelope.begin(), envelope.end(), 0.0f);
}

void EnvelopeFollower::process (float* buffer, unsigned long frames, unsigned long channel,
                                EnvelopeFollowerParameters parameters)
{
    assert (channel < envelope.size());
    follow (buffer, buffer, frames, frames, envelope[channel], parameters);
}

void EnvelopeFollower::process (const float* input, float* output, unsigned long frames, unsigned long,
                                EnvelopeFollowerParameters parameters)
{
    assert (! envelope.empty());
    follow (input, output, frames, frames, envelope[0], parameters);
}

void EnvelopeFollower::processFirstSample (const float* input, float* output, unsigned long frames,
                                           EnvelopeFollowerParameters parameters)
{
    assert (! envelope.empty());
    follow (input, output, frames, std::min (frames, 1ul), envelope[0], parameters);
}

void EnvelopeFollower::follow (const float* input, float* output, unsigned long frames, unsigned long written,
                               float& state, const EnvelopeFollowerParameters& p)
{
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;

    // A constant factor f (positive, finite) gives the gained block the peak f × peak, rounded once: rounding keeps
    // the order of magnitudes. Otherwise the block is gained first.
    const GainParameters gain{p.gain, p.gainBuffer, p.gainIsBuffer};
    float factor = 1.0f;
    if (! p.gainIsBuffer)
        inputGain.process (&factor, 1, gain);
    float peak = 0.0f;
    if (! p.gainIsBuffer && factor > 0.0f && factor <= FLT_MAX)
    {
        peak = peakMagnitude (input, frames) * factor;
    }
    else
    {
        float* gained = workBuffer.data();
        std::copy (input, input + frames, gained);
        inputGain.process (gained, frames, gain);
        peak = peakMagnitude (gained, frames);
    }
    const float target = std::sqrt (peak);

    const float s = state;
    const bool attacking = target >= s;
    const float time = attacking ? firstValue (p.attack, p.attackBuffer, p.attackIsBuffer)
                                 : firstValue (p.release, p.releaseBuffer, p.releaseIsBuffer);
    const float coefficient =
        time == 0.0f ? 1.0f : static_cast<float> (1000.0 / (std::max (static_cast<double> (time), 0.01) * sampleRate));
    const float step = (target - s) * coefficient;

    // The envelope never passes the target (fmin and fmax keep the limit for a target that is not a number).
    const float low = attacking ? lowerLimit : std::fmax (lowerLimit, target);
    const float high = attacking ? std::fmin (upperLimit, target) : upperLimit;
    // The ramp's last value, computed as the ramp computes it.
    float last = s + static_cast<float> (static_cast<int> (frames - 1)) * step;
    SignalProcessing::clip (&last, low, high, &last, 1);
    shapeEnvelope (s, step, low, high, p.levelIsBuffer ? p.levelBuffer : nullptr, p.level, output, written);

    state = std::max (std::min (last + step, high), low);
    // A long release decays geometrically: flush it before it turns subnormal.
    if (std::fabs (state) < FLT_MIN)
        state = 0.0f;
}
