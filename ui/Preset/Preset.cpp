/*
 * Builds library entries and keeps each directory's list in step with the lives of its presets:
 * the main constructor appends the preset to its directory's presets, and the destructor removes
 * it again. The file and archive constructors delegate to the main one and then record where the
 * preset's data lives. The DEFAULT constructor sets directory but does not register the preset.
 * Tags always begin with "ALL", and favourites and categories change only after construction.
 */
#include "Preset.h"

#include "PresetDirectory.h"
#include "PresetParser.h"

#include <algorithm>

Preset::Preset (const juce::String& presetName, PresetDirectory* presetDirectory,
                const std::vector<juce::String>& extraTags, const std::vector<juce::String>& presetCategories)
    : directory (presetDirectory), categories (presetCategories)
{
    name = presetName;
    tags.push_back ("ALL");
    tags.insert (tags.end(), extraTags.begin(), extraTags.end());
    if (directory != nullptr)
        directory->presets.push_back (this);
}

Preset::Preset (const juce::File& presetFile, const juce::String& presetName, PresetDirectory* presetDirectory,
                const std::vector<juce::String>& extraTags, const std::vector<juce::String>& presetCategories)
    : Preset (presetName, presetDirectory, extraTags, presetCategories)
{
    presetType = folderFileType;
    file = presetFile;
    nativePath = presetFile.getFullPathName().toStdString();
}

Preset::Preset (int index, const juce::String& presetName, PresetDirectory* presetDirectory,
                const std::vector<juce::String>& extraTags, const std::vector<juce::String>& presetCategories)
    : Preset (presetName, presetDirectory, extraTags, presetCategories)
{
    presetType = archiveType;
    archiveIndex = index;
}

Preset::Preset (const juce::ValueTree&, PresetDirectory* presetDirectory) : directory (presetDirectory)
{
    name = "DEFAULT";
    tags.push_back ("ALL");
}

Preset::~Preset()
{
    if (directory != nullptr)
    {
        auto& list = directory->presets;
        list.erase (std::remove (list.begin(), list.end(), this), list.end());
    }
}

Preset* Preset::MakeUserPreset (const juce::File& presetFile, const juce::String& presetName,
                                PresetDirectory* presetDirectory, const std::vector<juce::String>& presetCategories)
{
    // Tags become ALL and USER, and the folderFileType that the file constructor set is
    // overwritten with userType.
    auto* preset = new Preset (presetFile, presetName, presetDirectory, {"USER"}, presetCategories);
    preset->presetType = userType;
    return preset;
}

bool Preset::operator<(const Preset& other) const
{
    // Two DEFAULT presets are each not less than the other, which keeps the ordering strict for
    // sorting.
    if (isDefault() || other.isDefault())
        return isDefault() && ! other.isDefault();
    return name.compare (other.name) < 0;
}

bool Preset::operator== (const Preset& other) const
{
    const auto directoryName = [] (const Preset& p)
    { return p.directory != nullptr ? p.directory->name : juce::String(); };
    return name == other.name && directoryName (*this) == directoryName (other);
}

bool Preset::comparePresets (const Preset* a, const Preset* b)
{
    return *a < *b;
}

void Preset::setIsFavorite (bool favourite)
{
    isFavourite = favourite;
    // true appends on every call, so two calls leave two FAVOURITES tags; a single false call
    // removes both.
    if (favourite)
        tags.push_back ("FAVOURITES");
    else
        tags.erase (std::remove (tags.begin(), tags.end(), juce::String ("FAVOURITES")), tags.end());
}

void Preset::checkCategories (const PresetParser& parser)
{
    if (presetType != archiveType)
        categories = readCategories (parser);
}

std::vector<juce::String> Preset::readCategories (const PresetParser& parser) const
{
    // An empty path yields no categories without touching the disk, and a file that fails to parse
    // hands the parser a null document.
    if (nativePath.empty())
        return {};
    const auto document = PresetParser::parseFileAt (nativePath);
    return parser.categoriesFromPreset (document.get());
}
