// Cost per sample of the modulation sources (LFO, clock, sequencers) at 48 kHz with 512-frame blocks, the host
// playing at 120 BPM. The free-running sine LFO is lined up with JUCE's oscillator computing std::sin per sample
// on the same block.

#include "BenchSupport.h"
#include "Common/ProcessBlock/Sync/Clock.h"
#include "Common/ProcessBlock/Sync/CurveSequencer.h"
#include "Common/ProcessBlock/Sync/Lfo.h"
#include "Common/ProcessBlock/Sync/Sequencer.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <functional>
#include <vector>

using bench_support::blockFrames;
using bench_support::measure;
using bench_support::sampleRate;

namespace
{
/** The host's context, moving on by one block per call of next(). */
struct Host
{
    // Passed by reference to each unit's context call; next() moves its ppqPosition on, and its
    // tempo sets the step size.
    MusicalContextStruct context;
    TransportStateStruct transport;

    // Set at construction, so the first block a unit processes already sees a playing transport.
    Host() { transport.playing = true; }

    void next()
    {
        // Quarter notes covered by one block: at a tempo of 120, 512 × 120 / 60 / 48000 ≈ 0.0213
        // per block.
        context.ppqPosition += static_cast<double> (blockFrames) * context.tempo / 60.0 / sampleRate;
        // Loop every 64 bars, so that positions stay those of a song.
        if (context.ppqPosition > 256.0)
            context.ppqPosition -= 256.0;
    }
};

/** Two pulses per block, as a clock at 16 steps per beat gives at 120 BPM (one every 1500 samples). */
std::vector<float> pulseBlock()
{
    // All other samples stay zero, so the only pulses are at index 0 and index 256, half a block
    // apart; blockFrames must exceed 256.
    std::vector<float> pulses (blockFrames, 0.0f);
    pulses[0] = 1.0f;
    pulses[256] = 1.0f;
    return pulses;
}

// Selects one LFO configuration: mode and waveform are copied to the Lfo as ints, smoothing sets
// smoothingEnabled, and withAmount decides whether the offset and amount buffers are passed or
// left null.
struct LfoCase
{
    int mode;
    int waveform;
    bool smoothing;
    bool withAmount;
};

// Sets up one LFO and times it through measure(). Each timed call does three things in order: it
// hands the current host position to the LFO, processes one block, and only then advances the
// host, so every block sees a later position than the one before.
void runLfo (benchmark::State& state, LfoCase c)
{
    Lfo lfo;
    lfo.init (1, sampleRate);
    lfo.mode = c.mode;
    lfo.waveform = c.waveform;
    lfo.smoothingEnabled = c.smoothing;
    // Constant buffers of 3 (rate), 25 (offset) and 80 (amount). They must outlive measure(),
    // because the lambda reads them by reference through p.
    std::vector<float> rate (blockFrames, 3.0f), offset (blockFrames, 25.0f), amount (blockFrames, 80.0f);
    Lfo::LfoParameters p;
    p.freeRate = rate.data();
    // With withAmount false, both pointers are null and the LFO receives no offset or amount
    // input.
    p.syncOffset = c.withAmount ? offset.data() : nullptr;
    p.amount = c.withAmount ? amount.data() : nullptr;
    Host host;
    measure (state,
             [&] (float* out)
             {
                 lfo.processContext (host.context, host.transport, 0);
                 lfo.process (out, blockFrames, 0, p, nullptr);
                 host.next();
             });
}
} // namespace

static void Lfo_free (benchmark::State& state, int waveform)
{
    // Free mode with no smoothing and no offset or amount buffers: the cheapest path for each
    // waveform.
    runLfo (state, {Lfo::Free, waveform, false, false});
}
BENCHMARK_CAPTURE (Lfo_free, triangle, static_cast<int> (Lfo::Triangle));
BENCHMARK_CAPTURE (Lfo_free, random, static_cast<int> (Lfo::RandomSteps));

static void Lfo_free_amount_smoothing (benchmark::State& state)
{
    runLfo (state, {Lfo::Free, Lfo::Sine, true, true});
}
BENCHMARK (Lfo_free_amount_smoothing);

static void Lfo_synced (benchmark::State& state, int waveform)
{
    runLfo (state, {Lfo::Synced, waveform, false, false});
}
BENCHMARK_CAPTURE (Lfo_synced, sine, static_cast<int> (Lfo::Sine));
BENCHMARK_CAPTURE (Lfo_synced, triangle, static_cast<int> (Lfo::Triangle));
BENCHMARK_CAPTURE (Lfo_synced, random, static_cast<int> (Lfo::RandomSteps));

