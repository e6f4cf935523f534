// Cost per sample of the gain and biquad units at 48 kHz with 512-frame blocks, and our biquad side by
// side with JUCE's IIR filter on the same coefficients and block: ratio_vs_juce below 1 means ours is faster.

#include "BenchSupport.h"
#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "Common/ProcessBlock/Mix/Gain.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

using namespace bench_support;

namespace
{
/** JUCE's transposed direct form II section on the coefficients our filter computed. */
struct JuceSection
{
    explicit JuceSection (const BiquadCoefficients& c)
    {
        filter.coefficients = new juce::dsp::IIR::Coefficients<float> (c.b0, c.b1, c.b2, 1.0f, c.a1, c.a2);
        filter.reset();
    }

    void process (float* buffer)
    {
        juce::dsp::AudioBlock<float> block (&buffer, 1, blockFrames);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    juce::dsp::IIR::Filter<float> filter;
};

BiquadCoefficients lowPass()
{
    BiquadCoefficients c{static_cast<float> (sampleRate)};
    c.calculateParams (1000.0f, -3.0f, 0.0f, BiquadFilterType::LowPass);
    return c;
}

/** Google Benchmark's loop, then ours and JUCE's section timed in alternating rounds on the same block. */
void measureAgainstJuce (benchmark::State& state, const std::function<void (float*)>& ours)
{
    auto signal = testSignal();
    for (auto _ : state)
    {
        ours (signal.data());
        benchmark::DoNotOptimize (signal.data());
    }
    JuceSection juceSection (lowPass());
    const auto figures = compare (
        ours, [&] (float* b) { juceSection.process (b); }, signal.data(), blockFrames);
    state.counters["ns_per_sample"] = figures.oursNsPerSample;
    state.counters["juce_ns_per_sample"] = figures.anchorNsPerSample;
    state.counters["ratio_vs_juce"] = figures.ratio;
}
} // namespace

static void BM_BiquadFilter (benchmark::State& state)
{
    BiquadFilter filter;
    filter.init (1, sampleRate);
    const BiquadFilterParameters parameters{1000.0f, nullptr, false, -3.0f};
    measureAgainstJuce (state, [&] (float* b) { filter.process (b, blockFrames, 0, parameters); });
}
BENCHMARK (BM_BiquadFilter);

static void BM_SignalProcessingBiquad (benchmark::State& state)
{
    const auto c = lowPass();
    const float coefficients[5]{c.b0, c.b1, c.b2, c.a1, c.a2};
    std::unique_ptr<BiquadState, void (*) (BiquadState*)> section (SignalProcessing::biquad_createState(),
                                                                   SignalProcessing::biquad_destroyState);
    measureAgainstJuce (state,
                        [&] (float* b) { SignalProcessing::biquad (b, coefficients, b, blockFrames, section.get()); });
}
BENCHMARK (BM_SignalProcessingBiquad);

static void BM_BiquadFilterModulated (benchmark::State& state)
{
    // Frequency and resonance both per sample: new coefficients every 64 samples.
    BiquadFilter filter;
    filter.init (1, sampleRate);
    std::vector<float> frequency (blockFrames), resonance (blockFrames, -3.0f);
    for (unsigned long i = 0; i < blockFrames; ++i)
        frequency[i] = 500.0f + 4.0f * static_cast<float> (i);
    const BiquadFilterParameters parameters{0.0f, frequency.data(), true, 0.0f, resonance.data(), true};
    measure (state, [&] (float* b) { filter.process (b, blockFrames, 0, parameters); });
}
BENCHMARK (BM_BiquadFilterModulated);

static void BM_Gain (benchmark::State& state)
{
    Gain gain;
    std::vector<float> decibels (blockFrames, -6.0f);
    const GainParameters parameters[]{{-6.0f}, {0.0f, decibels.data(), true}};
    const auto& p = parameters[state.range (0)];
    measure (state, [&] (float* b) { gain.process (b, blockFrames, p); });
    state.SetLabel (state.range (0) ? "gain buffer" : "constant gain");
}
BENCHMARK (BM_Gain)->Arg (0)->Arg (1);
