/*
 * Pins down the envelope follower's block behaviour. The square root of each block's peak
 * magnitude, scaled by the input gain, is the target. The stored envelope ramps toward the target
 * linearly at a rate set by the attack or release time and is clipped to the target and to the
 * follower's limits. Each output is the ramp's square times the level. Followers come from
 * makeFollower, which calls init before any process call, and parameters from times. Each
 * channel's envelope carries over between calls, so tests chain blocks and read follower.envelope
 * afterwards, and the last two tests compare bit for bit against gain-stage and SignalProcessing
 * references.
 */
#include "Common/ProcessBlock/Analysis/EnvelopeFollower.h"
#include "Common/Math/SignalProcessing.h"
#include "UnitTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// With two channels init gives two envelope entries, starting at 0, which the tests index
// directly.
EnvelopeFollower makeFollower (double sampleRate, int channels = 1)
{
    EnvelopeFollower follower;
    follower.init (channels, sampleRate);
    return follower;
}

// Times are in milliseconds (10 ms at 48 kHz moves 1/480 per sample) and gain is in decibels (20
// dB scales by 10); the buffer fields keep their defaults.
EnvelopeFollowerParameters times (float attack, float release, float level = 1.0f, float gain = 0.0f)
{
    EnvelopeFollowerParameters p;
    p.attack = attack;
    p.release = release;
    p.level = level;
    p.gain = gain;
    return p;
}
} // namespace

TEST (EnvelopeFollower, WithoutAttackTimeTheEnvelopeJumpsToTheBlockLevelAfterOneSample)
{
    auto follower = makeFollower (48000.0);
    std::vector<float> block (64, 0.25f);
    block[10] = -0.25f; // the peak is of magnitudes
    follower.process (block.data(), block.size(), 0, times (0.0f, 100.0f));
    // The envelope follows the square root of the peak (0.5) and the output is its square.
    EXPECT_EQ (block[0], 0.0f);
    for (size_t i = 1; i < block.size(); ++i)
        ASSERT_FLOAT_EQ (block[i], 0.25f) << "sample " << i;
    EXPECT_FLOAT_EQ (follower.envelope[0], 0.5f);
}

TEST (EnvelopeFollower, AnAttackTimeRampsTheEnvelopeLinearlyToTheBlockLevel)
{
    // 10 ms at 48 kHz: 1/480 of the way per sample, so one 480-sample block arrives at the level.
    auto follower = makeFollower (48000.0);
    std::vector<float> block (480, 0.25f);
    follower.process (block.data(), block.size(), 0, times (10.0f, 100.0f));
    // The coefficient is 1000 / (10 × 48000) = 1/480, so sample i is (i × step)²; the last sample
    // is 479 steps in, and the stored envelope takes the 480th and lands on the target.
    const float step = 0.5f / 480.0f;
    for (size_t i = 0; i < block.size(); ++i)
        ASSERT_NEAR (block[i], std::pow (step * static_cast<float> (i), 2.0f), 1.0e-6f) << "sample " << i;
    EXPECT_NEAR (block.back(), std::pow (0.5f - step, 2.0f), 1.0e-6f);
    EXPECT_NEAR (follower.envelope[0], 0.5f, 1.0e-6f);
}

TEST (EnvelopeFollower, WithoutReleaseTimeSilenceDropsTheEnvelopeAfterOneSample)
{
    auto follower = makeFollower (48000.0);
    std::vector<float> loud (64, 0.81f), silent (64, 0.0f);
    follower.process (loud.data(), loud.size(), 0, times (0.0f, 0.0f));
    follower.process (silent.data(), silent.size(), 0, times (0.0f, 0.0f));
    // The new block's first output repeats the old envelope, 0.9² = 0.81; with no release time the
    // next step falls the whole way to the target 0.
    EXPECT_FLOAT_EQ (silent[0], 0.81f);
    for (size_t i = 1; i < silent.size(); ++i)
        ASSERT_EQ (silent[i], 0.0f) << "sample " << i;
}

