#include "Phasor.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/Math/VectorClones.h"

// The same results from every clone: no multiply-add contraction in the wider ones.
NO_FP_CONTRACTION

namespace
{
/** out = sum / sampleRate, each quotient taken in double precision and rounded to float once. */
VECTOR_CLONES void cyclesFromSums (const float* sum, double sampleRate, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = static_cast<float> (sum[i] / sampleRate);
}

/** The sums of a constant frequency, start + i × step as SignalProcessing::ramp makes them, turned into cycles as
    they are made. */
VECTOR_CLONES void cyclesFromRamp (float start, float step, double sampleRate, float* out, unsigned long n)
{
    const auto count = static_cast<int> (n);
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<float> ((start + static_cast<float> (i) * step) / sampleRate);
}
} // namespace

void Phasor::process (float* out, unsigned long frames, unsigned long channel, PhasorParameters p)
{
    assert (frames <= maxBlockFrames);
    assert (channel < phases.size());
    if (frames == 0)
        return;

    if (! p.frequencyIsBuffer)
    {
        const auto increment = static_cast<float> (static_cast<double> (p.frequency) / sampleRate);
        SignalProcessing::ramp (phases[channel], increment, out, frames);
        float next = out[frames - 1] + increment;
        SignalProcessing::frac (&next, 1);
        phases[channel] = next;
        postProcessPhase (out, frames, channel, p);
        return;
    }

    // The running sum is kept in cycles times the sample rate, so a frequency buffer is summed as it is.
    assert (p.frequencyBuffer != nullptr);
    const float* frequency = p.frequencyBuffer;
    float lowest = 0.0f, highest = 0.0f;
    SignalProcessing::minMax (frequency, &lowest, &highest, frames);
    const bool constant = lowest == highest;
    float start = static_cast<float> (phases[channel] * sampleRate);

    if (! triggerEnabled && constant)
    {
        // No restarts: the ramp needs no block of its own.
        cyclesFromRamp (start, frequency[0], sampleRate, out, frames);
        const float last = start + static_cast<float> (static_cast<int> (frames - 1)) * frequency[0];
        auto next = static_cast<float> ((last + frequency[frames - 1]) / sampleRate);
        SignalProcessing::frac (&next, 1);
        phases[channel] = next;
        postProcessPhase (out, frames, channel, p);
        return;
    }

    if (! triggerEnabled)
    {
        accumulate (0, frames, start, frequency, constant);
    }
    else
    {
        if (p.trigger == nullptr || p.trigger[0] > 0.0f)
            start = 0.0f;
        unsigned long from = 0;
        for (const auto position : triggerFinder->processTriggerIndices (p.trigger, frames))
        {
            accumulate (from, position, start, frequency, constant);
            incrementBuffer[position] = 0.0f;
            from = position;
            start = 0.0f;
        }
        accumulate (from, frames, start, frequency, constant);
    }

    const float* sum = incrementBuffer.data();
    cyclesFromSums (sum, sampleRate, out, frames);

    auto next = static_cast<float> ((sum[frames - 1] + frequency[frames - 1]) / sampleRate);
    SignalProcessing::frac (&next, 1);
    phases[channel] = next;
    postProcessPhase (out, frames, channel, p);
}

void Phasor::accumulate (unsigned long from, unsigned long to, float start, const float* frequency, bool constant)
{
    if (to <= from)
        return;
    float* sum = incrementBuffer.data();
    if (constant)
    {
        SignalProcessing::ramp (start, frequency[0], sum + from, to - from);
        return;
    }
    sum[from] = start;
    for (unsigned long i = from; i + 1 < to; ++i)
        sum[i + 1] = sum[i] + frequency[i];
}
