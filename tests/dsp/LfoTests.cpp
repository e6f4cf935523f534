/*
 * Tests Lfo against a simulated host transport. LfoFixture pairs an Lfo with a HostTimeline at 120
 * BPM and 48 kHz, turns its per-sample input buffers into LfoParameters, and runs whole signals
 * block by block. For each block, run calls processContext once, then process for every channel
 * over the same frames, and only then advances the host's quarter-note position. The tests compare
 * the output with the expected synced shapes (read from the song position) and free shapes (read
 * from the phase), and check the random-step timer, triggers, amount, offset, stereo phase and
 * smoothing, as well as state left across calls.
 */
#include "Common/ProcessBlock/Sync/Lfo.h"
#include "HostTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using host_timeline::HostTimeline;

namespace
{
constexpr double rate = 48000.0;
constexpr double twoPi = 6.283185307179586;

/** An LFO with its host and constant input buffers; runs whole signals in blocks. */
struct LfoFixture
{
    Lfo lfo;
    // At 120 BPM and 48 kHz one beat lasts 24000 samples.
    HostTimeline host{rate, 120.0, 0.0, true};
    // Defaults to 1 Hz; the other buffers stay empty until set.
    std::vector<float> freeRate = std::vector<float> (maxBlockFrames, 1.0f);
    std::vector<float> stereo;
    std::vector<float> offset;
    std::vector<float> amount;

    explicit LfoFixture (int channels = 1, double sampleRate = rate)
    {
        host.sampleRate = sampleRate;
        lfo.init (channels, sampleRate);
    }

    void setFreeRate (float hz) { std::fill (freeRate.begin(), freeRate.end(), hz); }
    void setStereo (float cycles) { stereo.assign (maxBlockFrames, cycles); }
    void setOffset (float percent) { offset.assign (maxBlockFrames, percent); }
    void setAmount (float percent) { amount.assign (maxBlockFrames, percent); }

    Lfo::LfoParameters parameters()
    {
        Lfo::LfoParameters p;
        p.freeRate = freeRate.data();
        // An empty buffer gives a null pointer, so the LFO runs without that input.
        p.stereoPhase = stereo.empty() ? nullptr : stereo.data();
        p.syncOffset = offset.empty() ? nullptr : offset.data();
        p.amount = amount.empty() ? nullptr : amount.data();
        return p;
    }

    /** frames samples of every channel (channel 0 first in each block); result[channel][sample]. */
    std::vector<std::vector<float>> run (unsigned long frames, unsigned long block = 512, int channelCount = 1,
                                         const std::vector<float>* trigger = nullptr)
    {
        std::vector<std::vector<float>> out (static_cast<size_t> (channelCount), std::vector<float> (frames));
        for (unsigned long start = 0; start < frames; start += block)
        {
            // The last block may be short: 48001 frames in blocks of 4096 end with one of 48001 −
            // 45056 = 2945.
            const unsigned long n = std::min (block, frames - start);
            // Context first, once per block, so every channel of the block sees the same host
            // position; the host moves on only after all the channels.
            lfo.processContext (host.context(), host.transport(), 0);
            for (int c = 0; c < channelCount; ++c)
                lfo.process (out[static_cast<size_t> (c)].data() + start, n, static_cast<unsigned long> (c),
                             parameters(), trigger != nullptr ? const_cast<float*> (trigger->data()) + start : nullptr);
            host.advance (n);
        }
        return out;
    }

