#include "VeltraneDSPKernel.h"
#include "OscillatorFrequencies.h"

#include "VeltraneParameterList.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/Parameters/ModulationHelper.h"
#include "Common/Parameters/NoteConversion.h"
#include "Common/Parameters/Parameter.h"
#include "Common/ProcessBlock/Analysis/EnvelopeFollower.h"
#include "Common/ProcessBlock/Analysis/PitchTracking.h"
#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "Common/ProcessBlock/Filters/DelayLine.h"
#include "Common/ProcessBlock/Mix/DryWet.h"
#include "Common/ProcessBlock/Mix/Gain.h"
#include "Common/ProcessBlock/Oscillators/MultitimbralOscillator.h"
#include "Common/ProcessBlock/Sync/Clock.h"
#include "Common/ProcessBlock/Sync/CurveSequencer.h"
#include "Common/ProcessBlock/Sync/Lfo.h"
#include "Common/SharedValue.h"
#include "Instrument/BufferList.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>

namespace id = VeltraneParameterId;

namespace
{
constexpr int stepCount = 16;
constexpr unsigned long lfoFreeRateParam[2] = {id::Lfo1FreeRate, id::Lfo2FreeRate};
constexpr unsigned long lfoSyncOffsetParam[2] = {id::Lfo1SyncOffset, id::Lfo2SyncOffset};
constexpr unsigned long lfoSyncRateParam[2] = {id::Lfo1SyncRate, id::Lfo2SyncRate};
/** The modulatable parameters of which the kernel reads a block's first sample alone. */
constexpr unsigned long readOncePerBlock[] = {id::Lfo1FreeRate, id::Lfo2FreeRate,          id::Lfo1SyncRate,
                                              id::Lfo2SyncRate, id::SequencerStepsPerBeat, id::Attack,
                                              id::Release,      id::EnvelopeAttack,        id::EnvelopeRelease};
/** readOncePerBlock as a table by id, so that routing asks one entry rather than searching the list. */
constexpr auto readOnceById = []
{
    std::array<bool, id::Count> table{};
    for (const unsigned long parameterId : readOncePerBlock)
        table[parameterId] = true;
    return table;
}();
constexpr unsigned long lfoMeterParam[2] = {id::Lfo1Meter, id::Lfo2Meter};
constexpr unsigned long lfoAmountParams[2][2] = {{id::Lfo1Amount1, id::Lfo1Amount2},
                                                 {id::Lfo2Amount1, id::Lfo2Amount2}};

/** The eight destination selectors, in the order of the settings' destination slots. */
constexpr unsigned long destinationSelectors[8] = {
    id::Lfo1Destination1,     id::Lfo1Destination2,     id::Lfo2Destination1,      id::Lfo2Destination2,
    id::EnvelopeDestination1, id::EnvelopeDestination2, id::SequencerDestination1, id::SequencerDestination2};

/** Clamps to low..high; a value that is not a number is taken as the upper bound, as the parameter stores it. */
float clampToRange (float v, float low, float high) noexcept
{
    if (! (v <= high))
        return high;
    return v < low ? low : v;
}

/** A gain block as the Gain unit's input: one factor for the block when it holds one value (no exponential per
    sample), else the block. */
GainParameters gainInput (const float* decibels, unsigned long frames)
{
    float low = 0.0f, high = 0.0f;
    SignalProcessing::minMax (decibels, &low, &high, frames);
    if (low == high)
        return GainParameters{decibels[0], nullptr, false};
    return GainParameters{0.0f, decibels, true};
}

/** An envelope follower's inputs: the times and the level as blocks, and an input gain of 0 dB (one factor for the
    block rather than an exponential per sample). */
EnvelopeFollowerParameters followerInputs (const float* attack, const float* release, const float* level)
{
    EnvelopeFollowerParameters p;
    p.attackBuffer = attack;
    p.attackIsBuffer = true;
    p.releaseBuffer = release;
    p.releaseIsBuffer = true;
    p.levelBuffer = level;
    p.levelIsBuffer = true;
    p.gain = 0.0f;
    p.gainIsBuffer = false;
    return p;
}

std::vector<float> workBuffer()
{
    return std::vector<float> (VeltraneDSPKernel::workBufferSize, 0.0f);
}

/** The blocks every instance only reads, made once per process: a level of 0.9, ones and the ramp 0, 1, 2, ... */
struct ConstantBlocks
{
    ConstantBlocks()
    {
        level.fill (0.9f);
        ones.fill (1.0f);
        SignalProcessing::ramp (0.0f, 1.0f, ramp.data(), VeltraneDSPKernel::workBufferSize);
    }

    std::array<float, VeltraneDSPKernel::workBufferSize> level, ones, ramp;
};

const ConstantBlocks& constantBlocks()
{
    static const ConstantBlocks blocks;
    return blocks;
}

/** The modulator oscillator's timbres: Waveform moves across them. */
std::vector<TorvikDSP::MultitimbralOscillator::Timbre> oscillatorTimbres()
{
    using Type = TorvikDSP::Oscillator::Type;
    using Mode = TorvikDSP::Oscillator::TimeShapeMode;
    return {
        {Type::Cosine, Mode::None}, {Type::Triangle, Mode::None}, {Type::Saw, Mode::None}, {Type::Square, Mode::None}};
}
} // namespace

