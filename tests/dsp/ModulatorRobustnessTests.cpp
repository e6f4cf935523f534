// Every modulation source, driven by extreme host contexts and parameter values, with silence, huge, random and
// impulse signals as its trigger and modulation buffers, at every sample rate and block size, keeps its output
// finite and free of subnormals (and never trips the sanitizers on an integer conversion or an index).

#include "Common/ProcessBlock/Sync/Clock.h"
#include "Common/ProcessBlock/Sync/CurveSequencer.h"
#include "Common/ProcessBlock/Sync/Lfo.h"
#include "Common/ProcessBlock/Sync/Sequencer.h"
#include "HostTimeline.h"
#include "UnitTestHelpers.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using host_timeline::HostTimeline;
using namespace unit_test_helpers;

namespace
{
/** A host context that strains the units: a standstill, a backwards or absurd tempo, a pre-roll. */
struct ExtremeHost
{
    // Printed in the failure message of every case that runs against this host.
    const char* name;
    // Passed to HostTimeline as its tempo; zero, negative, tiny and huge values are all included.
    double tempo;
    // Start position handed to HostTimeline; negative values give a pre-roll, 1e9 and 1e12
    // positions far from the start.
    double startPpq;
    // False only for the "stopped" host, which also sits at position 1e9.
    bool playing;
};

// Eight hosts; the test picks one for each case by (index + index / 4) % 8.
const ExtremeHost extremeHosts[] = {
    {"120 BPM", 120.0, 0.0, true},      {"tempo 0", 0.0, 3.7, true},
    {"tempo -120", -120.0, 0.5, true},  {"tempo 1e6", 1.0e6, 0.0, true},
    {"tempo 1e-6", 1.0e-6, -2.0, true}, {"pre-roll", 97.0, -8.3, true},
    {"stopped", 120.0, 1.0e9, false},   {"far into the song", 174.0, 1.0e12, true},
};

/** One modulation source with one choice of settings; outputs channels × frames samples per block. */
class ModulatorRun
{
public:
    // Lets the std::unique_ptr<ModulatorRun> returned by a setting's make destroy the derived run
    // and its unit.
    virtual ~ModulatorRun() = default;
    // The test checks only this many of the two output buffers after each block, so a one-channel
    // run leaves the second buffer unchecked.
    virtual int outputChannels() const { return 1; }
    /** signal feeds the unit's trigger and modulation buffers. */
    virtual void process (float* signal, std::vector<float*> outs, unsigned long frames, const HostTimeline& host) = 0;
};

// Drives an Lfo over both channels with one constant free rate and the test signal on every other
// modulation input.
class LfoRun : public ModulatorRun
{
public:
    // freeRate holds maxBlockFrames copies of rate, so its data serves as a per-sample rate buffer
    // for any block up to that size.
    LfoRun (double sampleRate, int mode, int waveform, float rate, float syncRate, bool stereo, bool smoothing)
        : freeRate (maxBlockFrames, rate), withStereo (stereo)
    {
        // Two channels, matching the two channels process renders every block.
        lfo.init (2, sampleRate);
        lfo.mode = mode;
        lfo.waveform = waveform;
        lfo.syncRate = syncRate;
        lfo.smoothingEnabled = smoothing;
    }

    // Both LFO channels are written, so both are checked.
    int outputChannels() const override { return 2; }

    // The same slice of signal goes to syncOffset, amount, stereoPhase when enabled, and the last
    // argument of process.
    void process (float* signal, std::vector<float*> outs, unsigned long frames, const HostTimeline& host) override
    {
        Lfo::LfoParameters p;
        p.freeRate = freeRate.data();
        p.syncOffset = signal;
        p.amount = signal;
        p.stereoPhase = withStereo ? signal : nullptr;
        // The host context is taken once per block, before either channel is processed.
        lfo.processContext (host.context(), host.transport(), 0);
        // Channel 0 then channel 1, each with the same parameters and the same signal slice.
        for (unsigned long channel = 0; channel < 2; ++channel)
            lfo.process (outs[channel], frames, channel, p, signal);
    }

