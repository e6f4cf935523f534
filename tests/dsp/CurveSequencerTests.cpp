/*
 * Tests the curve sequencer against closed-form expectations for its output levels, step positions
 * and internal state. CurveFixture pairs a sequencer with a simulated host timeline and feeds it
 * in blocks: before each block it passes the host's context and transport to updateContext, then
 * calls process with trigger, depth and randomness buffers, then advances the host by the block
 * length so the next block starts where this one ended. Each test sets step values, curve modes,
 * length and flags on the sequencer, then reads chosen samples or state fields. The last few tests
 * run two sequencers side by side with identical Random seeds and require identical results from
 * different block sizes, processing paths or a null depth.
 */
#include "Common/ProcessBlock/Sync/Clock.h"
#include "Common/ProcessBlock/Sync/CurveSequencer.h"
#include "HostTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using host_timeline::HostTimeline;

namespace
{
// Sample rate used both for the sequencer's init and for the host timeline, so their sample counts
// agree.
constexpr double rate = 48000.0;
// One beat is 24000 samples, so a beat position of 0.25 is step 1 and 1.25 is step 5; several
// tests set host.ppq from this.
constexpr unsigned long stepSamples = 6000; // 120 BPM, four steps per beat, 48 kHz

/** (1 - cos (πx)) / 2: the half-cosine from 0 to 1. */
double halfCosine (double x)
{
    // Gives 0 at x = 0, 0.5 at x = 0.5 and 1 at x = 1; the tests use it both as the smooth curve's
    // shape and as the cross-fade weight.
    return 0.5 - 0.5 * std::cos (3.14159265358979323846 * x);
}

// Holds a sequencer with a host timeline at 120 BPM, plus the depth and randomness that run
// spreads over every sample of each block.
struct CurveFixture
{
    CurveSequencer sequencer;
    HostTimeline host{rate, 120.0, 0.0, true};
    float depth = 1.0f;
    float randomness = 0.0f;

    // The sequencer gets init before any processing, so every test can run it straight after
    // construction.
    explicit CurveFixture (unsigned long steps = 16) : sequencer (steps) { sequencer.init (2, rate); }

    // Entries map to steps by index, starting at step 0; steps past the list keep the values they
    // already had.
    void setSteps (std::vector<std::pair<float, int>> valuesAndCurves)
    {
        for (size_t k = 0; k < valuesAndCurves.size(); ++k)
        {
            sequencer.steps[k]->value = valuesAndCurves[k].first;
            sequencer.steps[k]->curveMode = valuesAndCurves[k].second;
        }
    }

    /** frames samples with pulses at the given samples, in blocks of at most 4096; returns the output. */
    std::vector<float> run (unsigned long frames, std::vector<unsigned long> pulses = {})
    {
        // The output starts at -9, far outside the levels the sequencer draws, so any sample it
        // fails to write shows up in a comparison.
        std::vector<float> trigger (frames, 0.0f), out (frames, -9.0f);
        for (auto p : pulses)
            trigger[p] = 1.0f;
        // Each block takes a fresh context from the host, and the host moves on by exactly the
        // frames processed, so block boundaries do not disturb the timeline.
        for (unsigned long start = 0; start < frames; start += 4096)
        {
            // The last block may be short: 6000 frames run as 4096 and then 1904.
            const unsigned long n = std::min<unsigned long> (4096, frames - start);
            std::vector<float> depths (n, depth), randoms (n, randomness);
            sequencer.updateContext (host.context(), host.transport());
            sequencer.process (trigger.data() + start, depths.data(), randoms.data(), out.data() + start, n, 0);
            host.advance (n);
        }
        return out;
    }

    /** Pulses at the start of each of count steps. */
    std::vector<float> runSteps (unsigned long count)
    {
        // One pulse on the first sample of each step, at 0, 6000, 12000 and so on, matching the
        // synced step grid.
        std::vector<unsigned long> pulses;
        for (unsigned long k = 0; k < count; ++k)
            pulses.push_back (k * stepSamples);
        return run (count * stepSamples, pulses);
    }
};
} // namespace

