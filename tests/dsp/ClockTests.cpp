/*
 * Tests for a Clock that writes one value per sample, with 1 marking a pulse and 0 elsewhere. In
 * synced mode it follows a HostTimeline's tempo and beat position; in free mode it counts its own
 * period and can be restarted by a trigger input. Most tests run the clock block by block through
 * runClock, which gives the clock the host's state at each block start, processes the block, and
 * only then advances the host. The tests then compare the sample indices that pulseIndices finds
 * against grids worked out from tempo, rate, division and swing. The later tests check that the
 * output does not depend on block size, that emittedPulse() matches what each block wrote, and
 * that a clock kept across blocks behaves like one rebuilt for every block.
 */
#include "Common/ProcessBlock/Sync/Clock.h"
#include "HostTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using host_timeline::HostTimeline;
using host_timeline::pulseIndices;

namespace
{
/** Each pulse within a sample of its expected index. */
template <size_t count> void expectPulsesNear (const std::vector<long>& pulses, const long (&expected)[count])
{
    // A fatal assertion in this helper returns only from the helper; the loop below would index
    // past a short vector without it.
    ASSERT_EQ (pulses.size(), count);
    for (size_t k = 0; k < count; ++k)
        EXPECT_NEAR (pulses[k], expected[k], 1) << "pulse " << k;
}

/** Runs a clock along the timeline in blocks and returns its whole output. */
std::vector<float> runClock (Clock& clock, HostTimeline& host, unsigned long total, unsigned long block)
{
    // Prefilling with -1 exposes any sample the clock leaves unwritten, which the grid test
    // catches by allowing only 0 and 1.
    std::vector<float> out (total, -1.0f);
    for (unsigned long start = 0; start < total; start += block)
    {
        // The last block is cut short when total is not a multiple of block; for example, total
        // 123000 in blocks of 512 ends with a block of 128.
        const unsigned long frames = std::min (block, total - start);
        // The context must describe the block's first sample, so it is passed before process and
        // before the host moves on.
        clock.updateContext (host.context(), host.transport());
        clock.process (out.data() + start, frames, 0, nullptr);
        host.advance (frames);
    }
    return out;
}

struct GridCase
{
    double tempo;
    double sampleRate;
    double beatDivision;
    unsigned long block;
    // Samples per step, 60 / tempo × sampleRate / beatDivision; for example, 120 BPM at 48000 Hz
    // with 4 steps per beat gives 0.5 × 48000 / 4 = 6000.
    double expectedSpacing;
};
} // namespace

TEST (Clock, SyncedPulsesFallOnTheStepGridWhilePlaying)
{
    // Block sizes range from 1 sample to 4096, including ones that do not divide the spacing, such
    // as 17 and 333, so steps often begin partway through a block.
    const GridCase cases[] = {
        {120.0, 48000.0, 4.0, 512, 6000.0},  {120.0, 48000.0, 4.0, 17, 6000.0},
        {90.0, 48000.0, 2.0, 4096, 16000.0}, {60.0, 44100.0, 3.0, 64, 14700.0},
        {120.0, 96000.0, 1.0, 1, 48000.0},   {140.0, 192000.0, 8.0, 333, 60.0 / 140.0 * 192000.0 / 8.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.tempo << " BPM, " << c.sampleRate << " Hz, " << c.beatDivision
                                         << " steps per beat, blocks of " << c.block);
        Clock clock;
        clock.init (2, c.sampleRate);
        clock.beatDivision = c.beatDivision;
        HostTimeline host{c.sampleRate, c.tempo, 0.0, true};

        // Running for 20.5 spacings covers steps 0 through 20 and stops halfway before step 21,
        // which gives the 21 pulses asserted below.
        const auto total = static_cast<unsigned long> (c.expectedSpacing * 20.5);
        const auto out = runClock (clock, host, total, c.block);
        for (float v : out)
            ASSERT_TRUE (v == 0.0f || v == 1.0f);

        const auto pulses = pulseIndices (out);
        ASSERT_EQ (pulses.size(), 21u);
        EXPECT_EQ (pulses[0], 0);
        // Step k starts when the position passes k steps: within a sample of k × spacing.
        for (size_t k = 1; k < pulses.size(); ++k)
            EXPECT_NEAR (static_cast<double> (pulses[k]), k * c.expectedSpacing, 1.01) << "pulse " << k;
    }
}

