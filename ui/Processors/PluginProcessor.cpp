#include "PluginProcessor.h"

#include "Common/DSPKernel.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/ParameterRamper.h"
#include "Common/Text/NumberText.h"
#include "Input/UnicodeString.h"
#include "Preset/PresetParser.h"
#include "Processors/ProductInfo.h"
#include "UI/Controls/HostParameterAssignment.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace
{
const juce::Identifier stateType ("Parameters");
const juce::Identifier paramType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");
const juce::Identifier presetNameProperty ("PresetName");
const juce::Identifier presetModifiedProperty ("HasPresetBeenModified");

constexpr int parameterVersionHint = 1;
constexpr std::size_t reservedSlices = 64;
constexpr std::size_t reservedSliceMessages = 32;
constexpr int reservedOutgoingMidiBytes = 2048;

/** The host works in steps of 0.001 of the normalised range for a parameter with its own transforms. */
float roundToThousandth (float v)
{
    return roundHalfAwayFromZero (v * 1000.0f) / 1000.0f;
}

/** Hosts send typed text through getValueForText: each host parameter reads it the way its kernel parameter
    reads its own texts, and keeps its value when the text stands for none. */
class TypedFloatParameter final : public juce::AudioParameterFloat
{
public:
    TypedFloatParameter (const Parameter& p, const juce::ParameterID& id, const juce::NormalisableRange<float>& valueRange,
                         const juce::AudioParameterFloatAttributes& attributes)
        : juce::AudioParameterFloat (id, p.name, valueRange, p.defaultValue, attributes), source (p)
    {
    }

    float getValueForText (const juce::String& text) const override
    {
        const auto typed = source.valueFromString (text.toStdString());
        return convertTo0to1 (typed ? *typed : static_cast<float> (get()));
    }

private:
    const Parameter& source;
};

/** A whole-numbered parameter, discrete to hosts with one step per value: JUCE 7.0.5's AudioParameterInt is not,
    so its VST3 export reports a continuous parameter (step count 0). */
class TypedIntParameter final : public juce::AudioParameterInt
{
public:
    TypedIntParameter (const Parameter& p, const juce::ParameterID& id,
                       const juce::AudioParameterIntAttributes& attributes)
        : juce::AudioParameterInt (id, p.name, static_cast<int> (p.minValue), static_cast<int> (p.maxValue),
                                   static_cast<int> (p.defaultValue), attributes),
          source (p)
    {
    }

    bool isDiscrete() const override { return true; }

    float getValueForText (const juce::String& text) const override
    {
        const auto typed = source.valueFromString (text.toStdString());
        return convertTo0to1 (typed ? *typed : static_cast<float> (get()));
    }

private:
    const Parameter& source;
};

class TypedBoolParameter final : public juce::AudioParameterBool
{
public:
    TypedBoolParameter (const Parameter& p, const juce::ParameterID& id)
        : juce::AudioParameterBool (id, p.name, p.defaultValue != 0.0f), source (p)
    {
    }

    float getValueForText (const juce::String& text) const override
    {
        const auto typed = source.valueFromString (text.toStdString());
        return convertTo0to1 (typed ? *typed : static_cast<float> (get()));
    }

private:
    const Parameter& source;
};

std::unique_ptr<juce::RangedAudioParameter> makeHostParameter (const Parameter& p)
{
    const juce::ParameterID id (p.name, parameterVersionHint);

    if (p.unit == ParameterUnit::Integer)
    {
        auto text = [&p] (int value, int) -> juce::String
        { return p.textFunction ? p.textFunction (value) : p.stringFromValue (static_cast<float> (value)); };
        return std::make_unique<TypedIntParameter> (
            p, id, juce::AudioParameterIntAttributes().withStringFromValueFunction (text));
    }

    if (p.unit == ParameterUnit::OnOff)
        return std::make_unique<TypedBoolParameter> (p, id);

    juce::NormalisableRange<float> range (p.minValue, p.maxValue, 0.0f, 1.0f);
    if (p.fromNormalised != nullptr && p.toNormalised != nullptr)
    {
        const auto from = p.fromNormalised;
        const auto to = p.toNormalised;
        range = juce::NormalisableRange<float> (
            p.minValue, p.maxValue,
            [from] (float start, float end, float normalised)
            {
                float v = roundToThousandth (normalised);
                from (start, end, &v, 1);
                return v;
            },
            [to] (float start, float end, float plain)
            {
                float v = plain;
                to (start, end, &v, 1);
                return roundToThousandth (v);
            });
    }
    auto text = [&p] (float value, int) -> juce::String { return p.stringFromValue (value); };
    return std::make_unique<TypedFloatParameter> (
        p, id, range, juce::AudioParameterFloatAttributes().withStringFromValueFunction (text));
}

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (DSPKernel& kernel)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto* p : kernel.getParameters()->dspParameters)
        layout.add (makeHostParameter (*p));
    return layout;
}