// Runs one step from 0.2 towards a following step of 0.8 and checks six points along it. Ramps and
// the curves that lead into a ramp down head for 1.0 rather than 0.8. Mode 9, which matches no
// named mode, falls to 0.
TEST (CurveSequencer, EachCurveModeTravelsItsShapeAcrossTheStep)
{
    struct Case
    {
        const char* name;
        int mode;
        int nextMode;
        double (*expected) (double x); // the level at the fraction x of a step from 0.2 to a step of 0.8
    };
    const Case cases[] = {
        {"flat", CurveSequencer::CurveFlat, CurveSequencer::CurveLinear, [] (double) { return 0.2; }},
        {"linear", CurveSequencer::CurveLinear, CurveSequencer::CurveLinear, [] (double x) { return 0.2 + 0.6 * x; }},
        {"linear into ramp down", CurveSequencer::CurveLinear, CurveSequencer::CurveRampDown,
         [] (double x) { return 0.2 + 0.8 * x; }},
        {"ramp up", CurveSequencer::CurveRampUp, CurveSequencer::CurveLinear, [] (double x) { return 0.2 + 0.8 * x; }},
        {"ramp down", CurveSequencer::CurveRampDown, CurveSequencer::CurveLinear,
         [] (double x) { return 1.0 - 0.8 * x; }},
        {"smooth", CurveSequencer::CurveSmooth, CurveSequencer::CurveLinear,
         [] (double x) { return 0.2 + 0.6 * halfCosine (x); }},
        {"smooth into ramp down", CurveSequencer::CurveSmooth, CurveSequencer::CurveRampDown,
         [] (double x) { return 0.2 + 0.8 * halfCosine (x); }},
        {"unknown mode", 9, CurveSequencer::CurveLinear, [] (double x) { return 0.2 * (1.0 - x); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CurveFixture f;
        f.setSteps ({{0.2f, c.mode}, {0.8f, c.nextMode}});
        // A single pulse at sample 0 enters step 0, and only that step's span is drawn.
        const auto out = f.run (stepSamples, {0});
        // Sample i sits at the fraction (i + 1) / 6000 of step 0.
        for (unsigned long i : {0ul, 1499ul, 2999ul, 4499ul, 5998ul, 5999ul})
        {
            // Sample 2999 gives x = 0.5, where the linear case expects 0.2 + 0.6 × 0.5 = 0.5 and
            // the smooth case 0.2 + 0.6 × halfCosine (0.5) = 0.5.
            const double x = static_cast<double> (i + 1) / stepSamples;
            EXPECT_NEAR (out[i], c.expected (x), 2e-5) << "at the fraction " << x;
        }
    }
}

// Flat steps hold their value, and each change fades from the previous level along a half-cosine
// lasting smoothSamples. A smoothing time of 0 switches at once, and 5999 fades across all but the
// last sample of the step.
TEST (CurveSequencer, FlatStepsMakeAStaircaseCrossFadedOverTheSmoothingTime)
{
    for (std::int64_t smooth : {0, 1, 480, 5999})
    {
        SCOPED_TRACE (smooth);
        CurveFixture f;
        const std::vector<float> levels = {0.25f, 0.75f, 0.5f, 1.0f};
        f.setSteps ({{levels[0], 0}, {levels[1], 0}, {levels[2], 0}, {levels[3], 0}});
        // With length 4, eight pulsed steps cycle through the four levels twice, so the fade from
        // 1.0 back to 0.25 at step 4 is checked too.
        f.sequencer.setLength (4);
        f.sequencer.smoothSamples = smooth;
        const auto out = f.runSteps (8);
        // Before the first step the output starts from 1.
        double previous = 1.0;
        // The expected level at each sample is computed independently of the sequencer, using only
        // the target, the previous level and the weight.
        for (unsigned long k = 0; k < 8; ++k)
        {
            const double target = levels[k % 4];
            // A stride of 97 samples covers every phase of the fades without checking all 6000
            // samples of each step.
            for (unsigned long j = 0; j < stepSamples; j += 97)
            {
                // With smooth 480 and j = 240 the weight is halfCosine (0.5) = 0.5, halfway
                // between the levels. With smooth 0, j < 0 never holds, so w stays 1 throughout.
                const double w = static_cast<long> (j) < smooth ? halfCosine (static_cast<double> (j) / smooth) : 1.0;
                ASSERT_NEAR (out[k * stepSamples + j], target * w + previous * (1.0 - w), 1e-5)
                    << "step " << k << ", sample " << j;
            }
            // The target of this step becomes the starting level of the fade into the next.
            previous = target;
        }
    }
}

// At the step's last sample x = 6000 / 6000 = 1, so the linear curve lands on the next value with
// no gap before the next pulse.
TEST (CurveSequencer, LinearStepReachesTheNextStepExactlyAtItsEnd)
{
    CurveFixture f;
    f.setSteps ({{0.2f, CurveSequencer::CurveLinear}, {0.8f, CurveSequencer::CurveFlat}});
    f.sequencer.setLength (2);
    const auto out = f.runSteps (2);
    EXPECT_FLOAT_EQ (out[stepSamples - 1], 0.8f);
    EXPECT_FLOAT_EQ (out[stepSamples], 0.8f); // the flat step holds it
    EXPECT_FLOAT_EQ (out[2 * stepSamples - 1], 0.8f);
}

// Depth pulls each level towards the default value: out = default − (default − full) × depth.
// Depth 0 gives the default, and depth 1 gives the undamped curve. For example, default 0.5 and
// depth 0.5 turn 0.2 into 0.35.
TEST (CurveSequencer, DepthScalesLevelsTowardsTheDefaultValue)
{
    struct Case
    {
        float depth;
        float defaultValue;
    };
    const Case cases[] = {{0.0f, 0.5f}, {0.0f, 0.1f}, {0.5f, 0.5f}, {0.25f, 0.0f}, {1.0f, 0.9f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "depth " << c.depth << ", default " << c.defaultValue);
        CurveFixture f;
        f.depth = c.depth;
        f.sequencer.setDefaultValue (c.defaultValue);
        f.setSteps ({{0.2f, CurveSequencer::CurveLinear}, {0.8f, CurveSequencer::CurveRampUp}});
        f.sequencer.setLength (2);
        const auto out = f.runSteps (2);
        for (unsigned long i = 0; i < out.size(); i += 250)
        {
            const double x = static_cast<double> (i % stepSamples + 1) / stepSamples;
            // The second step ramps up from 0.8 towards 1.0 however the first step was shaped.
            const double full = i < stepSamples ? 0.2 + 0.6 * x : 0.8 + 0.2 * x;
            EXPECT_NEAR (out[i], c.defaultValue - (c.defaultValue - full) * c.depth, 2e-5) << "sample " << i;
        }
    }
}

// Checks that the random deviation is added to the step value and clamped to 0…1 before depth
// pulls the level halfway to 0.5. For example, 0.9 + 0.3 clamps to 1.0 and gives 0.75.
TEST (CurveSequencer, RandomDeviationsAreClampedToTheUnitRangeBeforeDepth)
{
    // The deviation of a step is the draw made when the step before it began; a twin source predicts them.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        SCOPED_TRACE (seed);
        Random source (seed), twin (seed);
        CurveFixture f;
        f.sequencer.setRandom (&source);
        f.randomness = 1.0f;
        f.depth = 0.5f;
        f.sequencer.setDefaultValue (0.5f);
        f.setSteps ({{0.9f, CurveSequencer::CurveFlat}, {0.1f, CurveSequencer::CurveFlat}});
        f.sequencer.setLength (2);
        // Three steps over length 2 visit 0.9, 0.1 and 0.9 again, each read at its middle sample
        // (3000).
        const auto out = f.runSteps (3);

        float deviation = 0.0f; // the first step has none
        for (unsigned long k = 0; k < 3; ++k)
        {
            const float value = k % 2 == 0 ? 0.9f : 0.1f;
            const float level = std::clamp (value + deviation, 0.0f, 1.0f);
            EXPECT_NEAR (out[k * stepSamples + 3000], 0.5f - (0.5f - level) * 0.5f, 1e-6) << "step " << k;
            // The draw taken at step k is the deviation of step k + 1, which is why step 0 checks
            // against no deviation.
            deviation = twin.uniform() - 0.5f;
        }
    }
}

// Feeds a single 4096-sample block directly, with a depth buffer that changes per sample, to check
// that depth is applied per sample and not once per block.
TEST (CurveSequencer, ADepthThatMovesEverySampleScalesEverySample)
{
    // A flat step of 0.9 against the default 0.5: each sample lies at its own depth between the two, also when the
    // depth holds still for a while and then moves again.
    CurveFixture f;
    f.sequencer.setDefaultValue (0.5f);
    f.setSteps ({{0.9f, CurveSequencer::CurveFlat}, {0.9f, CurveSequencer::CurveFlat}});
    f.sequencer.setLength (2);
    const unsigned long n = 4096;
    std::vector<float> trigger (n, 0.0f), depths (n), randoms (n, 0.0f), out (n);
    trigger[0] = 1.0f;
    for (unsigned long i = 0; i < n; ++i)
        depths[i] = (i / 512) % 2 == 0 ? static_cast<float> (i) / n : 0.25f;
    f.sequencer.updateContext (f.host.context(), f.host.transport());
    f.sequencer.process (trigger.data(), depths.data(), randoms.data(), out.data(), n, 0);
    for (unsigned long i = 0; i < n; ++i)
        ASSERT_NEAR (out[i], 0.5f + 0.4f * depths[i], 1e-6f) << "sample " << i;
}

// With randomness 0 no deviation reaches the levels, so exact float equality holds over six steps.
TEST (CurveSequencer, RandomnessFactorZeroKeepsTheStepLevels)
{
    CurveFixture f;
    f.setSteps ({{0.3f, CurveSequencer::CurveFlat}, {0.6f, CurveSequencer::CurveFlat}});
    f.sequencer.setLength (2);
    const auto out = f.runSteps (6);
    for (unsigned long k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ (out[k * stepSamples + 100], k % 2 == 0 ? 0.3f : 0.6f);
}

// Before any pulse the default value sits in stepValue and the output starts from it. After a
// pulse, setDefaultValue no longer changes stepValue, which then holds the step's own level.
TEST (CurveSequencer, DefaultValueIsTheLevelBeforeTheFirstPulse)
{
    CurveFixture f;
    f.sequencer.setDefaultValue (0.5f);
    EXPECT_EQ (f.sequencer.stepValue, 0.5f);
    // One sample without a pulse: x = 1 / 6000, so the output is 0.5 × (1 − 1/6000).
    const auto out = f.run (1);
    // From 0.5 along a line towards the first next-step copy (0), a ten-thousandth of the way.
    EXPECT_NEAR (out[0], 0.5f * (1.0f - 1.0f / stepSamples), 1e-6);

    f.run (10, {0});
    f.sequencer.setDefaultValue (0.7f);
    EXPECT_EQ (f.sequencer.stepValue, 0.0f); // once started, the step's own level stays
}

// The step position reports -1 until a pulse enters a step. The host position picks which step:
// 1.25 beats × 4 steps per beat = step 5.
TEST (CurveSequencer, StepPositionIsMinusOneAfterConstructionAndReset)
{
    CurveFixture f;
    EXPECT_EQ (f.sequencer.getStepPostion(), -1);
    f.host.ppq = 1.25; // step 5
    f.run (3000, {0});
    EXPECT_EQ (f.sequencer.getStepPostion(), 5);
    // After 3000 of the step's 6000 samples, the fractional position is 5 + 0.5.
    EXPECT_NEAR (f.sequencer.getPosition(), 5.5f, 1e-3f);

    // reset returns the position to -1 and zeroes previousValue, which the next test relies on for
    // its fade from silence.
    f.sequencer.reset();
    EXPECT_EQ (f.sequencer.getStepPostion(), -1);
    EXPECT_EQ (f.sequencer.previousValue, 0.0f);
}

// After reset, the next level fades in from previousValue 0 over smoothSamples.
TEST (CurveSequencer, ResetFadesTheOutputInFromSilence)
{
    CurveFixture f;
    f.setSteps ({{0.8f, CurveSequencer::CurveFlat}});
    f.sequencer.setLength (1);
    f.sequencer.smoothSamples = 1000;
    f.runSteps (2);
    f.sequencer.reset();
    const auto out = f.run (2000);
    EXPECT_NEAR (out[0], 0.0f, 1e-6);
    // Sample 500 is halfway through the 1000-sample fade, so it is 0.8 × halfCosine (0.5) = 0.4.
    // Sample 1500 is past the fade and holds 0.8.
    EXPECT_NEAR (out[500], 0.8 * halfCosine (0.5), 1e-5);
    EXPECT_NEAR (out[1500], 0.8f, 1e-6);
}

// Unsynced, pulses move the position. Advancing steps forward and wraps at length 3. With two
// pulses per step the first pulse enters step 0 and then each second pulse advances. Without
// advancing, every pulse keeps the position at step 0.
TEST (CurveSequencer, UnsyncedPulsesAdvanceOrReenterTheStep)
{
    struct Case
    {
        bool pulsesAdvance;
        int pulsesPerStep;
        std::vector<int> expectedSteps;
    };
    const Case cases[] = {
        {true, 1, {0, 1, 2, 0, 1}},
        {true, 2, {0, 1, 1, 2, 2, 0, 0, 1}}, // the first pulse enters step 0 before any counting
        {false, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.pulsesAdvance ? "advancing" : "re-entering") << ", " << c.pulsesPerStep
                                         << " pulses per step");
        CurveFixture f;
        f.sequencer.synced = false;
        f.sequencer.pulsesAdvance = c.pulsesAdvance;
        f.sequencer.pulsesPerStep = c.pulsesPerStep;
        f.sequencer.setLength (3);
        for (size_t p = 0; p < c.expectedSteps.size(); ++p)
        {
            // Pulses closer than a step, so that only pulses move the position.
            f.run (1000, {0});
            // The expected step is checked after each 1000-sample run, whose only pulse is on its
            // first sample.
            EXPECT_EQ (f.sequencer.getStepPostion(), c.expectedSteps[p]) << "pulse " << p;
        }
    }
}

// Two sequencers point at one int for their position, so a pulse to either advances from the
// other's last step. Turning sharePosition off makes b advance its own position from 1 to 2 and
// leaves the shared int unchanged.
TEST (CurveSequencer, ASharedPositionAdvancesAcrossSequencers)
{
    // -1 in the shared int means no step yet, so the first pulse lands on step 0.
    int shared = -1;
    CurveFixture a, b;
    for (auto* f : {&a, &b})
    {
        f->sequencer.synced = false;
        f->sequencer.setLength (4);
        f->sequencer.sharedPosition = &shared;
    }
    a.run (10, {0});
    EXPECT_EQ (shared, 0);
    b.run (10, {0});
    EXPECT_EQ (b.sequencer.getStepPostion(), 1);
    a.run (10, {0});
    EXPECT_EQ (a.sequencer.getStepPostion(), 2);

    b.sequencer.sharePosition = false;
    b.run (10, {0});
    EXPECT_EQ (b.sequencer.getStepPostion(), 2);
    EXPECT_EQ (shared, 2);
}

// Unsynced and without further pulses, the step advances every stepSamples. Looping wraps from
// step 2 to step 0; one-shot stops on step 2 and clears running.
TEST (CurveSequencer, UnsyncedStepsRunOnByTimeLoopingOrOnce)
{
    for (bool loop : {true, false})
    {
        SCOPED_TRACE (loop ? "looping" : "one shot");
        CurveFixture f;
        f.sequencer.synced = false;
        f.sequencer.loop = loop;
        f.sequencer.setLength (3);
        f.setSteps (
            {{0.1f, CurveSequencer::CurveFlat}, {0.2f, CurveSequencer::CurveFlat}, {0.3f, CurveSequencer::CurveFlat}});
        std::vector<int> seen;
        std::vector<float> levels;
        // This 10-sample run holds the only pulse, so every later step change comes from elapsed
        // time alone.
        f.run (10, {0}); // the first pulse starts the run
        for (int k = 0; k < 5; ++k)
        {
            const auto out = f.run (stepSamples);
            seen.push_back (f.sequencer.getStepPostion());
            // Sample 3000 of each 6000-sample run lies mid-way through the step that was current
            // before the run ended its own step.
            levels.push_back (out[stepSamples / 2]);
        }
        const std::vector<int> expected = loop ? std::vector<int>{1, 2, 0, 1, 2} : std::vector<int>{1, 2, 2, 2, 2};
        EXPECT_EQ (seen, expected);
        // Each level is read in the middle of the step before the position shown.
        const std::vector<float> expectedLevels =
            loop ? std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f} : std::vector<float>{0.1f, 0.2f, 0.3f, 0.3f, 0.3f};
        EXPECT_EQ (levels, expectedLevels);
        EXPECT_EQ (f.sequencer.running, loop);

        // Only the one-shot case stops, so only it needs a pulse to restart from step 0.
        if (! loop)
        {
            // A pulse starts the one-shot run again from the first step.
            f.run (10, {0});
            EXPECT_EQ (f.sequencer.getStepPostion(), 0);
            EXPECT_TRUE (f.sequencer.running);
        }
    }
}