TEST (Clock, SwingDelaysEverySecondPulseByItsFractionOfAStep)
{
    const double swings[] = {0.5, 0.25, 0.6};
    for (double swing : swings)
    {
        SCOPED_TRACE (swing);
        Clock clock;
        clock.init (2, 48000.0);
        clock.swing = swing;
        HostTimeline host{48000.0, 120.0, 0.0, true};

        // 58000 samples hold steps 0 to 9, which start at 0 to 54000; step 9's delay at swing 0.6
        // is 3600, so its pulse at 57600 still falls inside the run.
        const auto pulses = pulseIndices (runClock (clock, host, 58000, 256));
        ASSERT_EQ (pulses.size(), 10u);
        for (size_t k = 0; k < pulses.size(); ++k)
        {
            const double due = k * 6000.0;
            // Only odd steps are swung. At 6000 samples per step, swing 0.25 delays them by 1500
            // samples and swing 0.6 by 3600.
            const double delay = (k % 2 == 0) ? 0.0 : std::floor (swing * 6000.0);
            EXPECT_NEAR (static_cast<double> (pulses[k]), due + delay, 1.01) << "pulse " << k;
        }
    }
}

TEST (Clock, SwingBeyondTheWindowMergesTheOddPulseIntoTheNextStep)
{
    Clock clock;
    clock.init (2, 48000.0);
    clock.swing = 0.97;
    HostTimeline host{48000.0, 120.0, 0.0, true};

    // 46000 samples cover steps 0 to 7; step 7's merged pulse would land at 48000, beyond the run.
    const auto pulses = pulseIndices (runClock (clock, host, 46000, 512));
    // Each odd step's pulse is emitted at the next step's start, which then has nothing more to emit.
    const long expected[] = {0, 12000, 24000, 36000};
    expectPulsesNear (pulses, expected);
}

TEST (Clock, ProbabilityDrawsPassInProportionToTheirPercentage)
{
    struct Case
    {
        double probability;
        double expectedRate;
    };
    // The expected rates are counts out of 1001: 100 percent passes every draw, 0 percent still
    // passes 1, 50 percent passes 501 and 12.34 percent passes 124.
    const Case cases[] = {{100.0, 1.0}, {0.0, 1.0 / 1001.0}, {50.0, 501.0 / 1001.0}, {12.34, 124.0 / 1001.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.probability);
        // A fixed seed keeps the count the same on every run, so the tolerance only has to absorb
        // how far this one seed strays from the expected rate.
        Random source (4242);
        Clock clock;
        clock.setRandom (&source);
        clock.probability = c.probability;
        // 200200 is 200 × 1001, so each expected count is a whole number; for example, 200200 ×
        // 501 / 1001 = 100200.
        const int draws = 200200;
        int passed = 0;
        for (int i = 0; i < draws; ++i)
            passed += clock.getSignal() ? 1 : 0;
        const double expected = draws * c.expectedRate;
        // Five standard deviations of the binomial count.
        EXPECT_NEAR (passed, expected, 5.0 * std::sqrt (expected * (1.0 - c.expectedRate)) + 0.5);
    }
}

TEST (Clock, ZeroProbabilityDropsAlmostEveryDuePulse)
{
    Random source (7);
    Clock clock;
    clock.setRandom (&source);
    clock.init (2, 48000.0);
    clock.beatDivision = 96.0; // a step per tick: 250 samples
    clock.probability = 0.0;
    HostTimeline host{48000.0, 120.0, 0.0, true};

    // 20000 steps of 250 samples; at a pass rate of 1 in 1001 about 20 pulses are expected, and
    // the bounds of 2 and 50 leave wide room around that.
    const auto pulses = pulseIndices (runClock (clock, host, 250 * 20000, 4096));
    // 20000 due pulses, about 20 expected to pass.
    EXPECT_GT (pulses.size(), 2u);
    EXPECT_LT (pulses.size(), 50u);
    for (long p : pulses)
        EXPECT_LE (std::fabs (std::remainder (static_cast<double> (p), 250.0)), 1.0) << "pulse off the grid at " << p;
}

