/*
 * Tests a step sequencer whose output holds a step's value from one trigger pulse to the next.
 * PlainSequencer pairs it with a simulated host at 120 BPM, and block() writes the pulses, hands
 * the host context and transport to updateContext, runs process and then advances the host.
 * Successive blocks therefore follow the playhead. In synced mode a pulse picks the step from the
 * beat position at four steps per beat. Unsynced, each pulsesPerStep pulses advance the step from
 * −1, wrapping at the length. A negative step outputs 0.
 */
#include "Common/ProcessBlock/Sync/Sequencer.h"
#include "HostTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using host_timeline::HostTimeline;

namespace
{
constexpr double rate = 48000.0;

/** A plain sequencer of eight steps valued 0.1, 0.2, ... 0.8. */
struct PlainSequencer
{
    // Eight steps, matching the eight values filled in below.
    Sequencer sequencer{8};
    HostTimeline host{rate, 120.0, 0.0, true};

    PlainSequencer()
    {
        sequencer.init (2, rate);
        for (size_t k = 0; k < sequencer.values.size(); ++k)
            sequencer.values[k] = 0.1f * static_cast<float> (k + 1);
    }

    /** One block of frames with pulses at the given samples; returns the output. */
    std::vector<float> block (unsigned long frames, std::vector<unsigned long> pulses)
    {
        // Output is prefilled with −9 so a sample that process did not write would fail the
        // comparisons.
        std::vector<float> trigger (frames, 0.0f), out (frames, -9.0f);
        for (auto p : pulses)
            trigger[p] = 1.0f;
        // The context must be passed before process in every block. Advancing the host afterwards
        // makes the next block start where this one ended.
        sequencer.updateContext (host.context(), host.transport());
        sequencer.process (trigger.data(), out.data(), frames, 0);
        host.advance (frames);
        return out;
    }
};
} // namespace

TEST (Sequencer, SyncedPulseSelectsTheStepUnderThePlayhead)
{
    struct Case
    {
        double beat;
        int length;
        int expectedStep;
    };
    // Four steps per beat: beat 1.9 gives floor (7.6) = 7, beat 3.0 gives 12 mod 8 = 4, beat 100.3
    // gives 401 mod 8 = 1.
    const Case cases[] = {
        {2.5, 8, 2}, // floor (10) mod 8
        {0.0, 8, 0}, {1.9, 8, 7},   {3.0, 8, 4},
        {2.5, 3, 1}, {100.3, 8, 1}, {-0.3, 8, -1}, // pre-roll: floor (-1.2) = -2 keeps its sign and plays silence
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "beat " << c.beat << ", length " << c.length);
        PlainSequencer s;
        s.sequencer.setLength (static_cast<unsigned long> (c.length));
        s.host.ppq = c.beat;
        const auto out = s.block (64, {0});
        const float expected = c.expectedStep < 0 ? 0.0f : s.sequencer.values[static_cast<size_t> (c.expectedStep)];
        if (c.expectedStep >= 0)
            EXPECT_EQ (s.sequencer.getStepPostion(), c.expectedStep);
        else
            EXPECT_LT (s.sequencer.getStepPostion(), 0);
        // The pulse sits at sample 0, so every sample of the block holds the newly selected value.
        for (float v : out)
            ASSERT_EQ (v, expected);
    }
}

TEST (Sequencer, HoldsEachStepUntilTheNextPulse)
{
    PlainSequencer s;
    // Pulses a step apart (6000 samples at 120 BPM, four steps per beat), offset into the step; each step runs as
    // two blocks of 3000, as a block holds at most maxBlockFrames.
    std::vector<float> all;
    // 120 BPM is 24000 samples per beat, hence 6000 per step. Pulse b lands at b × 6000 + 3000,
    // beat b/4 + 1/8, which floors to step b.
    for (int b = 0; b < 4; ++b)
        for (const auto& pulses : {std::vector<unsigned long>{}, std::vector<unsigned long>{0}})
        {
            auto out = s.block (3000, pulses);
            all.insert (all.end(), out.begin(), out.end());
        }
    for (int b = 0; b < 4; ++b)
    {
        // Before the first pulse nothing has been selected, so the output is 0.
        const float before = b == 0 ? 0.0f : s.sequencer.values[static_cast<size_t> (b - 1)];
        EXPECT_EQ (all[static_cast<size_t> (b * 6000 + 2999)], before);
        EXPECT_EQ (all[static_cast<size_t> (b * 6000 + 3000)], s.sequencer.values[static_cast<size_t> (b)]);
        EXPECT_EQ (all[static_cast<size_t> (b * 6000 + 5999)], s.sequencer.values[static_cast<size_t> (b)]);
    }
}