static void Lfo_synced_offset_amount (benchmark::State& state)
{
    runLfo (state, {Lfo::Synced, Lfo::Sine, false, true});
}
BENCHMARK (Lfo_synced_offset_amount);

// Both captures produce names of the form Family/variant ("LfoFreeSine/ours" and
// "LfoFreeSine/juce"), which is the pattern ComparingReporter groups into a side-by-side row.
static void LfoFreeSine (benchmark::State& state, bool juceAnchor)
{
    if (! juceAnchor)
    {
        runLfo (state, {Lfo::Free, Lfo::Sine, false, false});
        return;
    }
    // Wrapping std::sin in a std::function makes JUCE call it once per sample.
    const std::function<float (float)> sine = [] (float x) { return std::sin (x); };
    juce::dsp::Oscillator<float> oscillator (sine);
    oscillator.prepare ({sampleRate, static_cast<juce::uint32> (blockFrames), 1});
    // 3 Hz matches the freeRate buffer that runLfo gives ours. Passing true sets the frequency at
    // once, without a ramp toward it.
    oscillator.setFrequency (3.0f, true);
    measure (state,
             [&] (float* out)
             {
                 juce::dsp::AudioBlock<float> audio (&out, 1, blockFrames);
                 oscillator.process (juce::dsp::ProcessContextReplacing<float> (audio));
             });
}
BENCHMARK_CAPTURE (LfoFreeSine, ours, false);
BENCHMARK_CAPTURE (LfoFreeSine, juce, true);

// Synced runs add a swing of 0.3. Free runs use a 10 ms period, which is 480 samples at 48 kHz.
static void Clock_process (benchmark::State& state, bool sync)
{
    Clock clock;
    clock.init (1, sampleRate);
    clock.sync = sync;
    clock.swing = sync ? 0.3 : 0.0;
    clock.freePeriodMs = 10.0f;
    Host host;
    measure (state,
             [&] (float* out)
             {
                 // The context is updated before every block, as for the LFO, and the host
                 // advances only after process().
                 clock.updateContext (host.context, host.transport);
                 clock.process (out, blockFrames, 0, nullptr);
                 host.next();
             });
}
BENCHMARK_CAPTURE (Clock_process, synced_swing, true);
BENCHMARK_CAPTURE (Clock_process, free_10ms, false);

static void Sequencer_synced (benchmark::State& state)
{
    Sequencer sequencer (16);
    sequencer.init (1, sampleRate);
    sequencer.randomness = 10.0f;
    // The same two-pulse block is fed on every call.
    auto pulses = pulseBlock();
    Host host;
    measure (state,
             [&] (float* out)
             {
                 sequencer.updateContext (host.context, host.transport);
                 sequencer.process (pulses.data(), out, blockFrames, 0);
                 host.next();
             });
}
BENCHMARK (Sequencer_synced);

static void CurveSequencer_process (benchmark::State& state, bool freeRunning)
{
    CurveSequencer sequencer (16);
    sequencer.init (1, sampleRate);
    sequencer.setDefaultValue (0.5f);
    // 480 samples is 10 ms at 48 kHz.
    sequencer.smoothSamples = 480;
    // The two flags are always set opposite to each other, so each run selects exactly one of the
    // two modes.
    sequencer.synced = ! freeRunning;
    sequencer.freeRunning = freeRunning;
    for (size_t k = 0; k < sequencer.steps.size(); ++k)
    {
        // k / 15 spreads the values from 0 at step 0 to 1 at step 15.
        sequencer.steps[k]->value = static_cast<float> (k) / 15.0f;
        // Free-running: half-cosine curves throughout; synced: every curve mode in turn.
        sequencer.steps[k]->curveMode = freeRunning ? CurveSequencer::CurveSmooth : static_cast<int> (k % 5);
    }
    auto pulses = pulseBlock();
    // Full depth and a randomness of 0.2 on every sample of the block.
    std::vector<float> depth (blockFrames, 1.0f), randomness (blockFrames, 0.2f);
    Host host;
    measure (state,
             [&] (float* out)
             {
                 sequencer.updateContext (host.context, host.transport);
                 sequencer.process (pulses.data(), depth.data(), randomness.data(), out, blockFrames, 0);
                 host.next();
             });
}
// The captured flag is freeRunning: false gives the synced run with pulses and smoothing, true
// gives the free-running run.
BENCHMARK_CAPTURE (CurveSequencer_process, synced_pulses_smoothing, false);
BENCHMARK_CAPTURE (CurveSequencer_process, free_running, true);
