/*
 * Tests Gain::process on float buffers. A constant gain in decibels, given through GainParameters,
 * scales every sample by 10^(dB/20), while a per-sample decibel buffer scales each sample by its
 * own value. A flag in GainParameters, not the buffer pointer, decides whether the buffer is used,
 * and a zero-frame call leaves the samples alone.
 */
#include "Common/ProcessBlock/Mix/Gain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct GainCase
{
    float decibels;
    double expectedFactor;
    // Relative to each input sample; an absolute 1e-7 is added to it, so the zero sample still has
    // a margin.
    double relativeTolerance;
};

// The level steps the rest of the system relies on, with the tolerance they are quoted to.
const GainCase gainCases[]{
    {0.0f, 1.0, 0.0},      {-6.0f, 0.5, 0.002},     {6.0f, 1.9952623, 1.0e-5},  {-20.0f, 0.1, 1.0e-5},
    {20.0f, 10.0, 1.0e-5}, {-60.0f, 0.001, 1.0e-5}, {24.0f, 15.848932, 1.0e-5},
};
} // namespace

TEST (Gain, AConstantGainScalesByTenToTheDecibelsOverTwenty)
{
    Gain gain;
    for (const auto& c : gainCases)
    {
        std::vector<float> buffer{1.0f, -0.25f, 0.5f, 0.0f};
        const std::vector<float> input = buffer;
        gain.process (buffer.data(), buffer.size(), GainParameters{c.decibels});
        for (size_t i = 0; i < buffer.size(); ++i)
            EXPECT_NEAR (buffer[i], input[i] * c.expectedFactor, std::fabs (input[i]) * c.relativeTolerance + 1.0e-7)
                << c.decibels << " dB, sample " << i;
    }
}

TEST (Gain, AGainBufferScalesEachSampleByItsOwnDecibels)
{
    Gain gain;
    std::vector<float> decibels{0.0f, 6.0f, -6.0f, -20.0f};
    std::vector<float> buffer (4, 2.0f);
    gain.process (buffer.data(), buffer.size(), decibels.data());
    EXPECT_FLOAT_EQ (buffer[0], 2.0f);
    EXPECT_NEAR (buffer[1], 2.0f * 1.9952623, 1.0e-5);
    // −6 dB is 0.5011872, not exactly 0.5, which is why the table quotes 0.5 with a tolerance of
    // 0.002.
    EXPECT_NEAR (buffer[2], 2.0f * 0.5011872, 1.0e-5);
    EXPECT_NEAR (buffer[3], 0.2f, 1.0e-6);
}

TEST (Gain, TheFlagNotThePointerSelectsTheGainBuffer)
{
    Gain gain;
    std::vector<float> decibels (4, 20.0f);
    std::vector<float> buffer (4, 1.0f);

    // The flag is false, so the constant −20 dB applies (factor 0.1) even though the buffer holds
    // +20 dB.
    gain.process (buffer.data(), buffer.size(), GainParameters{-20.0f, decibels.data(), false});
    for (float v : buffer)
        EXPECT_NEAR (v, 0.1f, 1.0e-6f);

    std::vector<float> untouched (4, 1.0f);
    // A null decibel buffer leaves all four samples unchanged.
    gain.process (untouched.data(), untouched.size(), nullptr);
    EXPECT_EQ (untouched, std::vector<float> (4, 1.0f));
}

TEST (Gain, AZeroFrameCallReadsNothing)
{
    Gain gain;
    float sample = 3.0f;
    gain.process (&sample, 0, GainParameters{0.0f, nullptr, true});
    EXPECT_EQ (sample, 3.0f);
}
