#pragma once

#include "Common/Math/Random.h"
#include "Common/ProcessBlock/ProcessBlock.h"
#include "Common/TransportState.h"

#include <atomic>
#include <cstdint>
#include <vector>

/** A step sequencer driven by trigger pulses: each pulse selects a step (from the host's beat position when
    synced, else the next one every pulsesPerStep pulses) and holds its value plus a random deviation until the
    next pulse.

    Processing belongs to the audio thread; getStepPostion() may be called from any thread.
*/
class Sequencer : public ProcessBlock
{
public:
    /** Allocates the step values: not for the audio thread. stepCount must be at least 1. */
    explicit Sequencer (unsigned long stepCount);

    /** Takes the host's tempo and position for the coming block. */
    void updateContext (MusicalContextStruct context, TransportStateStruct transport);

    /** Writes the held step value for at most 4096 frames; a trigger is a sample above 0 (trigger may be null:
        no pulses). offset is the
        block's sample position within the host block. */
    virtual void process (float* trigger, float* out, unsigned long frames, unsigned long offset);

    /** Returns to the not-started state: the next pulse enters a step afresh. */
    virtual void reset();

    /** Plays the first n steps, n held within 1 .. the number of steps. */
    void setLength (unsigned long n);

    /** The step being played, -1 before the first one. Safe from any thread. */
    int getStepPostion() const noexcept { return stepPosition.load (std::memory_order_relaxed); }

    /** The random source of the deviations; the owning kernel points it at its own. */
    void setRandom (Random* source) noexcept { random = source; }

    int startPosition = -1;
    bool synced = true;
    /** Percent of the largest random deviation (±1). */
    float randomness = 0.0f;
    int pulsesPerStep = 1;
    std::vector<float> values;
    /** Steps per beat. */
    double beatDivision = 4.0;
    /** Written by the audio thread, polled by the editor. */
    std::atomic<int> stepPosition{-1};
    int length;
    double beatPosition = 0.0;
    double tempo = 120.0;
    int pulseCounter = 0;
    float heldValue = 0.0f;
    float randomValue = 0.0f;

protected:
    /** Clears out, moves the position to the slice start and returns the beats per sample. */
    double beginBlock (float* out, unsigned long frames, unsigned long offset);

    /** n within 1 .. stepLimit: a length of 0 would leave no step to play. */
    void setLengthWithin (unsigned long n, unsigned long stepLimit);

    /** floor (beatPosition × beatDivision): the index of the step under the playhead. */
    std::int64_t currentStepIndex() const;

    Random* random = &Random::threadDefault();
};
