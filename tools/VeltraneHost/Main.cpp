/*
 * Command-line renderer: it turns the options into a plug-in bundle, an optional factory preset,
 * an input file or a test-tone length, a block size and an output path. It then loads the plug-in
 * with a stereo input and output at the audio's sample rate, hands it the preset's state when a
 * preset is named, processes the audio in place block by block and writes the result as a WAV.
 * Each error path prints one line to stderr through fail and ends with exit status 1.
 */
#include "FactoryPresetState.h"
#include "Input/UnicodeString.h"
#include "PluginHost.h"
#include "TestTone.h"

#include "VeltraneFactoryPresets.h"

#include <cstdio>

namespace
{
// VELTRANE_PRODUCT_NAME is joined to the neighbouring literals at compile time, so it must expand
// to a string literal.
const char* const usage =
    "usage: VeltraneHost [--plugin BUNDLE.vst3] [--preset NAME] [--input IN.wav] [--output OUT.wav]\n"
    "                    [--block FRAMES] [--seconds S]\n"
    "Renders IN.wav (or a sung-like test tone of S seconds, 4 by default) through the plug-in\n"
    "(by default ~/.vst3/" VELTRANE_PRODUCT_NAME ".vst3) with the factory preset NAME (by default the plug-in's\n"
    "start-up preset) to OUT.wav (by default veltrane-render.wav).\n";

int fail (const juce::String& message)
{
    std::fprintf (stderr, "VeltraneHost: %s\n", message.toRawUTF8());
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::File bundle = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                            .getChildFile (".vst3")
                            .getChildFile (VELTRANE_PRODUCT_NAME ".vst3");
    juce::File input;
    juce::String preset;
    juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile ("veltrane-render.wav");
    int blockSize = 512;
    double seconds = 4.0;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String option (argv[i]);
        if (option == "--help" || option == "-h")
        {
            std::fputs (usage, stdout);
            return 0;
        }
        // Every option except --help and -h takes the next argument as its value, even an unknown
        // option, which is rejected only after its value is taken.
        if (i + 1 >= argc)
            return fail ("missing value after " + option + "\n" + usage);
        const juce::String value (argv[++i]);
        // Resolved against the working directory for every option, whether relative or absolute;
        // only --plugin, --input and --output use it.
        const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        if (option == "--plugin")
            bundle = path;
        else if (option == "--preset")
            preset = value;
        else if (option == "--input")
            input = path;
        else if (option == "--output")
            output = path;
        else if (option == "--block")
            blockSize = value.getIntValue();
        else if (option == "--seconds")
            seconds = value.getDoubleValue();
        else
            return fail ("unknown option " + option + "\n" + usage);
    }
    // A --block or --seconds value that is no number reads as 0 and is rejected here, and the
    // negated test on seconds also rejects NaN.
    if (blockSize < 1 || blockSize > 65536)
        return fail ("the block size must be 1 to 65536 frames");
    if (! (seconds > 0.0 && seconds <= 600.0))
        return fail ("the test tone lasts more than 0 and at most 600 seconds");

    // The test tone is made at 48 kHz; an input file replaces this with its own rate, and the
    // plug-in is then prepared at that rate.
    double sampleRate = 48000.0;
    juce::AudioBuffer<float> audio;
    if (input != juce::File())
    {
        if (! PluginHost::readAudio (input, audio, sampleRate))
            return fail ("cannot read audio from " + input.getFullPathName());
    }
    else
    {
        audio = TestTone::make (sampleRate, seconds);
    }

    PluginHost host;
    juce::String error;
    // Two channels in and out match both sources, since readAudio and the test tone each give a
    // two-channel buffer.
    if (! host.load (bundle, sampleRate, blockSize, 2, error))
        return fail (error);

    if (preset.isNotEmpty())
    {
        // As a DAW restores a project: the plug-in receives the state that names the preset.
        const auto* archive = VeltraneFactoryPresets::FactoryPresets_zip;
        const int archiveSize = VeltraneFactoryPresets::FactoryPresets_zipSize;
        juce::MemoryBlock state;
        if (! FactoryPresetState::make (archive, archiveSize, preset, state))
            return fail ("no factory preset " + preset + "; the factory presets are:\n  " +
                         FactoryPresetState::names (archive, archiveSize).joinIntoString ("\n  "));
        host.setPluginState (state);
    }

    host.render (audio, blockSize);
    host.instance().releaseResources();

    if (! PluginHost::writeWav (output, audio, sampleRate))
        return fail ("cannot write " + output.getFullPathName());

    // The length is frames over rate: for example, 192000 frames at 48 kHz print as 4.0 s.
    std::printf ("Rendered %.1f s through %s (%s), preset %s\nOutput: %s\n", audio.getNumSamples() / sampleRate,
                 host.instance().getName().toRawUTF8(), bundle.getFullPathName().toRawUTF8(),
                 preset.isNotEmpty() ? UnicodeString::upperCase (preset).toRawUTF8() : "at start-up",
                 output.getFullPathName().toRawUTF8());
    return 0;
}
