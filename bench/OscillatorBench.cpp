// Cost per sample of the phase, oscillator and waveshaper units at 48 kHz with 512-frame blocks, with
// JUCE's oscillator and waveshaper as anchors in the same run, and the time to generate the two
// band-limited tables.

#include "Common/ProcessBlock/Oscillators/BandLimitedTables.h"
#include "Common/ProcessBlock/Oscillators/MultitimbralOscillator.h"
#include "Common/ProcessBlock/Oscillators/Noise.h"
#include "Common/ProcessBlock/Oscillators/Oscillator.h"
#include "Common/ProcessBlock/Oscillators/PhaseCurver.h"
#include "Common/ProcessBlock/Oscillators/Phasor.h"
#include "Common/ProcessBlock/Oscillators/TriggerFinder.h"
#include "Common/ProcessBlock/Waveshaper/Waveshaper.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Local to this file: this file does its own timing instead of using BenchSupport's helpers.
constexpr double sampleRate = 48000.0;
constexpr unsigned long blockFrames = 512;

using Clock = std::chrono::steady_clock;

/** Reports the nanoseconds per sample of the timed loop that began at `start`, one block per iteration. */
void countPerSample (benchmark::State& state, Clock::time_point start)
{
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    // The elapsed time also includes Google Benchmark's loop overhead and any copy made inside the
    // loop. For example, 1 ms over 100 iterations gives 1e6 / (100 × 512) ≈ 19.5 ns per sample.
    state.counters["ns_per_sample"] = elapsed.count() / (static_cast<double> (state.iterations()) * blockFrames);
}

// A sine at 0.031 radians per sample: 512 samples span about 15.9 rad, roughly 2.5 cycles, with a
// peak of scale.
std::vector<float> signal (float scale = 0.9f)
{
    std::vector<float> s (blockFrames);
    for (unsigned long i = 0; i < blockFrames; ++i)
        s[i] = scale * static_cast<float> (std::sin (0.031 * static_cast<double> (i)));
    return s;
}

// A rising sawtooth from 0 to 0.99 that restarts every 100 samples: five full rises in the block,
// then the first 12 samples of a sixth.
std::vector<float> ramp()
{
    std::vector<float> r (blockFrames);
    for (unsigned long i = 0; i < blockFrames; ++i)
        r[i] = static_cast<float> (i % 100) / 100.0f;
    return r;
}
} // namespace

// process() works on the buffer in place, so every iteration restores the ramp first; that copy is
// counted in the time.
static void BM_PhaseCurver (benchmark::State& state)
{
    PhaseCurver curver;
    const auto phases = ramp();
    auto buffer = phases;
    const auto start = Clock::now();
    for (auto _ : state)
    {
        buffer = phases;
        curver.process (buffer.data(), blockFrames, {0.3f, nullptr, false});
        benchmark::DoNotOptimize (buffer.data());
    }
    countPerSample (state, start);
}
BENCHMARK (BM_PhaseCurver);

static void BM_Phasor (benchmark::State& state)
{
    // The levels are cumulative: 0 uses the constant 440 Hz, 1 switches to the frequency buffer,
    // and 2 adds triggers, phase modulation and shape on top of that buffer.
    const auto inputs = state.range (0);
    Phasor phasor;
    phasor.init (1, sampleRate);
    std::vector<float> out (blockFrames), hz (blockFrames), shape (blockFrames, 0.3f), trigger (blockFrames, 0.0f);
    auto modulation = signal (0.1f);
    for (unsigned long i = 0; i < blockFrames; ++i)
        hz[i] = 200.0f + static_cast<float> (i);
    trigger[100] = trigger[400] = 1.0f;
    PhasorParameters p;
    p.frequency = 440.0f;
    if (inputs >= 1)
    {
        p.frequencyBuffer = hz.data();
        p.frequencyIsBuffer = true;
    }
    if (inputs == 2)
    {
        // Triggering is switched on before the trigger buffer is passed in the parameters.
        phasor.setTrigger (true);
        p.trigger = trigger.data();
        p.phaseModulation = modulation.data();
        p.shape = shape.data();
    }
    const auto start = Clock::now();
    for (auto _ : state)
    {
        phasor.process (out.data(), blockFrames, 0, p);
        benchmark::DoNotOptimize (out.data());
    }
    countPerSample (state, start);
    state.SetLabel (inputs == 0 ? "constant frequency" : inputs == 1 ? "frequency buffer" : "buffer, triggers, shape");
}
BENCHMARK (BM_Phasor)->Arg (0)->Arg (1)->Arg (2);

