#pragma once

#include "PresetObject.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <vector>

class PresetDirectory;
class PresetParser;

/** One preset of the library. It holds no parameter values, only where they are: a file, an entry of the
    factory archive, or the default state, which the manager loads. Owned by the PresetManager; message thread,
    except `categories`, which the manager's category scan rewrites under the manager's lock. */
class Preset : public PresetObject
{
public:
    enum Type : int
    {
        userType = 1,
        defaultType = 2,
        archiveType = 3,
        folderFileType = 4
    };

    /** A preset of type DEFAULT tagged "ALL" plus extraTags; appends itself to the directory's list. */
    Preset (const juce::String& presetName, PresetDirectory* presetDirectory,
            const std::vector<juce::String>& extraTags, const std::vector<juce::String>& presetCategories);
    /** A preset read from a file in a factory folder. */
    Preset (const juce::File& presetFile, const juce::String& presetName, PresetDirectory* presetDirectory,
            const std::vector<juce::String>& extraTags, const std::vector<juce::String>& presetCategories);
    /** A preset read from entry index of the factory archive. */
    Preset (int index, const juce::String& presetName, PresetDirectory* presetDirectory,
            const std::vector<juce::String>& extraTags, const std::vector<juce::String>& presetCategories);
    /** The DEFAULT preset; the state is not kept, and the directory's list is left alone. */
    Preset (const juce::ValueTree& state, PresetDirectory* presetDirectory);
    /** Removes the preset from its directory's list. */
    ~Preset() override;

    /** A file preset tagged "USER", of the user type. Allocates; the caller owns it. */
    static Preset* MakeUserPreset (const juce::File& presetFile, const juce::String& presetName,
                                   PresetDirectory* presetDirectory, const std::vector<juce::String>& presetCategories);

    /** DEFAULT first, then by name in code-point order. */
    bool operator<(const Preset& other) const;
    /** Equal names and equal directory names. */
    bool operator== (const Preset& other) const;
    static bool comparePresets (const Preset* a, const Preset* b);

    /** true appends "FAVOURITES" to the tags; false removes every "FAVOURITES". */
    void setIsFavorite (bool favourite);
    bool isUser() const noexcept { return presetType == userType; }
    bool isDefault() const noexcept { return presetType == defaultType; }

    /** Re-reads the categories from the preset's file (empty when it cannot be read); archive presets keep
        theirs. File I/O: never on the audio thread, and never under the library's list lock. */
    void checkCategories (const PresetParser& parser);
    /** The categories in the preset's file (empty when it cannot be read). Reads only fields that stay as they
        are after construction, so it needs no lock. File I/O: never on the audio thread. */
    std::vector<juce::String> readCategories (const PresetParser& parser) const;

    int presetType = defaultType;
    /** Not owned. */
    PresetDirectory* directory = nullptr;
    bool isFavourite = false;
    /** The names of the directories the preset is shown under. */
    std::vector<juce::String> tags;
    /** Lower case. */
    std::vector<juce::String> categories;
    int archiveIndex = -1;
    /** The file's path as the file system spells it, which need not be valid UTF-8 (`file` then holds a name
        with replacement characters); empty without a file. The file is read and deleted through this path. */
    std::string nativePath;
};