// Free running enters step 0 without a pulse and ignores the 12 pulses spaced 500 apart. Time
// alone moves it: 6100 samples reach step 1, and 18100 reach step 3.
TEST (CurveSequencer, FreeRunningIgnoresPulsesAndStartsOnItsOwn)
{
    CurveFixture f;
    f.sequencer.freeRunning = true;
    f.sequencer.synced = false;
    f.sequencer.setLength (4);
    f.run (100);
    EXPECT_EQ (f.sequencer.getStepPostion(), 0);
    std::vector<unsigned long> pulses;
    for (unsigned long p = 0; p < stepSamples; p += 500)
        pulses.push_back (p);
    f.run (stepSamples, pulses);
    EXPECT_EQ (f.sequencer.getStepPostion(), 1);
    f.run (2 * stepSamples);
    EXPECT_EQ (f.sequencer.getStepPostion(), 3);
}

// Bipolar maps the unipolar level v to 2v − 1 in the output only, so 0 becomes −1 and 1 stays 1,
// while getValue still returns 1.
TEST (CurveSequencer, BipolarOutputSpansMinusOneToOneWhileTheValueStaysUnipolar)
{
    CurveFixture f;
    f.sequencer.bipolar = true;
    f.setSteps ({{0.0f, CurveSequencer::CurveFlat}, {1.0f, CurveSequencer::CurveFlat}});
    f.sequencer.setLength (2);
    const auto out = f.runSteps (2);
    EXPECT_FLOAT_EQ (out[100], -1.0f);
    EXPECT_FLOAT_EQ (out[stepSamples + 100], 1.0f);
    EXPECT_FLOAT_EQ (f.sequencer.getValue(), 1.0f);
}

