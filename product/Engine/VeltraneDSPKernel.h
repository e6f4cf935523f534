#pragma once

#include "EModulator.h"
#include "ModulationDestinations.h"

#include "Common/Parameters/ModulationNode.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterElement.h"
#include "Common/Parameters/ParameterRamper.h"
#include "Common/ProcessBlock/Mix/Gain.h"
#include "Instrument/FilterDSPKernel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BiquadFilter;
class Clock;
class CurveSequencer;
class DelayLine;
class EnvelopeFollower;
class Lfo;
class PitchTracking;

namespace TorvikDSP
{
class DryWet;
class MultitimbralOscillator;
} // namespace TorvikDSP

/** The effect's audio engine: a pitch-tracked phase modulator.

    It tracks the pitch of the input and runs an oscillator at a ratio of it; in ModulateInputByOscillator the
    oscillator, scaled by the input's envelope, moves the position at which the input is read back from its delay
    history; in ModulateOscillatorByInput the input phase-modulates the oscillator, which becomes the wet signal;
    in ModulateInputByInput the input moves its own read position. A cutoff low-pass, an output gain and a dry/wet
    mix against the dry signal delayed by the latency follow. Two LFOs, an envelope follower and a 16-step curve
    sequencer modulate the parameters their selectors choose.

    Threads: construction, setup and destruction run outside the audio callback and allocate. process runs on the
    audio thread and never allocates, locks or does I/O. updateParameter runs on whichever thread sets a parameter:
    it only stores atomic settings, which the audio thread applies at the start of its next block, and asks for a
    clear through requestClear. getLatency may be called from any thread.
*/
class VeltraneDSPKernel : public FilterDSPKernel
{
public:
    enum ModulationAlgorithm : std::int32_t
    {
        ModulateInputByOscillator = 0,
        ModulateOscillatorByInput = 1,
        ModulateInputByInput = 2
    };

    /** One channel's delayed input, stereo offset and delay history. */
    struct ChannelData
    {
        /** The history holds the largest latency plus one block. Allocates. */
        explicit ChannelData (std::uint64_t historySize);

        /** The block's input, delayed by the stereo offset in ModulateOscillatorByInput and ModulateInputByInput. */
        std::vector<float> input;
        std::uint64_t inputCapacity;
        /** The stereo offset in cycles, then the per-sample delay in milliseconds. */
        std::vector<float> stereoDelay;
        std::uint64_t stereoDelayCapacity;
        std::uint64_t historyCapacity;
        /** The previous latency samples of the input followed by the current block. */
        std::vector<float> history;
        std::uint64_t previousFrames = 0;
    };

    /** Builds every unit and the parameter list, and sets every parameter to its default. Allocates. */
    VeltraneDSPKernel();
    ~VeltraneDSPKernel() override;

    /** After init, on every prepare: frame size and latency for the rate, a history that holds the largest latency
        plus a block, cleared state, and (once) the routing groups bound to the parameters. Allocates: never on the
        audio thread. */
    void setup() override;

    /** Audio thread: one slice of at most 4096 frames from the first input bus into the first output bus. */
    void process (unsigned long frames, unsigned long offset, long bus) override;

    /** Any thread: stores a not-ramped setting (clamped to its range and rounded where it is an index) for the
        audio thread's next block; an algorithm or intensity change updates the latency at once and requests a
        clear. */
    void updateParameter (unsigned long id, float value) override;

    /** Any thread: the samples by which the output lags the input. */
    int getLatency() override;

    /** Resets every unit and the histories. Not while the audio thread runs: other threads use requestClear. */
    void clear() override;

    float getFineTunedRandomize (const std::map<int, float>& drawn, int id, float value) override;

    /** The curve sequencer, whose playing step the editor polls with getStepPostion. */
    CurveSequencer& getCurveSequencer() { return *curveSequencer; }
    /** The pitch tracker, whose last estimate is the note the oscillator follows. */
    PitchTracking& getPitchTracker() { return *pitchTracker; }
    /** The pitch-analysis frame length for the current rate. */
    int getFrameSize() const { return frameSize; }
    /** The routing group of a modulator (bound to this kernel's parameter blocks by setup). */
    ModulationDestinations& getModulationDestinations (EModulator modulator)
    {
        return *modulationDestinations[modulator];
    }
    /** The block buffers of the parameters, with the modulated copies of the last block (a modulated cutoff's in hertz
        at the start of each sub-block, see cutoffStep). */
    ParameterBufferList& getParameterBuffers() { return *parameterBuffers; }

    static constexpr std::uint64_t workBufferSize = 4096;
    static constexpr int subBlockSize = 64;
    /** A modulated cutoff block becomes hertz every cutoffStep samples from its start (a divisor of subBlockSize):
        the filter and the feedback read it at the start of each sub-block only. 1 converts every sample, for the
        same output at more cost. */
    unsigned long cutoffStep = subBlockSize;
    /** Intensity 0, 1, 2: the latency in seconds. */
    static constexpr std::array<float, 3> intensityDelays{0.001f, 0.01f, 0.05f};

private:
    struct Settings;

