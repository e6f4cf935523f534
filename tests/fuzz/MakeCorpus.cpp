// Writes the seed inputs of the fuzz targets from what this version writes today: every factory preset file and a
// pack description, the host state of the processor with each factory preset loaded (alone, and as the VST3
// wrapper stores it, with its private section), settings files written by our writer and by the framework's own
// with favourites whose names hold quotes, favourites texts and settings keys, a few answers and names, and short
// audio files written by the framework's own writers (WAV and AIFF with their metadata chunks, FLAC, Ogg Vorbis).
// Usage: make_fuzz_corpus <folder>; one subfolder per target.

#include "FuzzSupport.h"

#include "Input/SettingsFile.h"
#include "VeltraneFactoryPresets.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <fstream>
#include <iostream>

namespace
{
void writeSeed (const juce::File& folder, const juce::String& name, const void* data, std::size_t size)
{
    folder.createDirectory();
    std::ofstream out (folder.getChildFile (name).getFullPathName().toStdString(), std::ios::binary);
    out.write (static_cast<const char*> (data), static_cast<std::streamsize> (size));
}

void writeSeed (const juce::File& folder, const juce::String& name, std::string_view text)
{
    writeSeed (folder, name, text.data(), text.size());
}

/** Appends the section the framework's VST3 wrapper adds to a plug-in's state when it saves a project: a zero
    64-bit word, its private values, their size as a 64-bit word, and its marker. */
void withPrivateSection (juce::MemoryBlock& state)
{
    juce::MemoryOutputStream out (state, true);
    out.writeInt64 (0);
    juce::MemoryOutputStream privateData;
    juce::ValueTree values ("JUCEPrivateData");
    values.setProperty ("Bypass", false, nullptr);
    values.writeToStream (privateData);
    out.write (privateData.getData(), privateData.getDataSize());
    out.writeInt64 (static_cast<juce::int64> (privateData.getDataSize()));
    out << "JUCEPrivateData";
}

/** Writes frames of a quiet sine per channel in format, with metadata, as the seed name; nothing when this build
    cannot write that kind. */
void writeAudioSeed (const juce::File& folder, const juce::String& name, juce::AudioFormat& format, int channels,
                     int frames, int bits, const juce::StringPairArray& metadata, int quality = 0)
{
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), 44100.0, static_cast<unsigned int> (channels), bits, metadata, quality));
    if (writer == nullptr)
        return;
    stream.release(); // the writer owns it now
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, 0.25f * std::sin (0.05f * static_cast<float> ((c + 1) * i)));
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

void writeAudioSeeds (const juce::File& folder)
{
    juce::StringPairArray wavMetadata (juce::WavAudioFormat::createBWAVMetadata (
        "A seed", "TORVIK", "seed-1", juce::Time (2026, 0, 1, 12, 0), 4410, "A=PCM,F=44100,W=16,M=stereo"));
    wavMetadata.set ("MidiUnityNote", "60");
    wavMetadata.set ("NumSampleLoops", "1");
    wavMetadata.set ("Loop0Start", "10");
    wavMetadata.set ("Loop0End", "50");
    wavMetadata.set ("LowNote", "36");
    wavMetadata.set ("HighNote", "96");
    wavMetadata.set ("NumCuePoints", "2");
    wavMetadata.set ("Cue0Identifier", "1");
    wavMetadata.set ("Cue0Offset", "8");
    wavMetadata.set ("Cue1Identifier", "2");
    wavMetadata.set ("Cue1Offset", "40");
    wavMetadata.set ("NumCueLabels", "1");
    wavMetadata.set ("CueLabel0Identifier", "1");
    wavMetadata.set ("CueLabel0Text", "start");
    wavMetadata.set (juce::WavAudioFormat::riffInfoTitle, "Seed");
    juce::StringPairArray aiffMetadata;
    aiffMetadata.set ("MidiUnityNote", "60");
    aiffMetadata.set ("NumCuePoints", "1");
    aiffMetadata.set ("NumCueLabels", "1");
    aiffMetadata.set ("Cue0Identifier", "1");
    aiffMetadata.set ("Cue0Offset", "8");
    aiffMetadata.set ("CueLabel0Identifier", "1");
    aiffMetadata.set ("CueLabel0Text", "start");

    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    writeAudioSeed (folder, "mono16.wav", wav, 1, 64, 16, {});
    writeAudioSeed (folder, "stereo24-metadata.wav", wav, 2, 64, 24, wavMetadata);
    writeAudioSeed (folder, "stereo32.wav", wav, 2, 32, 32, {});
    writeAudioSeed (folder, "stereo16.aiff", aiff, 2, 64, 16, {});
    writeAudioSeed (folder, "mono24-metadata.aiff", aiff, 1, 64, 24, aiffMetadata);
    writeAudioSeed (folder, "stereo16.flac", flac, 2, 256, 16, {});
    writeAudioSeed (folder, "mono24.flac", flac, 1, 128, 24, {});
    writeAudioSeed (folder, "stereo.ogg", ogg, 2, 512, 16, {});
}