// A host jump backwards from 0.75 to 0.25 beats moves the position from step 3 to step 1, whose
// value 0.2 appears in the output.
TEST (CurveSequencer, AHostLoopPicksTheStepOfTheNewPosition)
{
    CurveFixture f;
    f.setSteps ({{0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.4f, 0}, {0.5f, 0}});
    f.sequencer.setLength (16);
    f.host.ppq = 0.75; // step 3
    f.run (100, {0});
    EXPECT_EQ (f.sequencer.getStepPostion(), 3);
    f.host.ppq = 0.25; // the host jumps back to step 1
    const auto out = f.run (100, {0});
    EXPECT_EQ (f.sequencer.getStepPostion(), 1);
    EXPECT_FLOAT_EQ (out[99], 0.2f);
}

// The Clock writes its pulses into the same buffer the sequencer then reads, so pulses exist only
// while the host plays. 100 stopped blocks leave the position at -1.
TEST (CurveSequencer, ClockDrivenStepsFollowTheTransport)
{
    // The effect's arrangement: the clock's pulses drive the sequencer.
    Clock clock;
    clock.init (2, rate);
    CurveFixture f;
    for (int k = 0; k < 16; ++k)
        f.sequencer.steps[static_cast<size_t> (k)]->value = k / 16.0f;
    f.sequencer.setLength (16);

    const unsigned long block = 512;
    std::vector<float> pulses (block), depth (block, 1.0f), randomness (block, 0.0f), out (block);
    auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            clock.updateContext (f.host.context(), f.host.transport());
            clock.process (pulses.data(), block, 0, nullptr);
            f.sequencer.updateContext (f.host.context(), f.host.transport());
            f.sequencer.process (pulses.data(), depth.data(), randomness.data(), out.data(), block, 0);
            f.host.advance (block);
        }
    };

    f.host.playing = false;
    runBlocks (100);
    EXPECT_EQ (f.sequencer.getStepPostion(), -1);

    f.host.playing = true;
    // Once playing, 100 blocks of 512 reach step 8, since 8 × 6000 = 48000 ≤ 51200 < 54000.
    runBlocks (100); // 51200 samples: step 8 began at 48000
    EXPECT_EQ (f.sequencer.getStepPostion(), 8);
}

