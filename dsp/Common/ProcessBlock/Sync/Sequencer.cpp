/*
 * Holds one value per step and outputs, on each sample, the value of the step last entered plus a
 * random deviation drawn at each trigger pulse. updateContext takes the tempo and beat position,
 * beginBlock clears the output and moves the beat position on by the block's offset, and process
 * then advances it one sample at a time. On a pulse the step comes from the beat position when
 * synced, or moves on after pulsesPerStep pulses.
 */
#include "Sequencer.h"

#include "Common/Math/IntegerConversion.h"
#include "Common/Math/SignalProcessing.h"

#include <algorithm>
#include <cmath>

Sequencer::Sequencer (unsigned long stepCount) : values (stepCount, 0.0f), length (static_cast<int> (stepCount))
{
    assert (stepCount >= 1);
}

void Sequencer::updateContext (MusicalContextStruct context, TransportStateStruct)
{
    tempo = context.tempo;
    beatPosition = context.ppqPosition;
}

void Sequencer::reset()
{
    stepPosition.store (startPosition, std::memory_order_relaxed);
    heldValue = 0.0f;
    randomValue = 0.0f;
    pulseCounter = 0;
}

void Sequencer::setLength (unsigned long n)
{
    setLengthWithin (n, values.size());
}

void Sequencer::setLengthWithin (unsigned long n, unsigned long stepLimit)
{
    // A stepLimit of 0 counts as 1, so length is never below 1; with 8 values, n = 9 gives 8.
    length = static_cast<int> (std::clamp<unsigned long> (n, 1, std::max<unsigned long> (1, stepLimit)));
}

double Sequencer::beginBlock (float* out, unsigned long frames, unsigned long offset)
{
    // At 120 BPM and 48000 Hz this is 2 / 48000, a 24000th of a beat per sample.
    const double beatsPerSample = (1.0 / sampleRate) * (tempo / 60.0);
    if (out != nullptr)
        SignalProcessing::clear (out, frames);
    beatPosition += static_cast<double> (offset) * beatsPerSample;
    return beatsPerSample;
}

std::int64_t Sequencer::currentStepIndex() const
{
    // floor makes pre-roll negative: -0.25 beats at a division of 4 gives step -1.
    return saturatingInt64 (std::floor (beatPosition * beatDivision));
}

void Sequencer::process (float* trigger, float* out, unsigned long frames, unsigned long offset)
{
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;

    const double beatsPerSample = beginBlock (out, frames, offset);
    int position = stepPosition.load (std::memory_order_relaxed);

    for (unsigned long i = 0; i < frames; ++i)
    {
        beatPosition += beatsPerSample;
        if (trigger != nullptr && trigger[i] > 0.0f)
        {
            // randomness is a percentage: 50 gives a deviation within -0.5 .. 0.5.
            randomValue = randomness / 100.0f * 2.0f * (random->uniform() - 0.5f);
            if (synced)
            {
                // A negative position (pre-roll) gives a negative step, which plays silence.
                position = static_cast<int> (currentStepIndex() % length);
            }
            else if (++pulseCounter >= pulsesPerStep)
            {
                position = (position + 1) % length;
                pulseCounter = 0;
            }
            // A curve sequencer may have more steps than these values: the steps beyond them play silence.
            const bool hasValue = position >= 0 && static_cast<size_t> (position) < values.size();
            heldValue = hasValue ? randomValue + values[static_cast<size_t> (position)] : 0.0f;
        }
        out[i] = heldValue;
    }

    // Stored once per block, so other threads see only block-end positions.
    stepPosition.store (position, std::memory_order_relaxed);
}