const juce::String quotedFavourites ("USER/12\" BASS\nFACTORY/SHAKY\nUSER/\"NICK\"\nUSER/A\"B/C\n");
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_fuzz_corpus <folder>\n";
        return 2;
    }
    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    auto& processor = FuzzSupport::processor();

    juce::MemoryInputStream archiveStream (VeltraneFactoryPresets::FactoryPresets_zip,
                                           static_cast<size_t> (VeltraneFactoryPresets::FactoryPresets_zipSize), false);
    juce::ZipFile archive (archiveStream);
    int presets = 0;
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto entryName = archive.getEntry (i)->filename;
        if (! entryName.endsWith (".vlprs"))
            continue;
        const std::unique_ptr<juce::InputStream> entry (archive.createStreamForEntry (i));
        juce::MemoryBlock content;
        entry->readIntoMemoryBlock (content);
        writeSeed (root.getChildFile ("preset_text"), "factory-" + juce::String (i), content.getData(),
                   content.getSize());

        const auto presetName =
            entryName.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
        processor.presetManager->setPreset (presetName, true);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        writeSeed (root.getChildFile ("host_state"), "factory-" + juce::String (i), state.getData(), state.getSize());
        withPrivateSection (state);
        writeSeed (root.getChildFile ("component_state"), "factory-" + juce::String (i), state.getData(),
                   state.getSize());
        ++presets;
    }

    const auto settings = root.getChildFile ("settings_file");
    writeSeed (settings, "ours",
               SettingsFile::serialise ({{"displayName", "TORVIK Veltrane"},
                                         {"favouritePresets", "FACTORY/SHAKY\nFACTORY/WOBBY\nUSER/MY SOUND\n"}}));
    {
        const auto file = settings.getChildFile ("framework");
        juce::PropertiesFile::Options options;
        options.applicationName = "TORVIK Veltrane";
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        options.millisecondsBeforeSaving = -1;
        file.deleteFile();
        juce::PropertiesFile written (file, options);
        written.setValue ("displayName", "TORVIK Veltrane");
        written.setValue ("favouritePresets", "FACTORY/SUBTLE LOWER VOICE\n");
        written.saveIfNeeded();
    }

    writeSeed (settings, "quoted favourites",
               SettingsFile::serialise ({{"displayName", "TORVIK Veltrane"}, {"favouritePresets", quotedFavourites}}));

    const auto favourites = root.getChildFile ("favourites_text");
    writeSeed (favourites, "quoted", quotedFavourites.toStdString());
    writeSeed (favourites, "pairs",
               std::string ("USER") + '\0' + "12\" BASS" + '\0' + "FACTORY" + '\0' + "SHAKY" + '\0' + "USER" + '\0' +
                   "\"NICK\"");

    const auto keys = root.getChildFile ("settings_keys");
    writeSeed (keys, "ours",
               std::string ("displayName") + '\0' + "TORVIK Veltrane" + '\0' + "favouritePresets" + '\0' +
                   quotedFavourites.toStdString());
    writeSeed (keys, "repeated",
               std::string ("a") + '\0' + "1" + '\0' + "b" + '\0' + "2" + '\0' + "a" + '\0' + "3" + '\0' + '\0' + "4");

    writeSeed (root.getChildFile ("preset_text"), "pack",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>PackName</key>"
               "<string>Factory Pack</string><key>PackDescription</key><string>Sounds \"made\" here</string>"
               "<key>PackDescription_desktop</key><string>For the desktop</string><key>WebURL</key>"
               "<string>https://torvik.example/packs/factory</string></dict></plist>\n");

    const auto answers = root.getChildFile ("online_answer");
    writeSeed (answers, "version", "1.4.2\r\n");
    writeSeed (answers, "link", "https://torvik.example/help/veltrane?topic=presets#saving\n");

    const auto names = root.getChildFile ("typed_name");
    writeSeed (names, "plain", "My Sound");
    writeSeed (names, "accented", "\xc3\x89lan vital 2");
    writeSeed (names, "device", "COM1.sound");

    writeAudioSeeds (root.getChildFile ("audio_file"));

    std::cout << "wrote seeds of " << presets << " factory presets into " << root.getFullPathName() << std::endl;
    std::_Exit (0); // the processor is shared for a whole fuzz run and is not torn down
}