// Calls the Sequencer base directly through a reference, with its values set to 0.5. Beat 5.0 × 4
// = step 20, beyond the sixteen values, and reads 0. Beat 3.5 = step 14 and reads 0.5.
TEST (CurveSequencer, PlainProcessingOfStepsBeyondTheSixteenValuesPlaysSilence)
{
    // The plain sequencer underneath holds sixteen values whatever the curve sequencer's step count.
    CurveFixture f (24);
    f.sequencer.setLength (24);
    Sequencer& plain = f.sequencer;
    for (size_t k = 0; k < plain.values.size(); ++k)
        plain.values[k] = 0.5f;
    struct Case
    {
        double beat;
        float expected;
    };
    for (const auto& c : {Case{5.0, 0.0f}, Case{3.5, 0.5f}}) // steps 20 and 14
    {
        SCOPED_TRACE (c.beat);
        f.host.ppq = c.beat;
        std::vector<float> trigger (4, 1.0f), out (4);
        plain.updateContext (f.host.context(), f.host.transport());
        plain.process (trigger.data(), out.data(), out.size(), 0);
        // Only the last of the four samples is checked, once every trigger of 1 has been taken.
        EXPECT_EQ (out[3], c.expected);
    }
}

// A call with zero frames writes no output and leaves the beat position, step position and initial
// output value as constructed.
TEST (CurveSequencer, ZeroFramesLeaveOutputAndStateAlone)
{
    CurveFixture f;
    f.sequencer.updateContext (f.host.context(), f.host.transport());
    float trigger = 1.0f, depth = 1.0f, randomness = 0.0f, out = 7.0f;
    f.sequencer.process (&trigger, &depth, &randomness, &out, 0, 500);
    EXPECT_EQ (out, 7.0f);
    EXPECT_EQ (f.sequencer.beatPosition, 0.0);
    EXPECT_EQ (f.sequencer.getStepPostion(), -1);
    EXPECT_EQ (f.sequencer.outputValue, 1.0f);
}