TEST (EnvelopeFollower, OverManyBlocksTheReleaseConvergesGeometrically)
{
    // 100 ms at 48 kHz and 64-sample blocks: each block removes 64/4800 of the remaining distance.
    auto follower = makeFollower (48000.0);
    std::vector<float> loud (64, 1.0f);
    follower.process (loud.data(), loud.size(), 0, times (0.0f, 100.0f));
    ASSERT_FLOAT_EQ (follower.envelope[0], 1.0f);
    for (int block = 1; block <= 50; ++block)
    {
        std::vector<float> quiet (64, 0.0625f); // target 0.25
        follower.process (quiet.data(), quiet.size(), 0, times (0.0f, 100.0f));
        // The envelope starts at 1 and the target is sqrt(0.0625) = 0.25, so after k blocks the
        // remaining 0.75 has been multiplied by (1 − 64/4800)^k.
        EXPECT_NEAR (follower.envelope[0], 0.25 + 0.75 * std::pow (1.0 - 64.0 / 4800.0, block), 1.0e-5)
            << "block " << block;
    }
}

TEST (EnvelopeFollower, TimesBelowTheShortestActLikeTheShortest)
{
    // At 192 kHz the shortest time (0.01 ms) moves about half the way per sample.
    std::vector<float> results[3];
    const float attacks[]{0.001f, 0.01f, -5.0f};
    for (int k = 0; k < 3; ++k)
    {
        auto follower = makeFollower (192000.0);
        results[k].assign (8, 1.0f);
        follower.process (results[k].data(), results[k].size(), 0, times (attacks[k], 100.0f));
    }
    // A time of 0.001 ms and a negative time are both raised to 0.01 ms rather than treated as
    // zero, so the second sample is (1000 / (0.01 × 192000))² ≈ 0.271 in all three.
    EXPECT_NEAR (results[1][1], std::pow (100000.0 / 192000.0, 2.0), 1.0e-6);
    EXPECT_EQ (results[0], results[1]);
    EXPECT_EQ (results[2], results[1]);
}

TEST (EnvelopeFollower, OnlyTheFirstValueOfTheTimeBuffersIsRead)
{
    auto follower = makeFollower (48000.0);
    std::vector<float> attack (64, 1000.0f);
    attack[0] = 0.0f;
    auto p = times (50.0f, 50.0f);
    p.attackBuffer = attack.data();
    p.attackIsBuffer = true;
    std::vector<float> block (64, 0.25f);
    follower.process (block.data(), block.size(), 0, p);
    // Reaching 0.25 by the second sample needs the zero attack from the buffer's first entry; the
    // later 1000 ms entries or the scalar 50 ms would leave it far lower.
    EXPECT_FLOAT_EQ (block[1], 0.25f);
}

TEST (EnvelopeFollower, TheInputGainAndTheLevelScaleTheOutput)
{
    struct Case
    {
        float gainDb, level;
        bool levelAsBuffer;
        float expected;
    };
    // Constant input 0.1 with no attack time: the output settles at 0.1 × gain factor × level.
    const Case cases[]{{0.0f, 1.0f, false, 0.1f},  {20.0f, 1.0f, false, 1.0f}, {-20.0f, 1.0f, false, 0.01f},
                       {0.0f, 0.9f, false, 0.09f}, {0.0f, 0.5f, true, 0.05f},  {6.0f, 2.0f, true, 0.39905f}};
    for (const auto& c : cases)
    {
        auto follower = makeFollower (48000.0);
        std::vector<float> block (32, 0.1f), level (32, c.level);
        auto p = times (0.0f, 0.0f, c.levelAsBuffer ? 0.0f : c.level, c.gainDb);
        p.levelBuffer = level.data();
        p.levelIsBuffer = c.levelAsBuffer;
        follower.process (block.data(), block.size(), 0, p);
        EXPECT_NEAR (block.back(), c.expected, 1.0e-5f) << c.gainDb << " dB, level " << c.level;
    }
}

TEST (EnvelopeFollower, TheEnvelopeStaysWithinItsLimits)
{
    auto follower = makeFollower (48000.0);
    std::vector<float> block (64, 4.0f); // target 2, above the upper limit
    follower.process (block.data(), block.size(), 0, times (0.0f, 0.0f));
    // The target sqrt(4) = 2 is clipped to the upper bound 1, both in the stored envelope and in
    // the output.
    EXPECT_FLOAT_EQ (follower.envelope[0], 1.0f);
    EXPECT_FLOAT_EQ (block.back(), 1.0f);

    follower.lowerLimit = 0.2f;
    std::vector<float> silent (64, 0.0f);
    follower.process (silent.data(), silent.size(), 0, times (0.0f, 0.0f));
    // Silence clips the envelope at the raised lower limit 0.2, so the output settles at 0.2² =
    // 0.04.
    EXPECT_FLOAT_EQ (follower.envelope[0], 0.2f);
    EXPECT_FLOAT_EQ (silent.back(), 0.04f);
}