    std::vector<float> runMono (unsigned long frames, unsigned long block = 512) { return run (frames, block)[0]; }
};

/** Indices at which the signal differs from the sample before. */
std::vector<long> changes (const std::vector<float>& signal)
{
    std::vector<long> result;
    for (size_t i = 1; i < signal.size(); ++i)
        if (signal[i] != signal[i - 1])
            result.push_back (static_cast<long> (i));
    return result;
}

/** The synced shapes as functions of the fraction d of the cycle. */
double syncedShape (int waveform, double d)
{
    switch (waveform)
    {
    case Lfo::Sine:
        return std::sin (twoPi * d);
    case Lfo::Triangle:
        return d < 0.25 ? 4.0 * d : (d < 0.75 ? 2.0 - 4.0 * d : 4.0 * d - 4.0);
    case Lfo::SawUp:
        return 2.0 * d - 1.0;
    case Lfo::SawDown:
        return 1.0 - 2.0 * d;
    case Lfo::Square:
        // At exactly half the cycle the synced square still reads +1, whereas the free square
        // switches at x >= 0.5.
        return d > 0.5 ? -1.0 : 1.0;
    }
    return 0.0;
}

/** The free-running shapes as functions of the phase x. */
double freeShape (int waveform, double x)
{
    switch (waveform)
    {
    case Lfo::Sine:
        // The free sine starts at its minimum, −1, unlike the synced sine, which starts at 0.
        return -std::cos (twoPi * x);
    case Lfo::Triangle:
        return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
    case Lfo::SawUp:
        return 2.0 * x - 1.0;
    case Lfo::SawDown:
        return 1.0 - 2.0 * x;
    case Lfo::Square:
        return x >= 0.5 ? -1.0 : 1.0;
    }
    return 0.0;
}
} // namespace

TEST (Lfo, SyncedSawRisesFromMinusOneToZeroInTwoBeats)
{
    for (unsigned long block : {1ul, 512ul, 4096ul})
    {
        SCOPED_TRACE (block);
        LfoFixture f;
        f.lfo.mode = Lfo::Synced;
        f.lfo.waveform = Lfo::SawUp;
        const auto out = f.runMono (48001, block);
        // The saw reaches 0 after 48000 samples, two beats, so the default synced cycle spans four
        // beats: one beat is a quarter cycle, giving −0.5 at 24000.
        EXPECT_FLOAT_EQ (out[0], -1.0f);
        EXPECT_NEAR (out[24000], -0.5f, 1e-5);
        EXPECT_NEAR (out[48000], 0.0f, 1e-5);
    }
}

TEST (Lfo, SyncedWaveformsFollowThePositionInTheCycle)
{
    // syncRate 1 bar of four beats: the cycle fraction d sits at beat 4d.
    const double fractions[] = {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 0.999};
    for (int waveform : {Lfo::Sine, Lfo::Triangle, Lfo::SawUp, Lfo::SawDown, Lfo::Square})
        for (double d : fractions)
            for (double cycles : {0.0, 3.0})
            {
                SCOPED_TRACE (testing::Message() << "waveform " << waveform << " at " << d << " of cycle " << cycles);
                LfoFixture f;
                f.lfo.mode = Lfo::Synced;
                f.lfo.waveform = waveform;
                // Cycle 0 and cycle 3 put the same fraction d at different song positions, and
                // both must give the same value.
                f.host.ppq = 4.0 * (cycles + d);
                EXPECT_NEAR (f.runMono (1)[0], syncedShape (waveform, d), 2e-5);
            }
}

TEST (Lfo, SyncedTriangleStartsAtZeroRisingWhileTheFreeOneStartsAtMinusOne)
{
    LfoFixture synced;
    synced.lfo.mode = Lfo::Synced;
    synced.lfo.waveform = Lfo::Triangle;
    const auto s = synced.runMono (100);
    EXPECT_FLOAT_EQ (s[0], 0.0f);
    EXPECT_GT (s[99], s[0]);

    LfoFixture free;
    free.lfo.waveform = Lfo::Triangle;
    const auto x = free.runMono (100);
    EXPECT_FLOAT_EQ (x[0], -1.0f);
    EXPECT_GT (x[99], x[0]);
}

TEST (Lfo, FreeWaveformsFollowThePhase)
{
    const float phases[] = {0.0f, 0.125f, 0.25f, 0.49f, 0.5f, 0.75f, 0.9f};
    for (int waveform : {Lfo::Sine, Lfo::Triangle, Lfo::SawUp, Lfo::SawDown, Lfo::Square})
        for (float x : phases)
        {
            SCOPED_TRACE (testing::Message() << "waveform " << waveform << " at phase " << x);
            LfoFixture f;
            f.lfo.waveform = waveform;
            // The first sample is expected to show the phase exactly as set.
            f.lfo.phase = x;
            EXPECT_NEAR (f.runMono (1)[0], freeShape (waveform, x), 2e-6);
        }
}

