/*
 * Checks three oscillator blocks. Phasor writes a phase ramp per channel from a constant frequency
 * or a per-sample frequency buffer, restarts on triggers when enabled, and bends its output by
 * offset, modulation and shape. PhaseCurver remaps phases in place through a break point.
 * TriggerFinder lists trigger indices in a control block, either as successive maxima or as upward
 * crossings. The helpers build PhasorParameters and measure phase error around the cycle, and
 * successiveMaxima spells out the search the finder is compared with.
 */
#include "Common/ProcessBlock/Oscillators/PhaseCurver.h"
#include "Common/ProcessBlock/Oscillators/Phasor.h"
#include "Common/ProcessBlock/Oscillators/TriggerFinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
PhasorParameters constantFrequency (float hz)
{
    PhasorParameters p;
    p.frequency = hz;
    return p;
}

// Stores only a pointer into hz, so the vector must stay alive and unmoved until the process call
// that uses it.
PhasorParameters frequencyBuffer (std::vector<float>& hz)
{
    PhasorParameters p;
    p.frequencyBuffer = hz.data();
    p.frequencyIsBuffer = true;
    return p;
}

double wrapped (double x)
{
    // floor wraps negatives as well: -0.25 becomes 0.75.
    return x - std::floor (x);
}

/** How far apart two phases are around the cycle, so that 0.9999 and 0 count as neighbours. */
double cycleDistance (double a, double b)
{
    const double d = wrapped (a - b);
    return std::min (d, 1.0 - d);
}
} // namespace

TEST (Phasor, AConstantFrequencyRampsAndContinuesAcrossBlocks)
{
    Phasor phasor;
    phasor.init (1, 48000.0);
    std::vector<float> out (100);
    long sample = 0;
    for (unsigned long block : {100ul, 37ul, 64ul})
    {
        // At 1000 Hz and 48 kHz each sample advances 1/48 of a cycle, and the phase carries on
        // across block lengths of 100, 37 and 64.
        phasor.process (out.data(), block, 0, constantFrequency (1000.0f));
        for (unsigned long i = 0; i < block; ++i, ++sample)
            ASSERT_LT (cycleDistance (out[i], sample / 48.0), 2.0e-5) << "sample " << sample;
    }
}

TEST (Phasor, AFrequencyBufferRampsLikeTheConstantFrequency)
{
    for (bool varying : {false, true})
    {
        Phasor phasor;
        phasor.init (1, 44100.0);
        std::vector<float> hz (256), out (256);
        double expected = 0.0;
        for (int block = 0; block < 3; ++block)
        {
            for (std::size_t i = 0; i < hz.size(); ++i)
                hz[i] = varying ? 200.0f + 3.0f * static_cast<float> (i) : 441.0f;
            phasor.process (out.data(), hz.size(), 0, frequencyBuffer (hz));
            for (std::size_t i = 0; i < hz.size(); ++i)
            {
                // The output holds the phase before the sample's own step, so expected advances
                // only after the check.
                ASSERT_LT (cycleDistance (out[i], expected), 1.0e-4) << "block " << block << " sample " << i;
                expected += hz[i] / 44100.0;
            }
        }
    }
}

TEST (Phasor, AConstantFrequencyBufferGivesThePhasesOfTheSummedRampBitForBit)
{
    // Without restarts a constant buffer takes its own pass; with restarts enabled but none in the block it sums the
    // ramp as a block first. Both must give the same phases, block after block, whatever the block's length.
    Phasor direct, summed;
    for (Phasor* phasor : {&direct, &summed})
        phasor->init (2, 44100.0);
    summed.setTrigger (true);
    std::vector<float> noTriggers (4096, 0.0f);
    float start = 0.3f;
    for (const unsigned long frames : {1ul, 7ul, 64ul, 515ul, 4096ul})
        for (const float hz : {441.0f, 1234.567f, -97.5f})
        {
            std::vector<float> frequency (frames, hz), a (frames), b (frames);
            // Both phasors start each case from the same phase, taken from the last result plus
            // 0.01 so that cases begin at different points; memcmp demands identical bits, not
            // near values.
            direct.phases[1] = summed.phases[1] = start;
            auto p = frequencyBuffer (frequency);
            direct.process (a.data(), frames, 1, p);
            // An all-zero trigger buffer, with triggers enabled, sends summed down its
            // restart-aware path without any restart.
            p.trigger = noTriggers.data();
            summed.process (b.data(), frames, 1, p);
            ASSERT_EQ (std::memcmp (a.data(), b.data(), frames * sizeof (float)), 0) << frames << " frames at " << hz;
            ASSERT_EQ (std::memcmp (&direct.phases[1], &summed.phases[1], sizeof (float)), 0)
                << frames << " frames at " << hz;
            start = direct.phases[1] + 0.01f;
        }
}

