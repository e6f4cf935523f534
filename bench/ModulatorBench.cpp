// Cost per sample of the modulation sources (LFO, clock, sequencers) at 48 kHz with 512-frame blocks, the host
// playing at 120 BPM. The free-running sine LFO is also timed against JUCE's oscillator computing std::sin per
// sample on the same block: ratio_vs_juce below 1 means ours is faster.

#include "Common/ProcessBlock/Sync/Clock.h"
#include "Common/ProcessBlock/Sync/CurveSequencer.h"
#include "Common/ProcessBlock/Sync/Lfo.h"
#include "Common/ProcessBlock/Sync/Sequencer.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr unsigned long blockFrames = 512;

/** The host's context for block n of a 120 BPM song. */
struct Host
{
    MusicalContextStruct context;
    TransportStateStruct transport;

    Host() { transport.playing = true; }

    void next()
    {
        context.ppqPosition += static_cast<double> (blockFrames) * context.tempo / 60.0 / sampleRate;
        // Loop every 64 bars, so that positions stay those of a song.
        if (context.ppqPosition > 256.0)
            context.ppqPosition -= 256.0;
    }
};

/** Two pulses per block, as a clock at 16 steps per beat gives at 120 BPM (one every 1500 samples). */
std::vector<float> pulseBlock()
{
    std::vector<float> pulses (blockFrames, 0.0f);
    pulses[0] = 1.0f;
    pulses[256] = 1.0f;
    return pulses;
}

double threadCpuNs()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) * 1e9 + static_cast<double> (now.tv_nsec);
}

/** Runs block() for every benchmark iteration and reports the thread's CPU nanoseconds per sample (CPU time, as
    these machines are shared). */
void runTimed (benchmark::State& state, const std::function<void()>& block)
{
    const double start = threadCpuNs();
    for (auto _ : state)
        block();
    state.counters["ns_per_sample"] =
        (threadCpuNs() - start) / (static_cast<double> (state.iterations()) * static_cast<double> (blockFrames));
}

/** CPU nanoseconds per sample of ours and of the anchor, each the best of several interleaved rounds, so that
    both see the same load of a shared machine. */
std::pair<double, double> compareBlocks (const std::function<void()>& ours, const std::function<void()>& anchor)
{
    const int blocks = 2000;
    double best[2] = {1e300, 1e300};
    for (int round = 0; round < 7; ++round)
    {
        int which = 0;
        for (const auto* block : {&ours, &anchor})
        {
            const double start = threadCpuNs();
            for (int b = 0; b < blocks; ++b)
                (*block)();
            best[which] =
                std::min (best[which], (threadCpuNs() - start) / (static_cast<double> (blocks) * blockFrames));
            ++which;
        }
    }
    return {best[0], best[1]};
}

struct LfoCase
{
    const char* label;
    int mode;
    int waveform;
    bool smoothing;
    bool withAmount;
};

const LfoCase lfoCases[] = {
    {"free sine", Lfo::Free, Lfo::Sine, false, false},
    {"free triangle", Lfo::Free, Lfo::Triangle, false, false},
    {"free random", Lfo::Free, Lfo::RandomSteps, false, false},
    {"free sine, amount, smoothing", Lfo::Free, Lfo::Sine, true, true},
    {"synced sine", Lfo::Synced, Lfo::Sine, false, false},
    {"synced triangle", Lfo::Synced, Lfo::Triangle, false, false},
    {"synced random", Lfo::Synced, Lfo::RandomSteps, false, false},
    {"synced sine with offset, amount", Lfo::Synced, Lfo::Sine, false, true},
};
} // namespace