// processValueOnly must keep the value, position, samplesSinceStep, freeBeats and beatPosition bit
// for bit equal to process after every block. The cases span block sizes, smoothing longer than a
// step and each kind of run.
TEST (CurveSequencer, FollowingTheValueAloneGivesTheSameValueAndStepsAsTheWholeCurve)
{
    struct Case
    {
        const char* name;
        bool synced, freeRunning;
        int curve;
        std::int64_t smooth;
        float randomness;
        unsigned long block;
    };
    // Pulses mid-block, smoothing windows across block ends, smooth curves, random deviations with a moving
    // depth, free running, and the unsynced sequencer, which takes the whole curve anyway.
    const Case cases[]{{"linear, long smoothing", true, false, CurveSequencer::CurveLinear, 9000, 0.0f, 512},
                       {"smooth, random", true, false, CurveSequencer::CurveSmooth, 300, 0.8f, 333},
                       {"flat, single frames", true, false, CurveSequencer::CurveFlat, 50, 0.3f, 1},
                       {"ramp down, long blocks", true, false, CurveSequencer::CurveRampDown, 700, 0.5f, 4096},
                       {"free running", true, true, CurveSequencer::CurveSmooth, 200, 0.2f, 64},
                       {"unsynced", false, false, CurveSequencer::CurveLinear, 400, 0.4f, 256}};
    for (const auto& c : cases)
    {
        // Equal seeds give both sequencers the same random draws, so any divergence in state comes
        // from the processing path itself.
        Random wholeRandom (5), valueRandom (5);
        CurveFixture whole, value;
        whole.sequencer.setRandom (&wholeRandom);
        value.sequencer.setRandom (&valueRandom);
        for (CurveFixture* f : {&whole, &value})
        {
            f->setSteps ({{0.1f, c.curve}, {0.9f, CurveSequencer::CurveSmooth}, {0.4f, c.curve}, {0.7f, c.curve}});
            f->sequencer.setLength (4);
            f->sequencer.synced = c.synced;
            f->sequencer.freeRunning = c.freeRunning;
            f->sequencer.smoothSamples = c.smooth;
        }

        const unsigned long total = 5 * stepSamples;
        std::vector<float> trigger (total, 0.0f), depth (total), randomness (total, c.randomness);
        // Pulses every 3000 samples, offset by 37 so they fall mid-block for most block sizes.
        for (unsigned long k = 0; k < total; k += stepSamples / 2)
            trigger[k + 37] = 1.0f;
        // Values that are no pulses: negative, not a number, negative zero, between pulses and beside one.
        for (unsigned long k = 0; k < total; k += 1001)
            trigger[k + 5] = k % 3 == 0 ? -1.0f : (k % 3 == 1 ? std::nanf ("") : -0.0f);
        // A NaN at 3036 sits on the sample just before the pulse at 3037.
        trigger[stepSamples / 2 + 36] = std::nanf ("");
        for (unsigned long i = 0; i < total; ++i)
            depth[i] = 0.6f + 0.4f * static_cast<float> ((i / 1000) % 2);

        // Both sequencers write into one block-sized buffer; only their state is compared, never
        // the samples.
        std::vector<float> out (c.block);
        for (unsigned long start = 0; start < total; start += c.block)
        {
            const unsigned long n = std::min (c.block, total - start);
            whole.sequencer.updateContext (whole.host.context(), whole.host.transport());
            value.sequencer.updateContext (value.host.context(), value.host.transport());
            whole.sequencer.process (trigger.data() + start, depth.data() + start, randomness.data() + start,
                                     out.data(), n, 0);
            value.sequencer.processValueOnly (trigger.data() + start, depth.data() + start, randomness.data() + start,
                                              out.data(), n, 0);
            whole.host.advance (n);
            value.host.advance (n);
            ASSERT_EQ (value.sequencer.getValue(), whole.sequencer.getValue()) << c.name << ", sample " << start;
            ASSERT_EQ (value.sequencer.getPosition(), whole.sequencer.getPosition()) << c.name << ", sample " << start;
            ASSERT_EQ (value.sequencer.samplesSinceStep, whole.sequencer.samplesSinceStep) << c.name;
            ASSERT_EQ (value.sequencer.freeBeats, whole.sequencer.freeBeats) << c.name << ", sample " << start;
            ASSERT_EQ (value.sequencer.beatPosition, whole.sequencer.beatPosition) << c.name << ", sample " << start;
        }
    }
}