/** What other threads store for the audio thread; each field is read once at the start of a block. */
struct VeltraneDSPKernel::Settings
{
    std::atomic<int> algorithm{ModulateInputByOscillator};
    std::atomic<int> intensity{0};
    std::atomic<int> sourceChannel{0};
    std::atomic<float> effectSmoothSeconds{0.005f};
    std::array<std::atomic<int>, 2> lfoModes{};
    std::array<std::atomic<int>, 2> lfoWaveforms{};
    /** First LFO 1 and 2, second LFO 1 and 2, envelope 1 and 2, sequencer 1 and 2. */
    std::array<std::atomic<int>, 8> destinations{};
    std::atomic<int> sequencerLength{8};
    std::atomic<float> sequencerSmoothMs{10.0f};
    std::array<std::atomic<float>, stepCount> stepValues{};
    std::array<std::atomic<int>, stepCount> stepCurves{};
};

VeltraneDSPKernel::ChannelData::ChannelData (std::uint64_t historySize)
    : input (workBufferSize, 0.0f), inputCapacity (workBufferSize), stereoDelay (workBufferSize, 0.0f),
      stereoDelayCapacity (workBufferSize), historyCapacity (historySize), history (historySize, 0.0f)
{
}

VeltraneDSPKernel::VeltraneDSPKernel()
    : parameterBuffers (std::make_unique<ParameterBufferList>()), sourceBuffer (workBuffer()),
      frameBuffer (2 * workBufferSize, 0.0f), pitchTracker (std::make_unique<PitchTracking>()),
      pitchSmoother (std::make_unique<ParameterRamper> (0.0f)), pitchBuffer (workBuffer()),
      delayTimeBuffer (workBuffer()),
      effectEnvelope (std::make_unique<EnvelopeFollower>()), effectEnvelopeBuffer (workBuffer()),
      levelBuffer (constantBlocks().level.data()),
      oscillator (std::make_unique<TorvikDSP::MultitimbralOscillator> (oscillatorTimbres())),
      modulatorFilter (std::make_unique<BiquadFilter>()), modulatorBuffer (workBuffer()),
      readIndexBuffer (workBuffer()), readRampBuffer (constantBlocks().ramp.data()),
      delayLine (std::make_unique<DelayLine>()), cutoffFilter (std::make_unique<BiquadFilter>()),
      outputGain (std::make_unique<Gain>()), dryWet (std::make_unique<TorvikDSP::DryWet>()),
      mixBuffer (dryWet->mixBuffer), lfos{std::make_unique<Lfo>(), std::make_unique<Lfo>()}, lfoBuffers{workBuffer(),
                                                                                                        workBuffer()},
      envelopeGain (std::make_unique<Gain>()), envelopeFollower (std::make_unique<EnvelopeFollower>()),
      envelopeBuffer (workBuffer()), clock (std::make_unique<Clock>()),
      curveSequencer (std::make_unique<CurveSequencer> (stepCount)), clockBuffer (workBuffer()),
      sequencerBuffer (workBuffer()), onesBuffer (constantBlocks().ones.data()), modulationWorkBuffer (workBuffer()),
      modulatedElements (modulatedParameters()), settings (std::make_unique<Settings>())
{
    for (auto& value : settings->stepValues)
        value.store (0.5f);
    for (auto& curve : settings->stepCurves)
        curve.store (CurveSequencer::CurveLinear);

    allocParameters (new VeltraneParameterList(), parameterBuffers.get());
    parameterBuffers->setModulatedParameters (modulatedElements, 1);

    cutoffFilter->subBlockSize = workBufferSize;
    modulatorFilter->subBlockSize = workBufferSize;
    dryWet->boostCentre = false;
    curveSequencer->setDefaultValue (0.5f);
    for (int m = 0; m < modulatorCount; ++m)
        modulationDestinations[static_cast<std::size_t> (m)] =
            std::make_unique<ModulationDestinations> (static_cast<EModulator> (m));
    for (auto& lfo : lfos)
    {
        lfo->smoothingEnabled = true;
        lfo->setRandom (&getRandom());
    }
    clock->setRandom (&getRandom());
    curveSequencer->setRandom (&getRandom());

    initParameters();
}

VeltraneDSPKernel::~VeltraneDSPKernel() = default;

int VeltraneDSPKernel::latencyFor (int algorithmValue, int intensityValue) const
{
    if (algorithmValue == ModulateOscillatorByInput)
        return 0;
    const double delay = intensityDelays[static_cast<std::size_t> (intensityValue)];
    return static_cast<int> (delay * sampleRate);
}

void VeltraneDSPKernel::setup()
{
    for (ProcessBlock* unit : std::initializer_list<ProcessBlock*>{
             pitchTracker.get(), effectEnvelope.get(), envelopeGain.get(), envelopeFollower.get(), clock.get(),
             curveSequencer.get(), lfos[0].get(), lfos[1].get()})
        unit->init (1, sampleRate);
    for (ProcessBlock* unit :
         std::initializer_list<ProcessBlock*>{delayLine.get(), oscillator.get(), modulatorFilter.get(),
                                              cutoffFilter.get(), outputGain.get(), dryWet.get()})
        unit->init (channels, sampleRate);

    // Room for the largest latency the rate allows (Intensity 2) plus one block, whatever is selected now.
    const auto largestLatency = static_cast<std::uint64_t> (latencyFor (ModulateInputByOscillator, 2));
    channelData.clear();
    for (int c = 0; c < 2; ++c)
        channelData.push_back (std::make_unique<ChannelData> (largestLatency + workBufferSize));

    frameFill = 0;
    const int n = static_cast<int> (static_cast<double> (0.03f) * sampleRate);
    frameSize = n <= 512 ? 512 : n <= 1024 ? 1024 : n <= 2048 ? 2048 : 4096;

    latency.store (latencyFor (settings->algorithm.load(), settings->intensity.load()));
    isSetUp = true;
    applySettings();
    clear();

    if (! destinationsBound)
    {
        bindDestinations();
        destinationsBound = true;
    }
}

