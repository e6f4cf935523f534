// Writes the seed inputs of the fuzz targets from what this version writes today: every factory preset file and a
// pack description, the host state of the processor with each factory preset loaded (alone, and as the VST3
// wrapper stores it, with its private section), settings files written by our writer and by the framework's own
// with favourites whose names hold quotes, favourites texts and settings keys, and a few answers and names.
// Usage: make_fuzz_corpus <folder>; one subfolder per target.

#include "FuzzSupport.h"

#include "Input/SettingsFile.h"
#include "VeltraneFactoryPresets.h"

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

    std::cout << "wrote seeds of " << presets << " factory presets into " << root.getFullPathName() << std::endl;
    std::_Exit (0); // the processor is shared for a whole fuzz run and is not torn down
}