TEST (Clock, StoppedTransportEmitsNothingInSyncedMode)
{
    Clock clock;
    clock.init (2, 48000.0);
    HostTimeline host{48000.0, 120.0, 0.0, false};
    const auto out = runClock (clock, host, 30000, 512);
    EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (float v) { return v == 0.0f; }));
}

TEST (Clock, StartingPlaybackEmitsThePulseOfTheStepUnderThePlayhead)
{
    Clock clock;
    clock.init (2, 48000.0);
    HostTimeline host{48000.0, 120.0, 0.0, false};
    // Stopped at the start of the song: ticks are seen but nothing is emitted.
    auto stopped = runClock (clock, host, 2048, 512);
    EXPECT_TRUE (pulseIndices (stopped).empty());

    host.playing = true;
    // With 6000-sample steps, 12500 samples reach steps 0, 1 and 2 at 0, 6000 and 12000; the first
    // pulse comes at once, even though the clock already saw step 0 while stopped.
    const auto pulses = pulseIndices (runClock (clock, host, 12500, 512));
    ASSERT_EQ (pulses.size(), 3u);
    EXPECT_EQ (pulses[0], 0);
}

TEST (Clock, StoppingDiscardsAPulseThatWaitsForItsSwing)
{
    for (bool stopInBetween : {false, true})
    {
        SCOPED_TRACE (stopInBetween ? "stopped in between" : "playing through");
        Clock clock;
        clock.init (2, 48000.0);
        clock.swing = 0.5;
        HostTimeline host{48000.0, 120.0, 0.0, true};
        // Step 1 starts at sample 6000; its pulse waits for sample 9000.
        auto first = runClock (clock, host, 7000, 500);
        ASSERT_EQ (pulseIndices (first).size(), 1u);

        if (stopInBetween)
        {
            host.playing = false;
            // 500 stopped samples cover 7000 to 7500, before the swung pulse falls due at 9000, so
            // the pending pulse must be dropped rather than fired late.
            runClock (clock, host, 500, 500);
            host.playing = true;
        }
        // Indices are counted from 7000, the sample where this run starts. After a stop, the next
        // pulse is step 2's unswung pulse at 12000; when playing through, it is step 1's delayed
        // pulse at 9000.
        const auto later = pulseIndices (runClock (clock, host, 6000, 500), 7000);
        ASSERT_FALSE (later.empty());
        EXPECT_NEAR (later[0], stopInBetween ? 12000 : 9000, 1);
    }
}

TEST (Clock, AHostLoopBackToAStepStartEmitsAPulseAtOnce)
{
    struct Case
    {
        double loopTo;
        long firstPulseAfterLoop; // samples after the jump
    };
    // Beats 0 and 1 are step starts, so a pulse is due on the first sample after the jump; from
    // beat 0.1 the next step starts at 0.25, which is 0.15 × 24000 = 3600 samples later.
    const Case cases[] = {{0.0, 0}, {1.0, 0}, {0.1, 3600}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.loopTo);
        Clock clock;
        clock.init (2, 48000.0);
        HostTimeline host{48000.0, 120.0, 0.0, true};
        runClock (clock, host, 96000, 480); // four beats
        host.ppq = c.loopTo;
        const auto pulses = pulseIndices (runClock (clock, host, 12000, 480));
        ASSERT_FALSE (pulses.empty());
        EXPECT_NEAR (pulses[0], c.firstPulseAfterLoop, 1);
    }
}

TEST (Clock, PreRollKeepsTheGridThroughBeatZero)
{
    Clock clock;
    clock.init (2, 48000.0);
    clock.swing = 0.5;
    HostTimeline host{48000.0, 120.0, -1.0, true};
    // From beat -1, steps -4 to -1 fall at 0, 6000, 12000 and 18000 and step 0 at 24000. Step 1 at
    // 30000 and step 3 at 42000 are each delayed by 3000, giving 33000 and 45000.
    const auto pulses = pulseIndices (runClock (clock, host, 47000, 1000));
    // Steps -4 .. -1 are never swung; steps 0 and 1 follow the usual pattern.
    const long expected[] = {0, 6000, 12000, 18000, 24000, 33000, 36000, 45000};
    expectPulsesNear (pulses, expected);
}

