#include "Lfo.h"

#include "Common/Math/SignalProcessing.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;
constexpr float maximumRate = 80.0f;

/** 2x - 1 rising, 1 - 2x falling, from fractions of the cycle. */
void shapeSaw (bool rising, const float* cycle, float* out, unsigned long frames)
{
    SignalProcessing::mul_s_add_s (cycle, rising ? 2.0f : -2.0f, rising ? -1.0f : 1.0f, out, frames);
}
} // namespace

Lfo::Lfo() : channelPhase (maxBlockFrames, 0.0f), amountBuffer (maxBlockFrames, 0.0f), workBuffer (maxBlockFrames, 0.0f)
{
    smoothingFilter.setType (BiquadFilterType::LowPass);
    smoothingFilter.setOrder (1);
}

void Lfo::init (int channelCount, double newSampleRate)
{
    channels = channelCount;
    sampleRate = newSampleRate;
    clear();
    smoothingFilter.init (channelCount, newSampleRate);
    // The smoothing runs at fixed settings: one coefficient calculation serves the whole block.
    smoothingFilter.subBlockSize = maxBlockFrames;
}

void Lfo::clear()
{
    phase = 0.0f;
}

void Lfo::processContext (MusicalContextStruct context, TransportStateStruct transport, unsigned long offset)
{
    tempo = static_cast<float> (context.tempo);
    playing = transport.playing;
    beatPosition = context.ppqPosition + static_cast<double> (offset) * (tempo / 60.0) / sampleRate;
}

void Lfo::process (float* out, unsigned long frames, unsigned long channel, LfoParameters parameters, float* trigger)
{
    processUnsmoothed (out, frames, channel, parameters, trigger);
    smooth (out, frames, channel);
}

void Lfo::processUnsmoothed (float* out, unsigned long frames, unsigned long channel, LfoParameters parameters,
                             float* trigger)
{
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;

    if (mode == Synced && playing)
        processSynced (out, frames, channel, parameters);
    else
        processFreeRunning (out, frames, channel, parameters, trigger);

    applyAmount (out, frames, parameters);
}

float Lfo::syncedRandom (float position, float cycle, unsigned long channel, float stereo)
{
    // Channels after the first share the second one's state, as in the free-running modes.
    const int slot = channel == 0 ? 0 : 1;
    if (position > cycle / 2.0f)
    {
        randomGate[slot] = true;
    }
    else if (randomGate[slot])
    {
        randomGate[slot] = false;
        const int drawing = stereo >= 0.0f ? 0 : 1;
        if (channels < 2 || slot == drawing)
            randomHold[slot] = uniformValue();
        else
            randomHold[slot] = randomHold[drawing]; // the lagging channel takes the leading one's value
    }
    return randomHold[slot];
}

void Lfo::processSynced (float* out, unsigned long frames, unsigned long channel, const LfoParameters& parameters)
{
    const float stereo = parameters.stereoPhase != nullptr ? parameters.stereoPhase[0] : 0.0f;
    // The random waveform steps twice per nominal cycle.
    const float cycle = syncRate * beatsPerBar * (waveform == RandomSteps ? 0.5f : 1.0f);
    const bool hasCycle = cycle > 0.0f && std::isfinite (cycle);
    const double beatsPerSample = static_cast<double> (tempo) / (60.0 * sampleRate);

    float lag = 0.0f;
    if (stereo >= 0.0f && channel != 0)
        lag = -stereo * cycle;
    else if (stereo < 0.0f && channel == 0)
        lag = stereo * cycle;

    // The position in the cycle goes to workBuffer (beats) and its fraction to out; the shapes follow.
    float* position = workBuffer.data();
    for (unsigned long i = 0; i < frames; ++i)
    {
        const float offsetPercent = parameters.syncOffset != nullptr ? parameters.syncOffset[i] : 0.0f;
        const float w = static_cast<float> (beatPosition + static_cast<double> (i) * beatsPerSample) + lag;

        float c = 0.0f;
        if (hasCycle)
        {
            c = std::fmod (offsetPercent / 100.0f * cycle + w, cycle);
            // Positions before the song start (pre-roll, a lagging channel) still lie inside the cycle.
            if (c < 0.0f)
                c += cycle;
            if (c >= cycle)
                c -= cycle;
        }
        position[i] = c;
        out[i] = hasCycle ? c / cycle : 0.0f;
    }

    switch (waveform)
    {
    case Sine:
        SignalProcessing::mul_s (out, 2.0f * pi, out, frames);
        SignalProcessing::sin (out, out, frames);
        break;
    case Triangle:
        for (unsigned long i = 0; i < frames; ++i)
        {
            const float e = std::fmod (out[i] + 0.25f, 1.0f);
            out[i] = 4.0f * (e > 0.5f ? 1.0f - e : e) - 1.0f;
        }
        break;
    case SawUp:
    case SawDown:
        shapeSaw (waveform == SawUp, out, out, frames);
        break;
    case Square:
        for (unsigned long i = 0; i < frames; ++i)
            out[i] = position[i] > cycle / 2.0f ? -1.0f : 1.0f;
        break;
    case RandomSteps:
        for (unsigned long i = 0; i < frames; ++i)
            out[i] = syncedRandom (position[i], cycle, channel, stereo);
        break;
    default:
        SignalProcessing::clear (out, frames);
        break;
    }
}

