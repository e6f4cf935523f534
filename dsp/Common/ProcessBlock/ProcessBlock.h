#pragma once

#include <cassert>

/** Largest block any unit accepts; every work buffer holds this many floats. */
static constexpr unsigned long maxBlockFrames = 4096;

/** The root of every DSP unit: initialised for a channel count and a sample rate, cleared, and
    processed block by block. Work buffers are allocated in the constructor, per-channel state in init;
    processing never allocates.
*/
class ProcessBlock
{
public:
    virtual ~ProcessBlock() = default;

    /** Stores the channel count and sample rate; units with state override it. Not for the audio thread. */
    virtual void init (int channelCount, double newSampleRate)
    {
        channels = channelCount;
        sampleRate = newSampleRate;
    }

    /** Resets the unit's state to silence. */
    virtual void clear() {}

    double sampleRate = 44100.0;
    int channels = 2;
    /** Units that recompute coefficients from modulated inputs do so once per sub-block of this length. */
    unsigned long subBlockSize = 64;
};

/** A unit without inputs besides its signal. */
struct ProcessBlockParameters
{
};

/** A unit that processes one signal. */
template <typename Parameters>
class MonoProcessBlock : public ProcessBlock
{
public:
    virtual void process (float* buffer, unsigned long frames, Parameters parameters) = 0;
};

/** A unit that keeps state per channel; the caller processes each channel with its index. */
template <typename Parameters>
class MultiChannelProcessBlock : public ProcessBlock
{
public:
    virtual void process (float* buffer, unsigned long frames, unsigned long channel, Parameters parameters) {}
};