void VeltraneDSPKernel::bindDestinations()
{
    for (auto& group : modulationDestinations)
    {
        for (auto& destination : group->destinations)
        {
            if (destination.name == "None")
                continue;
            const auto& candidates = parameters->dspParameters;
            const auto found = std::find_if (candidates.begin(), candidates.end(),
                                             [&] (const Parameter* p) { return p->name == destination.name; });
            if (found == candidates.end())
                continue;

            Parameter* p = *found;
            destination.bufferList = parameterBuffers.get();
            destination.voice = 0;
            destination.parameter = p;
            if (p->unit == ParameterUnit::Integer)
            {
                destination.isIndex = true;
                if (p->isList())
                {
                    destination.minValue = std::min (p->values.front(), p->values.back());
                    destination.maxValue = std::max (p->values.front(), p->values.back());
                    destination.range = static_cast<float> (p->values.size() - 1) * ModulationDestination::ratioFactor;
                }
                else
                {
                    destination.minValue = p->minValue;
                    destination.maxValue = p->maxValue;
                    destination.range = std::fabs (p->maxValue - p->minValue) * ModulationDestination::ratioFactor;
                }
            }
            else
            {
                destination.minValue = p->minValue * p->dspScale;
                destination.maxValue = p->maxValue * p->dspScale;
                destination.range = std::fabs (p->maxValue * p->dspScale - p->minValue * p->dspScale) *
                                    ModulationDestination::ratioFactor;
                destination.modulateInHertz = p->unit == ParameterUnit::Hertz && ! p->hasFlag (LinearFrequency);
                destination.fromNormalised = p->fromNormalised;
                destination.toNormalised = p->toNormalised;
            }
        }
    }
}

void VeltraneDSPKernel::updateParameter (unsigned long parameterId, float value)
{
    const Parameter* p = parameters != nullptr ? parameters->getDSPParameter (static_cast<int> (parameterId)) : nullptr;
    if (p == nullptr)
        return;
    // Values arrive as set (unclamped, possibly not a number) and some become indices: bound them first.
    const float v = clampToRange (value, p->minValue, p->maxValue);
    const int r = static_cast<int> (roundHalfAwayFromZero (v));
    auto& s = *settings;

    switch (parameterId)
    {
    case id::Algorithm:
    case id::Intensity:
        (parameterId == id::Algorithm ? s.algorithm : s.intensity).store (r);
        latency.store (latencyFor (s.algorithm.load(), s.intensity.load()));
        requestClear();
        return;
    case id::SourceChannel:
        s.sourceChannel.store (r);
        return;
    case id::EffectSmooth:
        s.effectSmoothSeconds.store (v * 0.001f);
        return;
    case id::Lfo1SyncMode:
    case id::Lfo2SyncMode:
        s.lfoModes[parameterId == id::Lfo1SyncMode ? 0 : 1].store (r);
        return;
    case id::Lfo1Waveform:
    case id::Lfo2Waveform:
        s.lfoWaveforms[parameterId == id::Lfo1Waveform ? 0 : 1].store (r >= 1 && r <= 5 ? r : 0);
        return;
    case id::SequencerLength:
        s.sequencerLength.store (r);
        return;
    case id::SequencerSmooth:
        s.sequencerSmoothMs.store (v);
        return;
    default:
        break;
    }

    for (std::size_t slot = 0; slot < std::size (destinationSelectors); ++slot)
        if (parameterId == destinationSelectors[slot])
            s.destinations[slot].store (r);

    if (parameterId >= id::FirstStepCurve && parameterId <= id::FirstStepValue + 2 * (stepCount - 1))
    {
        const auto step = static_cast<std::size_t> ((parameterId - id::FirstStepCurve) / 2);
        if ((parameterId - id::FirstStepCurve) % 2 == 0)
            s.stepCurves[step].store (r);
        else
            s.stepValues[step].store (v);
    }
}

void VeltraneDSPKernel::applySettings()
{
    auto& s = *settings;
    algorithm = s.algorithm.load();
    intensity = s.intensity.load();
    sourceChannel = s.sourceChannel.load();
    effectSmoothSeconds = s.effectSmoothSeconds.load();

    for (std::size_t i = 0; i < lfos.size(); ++i)
    {
        lfos[i]->mode = s.lfoModes[i].load();
        lfos[i]->waveform = s.lfoWaveforms[i].load();
    }
    for (std::size_t i = 0; i < lfoNodes.size(); ++i)
        lfoNodes[i].destinationIndex = s.destinations[i].load();
    for (std::size_t i = 0; i < envelopeNodes.size(); ++i)
        envelopeNodes[i].destinationIndex = s.destinations[4 + i].load();
    for (std::size_t i = 0; i < sequencerNodes.size(); ++i)
        sequencerNodes[i].destinationIndex = s.destinations[6 + i].load();

    curveSequencer->setLength (static_cast<unsigned long> (s.sequencerLength.load()));
    for (std::size_t k = 0; k < stepCount; ++k)
    {
        curveSequencer->steps[k]->value = s.stepValues[k].load();
        curveSequencer->steps[k]->curveMode = s.stepCurves[k].load();
    }
    // Milliseconds in single precision, then times the rate in double: 10 ms is 441 samples at 44.1 kHz.
    const float smoothSeconds = s.sequencerSmoothMs.load() * 0.001f;
    curveSequencer->smoothSamples =
        static_cast<std::int64_t> (std::floor (static_cast<double> (smoothSeconds) * sampleRate));
}

