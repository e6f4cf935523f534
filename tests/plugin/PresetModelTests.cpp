/*
 * Checks the preset model on its own: the order the preset and directory comparators give, how the
 * favourite flag changes a preset's tags, the tags and directory membership each constructor sets,
 * and preset equality. Each test builds its PresetDirectory objects on the stack before the
 * presets that point at them, so the directories are destroyed last. The membership test shows
 * that destroying a Preset takes it out of its directory's list.
 */
#include "Preset/Preset.h"
#include "Preset/PresetDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// Collects names in the vector's order, so a whole sort result can be checked with one EXPECT_EQ.
std::vector<juce::String> namesOf (const std::vector<Preset*>& presets)
{
    std::vector<juce::String> names;
    for (const auto* preset : presets)
        names.push_back (preset->name);
    return names;
}
} // namespace

// DEFAULT must come first wherever it starts in the input. The other names follow by code point,
// so upper-case ALPHA and ZULU come before lower-case alpha, because every upper-case letter is
// below every lower-case one.
TEST (PresetModel, SortsDefaultFirstThenNamesInCodePointOrder)
{
    PresetDirectory folder (PackInfo::folder, "FACTORY");
    Preset lower (0, "alpha", &folder, {}, {});
    Preset zulu (1, "ZULU", &folder, {}, {});
    Preset alpha (2, "ALPHA", &folder, {}, {});
    // No name is passed to this constructor, yet the test expects this preset to be called
    // DEFAULT.
    Preset defaults (juce::ValueTree ("Parameters"), &folder);

    std::vector<Preset*> presets = {&lower, &zulu, &defaults, &alpha};
    std::sort (presets.begin(), presets.end(), Preset::comparePresets);
    EXPECT_EQ (namesOf (presets), (std::vector<juce::String>{"DEFAULT", "ALPHA", "ZULU", "alpha"}));
}

TEST (PresetModel, SortsDirectoriesByTypeThenName)
{
    PresetDirectory factory (PackInfo::folder, "FACTORY");
    PresetDirectory bass (PackInfo::folder, "BASS");
    PresetDirectory favourites (PackInfo::favourites, "");
    PresetDirectory all (PackInfo::allPresets, "");
    PresetDirectory user (PackInfo::userPresets, "x");

    std::vector<PresetDirectory*> directories = {&factory, &favourites, &bass, &all, &user};
    // ALL, USER and FAVOURITES come ahead of the folders, and the folders follow by name, BASS
    // before FACTORY. Those three names come from the directory type, not the name argument: USER
    // is built from x and the others from empty strings.
    std::sort (directories.begin(), directories.end(), PresetDirectory::compareDirectories);
    std::vector<juce::String> names;
    for (const auto* directory : directories)
        names.push_back (directory->name);
    EXPECT_EQ (names, (std::vector<juce::String>{"ALL", "USER", "FAVOURITES", "BASS", "FACTORY"}));
}

TEST (PresetModel, ClearingTheFavouriteFlagRemovesEveryFavouritesTag)
{
    PresetDirectory folder (PackInfo::folder, "FACTORY");
    Preset preset (0, "SHAKY", &folder, {"FACTORY"}, {});
    preset.setIsFavorite (true);
    // Setting the flag twice appends FAVOURITES twice, after ALL from the constructor and FACTORY
    // from the tags argument. One clear must remove both copies.
    preset.setIsFavorite (true);
    EXPECT_EQ (preset.tags, (std::vector<juce::String>{"ALL", "FACTORY", "FAVOURITES", "FAVOURITES"}));
    preset.setIsFavorite (false);
    EXPECT_FALSE (preset.isFavourite);
    EXPECT_EQ (preset.tags, (std::vector<juce::String>{"ALL", "FACTORY"}));
}

TEST (PresetModel, ConstructorsSetTypeTagsAndDirectoryMembership)
{
    // The name taken from the folder is upper-cased, so Bass Pack becomes BASS PACK.
    PresetDirectory folder (juce::File ("/somewhere/Bass Pack"));
    EXPECT_EQ (folder.name, "BASS PACK");
    EXPECT_EQ (folder.objectKind, PresetObject::directoryKind);

    const juce::File file ("/somewhere/Bass Pack/Deep.vlprs");
    auto filePreset = std::make_unique<Preset> (file, "DEEP", &folder, std::vector<juce::String>{"BASS PACK"},
                                                std::vector<juce::String>{"for basses"});
    std::unique_ptr<Preset> userPreset (Preset::MakeUserPreset (file, "MINE", &folder, {}));
    Preset defaults (juce::ValueTree ("Parameters"), &folder);

    // ALL is put in front of the given tags of a file preset. A user preset gets ALL and USER, and
    // the default preset gets only ALL.
    EXPECT_EQ (filePreset->presetType, Preset::folderFileType);
    EXPECT_EQ (filePreset->tags, (std::vector<juce::String>{"ALL", "BASS PACK"}));
    EXPECT_EQ (filePreset->file, file);
    EXPECT_TRUE (userPreset->isUser());
    EXPECT_EQ (userPreset->tags, (std::vector<juce::String>{"ALL", "USER"}));
    EXPECT_TRUE (defaults.isDefault());
    EXPECT_EQ (defaults.tags, (std::vector<juce::String>{"ALL"}));
    EXPECT_EQ (folder.presetCount(), 2) << "the DEFAULT preset does not enter its directory's list";

    // Resetting the file preset drops the count from 2 to 1 and leaves the user preset at the
    // front of the list.
    filePreset.reset();
    EXPECT_EQ (folder.presetCount(), 1);
    EXPECT_EQ (folder.presets.front(), userPreset.get());
}

TEST (PresetModel, PresetsAreEqualByNameAndDirectoryName)
{
    PresetDirectory a (PackInfo::folder, "A");
    PresetDirectory alsoA (PackInfo::folder, "A");
    PresetDirectory b (PackInfo::folder, "B");
    Preset one (0, "SAME", &a, {}, {});
    Preset two (1, "SAME", &alsoA, {}, {});
    Preset three (2, "SAME", &b, {}, {});
    // Equality compares the preset name and the directory's name, not the directory object, so two
    // separate directories named A give equal presets. The differing first constructor arguments
    // have no effect on equality.
    EXPECT_TRUE (one == two);
    EXPECT_FALSE (one == three);
}