TEST (Lfo, FreeRateSetsTheCycleCountWithinItsLimits)
{
    struct Case
    {
        float rate;
        double expectedHz;
        double seconds;
    };
    // Rates are expected to be clamped to 0.01 .. 80 Hz: 100 and 1e9 give 80, while 0.001, 0 and
    // −3 give 0.01. The durations leave enough cycles, or enough of one cycle, to measure.
    const Case cases[] = {
        {1.0f, 1.0, 4.0},    {5.5f, 5.5, 2.0}, {40.0f, 40.0, 1.0},   {80.0f, 80.0, 1.0}, {100.0f, 80.0, 1.0},
        {1.0e9f, 80.0, 1.0}, {0.5f, 0.5, 8.0}, {0.001f, 0.01, 20.0}, {0.0f, 0.01, 20.0}, {-3.0f, 0.01, 20.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        LfoFixture f;
        f.setFreeRate (c.rate);
        f.lfo.waveform = Lfo::SawUp;
        const auto frames = static_cast<unsigned long> (c.seconds * rate);
        const auto out = f.runMono (frames, 4096);
        // The saw falls back once per cycle; the phase at the end counts the rest (at the slowest rate, a fifth of a
        // cycle, read from the saw's level).
        int wraps = 0;
        for (size_t i = 1; i < out.size(); ++i)
            wraps += out[i] < out[i - 1] ? 1 : 0;
        // The saw's level −1 .. 1 maps to a fraction 0 .. 1 of a cycle; at 0.01 Hz over 20 s there
        // is no wrap, and a final level of −0.6 gives 0.2 cycles.
        const double cycles = wraps + (out.back() + 1.0) / 2.0;
        EXPECT_NEAR (cycles / c.seconds, c.expectedHz, 1e-3 * c.expectedHz);
    }
}

TEST (Lfo, FreeOutputDoesNotDependOnTheBlockSize)
{
    // The continuous shapes: a jump would turn a rounding difference of the phase into a full step.
    for (int waveform : {Lfo::Sine, Lfo::Triangle})
    {
        SCOPED_TRACE (waveform);
        LfoFixture a, b;
        for (auto* f : {&a, &b})
        {
            f->setFreeRate (7.3f);
            f->lfo.waveform = waveform;
        }
        const auto whole = a.runMono (20000, 4096);
        // Blocks of 17 samples against blocks of 4096: the phase must advance the same way, within
        // 2e-4.
        const auto pieces = b.runMono (20000, 17);
        for (size_t i = 0; i < whole.size(); ++i)
            ASSERT_NEAR (whole[i], pieces[i], 2e-4) << "sample " << i;
    }
}

TEST (Lfo, RandomWaveformHoldsEachValueForHalfAPeriodFromTheFirstSample)
{
    for (float hz : {1.0f, 80.0f, 0.5f})
    {
        SCOPED_TRACE (hz);
        LfoFixture f;
        f.setFreeRate (hz);
        f.lfo.waveform = Lfo::RandomSteps;
        // 1 Hz gives 24000 samples per value and 80 Hz gives 300.
        const double halfPeriod = rate / hz / 2.0;
        // Single-sample blocks: the random shape holds one value per block.
        const auto out = f.runMono (static_cast<unsigned long> (halfPeriod * 6.5), 1);
        for (float v : out)
            ASSERT_TRUE (v >= -1.0f && v < 1.0f);
        EXPECT_NE (out[0], 0.0f); // the first value is drawn at once
        const auto changed = changes (out);
        ASSERT_EQ (changed.size(), 6u);
        // The timer counts milliseconds in single precision: it may drift by a few parts in 10000.
        for (size_t k = 0; k < changed.size(); ++k)
            EXPECT_NEAR (changed[k], (k + 1) * halfPeriod, 1.0 + 1e-3 * (k + 1) * halfPeriod) << "change " << k;
    }
}

TEST (Lfo, RandomWaveformChangesOnlyAtBlockStarts)
{
    LfoFixture f;
    f.setFreeRate (1.0f);
    f.lfo.waveform = Lfo::RandomSteps;
    const auto out = f.runMono (100000, 4096);
    // Draws fall at 24000, 48000 and 72000; each shows from the start of its block.
    const std::vector<long> expected = {20480, 45056, 69632, 94208};
    EXPECT_EQ (changes (out), expected);
}

TEST (Lfo, RandomTimerLagsTheOtherChannelByTheStereoPhase)
{
    struct Case
    {
        float stereo;
        int leading; // the channel whose values the other takes later
    };
    const Case cases[] = {{0.25f, 0}, {0.1f, 0}, {-0.25f, 1}, {-0.4f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stereo);
        LfoFixture f (2);
        f.setFreeRate (1.0f);
        f.setStereo (c.stereo);
        f.lfo.waveform = Lfo::RandomSteps;
        // 119000 single-sample frames. The leader draws at 24000, 48000, 72000 and 96000, so it
        // shows four changes. The follower adds its first change at the lag, and its last falls
        // before the end even for a lag of 19200 (96000 + 19200 = 115200).
        const auto out = f.run (5 * 24000 - 1000, 1, 2);
        const auto& lead = out[static_cast<size_t> (c.leading)];
        const auto& follow = out[static_cast<size_t> (1 - c.leading)];
        const auto leadChanges = changes (lead);
        const auto followChanges = changes (follow);
        // The leader draws every half period; the follower takes each value |s| periods later.
        ASSERT_EQ (leadChanges.size(), 4u);
        ASSERT_EQ (followChanges.size(), 5u);
        const double lag = std::fabs (c.stereo) * 48000.0;
        const double tolerance = 1.0 + 1e-3 * lag; // the timer's single-precision drift
        EXPECT_NEAR (followChanges[0], lag, tolerance);
        // The follower's first new value is the leader's first value.
        EXPECT_EQ (follow[static_cast<size_t> (followChanges[0])], lead[0]);
        for (size_t k = 0; k < leadChanges.size(); ++k)
        {
            EXPECT_NEAR (followChanges[k + 1], leadChanges[k] + lag, tolerance) << "change " << k;
            EXPECT_EQ (follow[static_cast<size_t> (followChanges[k + 1])], lead[static_cast<size_t> (leadChanges[k])]);
        }
    }
}

TEST (Lfo, RandomTimerWithZeroStereoPhaseKeepsBothChannelsEqual)
{
    LfoFixture f (2);
    f.setFreeRate (2.0f);
    f.setStereo (0.0f);
    f.lfo.waveform = Lfo::RandomSteps;
    const auto out = f.run (48000, 512, 2);
    EXPECT_EQ (out[0], out[1]);
    // At 2 Hz a value lasts 12000 samples, so changes fall at 12000, 24000 and 36000 within 48000
    // frames.
    EXPECT_EQ (changes (out[0]).size(), 3u);
}

TEST (Lfo, TriggersRestartTheFreeCycleInTriggerModeOnly)
{
    for (int mode : {Lfo::Free, Lfo::FreeWithTrigger})
    {
        SCOPED_TRACE (mode);
        LfoFixture f;
        f.lfo.mode = mode;
        f.lfo.waveform = Lfo::SawUp;
        f.setFreeRate (2.0f);
        std::vector<float> trigger (30000, 0.0f);
        trigger[10000] = 1.0f;
        trigger[20000] = -0.5f; // any value but 0 restarts
        const auto out = f.run (30000, 512, 1, &trigger)[0];
        if (mode == Lfo::FreeWithTrigger)
        {
            EXPECT_FLOAT_EQ (out[10000], -1.0f);
            // 6000 samples after the restart at 2 Hz, the phase is 6000 · 2 / 48000 = 0.25, which
            // gives −0.5.
            EXPECT_NEAR (out[10000 + 6000], -1.0f + 2.0f * 6000.0f * 2.0f / 48000.0f, 1e-4);
            EXPECT_FLOAT_EQ (out[20000], -1.0f);
        }
        else
        {
            // Free mode ignores the trigger: the phase at 10000 is 10000 · 2 / 48000 ≈ 0.417,
            // giving about −0.167.
            EXPECT_NEAR (out[10000], -1.0f + 2.0f * std::fmod (10000.0f * 2.0f / 48000.0f, 1.0f), 1e-4);
        }
    }
}

TEST (Lfo, TriggersDrawANewRandomValueAtOnce)
{
    LfoFixture f;
    f.lfo.mode = Lfo::FreeWithTrigger;
    f.lfo.waveform = Lfo::RandomSteps;
    f.setFreeRate (1.0f);
    std::vector<float> trigger (40000, 0.0f);
    trigger[10000] = 1.0f;
    // The draw at sample 0 is not a change because changes starts comparing at index 1; the
    // trigger at 10000 draws at once, and the next draw follows 24000 samples later, at 34000.
    const auto changed = changes (f.run (40000, 1, 1, &trigger)[0]);
    // Draws at 0 and at the trigger, then half a period after the trigger.
    const std::vector<long> expected = {10000, 34000};
    ASSERT_EQ (changed.size(), expected.size());
    for (size_t k = 0; k < changed.size(); ++k)
        EXPECT_NEAR (changed[k], expected[k], 1.0 + 1e-3 * expected[k]);
}

TEST (Lfo, AmountScalesTheOutputSquaredUnlessTold)
{
    struct Case
    {
        bool hasAmount;
        float percent;
        bool square;
        float factor;
    };
    // Without an amount buffer the output is unscaled. Squared, 50 % gives 0.25 and −50 % loses
    // its sign; unsquared, the factor is the plain fraction with its sign.
    const Case cases[] = {
        {false, 0.0f, true, 1.0f},    {false, 0.0f, false, 1.0f}, {true, 50.0f, true, 0.25f},
        {true, 50.0f, false, 0.5f},   {true, 100.0f, true, 1.0f}, {true, -50.0f, true, 0.25f},
        {true, -50.0f, false, -0.5f}, {true, 0.0f, true, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.hasAmount ? "" : "no amount, ") << c.percent << " %"
                                         << (c.square ? ", squared" : ""));
        LfoFixture f;
        f.lfo.mode = Lfo::Synced;
        f.lfo.waveform = Lfo::SawDown;
        f.lfo.squareAmount = c.square;
        if (c.hasAmount)
            f.setAmount (c.percent);
        f.host.ppq = 1.0; // a quarter of the cycle: 0.5
        EXPECT_NEAR (f.runMono (1)[0], 0.5f * c.factor, 1e-6);
    }
}