int VeltraneDSPKernel::getLatency()
{
    return latency.load();
}

void VeltraneDSPKernel::clear()
{
    if (! isSetUp)
        return;
    for (ProcessBlock* unit : std::initializer_list<ProcessBlock*>{
             pitchTracker.get(), effectEnvelope.get(), delayLine.get(), oscillator.get(), modulatorFilter.get(),
             cutoffFilter.get(), outputGain.get(), dryWet.get(), lfos[0].get(), lfos[1].get(), envelopeGain.get(),
             envelopeFollower.get(), clock.get(), curveSequencer.get()})
        unit->clear();
    for (auto& data : channelData)
    {
        std::fill (data->history.begin(), data->history.end(), 0.0f);
        std::fill (data->input.begin(), data->input.end(), 0.0f);
    }
}

float VeltraneDSPKernel::getFineTunedRandomize (const std::map<int, float>& drawn, int parameterId, float value)
{
    return DSPKernel::getFineTunedRandomize (drawn, parameterId, value);
}

void VeltraneDSPKernel::writeFeedback (unsigned long parameterId, float value)
{
    if (feedbacksEnabled.load (std::memory_order_relaxed) && feedbackValues[parameterId] != nullptr)
        SharedValue::store (feedbackValues[parameterId][0], value);
}

void VeltraneDSPKernel::routeModulator (ModulationNode* nodes, unsigned long amount1, unsigned long amount2,
                                        EModulator source, float* signal, unsigned long frames)
{
    // Only modulators that run earlier write into these amounts: an amount nothing modulated is read where it lies.
    nodes[0].amount = readP (amount1);
    nodes[1].amount = readP (amount2);
    auto* group = modulationDestinations[source].get();
    for (int n = 0; n < 2; ++n)
    {
        // Rates, steps per beat and the followers' times are read from a block's first sample only (the feedback
        // too): the rest of their block is left unmodulated.
        const auto index = static_cast<std::size_t> (nodes[n].destinationIndex);
        const Parameter* target = nodes[n].destinationIndex >= 0 && index < group->destinations.size()
                                      ? group->destinations[index].parameter
                                      : nullptr;
        const auto targetId = target != nullptr ? static_cast<std::size_t> (target->id) : readOnceById.size();
        const bool firstSampleOnly = targetId < readOnceById.size() && readOnceById[targetId];
        // The cutoff filter takes its frequency at the start of each sub-block only (the feedback at the first).
        const unsigned long stride = targetId == id::Cutoff ? subBlockSize : 1;
        ModulationHelper::processDestinations (nodes[n], frames, firstSampleOnly ? 1 : frames, stride, signal,
                                               modulationWorkBuffer.data(), group, false, 1.0f);
    }
}

bool VeltraneDSPKernel::routesAnywhere (const ModulationNode* nodes, EModulator source) const
{
    const auto* group = modulationDestinations[source].get();
    return ModulationHelper::reachesDestination (nodes[0], group) ||
           ModulationHelper::reachesDestination (nodes[1], group);
}

void VeltraneDSPKernel::process (unsigned long frames, unsigned long offset, long bus)
{
    if (frames == 0)
        return;
    assert (frames <= workBufferSize && isSetUp);
    if (frames > workBufferSize || ! isSetUp)
        return;

    FilterDSPKernel::process (frames, offset, bus);
    parameters->checkOutBuffers (frames, parameterBuffers.get());
    applySettings();
    // Two threads that change Algorithm and Intensity at once could leave a stale figure: the block's settings
    // have the last word.
    const int blockLatency = latencyFor (algorithm, intensity);
    if (latency.load (std::memory_order_relaxed) != blockLatency)
        latency.store (blockLatency);

    selectSource (frames, offset);
    runSequencer (frames, offset);
    runEnvelope (frames);
    runLfos (frames, offset);
    limitCutoff (frames);
    collectPitchFrames (frames);
    smoothPitch (frames);
    if (algorithm != ModulateInputByOscillator)
        prepareStereoDelays (frames);
    if (algorithm != ModulateInputByInput)
        prepareOscillator (frames);

    const BufferList* inputs = busInputs.empty() ? nullptr : busInputs[0];
    BufferList* outputs = busOutputs.empty() ? nullptr : busOutputs[0];
    if (inputs != nullptr && outputs != nullptr)
    {
        // The wet fraction; the mixer clips it to 0..1.
        SignalProcessing::mul_s (readP (id::EffectDryWet), 0.01f, mixBuffer.data(), frames);
        blockOutputGain = gainInput (readP (id::OutputGain), frames);
        modulatorShared = algorithm == ModulateInputByOscillator && channels >= 2 && modulatorChannelsAlike (frames);
        // Every input is taken before any output is written, so a host's in-place buffers read as they came.
        float* wet[2] = {nullptr, nullptr};
        for (int c = 0; c < std::min (channels, 2); ++c)
        {
            const float* in = inputs->channels[c];
            float* out = outputs->channels[c];
            if (in != nullptr && out != nullptr)
            {
                wet[c] = out + offset;
                takeInput (c, in + offset, frames, algorithm, blockLatency);
            }
        }
        float* modulators[2] = {nullptr, nullptr};
        if (algorithm != ModulateInputByInput)
            makeModulators (wet, modulators, frames, algorithm);
        for (int c = 0; c < 2; ++c)
            if (wet[c] != nullptr)
            {
                // A second channel that shares the first one's modulator reads at the same positions.
                const bool positionsRead =
                    c == 1 && wet[0] != nullptr && modulators[1] != nullptr && modulators[1] == modulators[0];
                readWet (c, wet[c], modulators[c], frames, algorithm, blockLatency, positionsRead);
            }
        // Both channels share the cutoff, so they are filtered side by side.
        if (wet[0] != nullptr && wet[1] != nullptr)
            filterCutoff (wet[0], wet[1], 0, frames);
        for (int c = 0; c < 2; ++c)
            if (wet[c] != nullptr)
            {
                if (wet[1 - c] == nullptr)
                    filterCutoff (wet[c], nullptr, c, frames);
                mixChannel (c, wet[c], frames);
            }
    }

    fillModulationFeedbacks (parameterBuffers.get(), modulatedElements);
}