void Lfo::runRandomTimer (unsigned long frames, float periodMs, const float* stereoPhase, const float* trigger)
{
    const float halfPeriod = periodMs / 2.0f;
    const float sampleMs = static_cast<float> (1000.0 / sampleRate);
    float elapsed = randomElapsedMs;
    float left = randomLeft;
    float right = randomRight;

    // After a draw the timer keeps the part of a sample that overshot the half period; a backlog of more
    // than a half period (the "long ago" start value, a jump to a faster rate) is dropped rather than worked
    // off one draw per sample.
    auto consumeHalfPeriod = [&]
    {
        elapsed -= halfPeriod;
        if (elapsed >= halfPeriod)
            elapsed = 0.0f;
    };

    // Mono and free of restarts, the common case: only the timer runs per sample. The timer never falls, so a run of
    // samples whose last stays below the half period draws nothing.
    const bool plain = stereoPhase == nullptr && trigger == nullptr;
    const bool rising = sampleMs >= 0.0f;
    constexpr unsigned long run = 8;
    for (unsigned long i = 0; plain && i < frames; ++i)
    {
        if (rising)
        {
            for (; i + run <= frames; i += run)
            {
                float last = elapsed;
                for (unsigned long k = 0; k < run; ++k)
                    last += sampleMs;
                if (last >= halfPeriod)
                    break;
                elapsed = last;
            }
            if (i == frames)
                break;
        }

        elapsed += sampleMs;
        if (elapsed >= halfPeriod)
        {
            left = right = uniformValue();
            consumeHalfPeriod();
        }
    }

    for (unsigned long i = 0; ! plain && i < frames; ++i)
    {
        if (trigger != nullptr && trigger[i] > 0.0f)
            elapsed = halfPeriod;
        elapsed += sampleMs;

        if (stereoPhase == nullptr)
        {
            if (elapsed >= halfPeriod)
            {
                left = right = uniformValue();
                consumeHalfPeriod();
            }
            continue;
        }

        const float s = stereoPhase[0];
        if (s == 0.0f && left != right)
        {
            left = right = uniformValue();
            continue;
        }
        if (s > 0.0f)
        {
            if (elapsed >= s * periodMs && left != right)
                right = left;
            if (elapsed >= halfPeriod)
            {
                left = uniformValue();
                consumeHalfPeriod();
            }
        }
        else
        {
            if (elapsed >= std::fabs (s) * periodMs && left != right)
                left = right;
            if (elapsed >= halfPeriod)
            {
                right = uniformValue();
                consumeHalfPeriod();
            }
        }
    }

    randomElapsedMs = elapsed;
    randomLeft = left;
    randomRight = right;
}

