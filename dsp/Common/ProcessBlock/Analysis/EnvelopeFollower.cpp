#include "EnvelopeFollower.h"

#include "../../Math/SignalProcessing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
float firstValue (float constant, const float* buffer, bool isBuffer)
{
    return isBuffer ? buffer[0] : constant;
}

/** The largest magnitude, 0 for none, passing over values that are not numbers: the same as SignalProcessing::peak,
    whose running maximum never takes such a value, so the order of the comparisons cannot matter. */
float peakMagnitude (const float* x, unsigned long n) noexcept
{
    unsigned long i = 0;
    float m = 0.0f;
#if defined(__SSE2__)
    // maxps (v, m) keeps m where v is not a number, as the comparison v > m does.
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
    for (; i + 8 <= n; i += 8)
    {
        a = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (x + i), magnitude), a);
        b = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (x + i + 4), magnitude), b);
    }
    float lanes[4];
    _mm_storeu_ps (lanes, _mm_max_ps (a, b));
    for (float v : lanes)
        m = v > m ? v : m;
#endif
    for (; i < n; ++i)
    {
        const float v = std::fabs (x[i]);
        m = v > m ? v : m;
    }
    return m;
}

/** out[i] = clip (start + i · step, low, high)², times the level, flushed below the smallest normal: the passes of
    ramp, clip, powTwo, mul (or mul_s) and flushDenormals in one, each operation rounded as there. */
void shapeEnvelope (float start, float step, float low, float high, const float* levels, float level, float* out,
                    unsigned long n) noexcept
{
    const auto count = static_cast<int> (n);
    int i = 0;
#if defined(__SSE2__)
    // maxps (low, x) and minps (high, x) select as the clip's comparisons do, a value that is not a number included.
    const __m128 starts = _mm_set1_ps (start), steps = _mm_set1_ps (step), lows = _mm_set1_ps (low),
                 highs = _mm_set1_ps (high), constant = _mm_set1_ps (level), smallest = _mm_set1_ps (FLT_MIN),
                 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    __m128i index = _mm_setr_epi32 (0, 1, 2, 3);
    const __m128i four = _mm_set1_epi32 (4);
    for (; i + 4 <= count; i += 4)
    {
        __m128 v = _mm_add_ps (starts, _mm_mul_ps (_mm_cvtepi32_ps (index), steps));
        v = _mm_min_ps (highs, _mm_max_ps (lows, v));
        v = _mm_mul_ps (v, v);
        v = _mm_mul_ps (v, levels != nullptr ? _mm_loadu_ps (levels + i) : constant);
        const __m128 tiny = _mm_cmplt_ps (_mm_and_ps (v, magnitude), smallest);
        _mm_storeu_ps (out + i, _mm_andnot_ps (tiny, v));
        index = _mm_add_epi32 (index, four);
    }
#endif
    for (; i < count; ++i)
    {
        float v = start + static_cast<float> (i) * step;
        v = v < low ? low : v;
        v = high < v ? high : v;
        v = v * v;
        v = v * (levels != nullptr ? levels[i] : level);
        out[i] = std::fabs (v) < FLT_MIN ? 0.0f : v;
    }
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