bool VeltraneDSPKernel::modulatorChannelsAlike (unsigned long frames) const
{
    // At Stereo 0 (+0 everywhere) the second channel's oscillator adds nothing to its phase; from the same phase and
    // filter history it then makes the first channel's modulator bit for bit.
    const float* stereo = (*parameterBuffers)[id::Stereo];
    std::uint32_t stereoBits = 0;
    std::memcpy (&stereoBits, stereo, sizeof stereoBits);
    if (stereoBits != 0 || ! SignalProcessing::holdsOneValue (stereo, frames))
        return false;
    const auto& phases = oscillator->groupPhasor.phases;
    return phases.size() >= 2 && std::memcmp (&phases[0], &phases[1], sizeof (float)) == 0 &&
           modulatorFilter->historiesMatch (0, 1);
}

void VeltraneDSPKernel::selectSource (unsigned long frames, unsigned long offset)
{
    const BufferList* inputs = busInputs.empty() ? nullptr : busInputs[0];
    if (inputs == nullptr)
        return;
    // With one input channel every selection reads that channel.
    const float* left = inputs->channels[0] != nullptr ? inputs->channels[0] : inputs->channels[1];
    const float* right = channels >= 2 && inputs->channels[1] != nullptr ? inputs->channels[1] : left;
    if (sourceChannel == 0 && left != nullptr)
        std::memcpy (sourceBuffer.data(), left + offset, frames * sizeof (float));
    else if (sourceChannel == 1 && right != nullptr)
        std::memcpy (sourceBuffer.data(), right + offset, frames * sizeof (float));
    else if (sourceChannel == 2 && left != nullptr && right != nullptr)
    {
        SignalProcessing::add (left + offset, right + offset, sourceBuffer.data(), frames);
        SignalProcessing::mul_s (sourceBuffer.data(), 0.5f, sourceBuffer.data(), frames);
    }
}

void VeltraneDSPKernel::runSequencer (unsigned long frames, unsigned long offset)
{
    const float* stepsPerBeat = P (id::SequencerStepsPerBeat);
    const double division = stepsPerBeat != nullptr ? stepsPerBeat[0] : 4.0;
    clock->beatDivision = division;
    curveSequencer->beatDivision = division;

    clock->updateContext (musicalContext, transportState);
    curveSequencer->updateContext (musicalContext, transportState);
    clock->process (clockBuffer.data(), frames, offset, nullptr);
    // A block without a pulse is no trigger at all: the sequencer need not look for one.
    float* trigger = clock->emittedPulse() ? clockBuffer.data() : nullptr;
    // Routed nowhere, the curve feeds only its meter, which reads the last value.
    if (! routesAnywhere (sequencerNodes.data(), SequencerModulator))
    {
        curveSequencer->processValueOnly (trigger, nullptr, P (id::SequencerRandomness), sequencerBuffer.data(), frames,
                                          0);
        writeFeedback (id::SequencerMeter, 1.0f - curveSequencer->getValue());
        return;
    }
    curveSequencer->process (trigger, nullptr, P (id::SequencerRandomness), sequencerBuffer.data(), frames, 0);

    // The modulator swings -0.5..0.5 while the host plays, and rests otherwise.
    if (transportState.playing)
        SignalProcessing::add_s (sequencerBuffer.data(), -0.5f, sequencerBuffer.data(), frames);
    else
        SignalProcessing::clear (sequencerBuffer.data(), frames);
    writeFeedback (id::SequencerMeter, 1.0f - curveSequencer->getValue());

    routeModulator (sequencerNodes.data(), id::SequencerAmount1, id::SequencerAmount2, SequencerModulator,
                    sequencerBuffer.data(), frames);
}