TEST (Lfo, SyncOffsetShiftsTheSyncedCycle)
{
    for (float percent : {0.0f, 25.0f, 50.0f, 90.0f, 100.0f})
    {
        SCOPED_TRACE (percent);
        LfoFixture f;
        f.lfo.mode = Lfo::Synced;
        f.lfo.waveform = Lfo::SawUp;
        f.setOffset (percent);
        f.host.ppq = 1.0;
        // The offset adds to the cycle fraction: at ppq 1 (fraction 0.25), 90 % gives 1.15,
        // wrapping to 0.15, and 100 % gives the same as 0 %.
        const double d = std::fmod (0.25 + percent / 100.0, 1.0);
        EXPECT_NEAR (f.runMono (1)[0], 2.0 * d - 1.0, 1e-5);
    }
}

TEST (Lfo, StereoPhaseSetsThePhaseDifferenceBetweenTheChannels)
{
    struct Case
    {
        int mode;
        float stereo;
        double secondMinusFirst; // channel 1's phase less channel 0's, in cycles
    };
    // Synced, the channel named by the sign lags; free-running, channel 1 is ahead by |s|.
    const Case cases[] = {{Lfo::Synced, 0.25f, -0.25}, {Lfo::Synced, -0.25f, 0.25}, {Lfo::Synced, 0.1f, -0.1},
                          {Lfo::Free, 0.25f, 0.25},    {Lfo::Free, -0.25f, 0.25},   {Lfo::Free, 0.1f, 0.1},
                          {Lfo::Free, -0.4f, 0.4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.mode == Lfo::Synced ? "synced" : "free") << ", " << c.stereo);
        LfoFixture f (2);
        f.lfo.mode = c.mode;
        f.lfo.waveform = Lfo::SawUp;
        f.setFreeRate (0.5f);
        f.setStereo (c.stereo);
        f.host.ppq = 8.0; // synced: well inside the song
        const auto out = f.run (48000, 512, 2);
        for (size_t i = 0; i < out[0].size(); i += 397)
        {
            // Half the saw-level difference is the phase difference in cycles; rounding removes
            // the whole cycle that appears when only one channel has wrapped.
            double difference = (out[1][i] - out[0][i]) / 2.0 - c.secondMinusFirst;
            difference -= std::round (difference);
            EXPECT_NEAR (difference, 0.0, 1e-4) << "sample " << i;
        }
    }
}