TEST (Phasor, KeepsItsPhaseWhenSwitchingBetweenConstantAndBufferedFrequency)
{
    Phasor phasor;
    phasor.init (1, 48000.0);
    std::vector<float> hz (50, 1000.0f), out (50);
    double expected = 0.0;
    for (int block = 0; block < 4; ++block)
    {
        const bool buffered = block % 2 == 1;
        // Constant and buffered frequency alternate per block, while the expected phase runs on at
        // 1/48 per sample.
        phasor.process (out.data(), 50, 0, buffered ? frequencyBuffer (hz) : constantFrequency (1000.0f));
        for (int i = 0; i < 50; ++i, expected += 1.0 / 48.0)
            ASSERT_LT (cycleDistance (out[static_cast<std::size_t> (i)], expected), 1.0e-4) << "block " << block;
    }
}

TEST (Phasor, ATriggerRestartsTheRampAtZeroOnItsSample)
{
    Phasor phasor;
    phasor.init (1, 48000.0);
    // 480 Hz at 48 kHz is 0.01 cycle per sample, the step every expected value below counts in.
    phasor.setTrigger (true);
    std::vector<float> hz (64, 480.0f), trigger (64, 0.0f), out (64);
    PhasorParameters p = frequencyBuffer (hz);
    p.trigger = trigger.data();

    phasor.process (out.data(), 64, 0, p); // no trigger: runs on from 0
    EXPECT_NEAR (out[63], 0.63f, 1.0e-6);

    trigger[20] = trigger[41] = 1.0f;
    phasor.process (out.data(), 64, 0, p);
    // The second block continues at 0.64; each trigger sets its own sample to 0, so sample 21 is
    // 0.01 and sample 63, 22 samples after the trigger at 41, is 0.22.
    EXPECT_NEAR (out[0], 0.64f, 1.0e-6);
    EXPECT_EQ (out[20], 0.0f);
    EXPECT_NEAR (out[21], 0.01f, 1.0e-6);
    EXPECT_EQ (out[41], 0.0f);
    EXPECT_NEAR (out[63], 0.22f, 1.0e-6);

    // A trigger on the first sample restarts the block from zero.
    std::fill (trigger.begin(), trigger.end(), 0.0f);
    trigger[0] = 1.0f;
    phasor.process (out.data(), 64, 0, p);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[10], 0.1f, 1.0e-6);
}

TEST (Phasor, TriggersAreIgnoredWithAConstantFrequencyOrWhileDisabled)
{
    std::vector<float> trigger (32, 0.0f), hz (32, 480.0f), out (32);
    trigger[5] = 1.0f;

    Phasor constant;
    constant.init (1, 48000.0);
    constant.setTrigger (true);
    auto p = constantFrequency (480.0f);
    p.trigger = trigger.data();
    constant.process (out.data(), 32, 0, p);
    // With a constant frequency the trigger at sample 5 does nothing: the phase there is 5 × 0.01.
    EXPECT_NEAR (out[5], 0.05f, 1.0e-6);

    Phasor disabled;
    disabled.init (1, 48000.0);
    disabled.setTrigger (true);
    disabled.setTrigger (false);
    auto q = frequencyBuffer (hz);
    q.trigger = trigger.data();
    disabled.process (out.data(), 32, 0, q);
    EXPECT_NEAR (out[5], 0.05f, 1.0e-6);
}

TEST (Phasor, ResyncRestartsOnlyItsChannel)
{
    Phasor phasor;
    phasor.init (2, 48000.0);
    std::vector<float> out (48);
    for (unsigned long c = 0; c < 2; ++c)
        phasor.process (out.data(), 48, c, constantFrequency (250.0f));
    phasor.resync (1);
    phasor.process (out.data(), 1, 0, constantFrequency (250.0f));
    // 48 samples at 250 Hz and 48 kHz make a quarter cycle, so channel 0 keeps 0.25 while the
    // resynced channel 1 restarts at 0.
    EXPECT_NEAR (out[0], 0.25f, 1.0e-6);
    phasor.process (out.data(), 1, 1, constantFrequency (250.0f));
    EXPECT_EQ (out[0], 0.0f);
}