// Processes the same input once in 4096-sample blocks and once one sample per call, then requires
// identical output samples and state. The host is never advanced; updateContext runs once before
// processing.
TEST (CurveSequencer, ALongBlockDrawsTheSameCurveAsTheSameSpanOneSampleAtATime)
{
    // Single-sample calls follow the curve sample by sample; long blocks must give every sample bit for bit: pulses
    // a few samples apart and not numbers between them, cross-fades, each curve mode, randomness and depth that move
    // inside a block, a bipolar curve, pre-roll and a step count per beat that is not a power of two.
    struct Case
    {
        const char* name;
        int curve;
        std::int64_t smooth;
        bool bipolar;
        double startBeat;
        float randomness;
        double stepsPerBeat = 4.0;
    };
    const Case cases[]{{"linear", CurveSequencer::CurveLinear, 0, false, 0.0, 0.0f},
                       {"linear, cross-faded, bipolar", CurveSequencer::CurveLinear, 480, true, 0.3, 0.5f},
                       {"flat", CurveSequencer::CurveFlat, 37, false, 1.0, 0.9f},
                       {"ramp up", CurveSequencer::CurveRampUp, 0, false, 2.125, 0.2f},
                       {"ramp down", CurveSequencer::CurveRampDown, 9000, false, 0.0, 0.7f},
                       {"smooth", CurveSequencer::CurveSmooth, 100, false, 0.0, 0.4f},
                       {"pre-roll", CurveSequencer::CurveLinear, 50, false, -0.6, 0.3f},
                       {"linear, three steps per beat", CurveSequencer::CurveLinear, 0, false, 0.1, 0.3f, 3.0}};
    const unsigned long total = 4 * stepSamples;
    std::vector<float> trigger (total, 0.0f), depth (total, 1.0f), randomness (total);
    for (unsigned long k = 0; k < total; k += stepSamples)
        trigger[k] = 1.0f;
    // Pulses 3 to 8 samples apart, so several steps begin inside one block.
    for (unsigned long k : {2000ul, 2003ul, 2011ul, 7001ul, 14000ul, 14007ul})
        trigger[k] = 1.0f;
    for (unsigned long k : {500ul, 3333ul, 9000ul})
        trigger[k] = std::nanf ("");
    // Depth varies per sample over 4500–4699 and at the single sample 10001.
    for (unsigned long i = 4500; i < 4700; ++i)
        depth[i] = 0.25f + 0.001f * static_cast<float> (i % 7);
    depth[10001] = 0.5f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::fill (randomness.begin(), randomness.end(), c.randomness);
        // Randomness drops to 0 for one sample and spikes to 1 on every third sample from 16000,
        // so its changes fall inside blocks.
        randomness[12345] = 0.0f;
        for (unsigned long i = 16000; i < 16100; i += 3)
            randomness[i] = 1.0f;

        // Index 0 holds the block run and index 1 the single-sample run, matching oneAtATime.
        std::vector<float> outputs[2];
        CurveSequencer* sequencers[2] = {};
        CurveFixture blocks, single;
        Random blockRandom (11), singleRandom (11);
        blocks.sequencer.setRandom (&blockRandom);
        single.sequencer.setRandom (&singleRandom);
        for (int oneAtATime = 0; oneAtATime < 2; ++oneAtATime)
        {
            CurveFixture& f = oneAtATime != 0 ? single : blocks;
            f.setSteps ({{0.1f, c.curve}, {0.9f, c.curve}, {0.4f, CurveSequencer::CurveSmooth}, {0.7f, c.curve}});
            f.sequencer.setLength (4);
            f.sequencer.smoothSamples = c.smooth;
            f.sequencer.bipolar = c.bipolar;
            // beatDivision 3 gives three steps per beat, a step grid that is not a power-of-two
            // fraction of the beat.
            f.sequencer.beatDivision = c.stepsPerBeat;
            f.host.ppq = c.startBeat;
            f.sequencer.updateContext (f.host.context(), f.host.transport());
            auto& out = outputs[oneAtATime];
            out.assign (total, -9.0f);
            const unsigned long block = oneAtATime != 0 ? 1 : 4096;
            for (unsigned long start = 0; start < total; start += block)
            {
                const unsigned long n = std::min (block, total - start);
                f.sequencer.process (trigger.data() + start, depth.data() + start, randomness.data() + start,
                                     out.data() + start, n, 0);
            }
            sequencers[oneAtATime] = &f.sequencer;
        }
        for (unsigned long i = 0; i < total; ++i)
            ASSERT_EQ (outputs[0][i], outputs[1][i]) << "sample " << i;
        EXPECT_EQ (sequencers[0]->getValue(), sequencers[1]->getValue());
        EXPECT_EQ (sequencers[0]->stepPhase, sequencers[1]->stepPhase);
        EXPECT_EQ (sequencers[0]->beatPosition, sequencers[1]->beatPosition);
        EXPECT_EQ (sequencers[0]->freeBeats, sequencers[1]->freeBeats);
        EXPECT_EQ (sequencers[0]->samplesSinceStep, sequencers[1]->samplesSinceStep);
    }
}