void Lfo::processFreeRunning (float* out, unsigned long frames, unsigned long channel, const LfoParameters& parameters,
                              const float* trigger)
{
    // The phase of the cycle is kept for the other channels; the shapes read it from there.
    float* cycle = channelPhase.data();
    if (channel == 0)
    {
        float periodMs = 0.0f;
        if (mode == Synced)
        {
            // Stopped host: the synced cycle's length, run from the free phase.
            periodMs = (60.0f / tempo) * 1000.0f * syncRate * beatsPerBar;
        }
        else
        {
            assert (parameters.freeRate != nullptr);
            periodMs = 1000.0f / std::min (std::max (parameters.freeRate[0], minimumRate), maximumRate);
        }
        const float* restarts = (mode == FreeWithTrigger) ? trigger : nullptr;

        if (randomTimer)
            runRandomTimer (frames, periodMs, parameters.stereoPhase, restarts);

        const float increment =
            periodMs > 0.0f ? static_cast<float> ((1.0 / (static_cast<double> (periodMs) * 0.001)) / sampleRate) : 0.0f;

        if (restarts != nullptr)
        {
            float n = 0.0f;
            for (unsigned long i = 0; i < frames; ++i)
            {
                if (restarts[i] != 0.0f)
                {
                    cycle[i] = 0.0f;
                    phase = 0.0f;
                    n = 1.0f;
                }
                else
                {
                    cycle[i] = n * increment + phase;
                    n += 1.0f;
                }
            }
        }
        else
        {
            SignalProcessing::ramp (phase, increment, cycle, frames);
        }

        // A rising ramp that starts at 0 or above and ends below 1 has nothing to wrap (x - trunc (x) is x there).
        const bool wraps = restarts != nullptr || ! (phase >= 0.0f && increment >= 0.0f && cycle[frames - 1] < 1.0f);
        if (wraps)
            SignalProcessing::frac (cycle, frames);
        float next = cycle[frames - 1] + increment;
        SignalProcessing::frac (&next, 1);
        phase = next;
    }

    if (parameters.stereoPhase != nullptr)
    {
        const float s = parameters.stereoPhase[0];
        if ((channel != 0 && s >= 0.0f) || (channel == 0 && s < 0.0f))
        {
            SignalProcessing::add (cycle, parameters.stereoPhase, out, frames);
            SignalProcessing::add_s (out, 1.0f, out, frames);
            SignalProcessing::frac (out, frames);
            cycle = out;
        }
    }

    shapeFreeRunning (cycle, out, frames, channel);
}

void Lfo::shapeFreeRunning (const float* cycle, float* out, unsigned long frames, unsigned long channel)
{
    switch (waveform)
    {
    case Sine:
        SignalProcessing::mul_s_add_s (cycle, 2.0f * pi, -pi / 2.0f, out, frames);
        SignalProcessing::sin (out, out, frames);
        break;
    case Triangle:
        SignalProcessing::mul_s_add_s (cycle, -1.0f, 1.0f, workBuffer.data(), frames);
        SignalProcessing::min_compare (cycle, workBuffer.data(), out, frames);
        SignalProcessing::mul_s_add_s (out, 4.0f, -1.0f, out, frames);
        break;
    case SawUp:
    case SawDown:
        shapeSaw (waveform == SawUp, cycle, out, frames);
        break;
    case Square:
        SignalProcessing::limit (cycle, 0.5f, -1.0f, out, frames);
        break;
    case RandomSteps:
        SignalProcessing::fill (out, channel == 0 ? randomLeft : randomRight, frames);
        break;
    default:
        SignalProcessing::clear (out, frames);
        break;
    }
}

void Lfo::applyAmount (float* out, unsigned long frames, const LfoParameters& parameters)
{
    // An absent amount is 100 %, a factor of 1 squared or not.
    if (parameters.amount != nullptr)
    {
        SignalProcessing::mul_s (parameters.amount, 0.01f, amountBuffer.data(), frames);
        if (squareAmount)
            SignalProcessing::powTwo (amountBuffer.data(), frames);
        SignalProcessing::mul (out, amountBuffer.data(), out, frames);
    }
}

namespace
{
BiquadFilterParameters smoothingSettings()
{
    BiquadFilterParameters smoothing;
    smoothing.frequency = 100.0f;
    smoothing.resonance = -3.0f;
    smoothing.gain = 0.0f;
    return smoothing;
}
} // namespace

void Lfo::smooth (float* out, unsigned long frames, unsigned long channel)
{
    if (smoothingEnabled && frames > 0)
        smoothingFilter.process (out, frames, channel, smoothingSettings());
}

void Lfo::smoothPair (Lfo& first, float* firstOut, Lfo& second, float* secondOut, unsigned long frames)
{
    assert (frames <= maxBlockFrames);
    if (! first.smoothingEnabled || ! second.smoothingEnabled || frames == 0)
    {
        first.smooth (firstOut, frames, 0);
        second.smooth (secondOut, frames, 0);
        return;
    }
    // Each filter's chain of one sample after the other is latency-bound: two of them side by side cost one.
    const BiquadFilterParameters smoothing = smoothingSettings();
    first.smoothingFilter.processFilterBeside (second.smoothingFilter, firstOut, 0, secondOut, 0, frames,
                                               smoothing.frequency, smoothing.resonance, smoothing.gain);
}