    Lfo lfo;
    std::vector<float> freeRate;
    // When false, stereoPhase stays nullptr, so settings cover both the null and the buffer case.
    bool withStereo;
};

class ClockRun : public ModulatorRun
{
public:
    // configure runs after init, on the initialised clock, so each extreme is applied on top of
    // what init set.
    ClockRun (double sampleRate, std::function<void (Clock&)> configure)
    {
        clock.init (2, sampleRate);
        configure (clock);
    }

    void process (float* signal, std::vector<float*> outs, unsigned long frames, const HostTimeline& host) override
    {
        // Context first, then samples, in every block.
        clock.updateContext (host.context(), host.transport());
        // Only channel 0 is written, which matches the default single output channel.
        clock.process (outs[0], frames, 0, signal);
    }

    Clock clock;
};

class SequencerRun : public ModulatorRun
{
public:
    SequencerRun (double sampleRate, std::function<void (Sequencer&)> configure)
    {
        sequencer.init (2, sampleRate);
        // Step values form a ramp k / 8 (0, 0.125, 0.25, ...), set before configure, whose
        // setLength may change the length.
        for (size_t k = 0; k < sequencer.values.size(); ++k)
            sequencer.values[k] = static_cast<float> (k) / 8.0f;
        configure (sequencer);
    }

    void process (float* signal, std::vector<float*> outs, unsigned long frames, const HostTimeline& host) override
    {
        sequencer.updateContext (host.context(), host.transport());
        // signal is the first argument, the trigger buffer described on ModulatorRun::process.
        sequencer.process (signal, outs[0], frames, 0);
    }

    Sequencer sequencer{8};
};

class CurveSequencerRun : public ModulatorRun
{
public:
    CurveSequencerRun (double sampleRate, std::function<void (CurveSequencer&)> configure)
    {
        sequencer.init (2, sampleRate);
        for (size_t k = 0; k < sequencer.steps.size(); ++k)
        {
            // Step values cycle through 0, 0.25, 0.5, 0.75 and 1.
            sequencer.steps[k]->value = static_cast<float> (k % 5) / 4.0f;
            sequencer.steps[k]->curveMode = static_cast<int> (k % 6); // every mode and one unknown
        }
        // Set before configure, so every setting starts from the same default value.
        sequencer.setDefaultValue (0.5f);
        configure (sequencer);
    }

    void process (float* signal, std::vector<float*> outs, unsigned long frames, const HostTimeline& host) override
    {
        sequencer.updateContext (host.context(), host.transport());
        // The signal serves as depth and randomness too.
        sequencer.process (signal, signal, signal, outs[0], frames, 0);
    }