static void BM_TriggerFinder (benchmark::State& state)
{
    const auto method = static_cast<TriggerFinder::FinderMethod> (state.range (0));
    TriggerFinder finder (method, true);
    // The MaxIndex case gets a zero buffer with a 1 every 64 samples (eight peaks, at 0, 64, …,
    // 448). The other method gets the sawtooth ramp.
    auto control = method == TriggerFinder::MaxIndex ? std::vector<float> (blockFrames, 0.0f) : ramp();
    if (method == TriggerFinder::MaxIndex)
        for (unsigned long i = 0; i < blockFrames; i += 64)
            control[i] = 1.0f;
    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize (finder.processTriggerIndices (control.data(), blockFrames).data());
    countPerSample (state, start);
    state.SetLabel (method == TriggerFinder::MaxIndex ? "maxima" : "zero crossings");
}
BENCHMARK (BM_TriggerFinder)->Arg (0)->Arg (1);

// everything is passed both to the constructor and to addSine, and it also raises bias from 0 to
// 5, so one flag enables every optional stage together.
void runWaveshaper (benchmark::State& state, int shape, bool everything)
{
    Waveshaper shaper (everything);
    shaper.init (1, sampleRate);
    shaper.waveshape = shape;
    shaper.addSine = everything;
    WaveshaperParameters p;
    p.drive = 0.6f;
    p.sineAmount = 0.5f;
    p.sineFrequency = 0.3f;
    p.bias = everything ? 5.0f : 0.0f;
    const auto input = signal();
    auto buffer = input;
    const auto start = Clock::now();
    for (auto _ : state)
    {
        // The shaper works in place, so the input is restored before each block, and that copy is
        // counted.
        buffer = input;
        shaper.process (buffer.data(), blockFrames, 0, p);
        benchmark::DoNotOptimize (buffer.data());
    }
    countPerSample (state, start);
}

static void BM_Waveshaper (benchmark::State& state)
{
    runWaveshaper (state, static_cast<int> (state.range (0)), state.range (1) != 0);
}
// Shapes 0 to 11 each run with everything off, plus shape 2 with everything on: 13 runs in all.
BENCHMARK (BM_Waveshaper)->ArgsProduct ({benchmark::CreateDenseRange (0, 11, 1), {0}})->Args ({2, 1});

static void Waveshaper_Tanh_ours (benchmark::State& state)
{
    runWaveshaper (state, Waveshaper::Tanh, false);
}
BENCHMARK (Waveshaper_Tanh_ours)->Name ("Waveshaper_Tanh/ours");

static void Waveshaper_Tanh_juce (benchmark::State& state)
{
    // k = 10 × 0.6 + 0.5 = 6.5. norm = 1 / tanh(6.5) ≈ 1.0000045, which maps an input of ±1 to
    // exactly ±1; the 0.9 peak of the test signal comes out at about 0.99998.
    const float k = 10.0f * 0.6f + 0.5f, norm = 1.0f / std::tanh (k);
    juce::dsp::WaveShaper<float, std::function<float (float)>> shaper{[=] (float x)
                                                                      { return std::tanh (k * x) * norm; }};
    const auto input = signal();
    auto buffer = input;
    const auto start = Clock::now();
    for (auto _ : state)
    {
        buffer = input;
        // AudioBlock takes an array of channel pointers, so the single buffer is wrapped in a
        // one-element array.
        float* channels[] = {buffer.data()};
        juce::dsp::AudioBlock<float> block (channels, 1, blockFrames);
        shaper.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.data());
    }
    countPerSample (state, start);
}
BENCHMARK (Waveshaper_Tanh_juce)->Name ("Waveshaper_Tanh/juce");

// Every variant plays 441 Hz with a timeShape of 0.3; only the constructor arguments differ
// between runs.
void runOscillator (benchmark::State& state, TorvikDSP::Oscillator::Type type,
                    TorvikDSP::Oscillator::TimeShapeMode mode, bool bandLimited)
{
    TorvikDSP::Oscillator oscillator (type, mode, bandLimited);
    oscillator.init (1, sampleRate);
    std::vector<float> out (blockFrames);
    TorvikDSP::OscillatorParameters p;
    p.frequency = 441.0f;
    p.timeShape = 0.3f;
    const auto start = Clock::now();
    for (auto _ : state)
    {
        oscillator.process (out.data(), blockFrames, 0, p);
        benchmark::DoNotOptimize (out.data());
    }
    countPerSample (state, start);
}