TEST (Phasor, InitKeepsTheChannelsItHadAndClearRestartsAll)
{
    Phasor phasor;
    phasor.init (1, 48000.0);
    std::vector<float> out (48);
    phasor.process (out.data(), 48, 0, constantFrequency (250.0f));
    phasor.init (2, 48000.0);
    phasor.process (out.data(), 1, 0, constantFrequency (250.0f));
    // init with more channels keeps channel 0 at 0.25 and starts the new channel at 0; clear then
    // resets every channel.
    EXPECT_NEAR (out[0], 0.25f, 1.0e-6);
    phasor.process (out.data(), 1, 1, constantFrequency (250.0f));
    EXPECT_EQ (out[0], 0.0f);

    phasor.clear();
    phasor.process (out.data(), 1, 0, constantFrequency (250.0f));
    EXPECT_EQ (out[0], 0.0f);
}

TEST (Phasor, OffsetModulationAndShapeBendTheOutputPhase)
{
    struct Case
    {
        const char* what;
        float offset, modulation, channelModulation, shape, expected;
    };
    const Case cases[] = {
        {"a quarter-cycle offset", 0.25f, 0.0f, 0.0f, 0.0f, 0.25f},
        {"offset and modulation wrap past one", 0.75f, 0.5f, 0.0f, 0.0f, 0.25f},
        {"negative modulation keeps its sign", 0.0f, -0.25f, 0.0f, 0.0f, -0.25f},
        {"channel modulation adds", 0.0f, 0.125f, 0.25f, 0.0f, 0.375f},
        {"shape 0 leaves the phase", 0.0f, 0.25f, 0.0f, 0.0f, 0.25f},
        {"shape 0.5 holds an early phase back", 0.0f, 0.25f, 0.0f, 0.5f, 0.25f * 0.51f / (1.49f - 0.49f * 0.5f)},
        {"shape -0.5 pushes it ahead", 0.0f, 0.25f, 0.0f, -0.5f, 0.25f * 1.49f / (0.51f + 0.49f * 0.5f)},
    };
    for (const auto& c : cases)
    {
        Phasor phasor;
        phasor.init (2, 48000.0);
        phasor.phaseOffset = c.offset;
        std::vector<float> modulation (8, c.modulation), channelModulation (8, c.channelModulation), shape (8, c.shape),
            out (8);
        float* perChannel[2] = {nullptr, channelModulation.data()};
        // Zero frequency holds the phase still, so out[7] shows only the offset, the modulation,
        // channel 1's own modulation buffer and the shape. 0.75 + 0.5 wraps to 0.25, while -0.25
        // alone is left negative. For a phase of 0.25, shape 0.5 gives about 0.1024 and -0.5 about
        // 0.4934.
        auto p = constantFrequency (0.0f);
        p.phaseModulation = modulation.data();
        p.channelPhaseModulation = perChannel;
        p.shape = shape.data();
        phasor.process (out.data(), 8, 1, p);
        EXPECT_NEAR (out[7], c.expected, 1.0e-6) << c.what;
    }
}

TEST (Phasor, AZeroFrameCallChangesNothing)
{
    Phasor phasor;
    phasor.init (1, 48000.0);
    phasor.setTrigger (true);
    std::vector<float> hz (4, 1000.0f), out (4, 0.0f);
    phasor.process (out.data(), 0, 0, constantFrequency (1000.0f));
    phasor.process (out.data(), 0, 0, frequencyBuffer (hz));
    // Neither the constant nor the buffered path moves the phase on a zero-length call.
    EXPECT_EQ (phasor.phases[0], 0.0f);
}

TEST (PhaseCurver, MovesTheBreakPointToItsMirror)
{
    struct Case
    {
        float curve, x, expected;
    };
    // A curve c sends phase c to 1 - c and bends linearly on each side of it. With c = 0.25, 0.125
    // goes to 0.375 and 0.625 goes to 0.875, halfway between 0.75 and 1. A curve of 0.5 changes
    // nothing.
    const Case cases[] = {
        {0.5f, 0.3f, 0.3f},      {0.5f, 0.9f, 0.9f},      {0.25f, 0.25f, 0.75f},
        {0.25f, 0.125f, 0.375f}, {0.25f, 0.0f, 0.0f},     {0.25f, 0.625f, 0.875f},
        {0.75f, 0.75f, 0.25f},   {0.75f, 0.875f, 0.625f}, {0.0f, 0.01f, 0.99f}, // below the range: clamped to 0.01
        {2.0f, 0.99f, 0.01f},                                                   // above the range: clamped to 0.99
    };
    for (const auto& c : cases)
    {
        PhaseCurver curver;
        float x = c.x;
        curver.process (&x, 1, {c.curve, nullptr, false});
        EXPECT_NEAR (x, c.expected, 1.0e-6) << "curve " << c.curve << " at " << c.x;
    }
}

