#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Steinberg::Vst
{
class IComponent;
}

/** A minimal VST3 host: loads a plug-in bundle through JUCE's VST3PluginFormat as a DAW would, prepares it for a
    rate, a block size and a channel count, and runs audio through it block by block.

    Threads: everything runs on the message thread (the thread that owns the JUCE message manager); render plays
    the audio thread's part on the same thread, as an offline bounce does.
*/
class PluginHost
{
public:
    PluginHost() = default;

    /** Loads the first plug-in of bundle and prepares it; false with a message in error on failure.
        channels is 1 or 2: the layout asked for on both the input and the output. */
    bool load (const juce::File& bundle, double sampleRate, int maximumBlockSize, int channels, juce::String& error);
    /** Creates and prepares the plug-in a description names (a host scans a bundle once and keeps this). */
    bool load (const juce::PluginDescription& description, double sampleRate, int maximumBlockSize, int channels,
               juce::String& error);
    /** The description of the first plug-in of bundle, as a host's scan finds it; false on failure. */
    bool describe (const juce::File& bundle, juce::PluginDescription& description, juce::String& error);

    /** The loaded instance (load must have succeeded). */
    juce::AudioPluginInstance& instance() const { return *plugin; }
    juce::AudioPluginFormatManager& formats() { return formatManager; }

    /** The VST3 component of the loaded instance, through which a DAW saves and restores project data as raw
        bytes; null when the instance is no VST3 plug-in. */
    Steinberg::Vst::IComponent* component() const;

    /** The state the plug-in itself saves (what a DAW stores in a project), without the host's wrapping. */
    juce::MemoryBlock pluginState() const;
    /** Hands the plug-in a state it saved earlier (or one made the same way), as a DAW restoring a project. */
    void setPluginState (const juce::MemoryBlock& state);

    /** Processes audio in place, in consecutive blocks of blockSize frames (the last may be shorter). */
    void render (juce::AudioBuffer<float>& audio, int blockSize);

    /** Runs the message loop for a while, so that notifications the plug-in posts (latency, parameter texts)
        reach the host side. */
    static void pumpMessages (int milliseconds);

    /** The audio of a WAV, AIFF or FLAC file; false when it cannot be read. */
    static bool readAudio (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate);
    /** Writes audio as a 24-bit WAV file, replacing file; false on failure. */
    static bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);

private:
    juce::AudioPluginFormatManager formatManager;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::MidiBuffer midi;
};