TEST (Lfo, SyncedOutputInsidePreRollAndLagStaysInTheCycle)
{
    // A position before the song start reads as the same place one cycle later, for every shape.
    for (int waveform : {Lfo::Sine, Lfo::Triangle, Lfo::SawUp, Lfo::SawDown, Lfo::Square})
        for (double ppq : {-0.5, -1.0, -3.9, -7.0})
        {
            SCOPED_TRACE (testing::Message() << "waveform " << waveform << " at beat " << ppq);
            LfoFixture before, after;
            for (auto* f : {&before, &after})
            {
                f->lfo.mode = Lfo::Synced;
                f->lfo.waveform = waveform;
            }
            before.host.ppq = ppq;
            // Eight beats are two whole four-beat cycles, so both positions must give the same
            // output.
            after.host.ppq = ppq + 8.0;
            const auto a = before.runMono (2000);
            const auto b = after.runMono (2000);
            for (size_t i = 0; i < a.size(); ++i)
            {
                ASSERT_GE (a[i], -1.0f);
                ASSERT_LE (a[i], 1.0f);
                ASSERT_NEAR (a[i], b[i], 1e-4) << "sample " << i;
            }
        }
}

TEST (Lfo, SyncedRandomDrawsOncePerHalfCycleAndTheLaggingChannelFollows)
{
    LfoFixture f (2);
    f.lfo.mode = Lfo::Synced;
    f.lfo.waveform = Lfo::RandomSteps;
    f.setStereo (0.25f); // a quarter of the halved cycle: half a beat, 12000 samples
    const auto out = f.run (5 * 48000, 512, 2);
    const auto left = changes (out[0]);
    // The value changes each time the position re-enters the first half of the two-beat cycle.
    ASSERT_EQ (left.size(), 4u);
    for (size_t k = 0; k < left.size(); ++k)
        EXPECT_NEAR (left[k], (k + 1) * 48000, 1) << "change " << k;
    // From the second cycle on, every 113th sample of channel 1 must repeat channel 0 from 12001
    // samples earlier.
    for (size_t i = 48000 + 12001; i < out[1].size(); i += 113)
        ASSERT_EQ (out[1][i], out[0][i - 12001]) << "sample " << i;
}

