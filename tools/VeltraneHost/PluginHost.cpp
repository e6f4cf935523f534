/*
 * Hosts one VST3 plug-in through JUCE. describe scans a bundle and keeps its first description,
 * and load creates the instance, asks for one input and one output bus of the same layout and
 * prepares it. render then feeds the caller's buffer to processBlock in slices that share its
 * samples. State crosses in JUCE's XML wrapping: pluginState unwraps the base64 text under the
 * IComponent element, and setPluginState wraps it. readAudio and writeWav are static file helpers
 * that need no loaded plug-in.
 */
#include "PluginHost.h"

#include <algorithm>
#include <cmath>

bool PluginHost::load (const juce::File& bundle, double sampleRate, int maximumBlockSize, int channels,
                       juce::String& error)
{
    juce::PluginDescription description;
    return describe (bundle, description, error) && load (description, sampleRate, maximumBlockSize, channels, error);
}

bool PluginHost::describe (const juce::File& bundle, juce::PluginDescription& description, juce::String& error)
{
    // The VST3 format is registered on first use, both here and in the description overload of
    // load, so either entry point may be called first.
    if (formatManager.getNumFormats() == 0)
        formatManager.addFormat (new juce::VST3PluginFormat());

    if (! bundle.exists())
    {
        error = "no plug-in at " + bundle.getFullPathName();
        return false;
    }

    juce::OwnedArray<juce::PluginDescription> descriptions;
    for (auto* format : formatManager.getFormats())
        format->findAllTypesForFile (descriptions, bundle.getFullPathName());
    if (descriptions.isEmpty())
    {
        error = "no plug-in found in " + bundle.getFullPathName();
        return false;
    }
    // A bundle that holds several plug-ins yields the first description found.
    description = *descriptions[0];
    return true;
}

bool PluginHost::load (const juce::PluginDescription& description, double sampleRate, int maximumBlockSize,
                       int channels, juce::String& error)
{
    if (formatManager.getNumFormats() == 0)
        formatManager.addFormat (new juce::VST3PluginFormat());

    plugin = formatManager.createPluginInstance (description, sampleRate, maximumBlockSize, error);
    if (plugin == nullptr)
        return false;

    // Any channel count other than 1 asks for stereo.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! plugin->setBusesLayout (layout))
    {
        error = "the plug-in refuses " + set.getDescription() + " in and out";
        // The refused instance is dropped, so instance() must not be used after a false return.
        plugin.reset();
        return false;
    }

    plugin->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    plugin->prepareToPlay (sampleRate, maximumBlockSize);
    // Space for MIDI events is reserved once here; render clears and reuses the same buffer for
    // every block.
    midi.ensureSize (256);
    return true;
}

namespace
{
// JUCE's VST3 hosting wraps a plug-in's state in this element, the plug-in's own part under "IComponent".
const char* const hostStateTag = "VST3PluginState";
const char* const componentStateTag = "IComponent";
} // namespace

Steinberg::Vst::IComponent* PluginHost::component() const
{
    struct Visitor : juce::ExtensionsVisitor
    {
        // Only a VST3 instance calls this visitor method, so an instance of any other format
        // leaves found null.
        void visitVST3Client (const VST3Client& client) override { found = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* found = nullptr;
    } visitor;
    plugin->getExtensions (visitor);
    return visitor.found;
}

juce::MemoryBlock PluginHost::pluginState() const
{
    juce::MemoryBlock wrapped;
    plugin->getStateInformation (wrapped);
    juce::MemoryBlock state;
    // The result is an empty block when the wrapped data is not JUCE binary XML or has no
    // IComponent child.
    if (const auto xml =
            juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), static_cast<int> (wrapped.getSize())))
        if (const auto* component = xml->getChildByName (componentStateTag))
            state.fromBase64Encoding (component->getAllSubText());
    return state;
}

void PluginHost::setPluginState (const juce::MemoryBlock& state)
{
    // Builds the shape that pluginState takes apart: base64 text under IComponent inside the
    // host's element, stored in JUCE's binary XML form.
    juce::XmlElement wrapped (hostStateTag);
    wrapped.createNewChildElement (componentStateTag)->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock data;
    juce::AudioProcessor::copyXmlToBinary (wrapped, data);
    plugin->setStateInformation (data.getData(), static_cast<int> (data.getSize()));
}

void PluginHost::render (juce::AudioBuffer<float>& audio, int blockSize)
{
    // The larger of the input and output channel counts is used, so audio must hold at least that
    // many channels.
    const int channels = std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    jassert (audio.getNumChannels() >= channels);
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int frames = std::min (blockSize, audio.getNumSamples() - start);
        // The block refers to audio's own samples from start onward, so the plug-in writes its
        // output straight into audio; for example, 1000 frames at block size 512 give blocks of
        // 512 and 488.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, start, frames);
        // Cleared every time, so events the plug-in wrote in one block are not fed back to it in
        // the next.
        midi.clear();
        plugin->processBlock (block, midi);
    }
}

void PluginHost::pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool PluginHost::readAudio (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate)
{
    juce::AudioFormatManager manager;
    manager.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));
    // AudioBuffer counts frames as int, so files longer than that are refused, and so are empty
    // ones.
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > std::numeric_limits<int>::max())
        return false;

    const int frames = static_cast<int> (reader->lengthInSamples);
    audio.setSize (2, frames);
    // Two channels are read, and the right one is asked for only when the file has more than one
    // channel.
    if (! reader->read (&audio, 0, frames, 0, true, reader->numChannels > 1))
        return false;
    // A mono file is copied into the right channel, so the result is always stereo.
    if (reader->numChannels == 1)
        audio.copyFrom (1, 0, audio, 0, 0, frames);
    sampleRate = reader->sampleRate;
    return true;
}

bool PluginHost::writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // JUCE's file output streams append to an existing file, so the old file is deleted first to
    // replace it.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