// Runs one sequencer with a null depth and a twin with a buffer of ones, through process or
// processValueOnly. They must agree on value after each block and on step at the end, and on
// output samples for the whole path.
TEST (CurveSequencer, ANullDepthDrawsWhatADepthOfOneThroughoutDraws)
{
    // A null depth skips the test of whether the depth holds still; the curve, its value and its step must be those
    // of a block of ones, whole or value only, at block lengths that end inside and at the ends of chunks.
    for (bool valueOnly : {false, true})
    {
        for (unsigned long block : {1ul, 3ul, 64ul, 512ul, 1000ul, 4096ul})
        {
            SCOPED_TRACE (testing::Message() << (valueOnly ? "value only, " : "") << block << "-sample blocks");
            // 3 × 6000 + 77 frames leaves a partial last block for every listed block size except
            // 1.
            const unsigned long total = 3 * stepSamples + 77;
            // The ones and randomness buffers are only block-sized and restart at their first
            // sample each block; a constant 0.4 makes that immaterial.
            std::vector<float> trigger (total, 0.0f), ones (block, 1.0f), randomness (block, 0.4f), outputs[2];
            for (unsigned long k = 0; k < total; k += stepSamples)
                trigger[k] = 1.0f;
            // An extra pulse at 2500 moves the step in the middle of the first step's span.
            trigger[2500] = 1.0f;
            CurveFixture fixtures[2];
            Random sources[2] = {Random (3), Random (3)};
            for (int withNull = 0; withNull < 2; ++withNull)
            {
                CurveFixture& f = fixtures[withNull];
                f.sequencer.setRandom (&sources[withNull]);
                f.setSteps ({{0.1f, CurveSequencer::CurveLinear}, {0.9f, CurveSequencer::CurveRampDown}});
                f.sequencer.setLength (2);
                f.sequencer.smoothSamples = 300;
                f.sequencer.setDefaultValue (0.3f);
                outputs[withNull].assign (total, -9.0f);
            }
            for (unsigned long start = 0; start < total; start += block)
            {
                const unsigned long n = std::min (block, total - start);
                for (int withNull = 0; withNull < 2; ++withNull)
                {
                    CurveFixture& f = fixtures[withNull];
                    const float* depth = withNull != 0 ? nullptr : ones.data();
                    float* out = outputs[withNull].data() + start;
                    f.sequencer.updateContext (f.host.context(), f.host.transport());
                    if (valueOnly)
                        f.sequencer.processValueOnly (trigger.data() + start, depth, randomness.data(), out, n, 0);
                    else
                        f.sequencer.process (trigger.data() + start, depth, randomness.data(), out, n, 0);
                    f.host.advance (n);
                }
                ASSERT_EQ (fixtures[0].sequencer.getValue(), fixtures[1].sequencer.getValue()) << "sample " << start;
            }
            // Output samples are compared only for process, not for processValueOnly.
            if (! valueOnly)
            {
                EXPECT_EQ (outputs[0], outputs[1]);
            }
            EXPECT_EQ (fixtures[0].sequencer.getStepPostion(), fixtures[1].sequencer.getStepPostion());
        }
    }
}
