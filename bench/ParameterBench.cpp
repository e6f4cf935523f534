/*
 * Times the parameter path per sample, with JUCE's linear SmoothedValue doing the same work beside
 * it as a reference. There are two pairs: one ParameterRamper's getAndStep against one
 * SmoothedValue filling a block, and an 80-parameter ParameterList running prepareParameters then
 * checkOutBuffers against 80 SmoothedValues filling 80 blocks. Every benchmark runs at 64, 512 and
 * 4096 frames, both with a ramp that stays live and with a zero-length ramp, and is labelled to
 * match. perSample turns each iteration's frame count into a time-per-sample counter.
 */
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/ParameterRamper.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

// Figures per sample of one parameter block, beside JUCE's SmoothedValue filling the same block as the anchor.

namespace
{
// Sets both the ids BenchList registers and the number of anchor SmoothedValues, so both sides of
// the 80-parameter pair handle the same count.
constexpr int parameterCount = 80;
// Long enough that a ramp never ends inside a benchmark run.
constexpr unsigned long endlessRamp = 1ul << 40;

void perSample (benchmark::State& state, std::int64_t samplesPerIteration)
{
    // The rate flag multiplies by iterations and divides by elapsed time, and kInvert flips it to
    // seconds per sample; e.g. 512 samples × 1000 iterations in 1 ms gives 5.12e8 per second,
    // reported as about 1.95 ns.
    state.counters["per_sample"] =
        benchmark::Counter (static_cast<double> (samplesPerIteration),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

class BenchList : public ParameterList
{
public:
    // Registers ids 0 to 79, named "P0" to "P79", each with range 0 to 1 and default 0.5.
    BenchList() : ParameterList (parameterCount)
    {
        for (int id = 0; id < parameterCount; ++id)
            add (static_cast<unsigned long> (id), "P" + std::to_string (id), 0.0f, 1.0f, 0.5f, ParameterUnit::Plain, {},
                 1.0f);
    }
    std::vector<std::int64_t> getFavourites() override { return {}; }
};
} // namespace

static void BM_RamperGetAndStep (benchmark::State& state)
{
    const auto frames = static_cast<unsigned long> (state.range (0));
    const bool ramping = state.range (1) != 0;
    ParameterRamper ramper;
    // A zero length leaves the ramper steady, so the "steady" case times getAndStep with no ramp
    // in progress.
    ramper.startRamp (1.0f, ramping ? endlessRamp : 0, false);
    for (auto _ : state)
    {
        bool changed = false;
        // Passing both the result and the changed flag to DoNotOptimize keeps the call from being
        // dropped as dead code.
        benchmark::DoNotOptimize (ramper.getAndStep (frames, changed));
        benchmark::DoNotOptimize (changed);
    }
    perSample (state, static_cast<std::int64_t> (frames));
    state.SetLabel (ramping ? "ramping" : "steady");
}
BENCHMARK (BM_RamperGetAndStep)->ArgsProduct ({{64, 512, 4096}, {1, 0}});

static void BM_RamperAnchor_JuceSmoothedValue (benchmark::State& state)
{
    const auto frames = static_cast<int> (state.range (0));
    const bool ramping = state.range (1) != 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothed (0.0f);
    // With 0 steps, setTargetValue jumps straight to the target, so getNextValue never steps; 1 <<
    // 30 steps keeps the ramp running for the whole run.
    smoothed.reset (static_cast<int> (ramping ? 1 << 30 : 0));
    smoothed.setTargetValue (1.0f);
    std::vector<float> block (static_cast<std::size_t> (frames));
    for (auto _ : state)
    {
        for (auto& sample : block)
            sample = smoothed.getNextValue();
        benchmark::DoNotOptimize (block.data());
    }
    perSample (state, frames);
    state.SetLabel (ramping ? "ramping" : "steady");
}
BENCHMARK (BM_RamperAnchor_JuceSmoothedValue)->ArgsProduct ({{64, 512, 4096}, {1, 0}});

static void BM_PrepareAndCheckOut80Parameters (benchmark::State& state)
{
    const auto frames = static_cast<unsigned long> (state.range (0));
    const bool ramping = state.range (1) != 0;
    BenchList list;
    ParameterBufferList buffers;
    buffers.checkSize (parameterCount - 1);
    list.rampLength = 881;
    // Every DSP parameter gets the same request, so in each case all of them are either ramping or
    // all steady.
    for (auto* p : list.dspParameters)
        p->requestValue (1.0f, ramping ? endlessRamp : 0);

    for (auto _ : state)
    {
        // Both calls run each iteration, so the figure covers the whole per-block parameter path
        // for all 80 parameters.
        list.prepareParameters();
        list.checkOutBuffers (frames, &buffers);
        benchmark::DoNotOptimize (buffers[0]);
    }
    perSample (state, static_cast<std::int64_t> (frames));
    state.SetLabel (ramping ? "ramping" : "steady");
}
BENCHMARK (BM_PrepareAndCheckOut80Parameters)->ArgsProduct ({{64, 512, 4096}, {1, 0}});

static void BM_PrepareAnchor_80JuceSmoothedValues (benchmark::State& state)
{
    const auto frames = static_cast<int> (state.range (0));
    const bool ramping = state.range (1) != 0;
    std::vector<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>> values (parameterCount);
    // The blocks are allocated once, outside the timed loop, so allocation is not counted.
    std::vector<std::vector<float>> blocks (parameterCount, std::vector<float> (static_cast<std::size_t> (frames)));
    for (auto& v : values)
    {
        v.reset (ramping ? 1 << 30 : 0);
        v.setTargetValue (1.0f);
    }
    for (auto _ : state)
    {
        for (int p = 0; p < parameterCount; ++p)
            for (auto& sample : blocks[static_cast<std::size_t> (p)])
                sample = values[static_cast<std::size_t> (p)].getNextValue();
        benchmark::DoNotOptimize (blocks[0].data());
    }
    perSample (state, frames);
    state.SetLabel (ramping ? "ramping" : "steady");
}
BENCHMARK (BM_PrepareAnchor_80JuceSmoothedValues)->ArgsProduct ({{64, 512, 4096}, {1, 0}});