TEST (Lfo, StoppedSyncedLfoRunsFreeAtTheSyncedPeriodAndPlaybackLocksItAgain)
{
    LfoFixture f;
    f.lfo.mode = Lfo::Synced;
    f.lfo.waveform = Lfo::SawUp;
    // Stopped, the two-beat cycle at 120 BPM runs as a free 1 Hz cycle.
    f.lfo.syncRate = 0.5f; // two beats: one second at 120 BPM
    f.host.playing = false;
    const auto stopped = f.runMono (36000, 512);
    // Free from phase 0 at 1 Hz.
    EXPECT_FLOAT_EQ (stopped[0], -1.0f);
    EXPECT_NEAR (stopped[12000], -0.5f, 1e-4);
    // At 1 Hz the phase after 35999 samples is 35999 / 48000.
    EXPECT_NEAR (stopped[35999], 2.0f * (35999.0f / 48000.0f) - 1.0f, 1e-3);

    f.host.playing = true;
    f.host.ppq = 0.5; // a quarter of the two-beat cycle
    // Playing again, the output follows the song position at once, not the free phase.
    EXPECT_NEAR (f.runMono (1)[0], -0.5f, 1e-5);

    // Stopping again continues from the free phase where it was left.
    f.host.playing = false;
    // The free phase resumes at about 36000 / 48000 = 0.75, which gives 0.5.
    EXPECT_NEAR (f.runMono (1)[0], 2.0f * (36000.0f / 48000.0f) - 1.0f, 1e-3);
}

