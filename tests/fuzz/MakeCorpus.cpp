// Writes the seed inputs of the fuzz targets from what this version writes today: every factory preset file, the
// host state of the processor with each factory preset loaded, settings files written by our writer and by the
// framework's own, and a few answers and names. Usage: make_fuzz_corpus <folder>; one subfolder per target.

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