/** The XML of a state written by copyXmlToBinary (a magic number, the text's length, the text and a zero byte),
    or null. A state is outside input: its text is read by the hostile-input reader with the preset reader's limits,
    never by the framework's own reader. */
std::unique_ptr<juce::XmlElement> readBinaryXml (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 binaryXmlMagic = 0x21324356; // copyXmlToBinary's header
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return nullptr;
    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (length <= 0)
        return nullptr;
    std::string_view text (static_cast<const char*> (data) + 8,
                           static_cast<std::size_t> (std::min (sizeInBytes - 8, length)));
    // The framework's reader stopped at a zero byte; so does this one.
    text = text.substr (0, text.find ('\0'));
    return PresetParser::parseBytes (text);
}

/** Whether text is a plain decimal number (no "nan", "inf" or hexadecimal forms), so it can be parsed without
    depending on the locale. */
bool isPlainNumber (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789+-.eE") && text.containsAnyOf ("0123456789");
}

/** The number at the start of a stored value's text, read in the classic locale; NaN when the text is no plain
    number or its number lies beyond a double's range. The reader takes an exponent of any length (the framework's
    reader would overflow its own exponent on one of more than nine digits). */
double storedNumber (const juce::String& text)
{
    if (! isPlainNumber (text))
        return std::nan ("");
    const auto value = NumberText::leadingNumber (text.toStdString());
    return value && std::isfinite (*value) ? *value : std::nan ("");
}
} // namespace

PluginProcessor::PluginProcessor (DSPKernel* dspKernel, std::string product, PresetManager* presets,
                                  const BusesProperties& buses, OnlineFetch::Timeouts onlineTimeouts)
    : juce::AudioProcessor (buses), kernel (dspKernel),
      treeState (*this, &undoManager, stateType, makeLayout (*kernel)), presetManager (presets),
      productIdentifier (std::move (product)),
      onlineFetch (productIdentifier, onlineTimeouts.connectionMs, onlineTimeouts.totalMs),
      midiTimeOrigin (juce::Time::getMillisecondCounterHiRes() * 10.0)
{
    slices.resize (reservedSlices);
    outgoingMidi.ensureSize (reservedOutgoingMidiBytes);

    startTimerHz (60);

    for (const auto* p : kernel->getParameters()->dspParameters)
    {
        treeState.addParameterListener (p->name, this);
        kernel->setParameter (static_cast<unsigned long> (p->id), p->defaultValue);
    }

    presetManager->init (this, kernel.get(), treeState.copyState().createCopy());

    backgroundTasks.push_back (std::async (std::launch::async, [this] { retrieveOnlineData(); }));
}

PluginProcessor::~PluginProcessor()
{
    stopTimer();
    // Closing an instance never waits for a slow service.
    onlineFetch.cancel();
    backgroundTasks.clear();
    presetManager->saveFavoritePresets();
    for (const auto* p : kernel->getParameters()->dspParameters)
        treeState.removeParameterListener (p->name, this);
    kernel.reset();
    presetManager.reset();
}

const juce::String PluginProcessor::getName() const
{
    return ProductInfo::name;
}

bool PluginProcessor::acceptsMidi() const
{
    return false;
}

bool PluginProcessor::producesMidi() const
{
    return false;
}

bool PluginProcessor::isMidiEffect() const
{
    return false;
}

double PluginProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

