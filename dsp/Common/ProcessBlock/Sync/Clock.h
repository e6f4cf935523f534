#pragma once

#include "Common/Math/Random.h"
#include "Common/ProcessBlock/ProcessBlock.h"
#include "Common/TransportState.h"

#include <cstdint>

/** Turns the host's transport into single-sample pulses on a tempo-synced step grid, or emits them at a
    free period; both with swing and a pulse probability.

    The synced grid counts ticks (ticksPerBeat per beat) and arms a pulse on every tick that starts a step;
    an armed pulse on an odd step waits for the swing point inside the step. All calls belong to the audio
    thread (or to set-up while no audio runs); nothing here allocates.
*/
class Clock : public ProcessBlock
{
public:
    /** Takes the host context of the coming block. A transport that starts playing re-arms tick detection;
        one that is stopped discards a due pulse. */
    void updateContext (MusicalContextStruct context, TransportStateStruct transport);

    /** Writes 1 where a pulse is emitted and 0 elsewhere, for at most 4096 frames. offset is the block's
        sample position within the host block; trigger (may be null) restarts the free period where it is
        above 0. */
    void process (float* out, unsigned long frames, unsigned long offset, float* trigger);

    /** Whether the last process() wrote a pulse: without one its block holds only zeros. */
    bool emittedPulse() const noexcept { return pulsed; }

    /** One probability draw: true when the pulse passes. */
    bool getSignal();

    /** The random source of the probability draws; the owning kernel points it at its own. */
    void setRandom (Random* source) noexcept { random = source; }

    bool sync = true;
    /** Fraction of a step by which every second pulse is delayed (synced), or by which the free periods
        alternately lengthen and shorten. */
    double swing = 0.0;
    /** Percent of due pulses that are emitted. */
    double probability = 100.0;
    /** Steps per beat. */
    double beatDivision = 4.0;
    std::int64_t ticksPerBeat = 96;
    float freePeriodMs = 250.0f;
    std::int64_t startTick = 0;
    double tempo = 120.0;
    double beatPosition = 0.0;
    bool playing = false;
    std::int64_t lastTick = -1;
    std::int64_t freeCounter = 0;
    bool armed = false;
    bool swingToggle = false;

private:
    /** The step grid derived from the tempo, rate, division, swing and tick counts, kept while they hold. */
    struct Grid
    {
        double inputs[4] = {};
        std::int64_t counts[2] = {};
        bool valid = false;
        double samplesPerBeat = 0.0;
        std::int64_t ticksPerStep = 1;
        std::int64_t samplesPerStep = 1;
        std::int64_t stepStartRemainder = 0;
        std::int64_t swingStart = 0;
        double swingEnd = 0.0;
    };
    const Grid& grid();

    void processSync (float* out, unsigned long frames, unsigned long offset);
    void processFree (float* out, unsigned long frames, const float* trigger);

    Random* random = &Random::threadDefault();
    bool pulsed = false;
    Grid cachedGrid;
};
