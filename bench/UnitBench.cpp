// Cost per sample of the delay line, dry/wet, envelope follower and peak meter at 48 kHz with
// 512-frame blocks.

#include "BenchSupport.h"
#include "Common/ProcessBlock/Analysis/EnvelopeFollower.h"
#include "Common/ProcessBlock/Analysis/PeakMeter.h"
#include "Common/ProcessBlock/Filters/DelayLine.h"
#include "Common/ProcessBlock/Mix/DryWet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace bench_support;

static void BM_DelayLine (benchmark::State& state)
{
    // As the effect runs it: sub-blocks of 64 with a per-sample delay time, writing the input.
    DelayLine line;
    // One channel at the shared benchmark sample rate.
    line.init (1, sampleRate);
    std::vector<float> delayMs (blockFrames);
    // The delay moves between 5 and 35 ms along a sine with a period of about 628 samples (2π /
    // 0.01).
    for (unsigned long i = 0; i < blockFrames; ++i)
        delayMs[i] = 20.0f + 15.0f * static_cast<float> (std::sin (0.01 * static_cast<double> (i)));
    const bool modulated = state.range (0) != 0;
    line.readers[0]->interpolation = state.range (1) != 0 ? DelayRead::cubic : 1;
    measure (state,
             [&] (float* block)
             {
                 // The loop steps by whole 64-frame sub-blocks, so blockFrames must be a multiple
                 // of 64; at 512 frames that is 8 sub-blocks.
                 for (unsigned long start = 0; start < blockFrames; start += 64)
                 {
                     DelayLineParameters p;
                     p.delay = 20.0f;
                     // Offset by start, so each sub-block reads its own slice of the per-sample
                     // delay times.
                     p.delayBuffer = delayMs.data() + start;
                     p.delayIsBuffer = modulated;
                     p.writeInput = true;
                     line.process (block + start, 64, 0, p);
                 }
             });
    state.SetLabel (std::string (modulated ? "modulated" : "constant") + " delay, " +
                    (state.range (1) != 0 ? "cubic" : "linear"));
}
// Three of the four combinations; constant delay with linear interpolation is not measured.
BENCHMARK (BM_DelayLine)->Args ({1, 1})->Args ({0, 1})->Args ({1, 0});

static void BM_DryWet (benchmark::State& state)
{
    TorvikDSP::DryWet dryWet;
    dryWet.boostCentre = state.range (0) != 0;
    // A constant mix of 0.3 for every sample.
    std::vector<float> mix (blockFrames, 0.3f);
    const auto dry = testSignal();
    // The wet input and the output are the same block, so the mix runs in place.
    measure (state, [&] (float* block) { dryWet.process (dry.data(), block, mix.data(), block, blockFrames); });
    state.SetLabel (dryWet.boostCentre ? "boosted centre, power law" : "linear cross-fade");
}
BENCHMARK (BM_DryWet)->Arg (0)->Arg (1);

static void BM_EnvelopeFollower (benchmark::State& state)
{
    EnvelopeFollower follower;
    follower.init (1, sampleRate);
    EnvelopeFollowerParameters p;
    p.attack = 5.0f;
    p.release = 50.0f;
    p.level = 0.9f;
    auto input = testSignal();
    std::vector<float> output (blockFrames);
    // The follower reads the fixed test signal into its own output buffer, so the block handed in
    // by measure goes unused.
    measure (state, [&] (float*) { follower.process (input.data(), output.data(), blockFrames, 0, p); });
}
BENCHMARK (BM_EnvelopeFollower);

static void BM_PeakMeter (benchmark::State& state)
{
    PeakMeter meter (true);
    meter.init (1, sampleRate);
    // Meters the block with default-constructed parameters.
    measure (state, [&] (float* block) { meter.process (block, blockFrames, 0, {}); });
}
BENCHMARK (BM_PeakMeter);
