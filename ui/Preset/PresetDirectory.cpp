/*
 * Builds the library's directories and orders them for display. The built-in kinds take fixed
 * names that equal the tags presets carry, which is how filtering matches a preset to a directory.
 * A folder on disk takes its file name in upper case.
 */
#include "PresetDirectory.h"

#include "Input/UnicodeString.h"

#include <algorithm>

PresetDirectory::PresetDirectory (PackInfo::DirectoryType type, const juce::String& directoryName)
{
    objectKind = directoryKind;
    packInfo.directoryType = type;
    switch (type)
    {
    case PackInfo::allPresets:
        name = "ALL";
        break;
    case PackInfo::userPresets:
        name = "USER";
        break;
    case PackInfo::favourites:
        name = "FAVOURITES";
        break;
    case PackInfo::folder:
    default:
        name = directoryName;
        break;
    }
}

PresetDirectory::PresetDirectory (const juce::File& folder)
{
    objectKind = directoryKind;
    packInfo.directoryType = PackInfo::folder;
    name = UnicodeString::upperCase (folder.getFileName());
    file = folder;
}

bool PresetDirectory::operator<(const PresetDirectory& other) const
{
    if (packInfo.directoryType != other.packInfo.directoryType)
        return packInfo.directoryType < other.packInfo.directoryType;
    return name.compare (other.name) < 0;
}

bool PresetDirectory::compareDirectories (const PresetDirectory* a, const PresetDirectory* b)
{
    return *a < *b;
}

int PresetDirectory::presetCount()
{
    // Null entries are dropped first, so the count covers only the pointers that remain.
    presets.erase (std::remove (presets.begin(), presets.end(), nullptr), presets.end());
    return static_cast<int> (presets.size());
}