TEST (Clock, FreeModePulsesAtItsPeriodAndSwingsAlternateIntervals)
{
    struct Case
    {
        float periodMs;
        double swing;
        double sampleRate;
        long firstInterval;
        long secondInterval;
    };
    // Each swung pair still spans two periods. For example, 100 ms at 44100 Hz is 4410 samples;
    // swing 0.5 adds 2205 to the first interval (6615) and takes it from the second (2205).
    const Case cases[] = {
        {250.0f, 0.0, 48000.0, 12000, 12000},
        {250.0f, 0.25, 48000.0, 15000, 9000},
        {100.0f, 0.5, 44100.0, 6615, 2205},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.periodMs << " ms, swing " << c.swing);
        Clock clock;
        clock.init (2, c.sampleRate);
        clock.sync = false;
        clock.freePeriodMs = c.periodMs;
        clock.swing = c.swing;
        // The free clock ignores the transport.
        HostTimeline host{c.sampleRate, 120.0, 0.0, false};
        // Five pairs of intervals put pulses at 0 and at nine later points; the next pulse would
        // fall exactly at the run's end and is excluded.
        const auto pulses = pulseIndices (runClock (clock, host, 5 * (c.firstInterval + c.secondInterval), 777));
        ASSERT_EQ (pulses.size(), 10u);
        EXPECT_EQ (pulses[0], 0);
        for (size_t k = 1; k < pulses.size(); ++k)
            EXPECT_EQ (pulses[k] - pulses[k - 1], k % 2 == 1 ? c.firstInterval : c.secondInterval) << "interval " << k;
    }
}

TEST (Clock, FreeModeTriggerForcesAPulseAndRestartsThePeriod)
{
    Clock clock;
    clock.init (2, 48000.0);
    clock.sync = false;
    std::vector<float> trigger (30000, 0.0f), out (30000, 0.0f);
    trigger[5000] = 1.0f;
    trigger[8000] = -1.0f; // only values above 0 restart
    for (unsigned long start = 0; start < out.size(); start += 4096)
    {
        const unsigned long frames = std::min<unsigned long> (4096, out.size() - start);
        // Free mode needs no host context, so updateContext is never called here; the trigger
        // pointer is offset along with the output.
        clock.process (out.data() + start, frames, 0, trigger.data() + start);
    }
    const auto pulses = pulseIndices (out);
    // After the forced pulse at 5000, pulses follow every 12000 samples, which is the clock's free
    // period at 48000 Hz when freePeriodMs is left unset; the negative value at 8000 changes
    // nothing.
    const std::vector<long> expected = {0, 5000, 17000, 29000};
    EXPECT_EQ (pulses, expected);
}

TEST (Clock, ZeroFramesLeaveOutputAndStateAlone)
{
    for (bool sync : {true, false})
    {
        Clock clock;
        clock.init (2, 48000.0);
        clock.sync = sync;
        HostTimeline host{48000.0, 120.0, 2.0, true};
        clock.updateContext (host.context(), host.transport());
        float sentinel = 7.0f;
        clock.process (&sentinel, 0, 100, nullptr);
        EXPECT_EQ (sentinel, 7.0f);
        // beatPosition already holds the host's beat 2.0 from updateContext, and an empty slice
        // must not move it, even with an offset of 100. lastTick and freeCounter must keep their
        // starting values of -1 and 0.
        EXPECT_EQ (clock.beatPosition, 2.0);
        EXPECT_EQ (clock.lastTick, -1);
        EXPECT_EQ (clock.freeCounter, 0);
    }
}

