#pragma once

#include "../ProcessBlock.h"

#include <vector>

/** Keeps, for each of at most two channels, the peak of the latest `windowSize` samples in decibels
    (from -120), or, with `offsetDecibels`, that value plus 100 and no lower than 0. */
class PeakMeter : public MultiChannelProcessBlock<ProcessBlockParameters>
{
public:
    /** Allocates the history: never call on the audio thread. */
    explicit PeakMeter (bool offsetDecibels);

    /** Measures at most 4096 frames of channel 0 or 1; the input is not changed. Audio thread; never
        allocates. */
    void process (float* input, unsigned long frames, unsigned long channel, ProcessBlockParameters) override;

    /** The largest peak of the channels in use. Any thread: a plain read. */
    float getPeak() const;

    static constexpr int maxChannels = 2;

    unsigned long windowSize = 1024;
    std::vector<float> history[maxChannels];
    float peaks[maxChannels]{};
    bool offsetDecibels;
};
