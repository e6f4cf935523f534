/*
 * Reads preset files out of an in-memory ZIP archive without copying it. `names` lists every
 * preset entry, and `make` turns the first entry matching a name into saved processor state. Both
 * match on the upper-cased file name after its last slash, minus the extension.
 */
#include "FactoryPresetState.h"

#include "Engine/VeltraneParameterList.h"
#include "Input/UnicodeString.h"
#include "Preset/PresetParser.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
const juce::String presetExtension = ".vlprs";

/** The preset name of an archive entry, or empty when the entry is not a preset file. */
juce::String presetNameOf (const juce::ZipFile::ZipEntry& entry)
{
    // The extension check ignores case, so folder entries such as "Presets/" yield an empty name.
    if (! UnicodeString::equalIgnoringCase (entry.filename.getLastCharacters (presetExtension.length()),
                                            presetExtension))
        return {};
    // For example, "Presets/Factory/Wobby.vlprs" becomes "WOBBY".
    return UnicodeString::upperCase (
        entry.filename.fromLastOccurrenceOf ("/", false, false).dropLastCharacters (presetExtension.length()));
}
} // namespace

juce::StringArray FactoryPresetState::names (const void* archive, int archiveSize)
{
    juce::MemoryInputStream stream (archive, static_cast<size_t> (archiveSize), false);
    juce::ZipFile zip (stream);
    juce::StringArray result;
    // Entries are kept in archive order, and duplicates are not removed.
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto name = presetNameOf (*zip.getEntry (i)); name.isNotEmpty())
            result.add (name);
    return result;
}

bool FactoryPresetState::make (const void* archive, int archiveSize, const juce::String& name, juce::MemoryBlock& state)
{
    juce::MemoryInputStream stream (archive, static_cast<size_t> (archiveSize), false);
    juce::ZipFile zip (stream);
    const auto wanted = UnicodeString::upperCase (name);
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        // If the first matching entry fails to parse, `make` returns false without trying later
        // entries.
        if (presetNameOf (*zip.getEntry (i)) != wanted)
            continue;
        const std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (i));
        const auto document = entry != nullptr ? PresetParser::parseStream (*entry) : nullptr;
        if (document == nullptr)
            return false;

        VeltraneParameterList parameters;
        PresetParser parser;
        // The file's values are laid over the default state, so parameters missing from the file
        // keep their defaults.
        auto preset =
            parser.valueTreeFromPreset (PresetParser::defaultStateOf (parameters), document.get(), parameters).state;
        // The stored name is the upper-cased form, not the caller's spelling.
        preset.setProperty ("PresetName", wanted, nullptr);
        preset.setProperty ("HasPresetBeenModified", false, nullptr);
        const auto xml = preset.createXml();
        juce::AudioProcessor::copyXmlToBinary (*xml, state);
        return true;
    }
    // Returns false when no entry matches.
    return false;
}
