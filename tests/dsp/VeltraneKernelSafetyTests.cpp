/*
 * Safety tests for the kernel. Each test builds its own rigs (or one bare kernel), pushes settings
 * that are out of range, not a number, or changed from another thread or between slices, and runs
 * signals through in slices. It then checks that every output sample is finite and normal, or that
 * one piece of kernel state holds the expected value: smoothing samples, sequencer steps, latency
 * or modulation flags. No state is shared between tests.
 */
#include "UnitTestHelpers.h"
#include "VeltraneKernelRig.h"

#include "Common/ProcessBlock/Sync/CurveSequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <thread>
#include <vector>

using namespace kernel_rig;

namespace
{
::testing::AssertionResult allFiniteAndNormal (const std::vector<Signal>& output)
{
    // Checks the channels in order and returns the first failure, so the message names the sample
    // that failed; an empty output passes.
    for (const auto& channel : output)
        if (auto result = unit_test_helpers::allFiniteAndNormal (channel.data(), channel.size()); ! result)
            return result;
    return ::testing::AssertionSuccess();
}

/** A user value for the parameter drawn from rng: mostly inside its range, sometimes far outside it. */
float randomUserValue (const Parameter& p, std::mt19937& rng)
{
    // One draw picks the case: below 0.05 (5%) goes far above the range, below 0.1 (5%) goes far
    // below it, and the rest are uniform inside it. For a range of 0..100 the far values are
    // 100001 and -1.
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const float u = unit (rng);
    if (u < 0.05f)
        return p.maxValue * 1000.0f + 1.0f;
    if (u < 0.1f)
        return p.minValue * 1000.0f - 1.0f;
    return p.minValue + unit (rng) * (p.maxValue - p.minValue);
}
} // namespace

// The expected counts are rate × ms / 1000, for example 48000 × 100 / 1000 = 4800. The value is
// set before init, so the conversion must happen at setup and use that set-up's rate.
TEST (VeltraneKernelSafety, SequencerSmoothingTimeIsConvertedAtTheRateOfEachSetUp)
{
    struct Case
    {
        double rate;
        float smoothMs;
        std::int64_t samples;
    };
    for (const auto& c : std::vector<Case>{{44100, 10, 441}, {48000, 10, 480}, {96000, 10, 960}, {48000, 100, 4800}})
    {
        VeltraneDSPKernel kernel;
        kernel.setParameter (id::SequencerSmooth, c.smoothMs);
        kernel.init (2, c.rate);
        kernel.setup();
        EXPECT_EQ (kernel.getCurveSequencer().smoothSamples, c.samples) << c.rate << " Hz, " << c.smoothMs << " ms";
    }

    // The rig was prepared at 44100, so 480 (10 ms at 48000) shows that setup recomputed at the
    // new rate. Later, 250 ms gives 48000 × 0.25 = 12000 after one block.
    Rig rig (44100);
    rig.kernel->init (2, 48000);
    rig.kernel->setup();
    EXPECT_EQ (rig.kernel->getCurveSequencer().smoothSamples, 480) << "a second set-up at another rate";
    rig.set (id::SequencerSmooth, 250);
    rig.run (Signal (64, 0.0f), {64});
    EXPECT_EQ (rig.kernel->getCurveSequencer().smoothSamples, 12000) << "a change reaches the next block";
}

// The step indices follow from the parameter offsets: value and curve alternate for each step, so
// an offset of 4 is step 2 and an offset of 30 is step 15. The curve cases cover rounding 2.5 up,
// clamping 1e30 to the top mode and clamping -7 to the bottom one. The length cases cover -1e30 to
// 2, NaN to 16 and 4.49 down to 4.
TEST (VeltraneKernelSafety, StepsAndLengthTakeTheirClampedAndRoundedSettings)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        unsigned long parameterId;
        float value;
        int step;
        float stepValue;
        int curve, length;
    };
    const std::vector<Case> cases{
        {id::FirstStepValue + 4, 0.7f, 2, 0.7f, CurveSequencer::CurveLinear, 8},    // Step03Value
        {id::FirstStepCurve + 4, 2.5f, 2, 0.5f, CurveSequencer::CurveRampDown, 8},  // Step03Curve: halves up
        {id::FirstStepCurve + 30, 1e30f, 15, 0.5f, CurveSequencer::CurveSmooth, 8}, // Step16Curve
        {id::FirstStepCurve, -7.0f, 0, 0.5f, CurveSequencer::CurveFlat, 8},
        {id::FirstStepValue + 2, nan, 1, 1.0f, CurveSequencer::CurveLinear, 8}, // as the parameter stores it
        {id::SequencerLength, -1e30f, 0, 0.5f, CurveSequencer::CurveLinear, 2},
        {id::SequencerLength, nan, 0, 0.5f, CurveSequencer::CurveLinear, 16},
        {id::SequencerLength, 4.49f, 0, 0.5f, CurveSequencer::CurveLinear, 4},
    };
    for (const auto& c : cases)
    {
        // A fresh rig for each case keeps one setting from leaking into the next. The 64-frame run
        // lets the kernel process once before the sequencer is inspected.
        Rig rig (48000);
        rig.kernel->updateParameter (c.parameterId, c.value);
        rig.run (Signal (64, 0.0f), {64});
        const auto& sequencer = rig.kernel->getCurveSequencer();
        EXPECT_EQ (sequencer.steps[static_cast<std::size_t> (c.step)]->value, c.stepValue) << c.parameterId;
        EXPECT_EQ (sequencer.steps[static_cast<std::size_t> (c.step)]->curveMode, c.curve) << c.parameterId;
        EXPECT_EQ (sequencer.length, c.length) << c.parameterId;
    }
}

