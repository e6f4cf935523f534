#include "EnvelopeFollower.h"

#include "../../Math/SignalProcessing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
float firstValue (float constant, const float* buffer, bool isBuffer)
{
    return isBuffer ? buffer[0] : constant;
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

    float* gained = workBuffer.data();
    std::copy (input, input + frames, gained);
    inputGain.process (gained, frames, GainParameters{p.gain, p.gainBuffer, p.gainIsBuffer});
    float peak = 0.0f;
    SignalProcessing::peak (gained, &peak, frames);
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
    SignalProcessing::ramp (s, step, output, written);
    SignalProcessing::clip (output, low, high, output, written);
    // The ramp's last value, computed as the ramp computes it.
    float last = s + static_cast<float> (static_cast<int> (frames - 1)) * step;
    SignalProcessing::clip (&last, low, high, &last, 1);

    state = std::max (std::min (last + step, high), low);
    // A long release decays geometrically: flush it before it turns subnormal.
    if (std::fabs (state) < FLT_MIN)
        state = 0.0f;

    SignalProcessing::powTwo (output, written);
    if (p.levelIsBuffer)
        SignalProcessing::mul (output, p.levelBuffer, output, written);
    else
        SignalProcessing::mul_s (output, p.level, output, written);
    SignalProcessing::flushDenormals (output, written);
}