TEST (EnvelopeFollower, ChannelsKeepTheirOwnEnvelopeAndTheTwoBufferFormUsesTheFirst)
{
    auto follower = makeFollower (48000.0, 2);
    std::vector<float> loud (16, 1.0f);
    follower.process (loud.data(), loud.size(), 1, times (0.0f, 0.0f));
    // A block on channel 1 leaves channel 0 at its initial 0.
    EXPECT_EQ (follower.envelope[0], 0.0f);
    EXPECT_EQ (follower.envelope[1], 1.0f);

    const std::vector<float> input (16, 0.25f);
    std::vector<float> output (16, -1.0f);
    // Although channel 1 is passed, the two-buffer form ramps channel 0's envelope from 0 to 0.5,
    // leaves channel 1 at 1 and does not modify the input.
    follower.process (input.data(), output.data(), output.size(), 1, times (0.0f, 0.0f));
    EXPECT_EQ (input, std::vector<float> (16, 0.25f));
    EXPECT_EQ (output[0], 0.0f); // started from the first channel's silence
    EXPECT_FLOAT_EQ (output[1], 0.25f);
    EXPECT_FLOAT_EQ (follower.envelope[0], 0.5f);
    EXPECT_EQ (follower.envelope[1], 1.0f);
}

TEST (EnvelopeFollower, ClearDropsEveryEnvelopeToZero)
{
    EnvelopeFollower uninitialised;
    // clear must also be callable on a follower that init has never sized.
    uninitialised.clear();

    auto follower = makeFollower (48000.0, 2);
    std::vector<float> loud (16, 1.0f);
    follower.process (loud.data(), loud.size(), 0, times (0.0f, 0.0f));
    follower.process (loud.data(), loud.size(), 1, times (0.0f, 0.0f));
    follower.clear();
    EXPECT_EQ (follower.envelope, std::vector<float> (2, 0.0f));
}

TEST (EnvelopeFollower, ALongReleaseEndsInSilenceWithoutSubnormals)
{
    // Half the way per block: the envelope's square would pass through the subnormal range.
    auto follower = makeFollower (48000.0);
    // Solving 1000 / (time × 48000) × 4096 = 0.5 gives a release that halves the envelope each
    // 4096-sample block; 300 halvings go far below the smallest normal float, yet every output and
    // the envelope must stay normal or zero and finish at exactly 0.
    const float halfWayRelease = 4096.0f * 1000.0f / (0.5f * 48000.0f);
    std::vector<float> block (4096, 1.0f);
    follower.process (block.data(), block.size(), 0, times (0.0f, halfWayRelease));
    for (int i = 0; i < 300; ++i)
    {
        std::fill (block.begin(), block.end(), 0.0f);
        follower.process (block.data(), block.size(), 0, times (0.0f, halfWayRelease));
        ASSERT_TRUE (unit_test_helpers::allFiniteAndNormal (block.data(), block.size())) << "block " << i;
        ASSERT_TRUE (unit_test_helpers::isFiniteAndNormal (follower.envelope[0])) << "block " << i;
    }
    EXPECT_EQ (follower.envelope[0], 0.0f);
}

TEST (EnvelopeFollower, AZeroFrameCallChangesNothing)
{
    auto follower = makeFollower (48000.0);
    follower.envelope[0] = 0.5f;
    EnvelopeFollowerParameters p;
    // The buffer flags are set with no buffers assigned here, so a zero-frame call must read none
    // of them and change neither the sample nor the envelope.
    p.attackIsBuffer = p.releaseIsBuffer = p.levelIsBuffer = p.gainIsBuffer = true;
    float sample = 3.0f;
    follower.process (&sample, 0, 0, p);
    follower.process (&sample, &sample, 0, 0, p);
    EXPECT_EQ (sample, 3.0f);
    EXPECT_EQ (follower.envelope[0], 0.5f);
}