void VeltraneDSPKernel::runEnvelope (unsigned long frames)
{
    // A constant envelope gain is the follower's own input gain (the same factor, applied as a gain stage does); a
    // moving one gains a copy of the source first.
    auto inputs = followerInputs (readP (id::EnvelopeAttack), readP (id::EnvelopeRelease), onesBuffer);
    const GainParameters gain = gainInput (readP (id::EnvelopeGain), frames);
    const float* input = sourceBuffer.data();
    if (gain.gainIsBuffer)
    {
        std::memcpy (envelopeBuffer.data(), sourceBuffer.data(), frames * sizeof (float));
        envelopeGain->process (envelopeBuffer.data(), frames, gain);
        input = envelopeBuffer.data();
    }
    else
    {
        inputs.gain = gain.gain;
    }

    // Routed nowhere, the envelope feeds only its meter, which reads the first sample.
    if (routesAnywhere (envelopeNodes.data(), EnvelopeModulator))
    {
        envelopeFollower->process (input, envelopeBuffer.data(), frames, 0, inputs);
        routeModulator (envelopeNodes.data(), id::EnvelopeAmount1, id::EnvelopeAmount2, EnvelopeModulator,
                        envelopeBuffer.data(), frames);
    }
    else
    {
        envelopeFollower->processFirstSample (input, envelopeBuffer.data(), frames, inputs);
    }
    writeFeedback (id::EnvelopeMeter, 1.0f - envelopeBuffer[0]);
}

void VeltraneDSPKernel::runLfos (unsigned long frames, unsigned long offset)
{
    // The first LFO's wave reads its rates and offset: the second LFO, when routed to one of them, must be routed
    // before the first one's wave is made.
    const auto* secondGroup = modulationDestinations[Lfo2Modulator].get();
    const auto movesFirstWave = [secondGroup] (const ModulationNode& node)
    {
        const auto index = static_cast<std::size_t> (node.destinationIndex);
        if (node.destinationIndex < 0 || index >= secondGroup->destinations.size() ||
            secondGroup->destinations[index].parameter == nullptr)
            return false;
        const auto target = static_cast<unsigned long> (secondGroup->destinations[index].parameter->id);
        return target == lfoFreeRateParam[0] || target == lfoSyncRateParam[0] || target == lfoSyncOffsetParam[0];
    };
    const bool together = ! movesFirstWave (lfoNodes[2]) && ! movesFirstWave (lfoNodes[3]);

    const auto makeWave = [&] (int i, bool smoothed)
    {
        Lfo& lfo = *lfos[static_cast<std::size_t> (i)];
        lfo.syncRate = readP (lfoSyncRateParam[i])[0];
        lfo.processContext (musicalContext, transportState, offset);

        Lfo::LfoParameters inputs;
        inputs.freeRate = readP (lfoFreeRateParam[i]);
        inputs.syncOffset = readP (lfoSyncOffsetParam[i]);
        float* out = lfoBuffers[static_cast<std::size_t> (i)].data();
        if (smoothed)
            lfo.process (out, frames, 0, inputs, nullptr);
        else
            lfo.processUnsmoothed (out, frames, 0, inputs, nullptr);
    };

    const auto route = [&] (int i)
    {
        // The smoothing filter needs the whole wave even when it goes nowhere; then only the meter reads it.
        float* out = lfoBuffers[static_cast<std::size_t> (i)].data();
        ModulationNode* nodes = &lfoNodes[static_cast<std::size_t> (2 * i)];
        const auto source = static_cast<EModulator> (i);
        const bool routed = routesAnywhere (nodes, source);
        SignalProcessing::mul_s (out, 0.5f, out, routed ? frames : 1);
        writeFeedback (lfoMeterParam[i], 2.0f * out[0]);
        if (routed)
            routeModulator (nodes, lfoAmountParams[i][0], lfoAmountParams[i][1], source, out, frames);
    };

    // The second LFO first: the first may be among its destinations.
    if (together)
    {
        // The two smoothing filters run side by side, at the cost of one.
        makeWave (1, false);
        makeWave (0, false);
        Lfo::smoothPair (*lfos[1], lfoBuffers[1].data(), *lfos[0], lfoBuffers[0].data(), frames);
        route (1);
        route (0);
        return;
    }
    for (int i = 1; i >= 0; --i)
    {
        makeWave (i, true);
        route (i);
    }
}

void VeltraneDSPKernel::limitCutoff (unsigned long frames)
{
    float* cutoff = P (id::Cutoff);
    const unsigned long n = SignalProcessing::holdsOneValue (cutoff, frames) ? 1 : frames;
    // A settled cutoff gives the frequency it gave the block before.
    std::uint32_t noteBits = 0;
    std::memcpy (&noteBits, cutoff, sizeof noteBits);
    if (n == 1 && cutoffMemo.known && cutoffMemo.noteBits == noteBits && cutoffMemo.rate == sampleRate)
    {
        SignalProcessing::fill (cutoff, cutoffMemo.hertz, frames);
        return;
    }

    // Up to 0.97 of the Nyquist frequency, and no lower than note 22 (about 29 Hz).
    const auto highest = static_cast<float> (0.97 * sampleRate * 0.5);
    const float highestNote = NoteConversion::note (highest);
    if (n == 1)
    {
        SignalProcessing::clip (cutoff, 22.0f, highestNote, cutoff, 1);
        NoteConversion::notesToHertz (cutoff, 1);
        cutoffMemo = CutoffMemo{noteBits, sampleRate, cutoff[0], true};
        SignalProcessing::fill (cutoff, cutoff[0], frames);
        return;
    }

    // A modulated block is read at the start of each sub-block only (filterCutoff, and the feedback at the first
    // sample): those samples become hertz, the others keep their notes. Each value converts to the bits it would
    // get in a whole block.
    const unsigned long step = std::max (cutoffStep, 1ul);
    constexpr unsigned long gathered = 64;
    float starts[gathered];
    for (unsigned long first = 0; first < frames; first += gathered * step)
    {
        unsigned long count = 0;
        for (unsigned long i = first; i < frames && count < gathered; i += step)
            starts[count++] = cutoff[i];
        SignalProcessing::clip (starts, 22.0f, highestNote, starts, count);
        NoteConversion::notesToHertz (starts, count);
        for (unsigned long k = 0; k < count; ++k)
            cutoff[first + k * step] = starts[k];
    }
}