    CurveSequencer sequencer{16};
};

// A printable name plus a factory; make is called once per case, so no state carries from one case
// into the next.
struct ModulatorSetting
{
    std::string name;
    std::function<std::unique_ptr<ModulatorRun> (double sampleRate)> make;
};

/** The setting's name, so a case prints the same at every run (not the bytes of its function). */
void PrintTo (const ModulatorSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

// Formats with the stream's default precision, so 0 prints "0", -5 prints "-5" and 1 << 40 prints
// "1.09951e+12".
std::string number (double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Builds 168 LFO settings (3 modes × 7 waveforms × 4 extremes × 2 stereo choices), 10 clock, 7
// sequencer and 84 curve-sequencer settings, 269 in all.
std::vector<ModulatorSetting> modulatorSettings()
{
    std::vector<ModulatorSetting> settings;

    struct LfoExtreme
    {
        const char* name;
        float rate;
        float syncRate;
    };
    // Each extreme sets the free rate and the sync rate together.
    const LfoExtreme lfoExtremes[] = {
        {"usual", 2.0f, 1.0f}, {"zero", 0.0f, 0.0f}, {"huge", 1.0e9f, 1.0e4f}, {"negative", -5.0f, -1.0f}};
    // Smoothing is on for waveforms 0, 2 and 4 and off for 1, 3, 5 and 9, through waveform % 2 ==
    // 0 below.
    for (int mode : {Lfo::Free, Lfo::Synced, Lfo::FreeWithTrigger})
        for (int waveform : {0, 1, 2, 3, 4, 5, 9})
            for (const auto& e : lfoExtremes)
                for (bool stereo : {false, true})
                    settings.push_back ({"Lfo mode " + std::to_string (mode) + " waveform " +
                                             std::to_string (waveform) + " " + e.name + (stereo ? " stereo" : ""),
                                         [=] (double sampleRate) {
                                             // The lambda copies mode, waveform, e and stereo, so
                                             // it stays valid after the loops and the array end.
                                             return std::make_unique<LfoRun> (sampleRate, mode, waveform, e.rate,
                                                                              e.syncRate, stereo, waveform % 2 == 0);
                                         }});

    struct ClockExtreme
    {
        const char* name;
        std::function<void (Clock&)> configure;
    };
    // Ten clock configurations, each a lambda applied to the freshly initialised clock.
    const ClockExtreme clockExtremes[] = {
        {"swing and probability",
         [] (Clock& c)
         {
             c.swing = 0.5;
             c.probability = 50.0;
         }},
        {"division 0", [] (Clock& c) { c.beatDivision = 0.0; }},
        {"division 1e12", [] (Clock& c) { c.beatDivision = 1.0e12; }},
        {"division -4", [] (Clock& c) { c.beatDivision = -4.0; }},
        {"no ticks", [] (Clock& c) { c.ticksPerBeat = 0; }},
        {"swing beyond the step",
         [] (Clock& c)
         {
             c.swing = 7.0;
             c.startTick = -5;
         }},
        {"free period 0",
         [] (Clock& c)
         {
             c.sync = false;
             c.freePeriodMs = 0.0f;
         }},
        {"free period -5 with swing",
         [] (Clock& c)
         {
             c.sync = false;
             c.freePeriodMs = -5.0f;
             c.swing = 0.5;
         }},
        {"free period 1e30",
         [] (Clock& c)
         {
             c.sync = false;
             c.freePeriodMs = 1.0e30f;
         }},
        {"free swing 3",
         [] (Clock& c)
         {
             c.sync = false;
             c.swing = 3.0;
             c.probability = -10.0;
         }},
    };
    // configure is copied into the capture, so the factory keeps it after clockExtremes goes out
    // of scope.
    for (const auto& e : clockExtremes)
        settings.push_back ({std::string ("Clock ") + e.name, [configure = e.configure] (double sampleRate)
                             { return std::make_unique<ClockRun> (sampleRate, configure); }});

    struct SequencerExtreme
    {
        const char* name;
        bool synced;
        double beatDivision;
        unsigned long length;
        int pulsesPerStep;
    };
    // Seven settings; each makes one Sequencer setting and twelve CurveSequencer settings below.
    const SequencerExtreme sequencerExtremes[] = {
        {"synced", true, 4.0, 8, 1},
        {"division 0", true, 0.0, 3, 1},
        {"division 1e15", true, 1.0e15, 8, 1},
        {"division -3", true, -3.0, 5, 1},
        {"length 0", true, 4.0, 0, 1},
        {"unsynced", false, 4.0, 8, 1},
        {"unsynced, no pulse count", false, 4.0, 8, -3},
    };
    for (const auto& e : sequencerExtremes)
    {
        settings.push_back ({std::string ("Sequencer ") + e.name, [=] (double sampleRate)
                             {
                                 return std::make_unique<SequencerRun> (sampleRate,
                                                                        [=] (Sequencer& s)
                                                                        {
                                                                            s.synced = e.synced;
                                                                            s.beatDivision = e.beatDivision;
                                                                            s.setLength (e.length);
                                                                            s.pulsesPerStep = e.pulsesPerStep;
                                                                            // Every Sequencer setting, including the usual one,
                                                                            // runs with randomness 1e6.
                                                                            s.randomness = 1.0e6f;
                                                                        });
                             }});
        // Smoothing of 0, 1, -5 and 2^40 samples; the ternary in the name maps running 0 to no
        // suffix.
        for (std::int64_t smooth : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-5}, std::int64_t{1} << 40})
            for (int running : {0, 1, 2}) // pulses, free-running, a one-shot that ends
                settings.push_back ({std::string ("CurveSequencer ") + e.name + " smoothing " + number (smooth) +
                                         (running == 1 ? " free-running" : (running == 2 ? " one shot" : "")),
                                     [=] (double sampleRate)
                                     {
                                         return std::make_unique<CurveSequencerRun> (sampleRate,
                                                                                     [=] (CurveSequencer& s)
                                                                                     {
                                                                                         s.synced = e.synced;
                                                                                         s.beatDivision =
                                                                                             e.beatDivision;
                                                                                         s.setLength (e.length);
                                                                                         s.pulsesPerStep =
                                                                                             e.pulsesPerStep;
                                                                                         s.smoothSamples = smooth;
                                                                                         // running 0 gives looping pulses, 1 free-running and
                                                                                         // looping, 2 a non-looping one-shot.
                                                                                         s.freeRunning = running == 1;
                                                                                         s.loop = running != 2;
                                                                                         // Only smoothing 1 runs bipolar, so each extreme
                                                                                         // meets bipolar output once per running mode.
                                                                                         s.bipolar = smooth == 1;
                                                                                     });
                                     }});
    }
    return settings;
}

// Parameterised by ModulatorSetting; each instance runs all robustness cases for one setting.
class ModulatorRobustness : public ::testing::TestWithParam<ModulatorSetting>
{
};
} // namespace