TEST (EnvelopeFollower, WritingOnlyTheFirstSampleLeavesTheSameFirstSampleAndEnvelopeAsTheWholeBlock)
{
    struct Case
    {
        const char* name;
        float attack, release, level;
        unsigned long frames;
        float loudness;
    };
    // Rising, falling, clipped at the target and at the limits, a single frame and the longest block.
    const Case cases[]{
        {"slow attack", 40.0f, 100.0f, 1.0f, 512, 0.3f}, {"attack reaching the target", 1.0f, 100.0f, 0.9f, 4096, 0.5f},
        {"no attack time", 0.0f, 0.0f, 0.9f, 64, 0.2f},  {"above the upper limit", 0.0f, 10.0f, 1.0f, 64, 4.0f},
        {"one frame", 5.0f, 5.0f, 1.0f, 1, 0.7f},        {"release", 3.0f, 17.0f, 0.9f, 300, 0.0f}};
    for (const auto& c : cases)
    {
        // Both followers get identical blocks; processFirstSample must advance the envelope
        // exactly as the full process does while writing only the first output.
        auto whole = makeFollower (44100.0), first = makeFollower (44100.0);
        std::uint32_t state = 7u;
        for (int block = 0; block < 6; ++block)
        {
            // Loud blocks first, then the case's loudness, with noise so that the peak moves.
            std::vector<float> input (c.frames);
            for (auto& x : input)
            {
                // Linear congruential step; the top 24 bits divided by 2^24 give a value in [0,
                // 1), so the peak varies between blocks.
                state = state * 1664525u + 1013904223u;
                x = (block < 2 ? 0.8f : c.loudness) * (static_cast<float> (state >> 8) / 16777216.0f);
            }
            std::vector<float> wholeOut (c.frames, -1.0f), firstOut (c.frames, -1.0f);
            // A 3 dB input gain puts the peak scaling into the comparison as well.
            const auto p = times (c.attack, c.release, c.level, 3.0f);
            whole.process (input.data(), wholeOut.data(), c.frames, 0, p);
            first.processFirstSample (input.data(), firstOut.data(), c.frames, p);
            ASSERT_EQ (firstOut[0], wholeOut[0]) << c.name << ", block " << block;
            ASSERT_EQ (first.envelope[0], whole.envelope[0]) << c.name << ", block " << block;
            if (c.frames > 1)
            {
                // Outputs start at −1, so a second sample still at −1 shows nothing after the
                // first was written.
                EXPECT_EQ (firstOut[1], -1.0f) << c.name << ": nothing past the first sample is written";
            }
        }
    }
}

TEST (EnvelopeFollower, AConstantInputGainGivesTheSameEnvelopeAsTheBlockGainedBeforehand)
{
    // Gained input or gained peak: the follower may scale the peak alone; the envelope must not tell. Gains whose
    // factor is 0 or infinite (which turn 0 or infinity into not-a-number) must still gain the block first.
    const float gains[] = {0.0f, 6.02f, -40.0f, 13.3f, 300.0f, -1000.0f};
    const std::vector<float> inputs[] = {
        {0.3f, -0.7f, std::nanf (""), 0.25f, -0.0f, 0.69999999f, 0.1f, -0.2f, 0.05f},
        {1e-40f, -3e-39f, 0.0f, 2e-38f},
        {0.0f, -INFINITY, 0.5f},
        {std::nanf (""), std::nanf ("")},
        std::vector<float> (4096, -0.123456f),
    };
    for (float gain : gains)
        for (const auto& input : inputs)
        {
            SCOPED_TRACE (testing::Message() << gain << " dB, " << input.size() << " samples");
            // The factor as the gain stage computes it, applied sample by sample.
            Gain stage;
            float factor = 1.0f;
            // Processing a single 1.0 in place leaves the gain factor itself in the variable.
            stage.process (&factor, 1, GainParameters{gain, nullptr, false});
            std::vector<float> gained (input);
            for (float& x : gained)
                x *= factor;

            auto byPeak = makeFollower (48000.0);
            auto byBlock = makeFollower (48000.0);
            std::vector<float> a (input.size()), b (input.size());
            byPeak.process (input.data(), a.data(), a.size(), 0, times (0.0f, 0.0f, 1.0f, gain));
            byBlock.process (gained.data(), b.data(), b.size(), 0, times (0.0f, 0.0f, 1.0f, 0.0f));
            // Comparing bits makes not-a-number results and signed zeros count too, which
            // floating-point equality would not check.
            EXPECT_EQ (testing::internal::FloatingPoint<float> (byPeak.envelope[0]).bits(),
                       testing::internal::FloatingPoint<float> (byBlock.envelope[0]).bits());
            for (size_t i = 0; i < a.size(); ++i)
                ASSERT_EQ (std::memcmp (&a[i], &b[i], sizeof (float)), 0) << "sample " << i;
        }
}