TEST (VeltraneKernelSafety, OutOfRangeAndNotANumberSettingsKeepTheKernelInsideItsBuffers)
{
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            1e30f,
                            -1e30f,
                            2.6f,
                            -0.6f};
    for (const float value : values)
    {
        Rig rig (96000);
        // Amount is set to 100 first so the effect path is fully in the output. Then every
        // not-ramped parameter takes the same extreme value at once, and 3 × 4096 samples of noise
        // run in slices of 17, 64, 1000 and 4096.
        rig.set (id::Amount, 100);
        for (auto* p : rig.kernel->getParameters()->dspParameters)
            if (p->hasFlag (NotRamped))
                rig.kernel->updateParameter (static_cast<unsigned long> (p->id), value);

        const auto output = rig.run (noise (5, 3 * 4096), mixedBlocks);
        EXPECT_TRUE (allFiniteAndNormal (output)) << "every not-ramped setting at " << value;
    }

    // As the parameter stores a value that is not a number (its upper bound), so does the kernel.
    Rig rig (48000);
    rig.kernel->setParameter (id::Algorithm, std::numeric_limits<float>::quiet_NaN());
    rig.kernel->setParameter (id::Intensity, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (rig.kernel->getParameter (id::Algorithm), 2.0f);
    // 2400 frames at 48000 Hz is 50 ms, the latency the NaN settings must lead to.
    EXPECT_EQ (rig.kernel->getLatency(), 2400);
}

TEST (VeltraneKernelSafety, AnAlgorithmOrIntensityChangeClearsTheHistoryBeforeTheNextBlock)
{
    for (const unsigned long changed : {id::Intensity, id::Algorithm})
    {
        Rig rig (48000);
        // With the mix fully dry, the output comes only from the delay history, so any sample left
        // over from the noise would show up in the silent run.
        rig.set (id::EffectDryWet, 0); // the output is the delayed dry history itself
        rig.set (id::Intensity, 1);
        rig.run (noise (11, 10000), {512});

        // Set from another thread: the audio thread clears at its next block, before it reads the history.
        std::thread editor ([&] { rig.kernel->setParameter (changed, 2); });
        // Join comes before the run, so the change is fully stored before the audio thread's next
        // block.
        editor.join();
        const auto output = rig.run (Signal (4096, 0.0f), {4096});
        for (const auto& channel : output)
            EXPECT_EQ (*std::max_element (channel.begin(), channel.end()), 0.0f)
                << "no sample of the earlier input leaks after a change of parameter " << changed;
    }
}

TEST (VeltraneKernelSafety, AZeroFrameCallChangesNothing)
{
    // Both rigs get identical preparation, including a pending clear and a pending ramp. Only
    // touched receives the zero-frame calls, so any later difference between the two would come
    // from those calls.
    Rig touched (48000), untouched (48000);
    for (Rig* rig : {&touched, &untouched})
    {
        rig->set (id::Amount, 60);
        rig->run (sine (200.0, 48000, 5000), {500});
        rig->kernel->setParameter (id::Cutoff, 300); // a ramp waiting for the next block
        rig->kernel->requestClear();
    }

    Signal sentinel (64, 7.0f);
    const Signal input (64, 0.25f);
    touched.in.channels[0] = touched.in.channels[1] = const_cast<float*> (input.data());
    touched.out.channels[0] = touched.out.channels[1] = sentinel.data();
    touched.kernel->process (0, 0, 0);
    // A nonzero offset with zero frames must also leave the sentinel output untouched.
    touched.kernel->process (0, 63, 0);
    for (float v : sentinel)
        ASSERT_EQ (v, 7.0f);

    const Signal next = sine (200.0, 48000, 3000);
    const auto a = touched.run (next, {100});
    const auto b = untouched.run (next, {100});
    EXPECT_EQ (a, b) << "the pending clear, the ramp and every unit's state waited for a real block";
}