TEST (PhaseCurver, BendsARampMonotonicallyFromZeroToOne)
{
    for (float curve : {0.01f, 0.2f, 0.5f, 0.8f, 0.99f})
    {
        PhaseCurver curver;
        std::vector<float> ramp (1025);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<float> (i) / 1024.0f;
        // Every curve from 0.01 to 0.99 must keep the ramp ordered and pinned at 0 and 1.
        curver.process (ramp.data(), ramp.size(), {curve, nullptr, false});
        EXPECT_EQ (ramp[0], 0.0f);
        for (std::size_t i = 1; i < ramp.size(); ++i)
            ASSERT_GE (ramp[i], ramp[i - 1]) << "curve " << curve << " at " << i;
        EXPECT_NEAR (ramp.back(), 1.0f, 1.0e-5) << "curve " << curve;
    }
}

TEST (PhaseCurver, ACurveBufferActsPerSampleAndIsClampedInPlace)
{
    PhaseCurver curver;
    std::vector<float> curve{0.25f, 0.75f, -1.0f, 3.0f}, x{0.25f, 0.75f, 0.01f, 0.99f};
    // With the flag true the buffer replaces the constant 0.5 sample by sample, and out-of-range
    // entries are written back clamped: -1 to 0.01 and 3 to 0.99.
    curver.process (x.data(), 4, {0.5f, curve.data(), true});
    EXPECT_NEAR (x[0], 0.75f, 1.0e-6);
    EXPECT_NEAR (x[1], 0.25f, 1.0e-6);
    EXPECT_NEAR (x[2], 0.99f, 1.0e-6);
    EXPECT_NEAR (x[3], 0.01f, 1.0e-5);
    EXPECT_EQ (curve, (std::vector<float>{0.25f, 0.75f, 0.01f, 0.99f}));

    // A buffer that holds one value acts like the constant.
    std::vector<float> flat (2, 0.25f), y{0.25f, 0.5f};
    curver.process (y.data(), 2, {0.9f, flat.data(), true});
    EXPECT_NEAR (y[0], 0.75f, 1.0e-6);
    // 0.5 lies a third of the way from 0.25 to 1, so it maps a third of the way from 0.75 to 1.
    EXPECT_NEAR (y[1], 0.75f + 0.25f / 3.0f, 1.0e-6);
}

namespace
{
/** The successive-maximum search written out step by step, as the reference for the finder. */
std::vector<unsigned long> successiveMaxima (const std::vector<float>& control)
{
    std::vector<unsigned long> found;
    unsigned long b = 0;
    while (b < control.size())
    {
        // Scans from b for the first strictly greatest value, so the earliest of tied maxima wins;
        // the search ends once that value is not above zero and otherwise resumes just after the
        // hit.
        unsigned long at = b;
        for (unsigned long i = b; i < control.size(); ++i)
            if (control[i] > control[at])
                at = i;
        if (! (control[at] > 0.0f))
            break;
        found.push_back (at);
        b = at + 1;
    }
    return found;
}
} // namespace

TEST (TriggerFinder, MaximaFindEqualPulsesAndSkipALowerPulseBeforeAHigherOne)
{
    TriggerFinder finder (TriggerFinder::MaxIndex, true);
    std::vector<float> pulses (32, 0.0f);
    pulses[3] = pulses[10] = pulses[30] = 1.0f;
    EXPECT_EQ (finder.processTriggerIndices (pulses.data(), 32), (std::vector<unsigned long>{3, 10, 30}));
    EXPECT_TRUE (finder.isIndexTriggered (10));
    EXPECT_FALSE (finder.isIndexTriggered (11));

    pulses[10] = 0.5f;
    // After index 3 the greatest remaining value is the pulse at 30, so the lowered pulse at 10 is
    // passed over.
    EXPECT_EQ (finder.processTriggerIndices (pulses.data(), 32), (std::vector<unsigned long>{3, 30}));

    std::vector<float> negative (8, -1.0f);
    // No value is above zero, so nothing is found.
    EXPECT_TRUE (finder.processTriggerIndices (negative.data(), 8).empty());
}