static void BM_Lfo (benchmark::State& state)
{
    const auto& c = lfoCases[state.range (0)];
    state.SetLabel (c.label);

    Lfo lfo;
    lfo.init (1, sampleRate);
    lfo.mode = c.mode;
    lfo.waveform = c.waveform;
    lfo.smoothingEnabled = c.smoothing;
    std::vector<float> out (blockFrames), rate (blockFrames, 3.0f), offset (blockFrames, 25.0f),
        amount (blockFrames, 80.0f);
    Lfo::LfoParameters p;
    p.freeRate = rate.data();
    p.syncOffset = c.withAmount ? offset.data() : nullptr;
    p.amount = c.withAmount ? amount.data() : nullptr;
    Host host;

    auto block = [&]
    {
        lfo.processContext (host.context, host.transport, 0);
        lfo.process (out.data(), blockFrames, 0, p, nullptr);
        benchmark::DoNotOptimize (out.data());
        host.next();
    };
    runTimed (state, block);

    if (c.mode == Lfo::Free && c.waveform == Lfo::Sine && ! c.withAmount)
    {
        juce::dsp::Oscillator<float> oscillator ([] (float x) { return std::sin (x); });
        oscillator.prepare ({sampleRate, static_cast<juce::uint32> (blockFrames), 1});
        oscillator.setFrequency (3.0f, true);
        float* channels[] = {out.data()};
        juce::dsp::AudioBlock<float> audio (channels, 1, blockFrames);
        const auto [oursNs, juceNs] =
            compareBlocks (block,
                           [&]
                           {
                               oscillator.process (juce::dsp::ProcessContextReplacing<float> (audio));
                               benchmark::DoNotOptimize (out.data());
                           });
        state.counters["best_ns_per_sample"] = oursNs;
        state.counters["juce_ns_per_sample"] = juceNs;
        state.counters["ratio_vs_juce"] = oursNs / juceNs;
    }
}
BENCHMARK (BM_Lfo)->DenseRange (0, static_cast<int> (std::size (lfoCases)) - 1);

static void BM_Clock (benchmark::State& state)
{
    const bool sync = state.range (0) == 0;
    state.SetLabel (sync ? "synced, swing 0.3" : "free, 10 ms period");
    Clock clock;
    clock.init (1, sampleRate);
    clock.sync = sync;
    clock.swing = sync ? 0.3 : 0.0;
    clock.freePeriodMs = 10.0f;
    std::vector<float> out (blockFrames);
    Host host;
    runTimed (state,
              [&]
              {
                  clock.updateContext (host.context, host.transport);
                  clock.process (out.data(), blockFrames, 0, nullptr);
                  benchmark::DoNotOptimize (out.data());
                  host.next();
              });
}
BENCHMARK (BM_Clock)->Arg (0)->Arg (1);

static void BM_Sequencer (benchmark::State& state)
{
    state.SetLabel ("synced, 16 steps, two pulses per block");
    Sequencer sequencer (16);
    sequencer.init (1, sampleRate);
    sequencer.randomness = 10.0f;
    std::vector<float> pulses = pulseBlock(), out (blockFrames);
    Host host;
    runTimed (state,
              [&]
              {
                  sequencer.updateContext (host.context, host.transport);
                  sequencer.process (pulses.data(), out.data(), blockFrames, 0);
                  benchmark::DoNotOptimize (out.data());
                  host.next();
              });
}
BENCHMARK (BM_Sequencer);

static void BM_CurveSequencer (benchmark::State& state)
{
    const bool freeRunning = state.range (0) == 1;
    state.SetLabel (freeRunning ? "free-running, smooth curves"
                                : "synced, two pulses per block, mixed curves, smoothing");
    CurveSequencer sequencer (16);
    sequencer.init (1, sampleRate);
    sequencer.setDefaultValue (0.5f);
    sequencer.smoothSamples = 480;
    sequencer.synced = ! freeRunning;
    sequencer.freeRunning = freeRunning;
    for (size_t k = 0; k < sequencer.steps.size(); ++k)
    {
        sequencer.steps[k]->value = static_cast<float> (k) / 15.0f;
        sequencer.steps[k]->curveMode = freeRunning ? CurveSequencer::CurveSmooth : static_cast<int> (k % 5);
    }
    std::vector<float> pulses = pulseBlock(), depth (blockFrames, 1.0f), randomness (blockFrames, 0.2f),
                       out (blockFrames);
    Host host;
    runTimed (state,
              [&]
              {
                  sequencer.updateContext (host.context, host.transport);
                  sequencer.process (pulses.data(), depth.data(), randomness.data(), out.data(), blockFrames, 0);
                  benchmark::DoNotOptimize (out.data());
                  host.next();
              });
}
BENCHMARK (BM_CurveSequencer)->Arg (0)->Arg (1);
