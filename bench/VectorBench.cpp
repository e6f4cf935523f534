#include "Common/Math/SignalProcessing.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

static void BM_Add_Juce (benchmark::State& state)
{
    const auto n = static_cast<int> (state.range (0));
    std::vector<float> a (n, 1.0f), b (n, 2.0f), out (n);
    for (auto _ : state)
    {
        juce::FloatVectorOperations::add (out.data(), a.data(), b.data(), n);
        benchmark::DoNotOptimize (out.data());
    }
}
BENCHMARK (BM_Add_Juce)->Arg (64);