void VeltraneDSPKernel::collectPitchFrames (unsigned long frames)
{
    const auto size = static_cast<unsigned long> (frameSize);
    for (unsigned long pos = 0; pos < frames; pos += size)
    {
        const unsigned long chunk = std::min (size, frames - pos);
        std::memcpy (frameBuffer.data() + frameFill, sourceBuffer.data() + pos, chunk * sizeof (float));
        frameFill += static_cast<int> (chunk);
        if (frameFill >= frameSize)
        {
            pitchTracker->process (frameBuffer.data(), size, {});
            frameFill -= frameSize;
            std::memmove (frameBuffer.data(), frameBuffer.data() + frameSize,
                          static_cast<std::size_t> (frameFill) * sizeof (float));
        }
    }
}

void VeltraneDSPKernel::smoothPitch (unsigned long frames)
{
    const float note = pitchTracker->pitch;
    if (note > 0.0f && note < 120.0f)
    {
        const float hertz = NoteConversion::hertz (note);
        if (hertz != pitchSmoother->getTarget())
        {
            pitchSmoother->target.store (hertz);
            pitchSmoother->changeCounter.fetch_add (1);
        }
    }
    const auto samples = static_cast<unsigned long> (static_cast<double> (effectSmoothSeconds) * sampleRate);
    pitchSmoother->prepare (samples, false);
    bool changed = false;
    const float* glide = pitchSmoother->getAndStep (frames, changed);
    std::memcpy (pitchBuffer.data(), glide, frames * sizeof (float));
}

void VeltraneDSPKernel::prepareStereoDelays (unsigned long frames)
{
    // A negative Stereo delays the left channel, a positive one the right, by |degrees| / 360 of ...
    const float* stereo = readP (id::Stereo);
    float* left = channelData[0]->stereoDelay.data();
    float* right = channelData[1]->stereoDelay.data();
    SignalProcessing::clip (stereo, -1.0f, 0.0f, left, frames);
    SignalProcessing::mul_s (left, -1.0f, left, frames);
    SignalProcessing::clip (stereo, 0.0f, 1.0f, right, frames);

    // ... twice the tracked period, in milliseconds.
    SignalProcessing::s_div (2000.0f, pitchBuffer.data(), delayTimeBuffer.data(), frames);
    SignalProcessing::clip (delayTimeBuffer.data(), 0.0f, delayLine->maxDelayMs, delayTimeBuffer.data(), frames);
}

void VeltraneDSPKernel::prepareOscillator (unsigned long frames)
{
    effectEnvelope->process (sourceBuffer.data(), effectEnvelopeBuffer.data(), frames, 0,
                             followerInputs (readP (id::Attack), readP (id::Release), levelBuffer));

    // The pitch times the ratio, moved by Fine, at each sample.
    oscillatorFrequencies (pitchBuffer.data(), readP (id::Ratio), readP (id::Fine), frames);
}

void VeltraneDSPKernel::takeInput (int c, const float* in, unsigned long frames, int algorithmValue, int latencyValue)
{
    ChannelData& data = *channelData[static_cast<std::size_t> (c)];
    if (algorithmValue != ModulateInputByOscillator)
    {
        SignalProcessing::mul (data.stereoDelay.data(), delayTimeBuffer.data(), data.stereoDelay.data(), frames);
        if (SignalProcessing::holdsOneValue (data.stereoDelay.data(), frames))
            delayLine->processAtOneDelay (in, data.input.data(), frames, static_cast<unsigned long> (c),
                                          data.stereoDelay[0], subBlockSize);
        else
            delayInSubBlocks (c, in, frames);
    }

    if (algorithmValue == ModulateOscillatorByInput)
    {
        SignalProcessing::mul (data.input.data(), readP (id::Amount), data.input.data(), frames);
        const float depth = intensityDelays[static_cast<std::size_t> (intensity)] * 250.0f;
        SignalProcessing::mul_s (data.input.data(), depth, data.input.data(), frames);
    }

    float* history = data.history.data();
    if (algorithmValue == ModulateOscillatorByInput)
    {
        std::memcpy (history, in, frames * sizeof (float));
    }
    else
    {
        const auto L = static_cast<unsigned long> (latencyValue);
        std::memmove (history, history + data.previousFrames, L * sizeof (float));
        std::memcpy (history + L, in, frames * sizeof (float));
        data.previousFrames = frames;
    }
}