TEST (Lfo, ClearRestartsTheFreePhaseOnly)
{
    LfoFixture f;
    f.lfo.waveform = Lfo::SawUp;
    f.runMono (10000);
    // A marker value, to show that clear leaves the random state alone.
    f.lfo.randomLeft = 0.3f;
    f.lfo.clear();
    EXPECT_EQ (f.lfo.phase, 0.0f);
    EXPECT_EQ (f.lfo.randomLeft, 0.3f);
    EXPECT_FLOAT_EQ (f.runMono (1)[0], -1.0f);
}

TEST (Lfo, SmoothingRoundsTheSquareWaveEdges)
{
    for (bool smoothing : {false, true})
    {
        SCOPED_TRACE (smoothing);
        LfoFixture f;
        f.lfo.waveform = Lfo::Square;
        f.lfo.smoothingEnabled = smoothing;
        f.setFreeRate (2.0f);
        const auto out = f.runMono (48000, 512);
        float largestStep = 0.0f;
        for (size_t i = 1; i < out.size(); ++i)
            largestStep = std::max (largestStep, std::fabs (out[i] - out[i - 1]));
        if (smoothing)
        {
            // A 100 Hz low-pass moves at most about 2π·100/48000 of the jump per sample.
            EXPECT_LT (largestStep, 0.03f);
            // At 2 Hz the square switches every 12000 samples, so these samples lie just before
            // the first two edges.
            EXPECT_NEAR (out[11999], 1.0f, 1e-3);  // settled high before the first edge
            EXPECT_NEAR (out[23999], -1.0f, 1e-3); // and low before the next
        }
        else
        {
            // Unsmoothed, the square jumps the full 2 from +1 to −1.
            EXPECT_FLOAT_EQ (largestStep, 2.0f);
        }
    }
}

TEST (Lfo, ChannelsBeyondTheSecondFollowItWithoutDisturbingTheFirstTwo)
{
    for (int waveform : {Lfo::RandomSteps, Lfo::SawUp})
        for (int mode : {Lfo::Synced, Lfo::Free})
        {
            SCOPED_TRACE (testing::Message() << "waveform " << waveform << ", mode " << mode);
            // Equal seeds give both LFOs the same random source, so the first two channels must
            // match exactly whether or not a third is processed.
            Random sourceA (11), sourceB (11);
            LfoFixture two (2), three (3);
            two.lfo.setRandom (&sourceA);
            three.lfo.setRandom (&sourceB);
            for (auto* f : {&two, &three})
            {
                f->lfo.mode = mode;
                f->lfo.waveform = waveform;
                f->setStereo (0.2f);
            }
            const auto a = two.run (5 * 48000, 512, 2);
            const auto b = three.run (5 * 48000, 512, 3);
            EXPECT_EQ (a[0], b[0]);
            EXPECT_EQ (a[1], b[1]);
            for (size_t i = 0; i < b[2].size(); ++i)
                ASSERT_TRUE (b[2][i] >= -1.0f && b[2][i] <= 1.0f) << "sample " << i;
        }
}

TEST (Lfo, ZeroFramesLeaveOutputAndStateAlone)
{
    for (int mode : {Lfo::Free, Lfo::Synced, Lfo::FreeWithTrigger})
    {
        LfoFixture f;
        f.lfo.mode = mode;
        f.lfo.phase = 0.3f;
        f.lfo.smoothingEnabled = true;
        f.lfo.processContext (f.host.context(), f.host.transport(), 0);
        float out = 7.0f, trigger = 1.0f;
        // A zero-frame call with a trigger set must write nothing and change no state.
        f.lfo.process (&out, 0, 0, f.parameters(), &trigger);
        EXPECT_EQ (out, 7.0f);
        EXPECT_EQ (f.lfo.phase, 0.3f);
        // randomElapsedMs keeps 99999, the value it has before any sample has been processed.
        EXPECT_EQ (f.lfo.randomElapsedMs, 99999.0f);
    }
}

