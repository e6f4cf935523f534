#pragma once

#include "PackInfo.h"
#include "PresetObject.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class Preset;

/** A directory of the preset library: ALL, USER, FAVOURITES or a factory folder. Which presets it shows is
    decided by the presets' tags; `presets` only lists those that name it as theirs. Message thread. */
class PresetDirectory : public PresetObject
{
public:
    /** ALL, USER and FAVOURITES are named after their type; a folder keeps the given name. */
    PresetDirectory (PackInfo::DirectoryType type, const juce::String& directoryName);
    /** A factory folder on disk, named after the folder in upper case. */
    explicit PresetDirectory (const juce::File& folder);

    /** By type (all, user, favourites, folder), then by name in code-point order. */
    bool operator<(const PresetDirectory& other) const;
    static bool compareDirectories (const PresetDirectory* a, const PresetDirectory* b);

    /** The presets listed, after dropping null entries. */
    int presetCount();

    PackInfo packInfo;
    juce::Image image;
    /** Not owned. */
    std::vector<Preset*> presets;
};