TEST (Clock, OffsetMovesTheSliceStartWithinTheHostBlock)
{
    Clock clock;
    clock.init (2, 48000.0);
    HostTimeline host{48000.0, 120.0, 0.0, true};
    // The host block starts at beat 0; this slice begins 5500 samples into it, 500 before step 1.
    clock.updateContext (host.context(), host.transport());
    std::vector<float> out (2000);
    // The slice starts 5500 samples after the context's position, so its first sample is at beat
    // 5500 / 24000; step 1 starts at 6000, which is index 500 of the slice.
    clock.process (out.data(), out.size(), 5500, nullptr);
    const auto pulses = pulseIndices (out);
    ASSERT_EQ (pulses.size(), 1u);
    EXPECT_NEAR (pulses[0], 500, 1);
}

TEST (Clock, ALongBlockEmitsTheSamePulsesAsTheSameSpanOneSampleAtATime)
{
    // One sample per call never skips ahead, so it follows every position; a long block must land on the same ticks
    // and draw the same probabilities, through pre-roll, a start just below a tick and a jump back to an earlier beat.
    struct Case
    {
        double tempo;
        double sampleRate;
        double beatDivision;
        double start;
        double jumpTo;
    };
    // The starts include pre-roll, points a hair below a step or tick start (1 - 1e-12, 3/96 -
    // 1e-15), and a start past the jump target. The long block and the sample-by-sample run must
    // round these values the same way.
    const Case cases[] = {
        {120.0, 48000.0, 4.0, 0.0, 0.5},
        {133.0, 44100.0, 3.0, -0.7, -0.2},
        {97.5, 96000.0, 8.0, 1.0 - 1e-12, 0.999999},
        {240.0, 48000.0, 16.0, 3.0 / 96.0 - 1e-15, 1.0 / 96.0},
        {60.0, 22050.0, 1.0, 7.25, 2.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.tempo << " BPM from beat " << c.start << ", back to " << c.jumpTo);
        constexpr unsigned long span = 4096;
        std::vector<float> outputs[2];
        for (int oneAtATime = 0; oneAtATime < 2; ++oneAtATime)
        {
            Clock clock;
            clock.init (2, c.sampleRate);
            clock.beatDivision = c.beatDivision;
            clock.probability = 50.0;
            Random source (99);
            clock.setRandom (&source);
            HostTimeline host{c.sampleRate, c.tempo, c.start, true};
            auto& out = outputs[oneAtATime];
            out.assign (2 * span, -1.0f);
            for (unsigned long half = 0; half < 2; ++half)
            {
                clock.updateContext (host.context(), host.transport());
                float* o = out.data() + half * span;
                if (oneAtATime != 0)
                    for (unsigned long i = 0; i < span; ++i)
                        clock.process (o + i, 1, 0, nullptr);
                else
                    clock.process (o, span, 0, nullptr);
                // The host is not advanced, so the second half restarts at jumpTo, a jump back
                // from where the first half ended.
                host.ppq = c.jumpTo;
            }
        }
        EXPECT_FALSE (pulseIndices (outputs[0]).empty());
        // Both runs use seed 99, so the outputs match only if both reach the same steps in the
        // same order and so make the same draws.
        EXPECT_EQ (outputs[0], outputs[1]);
    }
}

TEST (Clock, ABlockReportsAPulseExactlyWhenItWroteOne)
{
    // The kernel hands the sequencer no trigger for a block without a pulse: the report must match the block, synced
    // and free, with pulses that the probability drops and with the transport stopped.
    struct Case
    {
        bool sync;
        bool playing;
        double probability;
    };
    const Case cases[] = {
        {true, true, 100.0}, {true, true, 30.0}, {true, false, 100.0}, {false, true, 100.0}, {false, false, 30.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "sync " << c.sync << ", playing " << c.playing << ", " << c.probability);
        Clock clock;
        clock.init (2, 48000.0);
        clock.sync = c.sync;
        // At 150 BPM a beat is 19200 samples and a step 4800; the free period of 40 ms is 1920
        // samples. Both are longer than a 700-sample block, so some blocks must have pulses and
        // some must not.
        clock.freePeriodMs = 40.0f;
        clock.probability = c.probability;
        Random source (5);
        clock.setRandom (&source);
        HostTimeline host{48000.0, 150.0, 0.0, c.playing};
        std::vector<float> out (700);
        int blocksWithPulses = 0;
        for (int block = 0; block < 200; ++block)
        {
            clock.updateContext (host.context(), host.transport());
            clock.process (out.data(), out.size(), 0, nullptr);
            host.advance (out.size());
            const bool any = std::any_of (out.begin(), out.end(), [] (float v) { return v > 0.0f; });
            // emittedPulse() is checked after every block, including blocks where due pulses were
            // dropped by probability or by the stopped transport.
            ASSERT_EQ (clock.emittedPulse(), any) << "block " << block;
            blocksWithPulses += any ? 1 : 0;
        }
        // A stopped synced clock is only held to the per-block check; it must write no pulses at
        // all.
        if (c.playing || ! c.sync)
        {
            EXPECT_GT (blocksWithPulses, 0);
            EXPECT_LT (blocksWithPulses, 200);
        }
    }
}

