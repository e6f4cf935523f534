#pragma once

#include "Sequencer.h"

#include <cstdint>
#include <memory>
#include <vector>

/** A step sequencer whose steps carry a level and a curve: within each step the output travels along the step's
    curve (hold, line to the next step, ramp up, ramp down, half-cosine), scaled towards a default value by a
    depth, with a random deviation per step and a half-cosine cross-fade from the previous output after each
    step change.

    Steps advance on trigger pulses (by the host's beat position when synced), or run free at beatDivision steps
    per beat, looping or once through. Processing belongs to the audio thread; getStepPostion() may be called
    from any thread.
*/
class CurveSequencer : public Sequencer
{
public:
    enum CurveMode
    {
        CurveFlat = 0,
        CurveLinear = 1,
        CurveRampUp = 2,
        CurveRampDown = 3,
        CurveSmooth = 4
    };

    struct SequenceStep
    {
        float leading = 0.0f;
        /** 0 .. 1 */
        float value = 0.0f;
        int curveMode = CurveLinear;
    };

    /** Allocates the steps: not for the audio thread. stepCount must be at least 1. */
    explicit CurveSequencer (unsigned long stepCount);

    using Sequencer::process;

    /** Writes the curve for at most 4096 frames. A trigger is a sample above 0 (trigger may be null: no pulses); depth
       scales each sample's levels towards defaultValue (1: full level; null: 1 throughout); randomness (0 .. 1 per
       sample) scales the steps' random deviations. offset is the block's sample position within the host block. */
    void process (float* trigger, const float* depth, float* randomnessBuffer, float* out, unsigned long frames,
                  unsigned long offset);

    /** As process(), for a curve that nothing reads but getValue(): the steps and getValue() move on exactly as
        there, out may be left as it was, and the step phase is brought up to date at the block's end. Synced, the
        level is computed only for the samples before a step change and for the last one; otherwise this is
        process(). */
    void processValueOnly (float* trigger, const float* depth, float* randomnessBuffer, float* out,
                           unsigned long frames, unsigned long offset);

    /** Enters the step at stepPosition (step 0 before the first one). */
    void changeStep();

    void reset() override;

    /** Plays the first n steps, n held within 1 .. the number of steps. */
    void setLength (unsigned long n);

    /** The last output sample, 0 .. 1 even when bipolar. */
    float getValue() const noexcept { return outputValue; }

    /** The step being played plus the fraction of it that has passed. */
    float getPosition() const noexcept;

    /** The level the depth scales towards; before the first step also the current level. */
    void setDefaultValue (float v);

    std::vector<std::unique_ptr<SequenceStep>> steps;
    std::int64_t smoothSamples = 0;
    bool bipolar = false;
    bool freeRunning = false;
    bool loop = true;
    bool pulsesAdvance = true;
    bool sharePosition = true;
    /** A position shared with other sequencers, read and written as steps advance on pulses; may be null. */
    int* sharedPosition = nullptr;

    float nextStepLeading = 0.0f;
    float nextStepValue = 0.0f;
    int nextStepCurve = CurveLinear;
    float stepLeading = 0.0f;
    float stepValue = 0.0f;
    int stepCurve = CurveLinear;

    float defaultValue = 0.0f;
    float outputValue = 1.0f;
    float previousValue = 1.0f;
    std::int64_t stepIndex = 0;
    double stepPhase = 0.0;
    int stepCount;
    float stepRandom = 0.0f;
    float nextStepRandom = 0.0f;
    std::int64_t samplesSinceStep = 0;
    double freeBeats = 0.0;
    bool running = true;
    std::int64_t advances = 0;

private:
    bool hasStarted() const noexcept { return stepPosition.load (std::memory_order_relaxed) != startPosition; }
    void advancePosition();
    void applyPulse();
    void updateStepPhase (double beatsPerSample);
    /** The step's start and end levels for a randomness and a depth sample. */
    void levelsAt (float randomAmount, float depthAmount, float& start, float& end) const;
    /** The level at the step's phase between its end levels. */
    float levelBetween (float start, float end) const;

    /** Set when a step change makes the block's cached end levels stale. */
    bool levelsStale = true;
};
