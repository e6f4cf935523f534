/*
 * Bends a phase ramp piecewise-linearly around a clamped break point. It takes one scalar path
 * when the break point holds still over the block and a per-sample path when it varies.
 */
#include "PhaseCurver.h"

#include "Common/Math/SignalProcessing.h"

namespace
{
constexpr float lowestBreakPoint = 0.01f;
constexpr float highestBreakPoint = 0.99f;

float clampBreakPoint (float a)
{
    return a < lowestBreakPoint ? lowestBreakPoint : (a > highestBreakPoint ? highestBreakPoint : a);
}
} // namespace

PhaseCurver::PhaseCurver() : lower (maxBlockFrames), upper (maxBlockFrames), slopes (maxBlockFrames) {}

void PhaseCurver::process (float* phase, unsigned long frames, PhaseCurverParameters parameters)
{
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;

    const float* a = nullptr;
    float constantBreakPoint = clampBreakPoint (parameters.curve);
    if (parameters.curveIsBuffer)
    {
        assert (parameters.curveBuffer != nullptr);
        float lowest = 0.0f, highest = 0.0f;
        SignalProcessing::minMax (parameters.curveBuffer, &lowest, &highest, frames);
        // A buffer that holds one value over the block takes the cheaper constant path.
        if (lowest == highest)
        {
            constantBreakPoint = clampBreakPoint (parameters.curveBuffer[0]);
        }
        else
        {
            // The clipping writes back into the caller's curve buffer.
            SignalProcessing::clip (parameters.curveBuffer, lowestBreakPoint, highestBreakPoint, parameters.curveBuffer,
                                    frames);
            a = parameters.curveBuffer;
        }
    }

    float* lo = lower.data();
    float* up = upper.data();
    if (a == nullptr)
    {
        const float k = constantBreakPoint;
        // Example k = 0.25: the lower segment has slope 3 and sends 0.25 to 0.75; the upper
        // segment has slope 1/3 and offset 2/3, sending 0.25 to 0.75 and 1 to 1, so the two
        // segments meet.
        SignalProcessing::mul_s (phase, (1.0f - k) / k, lo, frames);
        SignalProcessing::mul_s_add_s (phase, k / (1.0f - k), 1.0f - k / (1.0f - k), up, frames);
        // Phases at or below the break point take the lower segment.
        for (unsigned long i = 0; i < frames; ++i)
            phase[i] = k >= phase[i] ? lo[i] : up[i];
        return;
    }

    float* slope = slopes.data();
    for (unsigned long i = 0; i < frames; ++i)
    {
        slope[i] = a[i] / (1.0f - a[i]);
        lo[i] = phase[i] * (1.0f - a[i]) / a[i];
        up[i] = phase[i] * slope[i] + 1.0f - slope[i];
    }
    for (unsigned long i = 0; i < frames; ++i)
        phase[i] = a[i] >= phase[i] ? lo[i] : up[i];
}