static void BM_Oscillator (benchmark::State& state)
{
    using TorvikDSP::Oscillator;
    runOscillator (state, static_cast<Oscillator::Type> (state.range (0)),
                   static_cast<Oscillator::TimeShapeMode> (state.range (1)), state.range (2) != 0);
}
// Types 0 to 6 without band limiting and mode 0 (7 runs), types 2 to 4 band-limited (3 runs), and
// type 3 in modes 1 and 2 (2 runs): 12 runs in all.
BENCHMARK (BM_Oscillator)
    ->ArgsProduct ({benchmark::CreateDenseRange (0, 6, 1), {0}, {0}})
    ->ArgsProduct ({{2, 3, 4}, {0}, {1}})
    ->Args ({3, 1, 0})
    ->Args ({3, 2, 0});

static void Oscillator_Sine_ours (benchmark::State& state)
{
    runOscillator (state, TorvikDSP::Oscillator::Type::Sine, TorvikDSP::Oscillator::TimeShapeMode::None, false);
}
BENCHMARK (Oscillator_Sine_ours)->Name ("Oscillator_Sine/ours");

static void Oscillator_Sine_juce (benchmark::State& state)
{
    const std::function<float (float)> sine = [] (float x) { return std::sin (x); };
    juce::dsp::Oscillator<float> oscillator (sine);
    oscillator.prepare ({sampleRate, static_cast<juce::uint32> (blockFrames), 1});
    // 441 Hz, the same as ours, set at once without a ramp.
    oscillator.setFrequency (441.0f, true);
    std::vector<float> out (blockFrames, 0.0f);
    const auto start = Clock::now();
    for (auto _ : state)
    {
        float* channels[] = {out.data()};
        juce::dsp::AudioBlock<float> block (channels, 1, blockFrames);
        // The block is cleared inside the timed loop, so that cost falls on the JUCE side of the
        // ratio.
        block.clear();
        oscillator.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (out.data());
    }
    countPerSample (state, start);
}
BENCHMARK (Oscillator_Sine_juce)->Name ("Oscillator_Sine/juce");

static void BM_MultitimbralOscillator (benchmark::State& state)
{
    using TorvikDSP::Oscillator;
    using Mode = Oscillator::TimeShapeMode;
    TorvikDSP::MultitimbralOscillator oscillator ({{Oscillator::Type::Cosine, Mode::None},
                                                   {Oscillator::Type::Triangle, Mode::None},
                                                   {Oscillator::Type::Saw, Mode::None},
                                                   {Oscillator::Type::Square, Mode::None}});
    oscillator.init (1, sampleRate);
    std::vector<float> out (blockFrames), timbre (blockFrames);
    // The timbre position rises from 0 to 511/512 across the block.
    for (unsigned long i = 0; i < blockFrames; ++i)
        timbre[i] = static_cast<float> (i) / blockFrames;
    TorvikDSP::MultitimbralOscillatorParameters p;
    p.frequency = 441.0f;
    p.timeShape = 0.5f;
    p.timbre = 0.5f;
    p.timbreBuffer = timbre.data();
    // Only this flag differs between the two runs; the buffer pointer and the constant 0.5 are set
    // in both.
    p.timbreIsBuffer = state.range (0) != 0;
    const auto start = Clock::now();
    for (auto _ : state)
    {
        oscillator.process (out.data(), blockFrames, 0, p);
        benchmark::DoNotOptimize (out.data());
    }
    countPerSample (state, start);
    state.SetLabel (p.timbreIsBuffer ? "positions sweep all four timbres" : "position between two timbres");
}
BENCHMARK (BM_MultitimbralOscillator)->Arg (0)->Arg (1);

static void BM_Noise (benchmark::State& state)
{
    TorvikDSP::Noise noise;
    std::vector<float> out (blockFrames);
    const auto start = Clock::now();
    for (auto _ : state)
    {
        noise.process (out.data(), blockFrames);
        benchmark::DoNotOptimize (out.data());
    }
    countPerSample (state, start);
}
BENCHMARK (BM_Noise);

static void BM_BandLimitedTablesGenerate (benchmark::State& state)
{
    using TorvikDSP::BandLimitedTables;
    std::vector<float> tri (BandLimitedTables::tableSize), saw (BandLimitedTables::tableSize);
    const auto start = Clock::now();
    for (auto _ : state)
    {
        BandLimitedTables::generate (tri.data(), saw.data());
        benchmark::DoNotOptimize (tri.data());
        benchmark::DoNotOptimize (saw.data());
    }
    // Each iteration generates both tables, so this figure is the cost per pair, in milliseconds.
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    state.counters["ms_both_tables"] = elapsed.count() / static_cast<double> (state.iterations());
}
// Sets Google Benchmark's own table to milliseconds as well, to match the counter.
BENCHMARK (BM_BandLimitedTablesGenerate)->Unit (benchmark::kMillisecond);
