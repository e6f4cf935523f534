/*
 * Checks PeakMeter, which reads blocks per channel without changing them and reports, in decibels,
 * the largest magnitude over a window of recent samples. getPeak takes the largest reading over
 * the channels in use, and the offset mode adds 100 to the decibel value.
 */
#include "Common/ProcessBlock/Analysis/PeakMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (PeakMeter, ReadsThePeakInDecibelsOrOffsetByAHundred)
{
    struct Case
    {
        float amplitude;
        bool offset;
        float expected;
    };
    // The reading is 20·log10 of the amplitude, floored at -120 dB, so 1e-7, at -140, reads -120.
    // With the offset, amplitude 0 and 1e-5 (-100 dB) both read 0, and 4.0 shows there is no
    // ceiling.
    const Case cases[]{{1.0f, false, 0.0f},       {1.0f, true, 100.0f},    {0.0f, false, -120.0f},
                       {0.0f, true, 0.0f},        {0.5f, false, -6.0206f}, {0.5f, true, 93.9794f},
                       {1.0e-7f, false, -120.0f}, {0.00001f, true, 0.0f},  {4.0f, false, 12.0412f}};
    for (const auto& c : cases)
    {
        PeakMeter meter (c.offset);
        meter.init (1, 48000.0);
        std::vector<float> block (256, 0.0f);
        for (size_t i = 0; i < block.size(); i += 3)
            block[i] = (i % 2 ? -1.0f : 1.0f) * c.amplitude;
        const auto input = block;
        meter.process (block.data(), block.size(), 0, {});
        EXPECT_NEAR (meter.getPeak(), c.expected, 1.0e-3f) << c.amplitude << (c.offset ? " with offset" : "");
        EXPECT_EQ (block, input);
    }
}

TEST (PeakMeter, ThePeakIsThatOfTheLatestWindowOfSamples)
{
    struct Case
    {
        std::vector<unsigned long> blocks; // lengths; every block is 0.1 but for one spike of 0.8
        unsigned long spikeAt;             // the spike's index in the whole signal
        float expected;
    };
    // Chunks of 1024, 1024 and 952 for the 3000-sample block; the window spans the two shorter blocks.
    const Case cases[] {
        { { 3000 }, 1976, 0.8f },     { { 3000 }, 1975, 0.1f },     { { 3000 }, 1050, 0.1f },
        { { 512, 700 }, 188, 0.8f },  { { 512, 700 }, 187, 0.1f },  { { 512, 700 }, 100, 0.1f },
        { { 100, 100, 100 }, 0, 0.8f }, { { 1024, 1 }, 0, 0.1f },
    };
    // The window is the latest 1024 samples. In 3000 samples a spike at 1976 (3000 - 1024) counts
    // and one at 1975 does not. For 512 + 700 the boundary is 188. 1024 + 1 pushes sample 0 out,
    // while 300 samples keep it.
    for (const auto& c : cases)
    {
        PeakMeter meter (false);
        unsigned long position = 0;
        for (unsigned long length : c.blocks)
        {
            std::vector<float> block (length, 0.1f);
            if (c.spikeAt >= position && c.spikeAt < position + length)
                block[c.spikeAt - position] = -0.8f;
            meter.process (block.data(), length, 0, {});
            position += length;
        }
        EXPECT_NEAR (meter.peaks[0], 20.0f * std::log10 (c.expected), 1.0e-4f) << "spike at " << c.spikeAt;
    }
}

TEST (PeakMeter, TheReadingIsTheLargestOfTheChannelsInUse)
{
    PeakMeter meter (false);
    std::vector<float> quiet (64, 0.1f), loud (64, 1.0f);
    meter.process (quiet.data(), quiet.size(), 0, {});
    // Channel 0 reads -20 dB and channel 1 reads 0 dB; after init with one channel, only channel 0
    // counts.
    meter.process (loud.data(), loud.size(), 1, {});
    EXPECT_NEAR (meter.getPeak(), 0.0f, 1.0e-5f);

    meter.init (1, 48000.0);
    EXPECT_NEAR (meter.getPeak(), -20.0f, 1.0e-4f);
}

TEST (PeakMeter, AZeroFrameCallChangesNothing)
{
    PeakMeter meter (true);
    std::vector<float> loud (64, 1.0f);
    meter.process (loud.data(), loud.size(), 0, {});
    // A zero-length call with a null pointer leaves the offset reading of 100, which is 0 dB, in
    // place.
    meter.process (nullptr, 0, 0, {});
    EXPECT_FLOAT_EQ (meter.peaks[0], 100.0f);
}