// For each case: fill the signal, build a fresh unit and timeline, then process the whole signal
// block by block and check every block's output.
TEST_P (ModulatorRobustness, OutputStaysFiniteAndFreeOfSubnormals)
{
    // One signal for the whole run; each block gets the slice starting at its offset.
    std::vector<float> signal (robustnessLength);
    // Two buffers of maxBlockFrames, so every case's block size must not exceed maxBlockFrames.
    std::vector<std::vector<float>> outputs (2, std::vector<float> (maxBlockFrames));
    const auto cases = robustnessCases();
    const size_t hostCount = std::size (extremeHosts);
    for (size_t index = 0; index < cases.size(); ++index)
    {
        // The hosts take turns, so that each meets every sample rate, block size and signal kind.
        const auto& c = cases[index];
        // The index / 4 term shifts the host by one after every four cases: indices 0–3 get hosts
        // 0–3, indices 4–7 get hosts 5, 6, 7 and 0.
        const auto& host = extremeHosts[(index + index / 4) % hostCount];
        fillInput (c.input, c.seed, signal.data(), robustnessLength);
        // A new unit per case, made at that case's sample rate.
        auto run = GetParam().make (c.sampleRate);
        HostTimeline timeline{c.sampleRate, host.tempo, host.startPpq, host.playing};
        for (unsigned long offset = 0; offset < robustnessLength; offset += c.blockSize)
        {
            // The last block is shortened to what remains: were the length 1000 and the block size
            // 300, blocks would be 300, 300, 300 and 100 frames.
            const unsigned long frames = std::min (c.blockSize, robustnessLength - offset);
            run->process (signal.data() + offset, {outputs[0].data(), outputs[1].data()}, frames, timeline);
            // Only the first frames samples of each used channel are checked, since the rest of
            // the buffer holds earlier blocks.
            for (int channel = 0; channel < run->outputChannels(); ++channel)
                ASSERT_TRUE (allFiniteAndNormal (outputs[static_cast<size_t> (channel)].data(), frames))
                    << GetParam().name << "; " << host.name << "; " << c.describe() << "; block at " << offset
                    << ", channel " << channel;
            // Advanced after the block, so each block sees the host position of its own first
            // frame.
            timeline.advance (frames);
        }
    }
}

// SettingName gives each instance a readable name.
INSTANTIATE_TEST_SUITE_P (AllModulators, ModulatorRobustness, ::testing::ValuesIn (modulatorSettings()), unit_test_helpers::SettingName());