TEST (Lfo, RandomTimerDrawsAtTheSameSamplesInLongBlocksAsOneSampleAtATime)
{
    // Single-sample blocks follow the timer sample by sample; a long block must draw as often, in the same order,
    // and leave the same remainder, across rate changes that leave a backlog and rates that draw every few samples.
    const float rates[] = {80.0f, 0.37f, 7.3f, 80.0f, 79.9f, 1.0f};
    LfoFixture whole, single;
    Random wholeSource (5), singleSource (5);
    whole.lfo.setRandom (&wholeSource);
    single.lfo.setRandom (&singleSource);
    for (auto* f : {&whole, &single})
        f->lfo.waveform = Lfo::RandomSteps;
    for (float hz : rates)
    {
        SCOPED_TRACE (hz);
        whole.setFreeRate (hz);
        single.setFreeRate (hz);
        // 4099 frames each time: one block of 4096 plus one of 3 against 4099 single-sample
        // blocks, with the state carried from rate to rate.
        whole.runMono (4096 + 3, 4096);
        single.runMono (4096 + 3, 1);
        EXPECT_EQ (whole.lfo.randomElapsedMs, single.lfo.randomElapsedMs);
        EXPECT_EQ (whole.lfo.randomLeft, single.lfo.randomLeft);
        // Equal next values show that both sources have made the same number of draws.
        EXPECT_EQ (wholeSource.next(), singleSource.next());
    }
}

TEST (Lfo, TwoLfosSmoothedTogetherGiveWhatEachGivesAlone)
{
    struct Case
    {
        const char* name;
        bool firstSmoothed, secondSmoothed;
    };
    const Case cases[]{{"both smoothed", true, true}, {"first only", true, false}, {"second only", false, true}};
    for (const auto& c : cases)
    {
        // pair[0..1] run through smoothPair, alone[0..1] through process; the blocks change length, odd ones included.
        LfoFixture pair[2], alone[2];
        for (auto* f : {&pair[0], &pair[1], &alone[0], &alone[1]})
        {
            const bool first = f == &pair[0] || f == &alone[0];
            f->lfo.waveform = first ? Lfo::Square : Lfo::Sine;
            f->lfo.smoothingEnabled = first ? c.firstSmoothed : c.secondSmoothed;
            f->setFreeRate (first ? 30.0f : 7.0f);
        }
        std::vector<float> out[2], reference[2];
        // Blocks of varying length, odd ones included, so smoothing state must carry across blocks
        // of any size.
        for (unsigned long frames : {512UL, 1UL, 37UL, 4096UL, 3UL, 1000UL})
            for (int i = 0; i < 2; ++i)
            {
                auto& p = pair[i];
                auto& a = alone[i];
                out[i].assign (frames, 0.0f);
                reference[i].assign (frames, 0.0f);
                p.lfo.processContext (p.host.context(), p.host.transport(), 0);
                // The pair produce raw shapes, and smoothPair smooths both together only once the
                // second LFO has filled its block.
                p.lfo.processUnsmoothed (out[i].data(), frames, 0, p.parameters(), nullptr);
                a.lfo.processContext (a.host.context(), a.host.transport(), 0);
                a.lfo.process (reference[i].data(), frames, 0, a.parameters(), nullptr);
                if (i == 1)
                {
                    Lfo::smoothPair (pair[0].lfo, out[0].data(), pair[1].lfo, out[1].data(), frames);
                    for (int k = 0; k < 2; ++k)
                        for (unsigned long n = 0; n < frames; ++n)
                            ASSERT_EQ (std::memcmp (&out[k][n], &reference[k][n], sizeof (float)), 0)
                                << c.name << ", LFO " << k << ", block of " << frames << ", sample " << n;
                    // All four hosts advance together after each block, as run does.
                    for (auto* f : {&pair[0], &pair[1], &alone[0], &alone[1]})
                        f->host.advance (frames);
                }
            }
    }
}
