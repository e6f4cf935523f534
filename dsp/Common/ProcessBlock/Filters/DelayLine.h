#pragma once

#include "../ProcessBlock.h"
#include "DelayRead.h"
#include "DelayWrite.h"

#include <memory>
#include <vector>

/** The delay line's inputs: the delay time in milliseconds and the feedback factor, each a constant or a
    per-sample buffer; whether the block is written into the ring (and its delayed read returned), and
    whether, without feedback, the delayed read rather than the input is written or returned. */
struct DelayLineParameters
{
    float delay = 0.0f;
    float* delayBuffer = nullptr;
    bool delayIsBuffer = false;
    float feedback = 0.0f;
    float* feedbackBuffer = nullptr;
    bool feedbackIsBuffer = false;
    bool writeInput = false;
    bool recirculate = false;
};

/** Delays each channel by a per-sample time, read with cubic interpolation from a ring, with optional
    feedback. The total delay is the time asked for plus 65 samples (64 for linear reads), and at least
    129 samples: the reads stay behind the block being written. */
class DelayLine : public MultiChannelProcessBlock<DelayLineParameters>
{
public:
    /** Allocates the work buffers: never call on the audio thread. */
    DelayLine();

    /** Makes one zeroed ring of `maxDelayMs` per channel (set it before). Allocates: never call on the
        audio thread. */
    void init (int channelCount, double newSampleRate) override;

    /** Silences every ring; the read and write positions stay. */
    void clear() override;

    /** Delays at most 4096 frames of one channel in place, in spans of at most 128. Audio thread; never
        allocates. */
    void process (float* buffer, unsigned long frames, unsigned long channel, DelayLineParameters parameters) override;

    /** Writes frames (at most 4096) samples of in into one channel and gives their delayed read at one time in
        milliseconds in out (not in), as `process` without feedback, writing its input, gives it over spans of
        `span` frames (1 to 128). Audio thread; never allocates. */
    void processAtOneDelay (const float* in, float* out, unsigned long frames, unsigned long channel, float delayMs,
                            unsigned long span);

    /** Shapes the delayed signal before it is scaled by the feedback and added to the input; the output
        stays the plain delayed read. Does nothing here. */
    virtual void preFeedbackProcess (float* signal, unsigned long frames, unsigned long channel);

    float maxDelayMs = 120.0f;
    std::vector<std::unique_ptr<DelayWrite>> writers;
    std::vector<std::unique_ptr<DelayRead>> readers;
    std::vector<float> readBuffer;
    /** The span's delay times, then the signal to write when there is feedback. */
    std::vector<float> delayBuffer;

private:
    void processSpan (float* buffer, unsigned long frames, unsigned long channel, const DelayLineParameters& p,
                      unsigned long offset);
};