TEST (VeltraneKernelSafety, ASurvivingInstanceKeepsRunningWhileAnotherIsDestroyed)
{
    const double rate = 48000;
    // Both rigs get the same LFO, sequencer and envelope routes. The other rig runs once so that
    // it has live state before it is destroyed.
    auto survivor = std::make_unique<Rig> (rate);
    auto other = std::make_unique<Rig> (rate);
    for (Rig* rig : {survivor.get(), other.get()})
    {
        rig->set (id::Lfo1Destination1, 6);
        rig->set (id::Lfo1Amount1, 80);
        rig->set (id::SequencerDestination2, 14);
        rig->set (id::SequencerAmount2, 50);
        rig->set (id::EnvelopeDestination1, 2);
        rig->set (id::EnvelopeAmount1, -70);
    }
    other->run (noise (7, 4096), {256});

    std::atomic<bool> started{false};
    std::vector<Signal> output;
    std::thread audio (
        [&]
        {
            started = true;
            output = survivor->run (noise (8, 96000), {128}, true);
        });
    // Waiting for started makes the destruction of the other rig overlap the survivor's run: 96000
    // samples in 128-frame slices with the transport playing.
    while (! started)
        std::this_thread::yield();
    other.reset();
    audio.join();

    EXPECT_TRUE (allFiniteAndNormal (output));
    // The flags checked are the destinations these routes are expected to reach; they must still
    // be set after the other instance is gone.
    EXPECT_TRUE (*survivor->kernel->modulatedFlags[id::Cutoff]);
    EXPECT_TRUE (*survivor->kernel->modulatedFlags[id::Lfo1Amount2]);
    EXPECT_TRUE (*survivor->kernel->modulatedFlags[id::Ratio]);
}

TEST (VeltraneKernelSafety, SettingsChangedFromAnotherThreadWhileBlocksRunStayInBounds)
{
    Rig rig (192000);
    rig.set (id::Amount, 100);
    std::atomic<bool> done{false};
    std::thread editor (
        [&]
        {
            std::mt19937 rng (99);
            // These settings change structure or sizes: algorithm, delay length, routing,
            // sequencer length and smoothing. getLatency is also read while blocks run.
            const unsigned long ids[] = {
                id::Algorithm,       id::Intensity,        id::SourceChannel,         id::Lfo1Waveform,
                id::Lfo2SyncMode,    id::Lfo1Destination2, id::SequencerLength,       id::FirstStepCurve + 6,
                id::SequencerSmooth, id::EffectSmooth,     id::SequencerDestination1, id::EnvelopeDestination2};
            while (! done)
            {
                const unsigned long parameterId = ids[rng() % std::size (ids)];
                rig.kernel->setParameter (parameterId, randomUserValue (rig.parameter (parameterId), rng));
                (void)rig.kernel->getLatency();
            }
        });
    const auto output = rig.run (noise (9, 192000), {4096, 17, 1000, 64});
    // Done is set only after the whole second of audio has run, so the editor writes during every
    // slice.
    done = true;
    editor.join();
    EXPECT_TRUE (allFiniteAndNormal (output));
}

TEST (VeltraneKernelSafety, RandomAutomationAtHighRatesWithTheLongestDelayStaysFinite)
{
    // The seed is printed and repeated in each trace so that a failing run can be reproduced.
    const unsigned seed = std::random_device{}();
    std::printf ("random automation seed %u\n", seed);
    // 2 rates × 3 algorithms × 2 channel counts make 12 set-ups, each one reseeding the generator
    // with the same seed.
    for (const double rate : {96000.0, 192000.0})
        for (int algorithm = 0; algorithm < 3; ++algorithm)
            for (const int channels : {2, 1})
            {
                SCOPED_TRACE (::testing::Message() << rate << " Hz, algorithm " << algorithm << ", " << channels
                                                   << " channel(s), seed " << seed);
                Rig rig (rate, channels);
                rig.set (id::Algorithm, static_cast<float> (algorithm));
                rig.set (id::Intensity, 2);

                std::mt19937 rng (seed);
                const auto& all = rig.kernel->getParameters()->dspParameters;
                rig.afterBlock = [&] (unsigned long)
                {
                    for (int n = 0; n < 12; ++n)
                    {
                        const Parameter& p = *all[rng() % all.size()];
                        // Algorithm and Intensity are skipped so that each set-up keeps its
                        // algorithm at the longest delay.
                        if (p.id == static_cast<int> (id::Algorithm) || p.id == static_cast<int> (id::Intensity))
                            continue;
                        rig.kernel->setParameter (static_cast<unsigned long> (p.id), randomUserValue (p, rng));
                    }
                };
                Signal input = noise (seed, 12 * 4096, 0.9f);
                // Spikes land at 0, 9000, … 45000, so the 49152-sample input gets six samples of
                // 1e6 among the 0.9-amplitude noise.
                for (std::size_t i = 0; i < input.size(); i += 9000)
                    input[i] = 1e6f; // a few huge samples
                const auto output = rig.run (input, {4096}, true);
                EXPECT_TRUE (allFiniteAndNormal (output));
            }
}
