#include "PluginHost.h"

#include <algorithm>
#include <cmath>

bool PluginHost::load (const juce::File& bundle, double sampleRate, int maximumBlockSize, int channels,
                       juce::String& error)
{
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

    plugin = formatManager.createPluginInstance (*descriptions[0], sampleRate, maximumBlockSize, error);
    if (plugin == nullptr)
        return false;

    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! plugin->setBusesLayout (layout))
    {
        error = "the plug-in refuses " + set.getDescription() + " in and out";
        plugin.reset();
        return false;
    }

    plugin->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    plugin->prepareToPlay (sampleRate, maximumBlockSize);
    midi.ensureSize (256);
    return true;
}

namespace
{
// JUCE's VST3 hosting wraps a plug-in's state in this element, the plug-in's own part under "IComponent".
const char* const hostStateTag = "VST3PluginState";
const char* const componentStateTag = "IComponent";
} // namespace

juce::MemoryBlock PluginHost::pluginState() const
{
    juce::MemoryBlock wrapped;
    plugin->getStateInformation (wrapped);
    juce::MemoryBlock state;
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), static_cast<int> (wrapped.getSize())))
        if (const auto* component = xml->getChildByName (componentStateTag))
            state.fromBase64Encoding (component->getAllSubText());
    return state;
}

void PluginHost::setPluginState (const juce::MemoryBlock& state)
{
    juce::XmlElement wrapped (hostStateTag);
    wrapped.createNewChildElement (componentStateTag)->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock data;
    juce::AudioProcessor::copyXmlToBinary (wrapped, data);
    plugin->setStateInformation (data.getData(), static_cast<int> (data.getSize()));
}

void PluginHost::render (juce::AudioBuffer<float>& audio, int blockSize)
{
    const int channels = std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    jassert (audio.getNumChannels() >= channels);
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int frames = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, start, frames);
        midi.clear();
        plugin->processBlock (block, midi);
    }
}

void PluginHost::pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::AudioBuffer<float> PluginHost::testTone (double sampleRate, double seconds)
{
    const int frames = static_cast<int> (sampleRate * seconds);
    juce::AudioBuffer<float> tone (2, frames);
    const double attack = 0.1 * sampleRate;
    const double release = 0.3 * sampleRate;
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / sampleRate;
        const double vibrato = std::pow (2.0, (1.0 / 3.0) / 12.0 * std::sin (juce::MathConstants<double>::twoPi * 5.5 * t));
        phase += 220.0 * vibrato / sampleRate;
        phase -= std::floor (phase);

        double voice = 0.0;
        for (int k = 1; k <= 8; ++k)
            voice += std::sin (juce::MathConstants<double>::twoPi * k * phase) / std::pow (k, 1.3);

        const double envelope = std::min ({1.0, i / attack, (frames - i) / release});
        const auto sample = static_cast<float> (0.17 * envelope * voice);
        tone.setSample (0, i, sample);
        tone.setSample (1, i, sample);
    }
    return tone;
}

bool PluginHost::readAudio (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate)
{
    juce::AudioFormatManager manager;
    manager.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > std::numeric_limits<int>::max())
        return false;

    const int frames = static_cast<int> (reader->lengthInSamples);
    audio.setSize (2, frames);
    if (! reader->read (&audio, 0, frames, 0, true, reader->numChannels > 1))
        return false;
    if (reader->numChannels == 1)
        audio.copyFrom (1, 0, audio, 0, 0, frames);
    sampleRate = reader->sampleRate;
    return true;
}

bool PluginHost::writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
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