int PluginProcessor::getNumPrograms()
{
    return 1;
}

int PluginProcessor::getCurrentProgram()
{
    return 0;
}

void PluginProcessor::setCurrentProgram (int) {}

const juce::String PluginProcessor::getProgramName (int)
{
    // Hosts and the VST3 validator expect every program to have a name; the one program is fixed.
    return "Default";
}

void PluginProcessor::changeProgramName (int, const juce::String&) {}

bool PluginProcessor::hasEditor() const
{
    return true;
}

void PluginProcessor::prepareToPlay (double sampleRate, int)
{
    const auto* output = getBus (false, 0);
    kernel->init (output != nullptr ? output->getNumberOfChannels() : 0, sampleRate);
    kernel->setup();
    // Room for a block's MIDI only where a host delivers any: a processor without a MIDI input gets none.
    if (acceptsMidi())
        for (auto& slice : slices)
            slice.messages.reserve (reservedSliceMessages);
    // A host may read the latency right after preparing, before any block: the figure for the current settings.
    setLatencySamples (kernel->getLatency());
    presetManager->sortPresets();
}

void PluginProcessor::releaseResources() {}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.inputBuses.size() > 0 && layouts.getMainInputChannelSet() == output;
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // Decaying state (envelopes, filters, tails) would otherwise reach subnormal values: slow, and emitted.
    const juce::ScopedNoDenormals noDenormals;
    const int frames = buffer.getNumSamples();
    if (frames == 0)
    {
        midiMessages.clear();
        return;
    }

    checkTransport();

    // The kernel's work buffers hold maxSliceFrames samples: a longer block runs as consecutive pieces, each
    // seen by the kernel like a block of its own, starting where the previous one ended.
    auto& transport = kernel->transportState;
    auto& context = kernel->musicalContext;
    const double blockStartSamples = transport.samplePosition;
    const double blockStartPpq = context.ppqPosition;
    for (int pieceStart = 0; pieceStart < frames; pieceStart += maxSliceFrames)
    {
        const int pieceFrames = std::min (maxSliceFrames, frames - pieceStart);
        if (pieceStart > 0 && transport.playing)
        {
            transport.samplePosition = blockStartSamples + pieceStart;
            context.ppqPosition = blockStartPpq + pieceStart * context.tempo / (60.0 * kernel->sampleRate);
        }
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), pieceStart,
                                        pieceFrames);
        processPiece (piece, midiMessages, pieceStart);
    }
    transport.samplePosition = blockStartSamples;
    context.ppqPosition = blockStartPpq;

    outgoingMidi.clear();
    checkOutMidiEvents (outgoingMidi);
    midiMessages.clear();
    if (! outgoingMidi.isEmpty())
        midiMessages.addEvents (outgoingMidi, 0, -1, 0);
}

void PluginProcessor::processPiece (juce::AudioBuffer<float>& piece, const juce::MidiBuffer& midiMessages,
                                    int pieceStart)
{
    const auto frames = static_cast<std::uint64_t> (piece.getNumSamples());
    std::size_t count = 1;
    slices[0].start = 0;
    slices[0].end = frames;
    slices[0].messages.clear();

    for (const auto metadata : midiMessages)
    {
        const int relative = metadata.samplePosition - pieceStart;
        if (relative < 0 || relative >= static_cast<int> (frames))
            continue;
        const auto position = static_cast<std::uint64_t> (relative);
        auto message = metadata.getMessage();
        message.setTimeStamp (static_cast<double> (relative));

        auto& current = slices[count - 1];
        const bool isNote = message.isNoteOn (true) || message.isNoteOff (true);
        if (isNote && position != current.start && count < slices.size())
        {
            current.end = position;
            auto& next = slices[count++];
            next.start = position;
            next.end = frames;
            next.messages.clear();
            next.messages.push_back (message);
        }
        else
        {
            current.messages.push_back (message);
        }
    }

    for (std::size_t i = 0; i < count; ++i)
    {
        handleMidiMessages (slices[i].messages);
        process (piece, static_cast<unsigned long> (slices[i].end - slices[i].start),
                 static_cast<unsigned long> (slices[i].start));
    }
}

