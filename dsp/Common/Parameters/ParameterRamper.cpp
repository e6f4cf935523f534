/*
 * Carries out the linear ramp. rampTo recomputes the step so that the current value carries on
 * from where it stands. fillBlock writes that ramp, or a settled constant, into the one owned
 * buffer. A request from another thread travels through the stored target and requested length,
 * published by the change counter and taken up by startRequested.
 */
#include "ParameterRamper.h"

#include "../Math/SignalProcessing.h"

#include <algorithm>
#include <cassert>

// The () zero-fills the buffer, and with remaining 0 the ramper is settled at value.
ParameterRamper::ParameterRamper (float value) : target (value), end (value), buffer (new float[capacity]())
{
}

ParameterRamper::~ParameterRamper()
{
    delete[] buffer;
}

void ParameterRamper::startRamp (float newTarget, unsigned long samples, bool integer)
{
    target.store (newTarget, std::memory_order_relaxed);
    const float value = integer ? roundHalfAwayFromZero (newTarget) : newTarget;
    if (samples == 0)
        target.store (value, std::memory_order_relaxed);
    rampTo (value, samples);
}

void ParameterRamper::rampTo (float value, unsigned long samples)
{
    if (samples > 0)
    {
        // The new step makes end + samples × step equal the current value. For example, with end
        // 1, remaining 10 and step 0.1 (current value 2), ramping to 0 over 4 samples gives step
        // (10 × 0.1 + 1 − 0) / 4 = 0.5, and 0 + 4 × 0.5 = 2.
        step = (static_cast<float> (remaining) * step + end - value) / static_cast<float> (samples);
        remaining = samples;
        end = value;
    }
    else
    {
        end = value;
        step = 0.0f;
        remaining = 0;
        // Cleared so that the next fillBlock rewrites the buffer with the new constant.
        filled = false;
    }
}

float* ParameterRamper::fillBlock (unsigned long frames, bool& changed)
{
    assert (frames <= capacity);
    // Zero frames leaves both the buffer and changed untouched.
    if (frames == 0)
        return buffer;
    frames = std::min (frames, capacity);

    if (remaining > 0)
    {
        const float start = end + static_cast<float> (remaining) * step;
        SignalProcessing::ramp (start, -step, buffer, frames);
        // The clip keeps every sample between start and end, so samples after the ramp ends hold
        // at end rather than overshooting it.
        SignalProcessing::clip (buffer, std::min (start, end), std::max (start, end), buffer, frames);
        changed = true;
        // Never wraps below zero, because a block longer than the ramp ends it.
        remaining = frames >= remaining ? 0 : remaining - frames;
        filled = false;
    }
    else if (! filled || filledLength != frames)
    {
        SignalProcessing::fill (buffer, end, frames);
        filled = true;
        filledLength = frames;
        changed = true;
    }
    return buffer;
}

void ParameterRamper::requestRamp (float newTarget, unsigned long minimumSamples)
{
    target.store (newTarget, std::memory_order_relaxed);
    requestedSamples.store (minimumSamples, std::memory_order_relaxed);
    // The target and length are stored before this release increment, so a prepare that acquires
    // the new counter also reads them.
    changeCounter.fetch_add (1, std::memory_order_release);
    if (requestSignal != nullptr)
        requestSignal->fetch_add (1, std::memory_order_release);
}

void ParameterRamper::startRequested (std::int32_t counter, unsigned long samples, bool integer)
{
    // Recorded first: a request that raises the counter after this point leaves it unequal to
    // seenCounter, so the next prepare takes that request up.
    seenCounter = counter;
    const auto requested = static_cast<unsigned long> (requestedSamples.load (std::memory_order_relaxed));
    const float t = target.load (std::memory_order_relaxed);
    if (afterRequestRead != nullptr)
        afterRequestRead (*this);
    // target stays the requester's alone: storing t back here could overwrite a newer request made meanwhile.
    rampTo (integer ? roundHalfAwayFromZero (t) : t, std::max (samples, requested));
}

void ParameterRamper::finish (bool integer)
{
    // The counter is read before the target, so a request made in between is started by the next prepare().
    seenCounter = changeCounter.load (std::memory_order_acquire);
    const float t = target.load (std::memory_order_relaxed);
    rampTo (integer ? roundHalfAwayFromZero (t) : t, 0);
}