TEST (Sequencer, UnsyncedPulsesAdvanceFromBeforeTheFirstStepAndWrap)
{
    struct Case
    {
        int pulsesPerStep;
        int length;
        std::vector<int> expectedSteps; // after each pulse
    };
    // With two pulses per step, the first pulse stays at −1 and each later pair advances one step.
    const Case cases[] = {
        {1, 8, {0, 1, 2, 3, 4, 5, 6, 7, 0, 1}},
        {1, 3, {0, 1, 2, 0, 1, 2}},
        {2, 3, {-1, 0, 0, 1, 1, 2, 2, 0}},
        {0, 4, {0, 1, 2, 3, 0}}, // no pulse count below one
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.pulsesPerStep << " pulses per step, length " << c.length);
        PlainSequencer s;
        s.sequencer.synced = false;
        s.sequencer.pulsesPerStep = c.pulsesPerStep;
        s.sequencer.setLength (static_cast<unsigned long> (c.length));
        for (size_t p = 0; p < c.expectedSteps.size(); ++p)
        {
            // Pulse at sample 10; out[99] shows the value held after it.
            const auto out = s.block (100, {10});
            const int step = c.expectedSteps[p];
            EXPECT_EQ (s.sequencer.getStepPostion(), step) << "pulse " << p;
            EXPECT_EQ (out[99], step < 0 ? 0.0f : s.sequencer.values[static_cast<size_t> (step)]) << "pulse " << p;
        }
    }
}

TEST (Sequencer, RandomnessDeviatesWithinItsPercentageOfAUnit)
{
    for (float randomness : {0.0f, 50.0f, 100.0f})
    {
        SCOPED_TRACE (randomness);
        Random source (99);
        PlainSequencer s;
        s.sequencer.setRandom (&source);
        s.sequencer.synced = false;
        // Length 1 makes every pulse replay step 0, so each output minus its value is the random
        // deviation alone.
        s.sequencer.setLength (1);
        s.sequencer.randomness = randomness;
        float lowest = 10.0f, highest = -10.0f;
        double sum = 0.0;
        const int pulses = 2000;
        for (int p = 0; p < pulses; ++p)
        {
            const float deviation = s.block (4, {0})[3] - s.sequencer.values[0];
            lowest = std::min (lowest, deviation);
            highest = std::max (highest, deviation);
            sum += deviation;
        }
        // A randomness of 50 allows deviations within ±0.5. At 0 every check reduces to an exact
        // zero within the 1e-6 margin.
        const float range = randomness / 100.0f;
        EXPECT_GE (lowest, -range - 1e-6f);
        EXPECT_LE (highest, range + 1e-6f);
        EXPECT_GE (highest - lowest, 1.9f * range); // the deviations fill the range
        EXPECT_NEAR (sum / pulses, 0.0, 0.05 * range + 1e-6);
    }
}

TEST (Sequencer, ResetReturnsToBeforeTheFirstStep)
{
    PlainSequencer s;
    EXPECT_EQ (s.sequencer.getStepPostion(), -1);
    s.sequencer.synced = false;
    s.block (10, {0});
    s.block (10, {0});
    ASSERT_EQ (s.sequencer.getStepPostion(), 1);

    s.sequencer.reset();
    EXPECT_EQ (s.sequencer.getStepPostion(), -1);
    EXPECT_EQ (s.block (10, {})[9], 0.0f);
    s.block (10, {5});
    EXPECT_EQ (s.sequencer.getStepPostion(), 0);
}

TEST (Sequencer, LengthStaysWithinTheStepsItHas)
{
    struct Case
    {
        unsigned long requested;
        int expected;
    };
    // Requests above the eight steps clamp to 8, and 0 clamps to 1.
    const Case cases[] = {{5, 5}, {8, 8}, {100, 8}, {0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        PlainSequencer s;
        s.sequencer.setLength (c.requested);
        EXPECT_EQ (s.sequencer.length, c.expected);
        // Pulses at every step position stay inside the steps.
        s.sequencer.synced = false;
        // Twenty unsynced pulses wrap several times, so any step beyond the length would show.
        for (int p = 0; p < 20; ++p)
        {
            s.block (2, {0});
            EXPECT_LT (s.sequencer.getStepPostion(), c.expected);
        }
    }
}

TEST (Sequencer, OffsetPlacesTheSliceWithinTheHostBlock)
{
    PlainSequencer s;
    // Beat 1.0 alone selects step 4.
    s.host.ppq = 1.0;
    std::vector<float> trigger (10, 0.0f), out (10);
    trigger[0] = 1.0f;
    s.sequencer.updateContext (s.host.context(), s.host.transport());
    // 6000 samples into the host block is one step later: step 5 instead of step 4.
    s.sequencer.process (trigger.data(), out.data(), out.size(), 6000);
    EXPECT_EQ (s.sequencer.getStepPostion(), 5);
}

TEST (Sequencer, ZeroFramesLeaveOutputAndStateAlone)
{
    PlainSequencer s;
    s.sequencer.updateContext (s.host.context(), s.host.transport());
    float trigger = 1.0f, out = 7.0f;
    // A pulse and a nonzero offset are both given, but with zero frames nothing is read or
    // written, and the beat position and step stay at their initial values.
    s.sequencer.process (&trigger, &out, 0, 500);
    EXPECT_EQ (out, 7.0f);
    EXPECT_EQ (s.sequencer.beatPosition, 0.0);
    EXPECT_EQ (s.sequencer.getStepPostion(), -1);
}