void PluginProcessor::checkTransport()
{
    auto* head = getPlayHead();
    if (head == nullptr)
        return;
    const auto position = head->getPosition();
    if (! position.hasValue())
        return;

    if (const auto bpm = position->getBpm())
        kernel->musicalContext.tempo = *bpm;
    if (const auto ppq = position->getPpqPosition())
        kernel->musicalContext.ppqPosition = *ppq;
    if (const auto signature = position->getTimeSignature())
    {
        kernel->musicalContext.timeSignatureNumerator = static_cast<double> (signature->numerator);
        kernel->musicalContext.timeSignatureDenominator = signature->denominator;
    }
    if (const auto samples = position->getTimeInSamples())
        kernel->transportState.samplePosition = static_cast<double> (*samples);
    if (const auto loop = position->getLoopPoints())
    {
        kernel->transportState.loopStartPpq = loop->ppqStart;
        kernel->transportState.loopEndPpq = loop->ppqEnd;
    }
    kernel->transportState.playing = position->getIsPlaying();
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = treeState.copyState();
    presetManager->getExtraStateInformation (state);
    const auto* current = presetManager->currentPreset;
    state.setProperty (presetNameProperty, current != nullptr ? current->name : juce::String ("Default"), nullptr);
    state.setProperty (presetModifiedProperty, static_cast<bool> (presetManager->presetModified), nullptr);
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

std::unique_ptr<juce::XmlElement> PluginProcessor::readStateXml (const void* data, int sizeInBytes)
{
    return readBinaryXml (data, sizeInBytes);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateType.toString()))
        return;

    kernel->requestClear();
    treeState.replaceState (sanitisedState (*xml));
    presetManager->setExtraStateInformation (*xml);
    presetManager->savedPresetName = xml->getStringAttribute (presetNameProperty.toString());
    presetManager->presetModified = xml->getBoolAttribute (presetModifiedProperty.toString());
    presetManager->setPreset (presetManager->savedPresetName, false);
}

juce::ValueTree PluginProcessor::sanitisedState (const juce::XmlElement& xml) const
{
    juce::ValueTree state (stateType);
    // In the order of the current tree, which the parameter tree made in ascending order of the ids.
    for (const auto& current : treeState.state)
    {
        auto* ranged = treeState.getParameter (current.getProperty (idProperty).toString());
        if (ranged == nullptr)
            continue;

        const auto range = ranged->getNormalisableRange();
        // A parameter the state does not name takes its default, as the framework restores a whole state.
        float value = range.convertFrom0to1 (ranged->getDefaultValue());
        if (const auto* child = xml.getChildByAttribute (idProperty.toString(), ranged->paramID))
        {
            const auto text = UnicodeString::trimmed (child->getStringAttribute (valueProperty.toString()));
            const double parsed = storedNumber (text);
            // A value that cannot be read takes the default too: the same state always opens the same way.
            if (std::isfinite (parsed))
                value = juce::jlimit (range.start, range.end, static_cast<float> (parsed));
        }
        state.appendChild (juce::ValueTree (paramType, {{idProperty, ranged->paramID}, {valueProperty, value}}),
                           nullptr);
    }
    return state;
}

bool PluginProcessor::hasKeyboard()
{
    return false;
}

void PluginProcessor::randomize()
{
    HostParameterAssignment::beginUndoTransaction (&treeState);
    for (const auto& [p, value] : kernel->randomize())
    {
        auto* parameter = treeState.getParameter (p->name);
        if (parameter == nullptr)
            continue;
        const auto normalised = parameter->convertTo0to1 (value);
        if (normalised != parameter->getValue())
            parameter->setValueNotifyingHost (normalised);
    }
}

void PluginProcessor::replaceTreeState (juce::ValueTree state)
{
    kernel->requestClear();
    treeState.replaceState (state);
}

void PluginProcessor::saveFavoritePresets (juce::String text)
{
    appProperties.saveFavoritePresets (text);
}

void PluginProcessor::retrieveFavoritePresets()
{
    const auto text = appProperties.retrieveFavoritePresets();
    if (text.isNotEmpty())
        presetManager->retrieveFavoritePresets (text);
}