    int latencyFor (int algorithmValue, int intensityValue) const;
    void applySettings();
    void bindDestinations();
    void routeModulator (ModulationNode* nodes, unsigned long amount1, unsigned long amount2, EModulator source,
                         float* signal, unsigned long frames);
    void writeFeedback (unsigned long id, float value);
    /** Whether either of a modulator's two slots has a destination other than "None". */
    bool routesAnywhere (const ModulationNode* nodes, EModulator source) const;
    /** Whether the second channel's modulator will equal the first's this block. */
    bool modulatorChannelsAlike (unsigned long frames) const;
    void selectSource (unsigned long frames, unsigned long offset);
    void runSequencer (unsigned long frames, unsigned long offset);
    void runEnvelope (unsigned long frames);
    void runLfos (unsigned long frames, unsigned long offset);
    void limitCutoff (unsigned long frames);
    void collectPitchFrames (unsigned long frames);
    void smoothPitch (unsigned long frames);
    void prepareStereoDelays (unsigned long frames);
    void prepareOscillator (unsigned long frames);
    /** One channel's input into its history, and its delayed and scaled copy where the algorithm reads one. */
    void takeInput (int channel, const float* in, unsigned long frames, int algorithmValue, int latencyValue);
    /** The channel's input through the delay line at its per-sample stereo delays, in sub-blocks, into its input. */
    void delayInSubBlocks (int channel, const float* in, unsigned long frames);
    /** The filtered and enveloped oscillator of each channel with a wet buffer; modulators receives where each
        channel's modulator lies. */
    void makeModulators (float* const* wet, float** modulators, unsigned long frames, int algorithmValue);
    /** One channel's wet signal into out, before the cutoff; positionsRead: the read positions the previous channel
        left in readIndexBuffer are this one's too. */
    void readWet (int channel, float* out, const float* modulator, unsigned long frames, int algorithmValue,
                  int latencyValue, bool positionsRead);
    /** The cutoff on one channel's block; with a second block, on channels 0 and 1 side by side (the same as one
        call for each). */
    void filterCutoff (float* first, float* second, int channel, unsigned long frames);
    /** Output gain, then the mix with the channel's dry signal. */
    void mixChannel (int channel, float* out, unsigned long frames);

    float* P (unsigned long id) { return (*parameterBuffers)[id]; }
    /** P for reading only: an unmodulated block is read where it lies, without a copy. */
    const float* readP (unsigned long id) const { return parameterBuffers->readBuffer (0, id); }

    std::unique_ptr<ParameterBufferList> parameterBuffers;
    bool isSetUp = false;
    std::vector<float> sourceBuffer;
    /** The last constant cutoff block: its note's bits and the rate, and the frequency limitCutoff made of them. */
    struct CutoffMemo
    {
        std::uint32_t noteBits = 0;
        double rate = 0.0;
        float hertz = 0.0f;
        bool known = false;
    };
    CutoffMemo cutoffMemo;
    int frameFill = 0;
    std::vector<float> frameBuffer;
    std::unique_ptr<PitchTracking> pitchTracker;
    int frameSize = 2048;
    std::unique_ptr<ParameterRamper> pitchSmoother;
    std::vector<float> pitchBuffer;
    std::vector<float> delayTimeBuffer;
    std::unique_ptr<EnvelopeFollower> effectEnvelope;
    std::vector<float> effectEnvelopeBuffer;
    /** Shared read-only blocks (4096 floats each). */
    const float* levelBuffer;
    std::unique_ptr<TorvikDSP::MultitimbralOscillator> oscillator;
    std::unique_ptr<BiquadFilter> modulatorFilter;
    std::vector<float> modulatorBuffer;
    std::vector<float> readIndexBuffer;
    /** The read positions' ramp 0, 1, 2, ... */
    const float* readRampBuffer;
    /** Set for a block in which the second channel reuses the first channel's modulator. */
    bool modulatorShared = false;
    std::unique_ptr<DelayLine> delayLine;
    std::vector<std::unique_ptr<ChannelData>> channelData;
    std::unique_ptr<BiquadFilter> cutoffFilter;
    std::unique_ptr<Gain> outputGain;
    std::unique_ptr<TorvikDSP::DryWet> dryWet;
    /** The block's wet fraction: the dry/wet unit's own mix buffer, which the unit clips in place. */
    std::vector<float>& mixBuffer;
    /** The output gain of the current block, shared by the channels. */
    GainParameters blockOutputGain;
    std::array<std::unique_ptr<Lfo>, 2> lfos;
    std::array<std::vector<float>, 2> lfoBuffers;
    std::array<ModulationNode, 4> lfoNodes{};
    std::unique_ptr<Gain> envelopeGain;
    std::unique_ptr<EnvelopeFollower> envelopeFollower;
    std::vector<float> envelopeBuffer;
    std::array<ModulationNode, 2> envelopeNodes{};
    std::unique_ptr<Clock> clock;
    std::unique_ptr<CurveSequencer> curveSequencer;
    std::vector<float> clockBuffer;
    std::vector<float> sequencerBuffer;
    const float* onesBuffer;
    std::vector<float> modulationWorkBuffer;
    std::array<std::unique_ptr<ModulationDestinations>, modulatorCount> modulationDestinations;
    bool destinationsBound = false;
    std::array<ModulationNode, 2> sequencerNodes{};
    /** The modulated parameters, copied once so that the feedback step never allocates. */
    std::vector<ParameterElement> modulatedElements;

    /** The not-ramped settings as other threads store them; the audio thread reads them at the start of a block. */
    std::unique_ptr<Settings> settings;
    std::atomic<int> latency{2048};
    /** The settings the current block runs with. */
    int algorithm = ModulateInputByOscillator;
    int intensity = 0;
    int sourceChannel = 0;
    float effectSmoothSeconds = 0.005f;
};