void VeltraneDSPKernel::delayInSubBlocks (int c, const float* in, unsigned long frames)
{
    ChannelData& data = *channelData[static_cast<std::size_t> (c)];
    std::memcpy (data.input.data(), in, frames * sizeof (float));
    DelayLineParameters delay;
    delay.delayIsBuffer = true;
    delay.writeInput = true;
    for (unsigned long pos = 0; pos < frames; pos += subBlockSize)
    {
        const unsigned long length = std::min<unsigned long> (subBlockSize, frames - pos);
        delay.delayBuffer = data.stereoDelay.data() + pos;
        delayLine->process (data.input.data() + pos, length, static_cast<unsigned long> (c), delay);
    }
}

void VeltraneDSPKernel::makeModulators (float* const* wet, float** modulators, unsigned long frames, int algorithmValue)
{
    // The second channel reuses the first one's modulator only when the first one runs.
    const bool shared = modulatorShared && wet[0] != nullptr;
    // Each modulator goes where it is read: the output itself when it is the wet signal; else the modulator buffer
    // for the first channel (which stays there for a second channel that shares it) and the second channel's output,
    // which its read replaces.
    float* own[2] = {nullptr, nullptr};
    for (int c = 0; c < 2; ++c)
        if (wet[c] != nullptr && ! (c == 1 && shared))
            own[c] = algorithmValue == ModulateOscillatorByInput ? wet[c] : c == 0 ? modulatorBuffer.data() : wet[1];

    float* phaseModulation[2] = {nullptr, nullptr};
    if (algorithmValue == ModulateInputByOscillator)
        phaseModulation[1] = P (id::Stereo);
    else
        phaseModulation[0] = channelData[0]->input.data(), phaseModulation[1] = channelData[1]->input.data();

    TorvikDSP::MultitimbralOscillatorParameters osc;
    osc.frequencyBuffer = pitchBuffer.data();
    osc.frequencyIsBuffer = true;
    osc.timeShape = 0.5f;
    osc.channelPhaseModulation = phaseModulation;
    osc.timbreBuffer = readP (id::Waveform);
    osc.timbreIsBuffer = true;
    for (int c = 0; c < 2; ++c)
        if (own[c] != nullptr)
            oscillator->process (own[c], frames, static_cast<unsigned long> (c), osc);

    // Both channels take the same low-pass, so two of them are filtered side by side.
    BiquadFilterParameters lowPass;
    lowPass.frequency = 5000.0f;
    lowPass.resonance = -6.0f;
    if (own[0] != nullptr && own[1] != nullptr)
        modulatorFilter->processPair (own[0], own[1], frames, lowPass);
    else
        for (int c = 0; c < 2; ++c)
            if (own[c] != nullptr)
                modulatorFilter->process (own[c], frames, static_cast<unsigned long> (c), lowPass);

    for (int c = 0; c < 2; ++c)
        if (own[c] != nullptr)
            SignalProcessing::mul (own[c], effectEnvelopeBuffer.data(), own[c], frames);

    if (shared && wet[1] != nullptr)
    {
        // The first channel's modulator is this one's too; so is the state it ends in.
        auto& phases = oscillator->groupPhasor.phases;
        phases[1] = phases[0];
        modulatorFilter->copyHistory (0, 1);
    }
    modulators[0] = own[0];
    modulators[1] = shared ? own[0] : own[1];
}

void VeltraneDSPKernel::readWet (int c, float* out, const float* modulator, unsigned long frames, int algorithmValue,
                                 int latencyValue, bool positionsRead)
{
    // The oscillator's output is already the wet signal.
    if (algorithmValue == ModulateOscillatorByInput)
        return;

    // The modulator (or the input) swings the read position around L / 2 samples behind the block.
    ChannelData& data = *channelData[static_cast<std::size_t> (c)];
    const auto L = static_cast<unsigned long> (latencyValue);
    const float* swing = algorithmValue == ModulateInputByOscillator ? modulator : data.input.data();
    const float u = static_cast<float> (L) * 0.5f / static_cast<float> (frames);
    float* positions = readIndexBuffer.data();
    if (! positionsRead)
    {
        SignalProcessing::mul_s_add_s (swing, u, u, positions, frames);

        // Position i + Amount × (L / 2) × (m + 1): exactly i, the input delayed by L, at Amount 0.
        SignalProcessing::mul (positions, readP (id::Amount), positions, frames);
        SignalProcessing::mul_s (positions, static_cast<float> (frames), positions, frames);
        SignalProcessing::add (readRampBuffer, positions, positions, frames);
    }
    SignalProcessing::tableRead (positions, data.history.data(), L + frames, out, frames);
}

void VeltraneDSPKernel::filterCutoff (float* first, float* second, int channel, unsigned long frames)
{
    // Each sub-block takes the frequency at its start, the one sample of it that limitCutoff made hertz.
    const float* hertz = P (id::Cutoff);
    constexpr float resonance = -3.0f;
    for (unsigned long pos = 0; pos < frames; pos += subBlockSize)
    {
        const unsigned long length = std::min<unsigned long> (subBlockSize, frames - pos);
        if (second != nullptr)
            cutoffFilter->processFilterPair (first + pos, second + pos, length, hertz[pos], resonance, 0.0f);
        else
            cutoffFilter->processFilter (first + pos, length, static_cast<unsigned long> (channel), hertz[pos],
                                         resonance, 0.0f);
    }
}

void VeltraneDSPKernel::mixChannel (int c, float* out, unsigned long frames)
{
    outputGain->process (out, frames, blockOutputGain);
    dryWet->process (channelData[static_cast<std::size_t> (c)]->history.data(), out, mixBuffer.data(), out, frames);
}