ParameterList* PluginProcessor::getParameters()
{
    return kernel->getParameters();
}

juce::ValueTree PluginProcessor::getCurrentTreeState()
{
    return treeState.copyState();
}

void PluginProcessor::handleMidiMessages (const std::vector<juce::MidiMessage>& messages)
{
    if (messages.empty())
        return;
    const double now = juce::Time::getMillisecondCounterHiRes() * 10.0 - midiTimeOrigin;
    for (const auto& message : messages)
    {
        unsigned char bytes[3] = {};
        std::copy_n (message.getRawData(), std::min (3, message.getRawDataSize()), bytes);
        const auto time = static_cast<std::int64_t> (now + message.getTimeStamp());
        kernel->handleMIDIEvent (bytes, time, static_cast<std::int64_t> (message.getTimeStamp()));
    }
}

void PluginProcessor::midiPanic()
{
    kernel->midiPanic();
}

void PluginProcessor::checkOutMidiEvents (juce::MidiBuffer&) {}

float PluginProcessor::getParameterValue (int index)
{
    const auto* entry = kernel->getParameters()->parametersById.at (static_cast<std::size_t> (index));
    if (const auto* value = treeState.getRawParameterValue (entry->name))
        return value->load();
    return 0.0f;
}

void PluginProcessor::setParameterValue (int index, float value)
{
    const auto* entry = kernel->getParameters()->parametersById.at (static_cast<std::size_t> (index));
    pendingParameterValues[entry->name] = value;
}

bool PluginProcessor::idMatchesParameter (const juce::String& id, int index) noexcept
{
    // Compared in place: host automation calls this on the audio thread, where a string may not be built nor an
    // exception thrown.
    const auto& entries = kernel->getParameters()->parametersById;
    if (index < 0 || static_cast<std::size_t> (index) >= entries.size() ||
        entries[static_cast<std::size_t> (index)] == nullptr)
        return false;
    return id == entries[static_cast<std::size_t> (index)]->name.c_str();
}

void PluginProcessor::undo()
{
    // The last gesture's values may still wait for the tree's timer: recorded first, they are what is taken back.
    HostParameterAssignment::recordPendingValues (&treeState);
    if (undoManager.canUndo())
        undoManager.undo();
}

void PluginProcessor::redo()
{
    // Values of a gesture since the last undo, recorded first, end the redo history as they would on the timer.
    HostParameterAssignment::recordPendingValues (&treeState);
    if (undoManager.canRedo())
        undoManager.redo();
}

juce::String PluginProcessor::getLatestVersion() const
{
    const std::lock_guard<std::mutex> lock (onlineTextsLock);
    return latestVersion;
}

juce::String PluginProcessor::getNoticeLink() const
{
    const std::lock_guard<std::mutex> lock (onlineTextsLock);
    return noticeLink;
}

void PluginProcessor::retrieveOnlineData()
{
    const auto version = onlineFetch.fetchLatestVersion();
    {
        const std::lock_guard<std::mutex> lock (onlineTextsLock);
        latestVersion = version;
    }
    const auto link = onlineFetch.fetchHelpLink();
    {
        const std::lock_guard<std::mutex> lock (onlineTextsLock);
        noticeLink = link;
    }
}

void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    for (const auto* p : kernel->getParameters()->dspParameters)
        if (parameterID == p->name.c_str())
            kernel->setParameter (static_cast<unsigned long> (p->id), newValue);
    presetManager->parameterHasChanged();
}

void PluginProcessor::timerCallback()
{
    // Should a host prepare the processor off the message thread, the re-sort left pending there happens here.
    presetManager->sortPresets();

    // A new latency (Algorithm or Intensity changed, by automation too) reaches the host from here: reporting it
    // takes the framework's listener lock and, in its VST3 wrapper, posts a message, neither of which the audio
    // thread may do.
    setLatencySamples (kernel->getLatency());

    for (const auto& [name, value] : pendingParameterValues)
    {
        auto* parameter = treeState.getParameter (name);
        if (parameter == nullptr)
            continue;
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
    pendingParameterValues.clear();
}
