#pragma once

#include "Common/Math/Random.h"
#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "Common/ProcessBlock/ProcessBlock.h"
#include "Common/TransportState.h"

#include <vector>

/** A low-frequency oscillator for modulation: free-running at a rate in hertz, locked to the host's beat
    position with a cycle given in bars, or free-running and restarted by a trigger buffer. Six waveforms
    (sine, triangle, saw up, saw down, square, random), an offset of the synced cycle, a phase difference
    between channels, an amount and an optional 100 Hz low-pass smoothing.

    Call processContext() before process() in every block; in free-running operation channel 0 must be
    processed before the other channels of the same block. All calls but init belong to the audio thread.
*/
class Lfo : public ProcessBlock
{
public:
    enum Waveform
    {
        Sine = 0,
        Triangle = 1,
        SawUp = 2,
        SawDown = 3,
        Square = 4,
        RandomSteps = 5
    };

    enum Mode
    {
        Free = 0,
        Synced = 1,
        FreeWithTrigger = 2
    };

    /** Block buffers of the inputs; null means absent. */
    struct LfoParameters
    {
        /** Only the first value is read: the free rate in hertz (required on channel 0 in the free modes). */
        const float* freeRate = nullptr;
        /** Per sample, an offset of the synced cycle in percent of a cycle (absent: 0). */
        const float* syncOffset = nullptr;
        /** Phase difference between the channels in cycles; the sign of the first value decides which
            channel lags (absent: none). */
        float* stereoPhase = nullptr;
        /** Per sample, the output level in percent (absent: 100). */
        float* amount = nullptr;
    };

    /** Allocates the work buffers: not for the audio thread. */
    Lfo();

    /** Stores the channel count and sample rate, restarts the free phase and prepares the smoothing filter.
        Allocates: not for the audio thread. Must run before the first process(). */
    void init (int channelCount, double newSampleRate) override;

    /** Restarts the free-running phase; nothing else. */
    void clear() override;

    /** Takes the host context of the coming block; offset is the block's sample position within the host
        block. */
    void processContext (MusicalContextStruct context, TransportStateStruct transport, unsigned long offset);

    /** Writes one channel's output for at most 4096 frames. trigger (may be null) restarts the cycle where it
        is not 0, in the free mode with trigger only. */
    void process (float* out, unsigned long frames, unsigned long channel, LfoParameters parameters, float* trigger);

    /** process without the smoothing: the wave times its amount. Lfo::smoothPair (or nothing, when smoothing is
        off) completes it. */
    void processUnsmoothed (float* out, unsigned long frames, unsigned long channel, LfoParameters parameters,
                            float* trigger);

    /** The smoothing that ends process, for channel 0 of two LFOs at once: the same samples and filter histories as
        each one's own. Audio thread; never allocates. */
    static void smoothPair (Lfo& first, float* firstOut, Lfo& second, float* secondOut, unsigned long frames);

    /** The random source of the random waveform; the owning kernel points it at its own. */
    void setRandom (Random* source) noexcept { random = source; }

    float phase = 0.0f;
    std::vector<float> channelPhase;
    std::vector<float> amountBuffer;
    std::vector<float> workBuffer;
    float randomElapsedMs = 99999.0f;
    float randomLeft = 0.0f;
    float randomRight = 0.0f;
    double beatPosition = 0.0;
    bool randomGate[2] = {false, false};
    float randomHold[2] = {0.0f, 0.0f};
    bool playing = false;
    float tempo = 120.0f;
    float beatsPerBar = 4.0f;
    /** The synced cycle in bars. */
    float syncRate = 1.0f;
    BiquadFilter smoothingFilter;
    int waveform = Sine;
    int mode = Free;
    bool smoothingEnabled = false;
    bool squareAmount = true;
    bool randomTimer = true;
    float minimumRate = 0.01f;

private:
    void processSynced (float* out, unsigned long frames, unsigned long channel, const LfoParameters& parameters);
    void processFreeRunning (float* out, unsigned long frames, unsigned long channel, const LfoParameters& parameters,
                             const float* trigger);
    void runRandomTimer (unsigned long frames, float periodMs, const float* stereoPhase, const float* trigger);
    void shapeFreeRunning (const float* cycle, float* out, unsigned long frames, unsigned long channel);
    void applyAmount (float* out, unsigned long frames, const LfoParameters& parameters);
    void smooth (float* out, unsigned long frames, unsigned long channel);
    float syncedRandom (float position, float cycle, unsigned long channel, float stereo);
    float uniformValue() { return random->uniform() * 2.0f - 1.0f; }

    Random* random = &Random::threadDefault();
};