TEST (Clock, ANewGridSettingTakesEffectInTheNextBlock)
{
    // The grid derived from tempo, rate, division, swing and tick counts is kept between blocks while they hold: a
    // clock whose settings change from block to block must pulse as one made afresh for every block with the same
    // state.
    struct Setting
    {
        double tempo;
        double division;
        double swing;
        std::int64_t ticksPerBeat;
        std::int64_t startTick;
    };
    const Setting settings[] = {{120.0, 4.0, 0.0, 96, 0}, {120.0, 3.0, 0.0, 96, 0}, {120.0, 3.0, 0.4, 96, 0},
                                {133.0, 3.0, 0.4, 96, 0}, {133.0, 3.0, 0.4, 48, 0}, {133.0, 3.0, 0.4, 48, 5},
                                {133.0, 3.0, 0.4, 48, 5}, {-0.0, 3.0, 0.4, 48, 5},  {0.0, 3.0, 0.4, 48, 5}};
    Clock kept;
    kept.init (2, 48000.0);
    // Both sources share a seed, and the fresh clocks of all blocks draw from the one freshSource,
    // so both clocks' draws stay in step only if each block makes the same draws.
    Random keptSource (21), freshSource (21);
    kept.setRandom (&keptSource);
    kept.probability = 70.0;
    HostTimeline host{48000.0, 120.0, 0.25, true};
    // The first fresh clock copies the state of a newly initialised clock; after that, each fresh
    // clock copies the state the previous fresh clock reached.
    Clock previous = kept;
    for (int round = 0; round < 6; ++round)
    {
        for (const auto& s : settings)
        {
            SCOPED_TRACE (testing::Message() << "round " << round << ", tempo " << s.tempo << ", division "
                                             << s.division << ", swing " << s.swing << ", ticks " << s.ticksPerBeat);
            Clock fresh;
            fresh.init (2, 48000.0);
            fresh.setRandom (&freshSource);
            fresh.probability = kept.probability;
            fresh.lastTick = previous.lastTick;
            fresh.armed = previous.armed;
            fresh.playing = previous.playing;
            fresh.swingToggle = previous.swingToggle;
            for (Clock* c : {&kept, &fresh})
            {
                c->tempo = s.tempo;
                c->beatDivision = s.division;
                c->swing = s.swing;
                c->ticksPerBeat = s.ticksPerBeat;
                c->startTick = s.startTick;
            }
            host.tempo = s.tempo != 0.0 ? s.tempo : 120.0;
            std::vector<float> outputs[2];
            for (int k = 0; k < 2; ++k)
            {
                Clock& c = k == 0 ? kept : fresh;
                c.updateContext (host.context(), host.transport());
                // Tempo is set again after updateContext so that the tested value, including zero,
                // overrides whatever the context supplied.
                c.tempo = s.tempo;
                outputs[k].assign (1500, -1.0f);
                c.process (outputs[k].data(), outputs[k].size(), 0, nullptr);
            }
            host.advance (1500);
            ASSERT_EQ (outputs[0], outputs[1]);
            ASSERT_EQ (kept.lastTick, fresh.lastTick);
            ASSERT_EQ (kept.armed, fresh.armed);
            previous = fresh;
        }
    }
}