TEST (EnvelopeFollower, TheBlockPeakAndTheOutputMatchTheVectorOperationsAtEveryLength)
{
    // The follower takes the peak and shapes its output in one pass each; SignalProcessing's passes are the
    // reference: peak, then ramp, clip, square, level and flush, over lengths around the vector width.
    const unsigned long lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 17, 64, 333, 4096};
    std::uint32_t seed = 77;
    const auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float> (seed >> 8) / 16777216.0f;
    };
    for (unsigned long n : lengths)
        for (bool levelBuffer : {false, true})
            for (float attack : {0.0f, 3.0f})
            {
                SCOPED_TRACE (testing::Message() << n << " samples, level buffer " << levelBuffer << ", attack "
                                                 << attack);
                std::vector<float> input (n), levels (n), out (n);
                for (unsigned long i = 0; i < n; ++i)
                {
                    input[i] = (next() - 0.5f) * 1.6f;
                    // Every fifth level is 1e-36, small enough that the squared envelope times it
                    // can fall below the smallest normal float and must be flushed.
                    levels[i] = i % 5 == 0 ? 1e-36f : next() * 2.0f;
                }
                // Not-a-number values in every lane, the loudest sample before some of them.
                for (unsigned long i = 2; i < n; i += 13)
                    input[i] = std::nanf ("");
                if (n > 6)
                {
                    input[n - 3] = std::nanf ("");
                    input[n / 2] = 0.9f;
                }

                auto follower = makeFollower (48000.0);
                follower.envelope[0] = 0.3f;
                // A scalar level of 1e-37 makes the flush matter: from the starting envelope 0.3,
                // 0.09 × 1e-37 = 9e-39 is below the smallest normal float, about 1.18e-38, and
                // must come out as 0.
                auto p = times (attack, 0.0f, 1e-37f);
                if (levelBuffer)
                {
                    p.levelBuffer = levels.data();
                    p.levelIsBuffer = true;
                }
                follower.process (input.data(), out.data(), n, 0, p);

                float peak = 0.0f;
                SignalProcessing::peak (input.data(), &peak, n);
                const float target = std::sqrt (peak);
                const float s = 0.3f;
                // A not-a-number target fails this comparison, so the reference treats it as a
                // release, and std::fmax then makes the lower bound 0.
                const bool attacking = target >= s;
                // The coefficient is 1000 / (time in ms × sample rate), or 1 for a zero time: 3 ms
                // at 48 kHz covers 1/144 of the distance per sample.
                const float coefficient = attack == 0.0f ? 1.0f : static_cast<float> (1000.0 / (3.0 * 48000.0));
                const float step = (target - s) * coefficient;
                // Rising, the ramp may not pass the target or the upper bound 1; falling, it may
                // not drop below the target or 0.
                const float low = attacking ? 0.0f : std::fmax (0.0f, target);
                const float high = attacking ? std::fmin (1.0f, target) : 1.0f;
                std::vector<float> expected (n);
                SignalProcessing::ramp (s, step, expected.data(), n);
                SignalProcessing::clip (expected.data(), low, high, expected.data(), n);
                SignalProcessing::powTwo (expected.data(), n);
                if (levelBuffer)
                    SignalProcessing::mul (expected.data(), levels.data(), expected.data(), n);
                else
                    SignalProcessing::mul_s (expected.data(), 1e-37f, expected.data(), n);
                SignalProcessing::flushDenormals (expected.data(), n);
                for (unsigned long i = 0; i < n; ++i)
                    ASSERT_EQ (std::memcmp (&out[i], &expected[i], sizeof (float)), 0)
                        << "sample " << i << ": " << out[i] << " against " << expected[i];
            }
}