TEST (TriggerFinder, MaximaAgreeWithTheStepwiseSearchOnRandomControls)
{
    const unsigned seed = 1234;
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::uniform_int_distribution<int> level (-2, 3);
    TriggerFinder finder (TriggerFinder::MaxIndex, false);
    for (int trial = 0; trial < 200; ++trial)
    {
        // Lengths run from 1 to 67; odd trials draw real values, even ones integers from -2 to 3
        // so that ties appear.
        std::vector<float> control (1 + static_cast<std::size_t> (trial % 67));
        for (auto& v : control)
            v = trial % 2 ? uniform (rng) : static_cast<float> (level (rng)); // ties matter too
        ASSERT_EQ (finder.processTriggerIndices (control.data(), control.size()), successiveMaxima (control))
            << "seed " << seed << " trial " << trial;
    }
}

TEST (TriggerFinder, ANullControlEmptiesTheList)
{
    TriggerFinder finder (TriggerFinder::MaxIndex, true);
    std::vector<float> pulse{0.0f, 1.0f};
    finder.processTriggerIndices (pulse.data(), 2);
    // A null control returns an empty list and also clears the indices stored by the previous
    // call.
    EXPECT_TRUE (finder.processTriggerIndices (nullptr, 2).empty());
    EXPECT_TRUE (finder.indices.empty());
}

TEST (TriggerFinder, ZeroCrossingsReportUpwardCrossingsOfTheCentre)
{
    TriggerFinder finder (TriggerFinder::ZeroCrossings, true);
    std::vector<float> ramp (10);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float> (i) / 9.0f; // crosses 0.5 between samples 4 and 5
    // With centring the crossing level is 0.5: 4/9 is about 0.44 and 5/9 about 0.56, so sample 5
    // is reported.
    EXPECT_EQ (finder.processTriggerIndices (ramp.data(), 10), (std::vector<unsigned long>{5}));

    // Down and up again: only the upward crossing counts.
    std::vector<float> wave{1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_EQ (finder.processTriggerIndices (wave.data(), 6), (std::vector<unsigned long>{3}));

    // The previous block ended below the centre: a first sample at the centre is a crossing.
    std::vector<float> atCentre{0.5f, 0.9f};
    // The first sample is compared with the last one of the previous call, the 0 that ended wave,
    // so the finder's state carries from block to block.
    EXPECT_EQ (finder.processTriggerIndices (atCentre.data(), 2), (std::vector<unsigned long>{0}));

    TriggerFinder uncentred (TriggerFinder::ZeroCrossings, false);
    // Uncentred, the crossing level is 0, which is passed upward at samples 2 and 4.
    std::vector<float> bipolar{-1.0f, -0.5f, 0.5f, -0.5f, 0.25f};
    EXPECT_EQ (uncentred.processTriggerIndices (bipolar.data(), 5), (std::vector<unsigned long>{2, 4}));
}

TEST (Phasor, AConstantFrequencyKeepsItsStepAndPhaseOverAnHour)
{
    // An hour at 48 kHz is 1.7e8 samples and 1.7e8 × 1000 / 48000 cycles: a phase kept unwrapped would have lost
    // every fractional digit by then.
    const double rate = 48000.0, hertz = 1000.0;
    const unsigned long block = 4096;
    // 172,800,000 samples in 4096-sample blocks gives 42187 whole blocks.
    const long blocks = static_cast<long> (3600.0 * rate) / static_cast<long> (block);
    for (const bool buffered : {false, true})
    {
        Phasor phasor;
        phasor.init (1, rate);
        std::vector<float> out (block), frequency (block, static_cast<float> (hertz));
        for (long b = 0; b < blocks; ++b)
            phasor.process (out.data(), block, 0,
                            buffered ? frequencyBuffer (frequency) : constantFrequency (static_cast<float> (hertz)));

        // The constant path steps by the increment rounded to single precision, the buffered one sums hertz.
        const double step = buffered ? hertz / rate : static_cast<float> (hertz / rate);
        // The phase at the start of the last block, computed in double from the number of samples
        // processed before it.
        const double start = wrapped (static_cast<double> (blocks - 1) * static_cast<double> (block) * step);
        for (unsigned long i = 0; i + 1 < block; ++i)
            ASSERT_NEAR (wrapped (out[i + 1] - out[i]), step, 1e-5)
                << (buffered ? "buffer" : "constant") << " at " << i;
        // Rounding the phase once per block may drift it a little, but only a little.
        EXPECT_LT (cycleDistance (out[0], start), 0.02) << (buffered ? "buffer" : "constant");
    }
}
