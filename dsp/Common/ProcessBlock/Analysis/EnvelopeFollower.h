#pragma once

#include "../Mix/Gain.h"
#include "../ProcessBlock.h"

#include <vector>

/** The follower's inputs, each a constant or a per-sample buffer: attack and release times in
    milliseconds (only a block's first value is read), the output level factor (per sample) and the input
    gain in decibels. */
struct EnvelopeFollowerParameters
{
    float attack = 0.0f;
    const float* attackBuffer = nullptr;
    bool attackIsBuffer = false;
    float release = 0.0f;
    const float* releaseBuffer = nullptr;
    bool releaseIsBuffer = false;
    float level = 0.0f;
    const float* levelBuffer = nullptr;
    bool levelIsBuffer = false;
    float gain = 0.0f;
    const float* gainBuffer = nullptr;
    bool gainIsBuffer = false;
};

/** Turns a signal into a smooth level: the envelope moves linearly, within each block, from its last
    value towards the square root of the block's peak, by the attack or release time's share of the way
    per sample, never past it; the output is the squared envelope times the level. */
class EnvelopeFollower : public MultiChannelProcessBlock<EnvelopeFollowerParameters>
{
public:
    /** Allocates the work buffer: never call on the audio thread. */
    EnvelopeFollower();

    /** Makes one envelope per channel, all 0. Allocates: never call on the audio thread. */
    void init (int channelCount, double newSampleRate) override;

    /** Drops every channel's envelope to 0. */
    void clear() override;

    /** Replaces at most 4096 frames of one channel by their envelope. Audio thread; never allocates. */
    void process (float* buffer, unsigned long frames, unsigned long channel,
                  EnvelopeFollowerParameters parameters) override;

    /** The same from input to output (which may be the same buffer), always with the first channel's
        envelope; the fourth argument is not read. */
    void process (const float* input, float* output, unsigned long frames, unsigned long,
                  EnvelopeFollowerParameters parameters);

    /** As the process() above, but writes only the block's first output sample, for a reader of nothing else
        (a meter): the envelope moves on exactly as over the whole block. */
    void processFirstSample (const float* input, float* output, unsigned long frames,
                             EnvelopeFollowerParameters parameters);

    std::vector<float> envelope;
    std::vector<float> workBuffer;
    Gain inputGain;
    float lowerLimit = 0.0f;
    float upperLimit = 1.0f;

private:
    /** Follows frames samples and writes the first `written` outputs. */
    void follow (const float* input, float* output, unsigned long frames, unsigned long written, float& state,
                 const EnvelopeFollowerParameters& parameters);
};
