/*
 * Exercises the preset manager against a temporary home. It covers listing the factory, archive
 * and user presets, loading a preset and tracking changes, filtering, saving and deleting, and
 * presets found in the older product-folder location. It also covers the favourites text and
 * malformed files. Managers come from makeManager and are bound to a TestProcessor whose counters
 * (replacements, favouriteReads) show whether state was replaced or favourites were read.
 * FileSizeLimit lowers the process file-size limit around one call to act like a full disk.
 * writeRawNamedPreset and favouritesOf build byte-exact file names and collect favourites as
 * directory/name pairs.
 */
#include "PresetTestSupport.h"

#include "BinaryData.h"
#include "Input/FileIO.h"
#include "Input/UnicodeString.h"
#include "Preset/ResourcesManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <thread>

#include <sys/resource.h>

using namespace PresetTestSupport;

namespace
{
// Members are built in order, so the processor is created inside the temporary home while JUCE is
// running, and it is destroyed before either of them.
class PresetLibrary : public ::testing::Test
{
protected:
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    TestProcessor processor;

    // Only the direct parent folder is created. Because ASSERT in a void helper returns from the
    // helper and not from the test, a failed write is reported but the calling test carries on.
    void writePreset (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }
};

/** While it lives, no file of the process may grow beyond limit bytes: a write past it fails as on a full disk.
    Unlike a read-only folder this also stops root. Hold it only around the call under test: it limits every file
    the process writes, the test log included. */
class FileSizeLimit
{
public:
    // Only the soft limit is lowered and the hard limit (rlim_max) is kept as it was, so the
    // destructor can raise the soft limit back without extra privilege.
    explicit FileSizeLimit (rlim_t limit)
    {
        ::getrlimit (RLIMIT_FSIZE, &saved);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction (SIGXFSZ, &ignore, &savedAction); // the write fails with EFBIG instead of ending the process
        const rlimit lowered{limit, saved.rlim_max};
        ::setrlimit (RLIMIT_FSIZE, &lowered);
    }

    // The limit is restored before the signal action. No write can then exceed a lowered limit
    // while SIGXFSZ is back to its earlier action.
    ~FileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &saved);
        ::sigaction (SIGXFSZ, &savedAction, nullptr);
    }

    // Copying is deleted so that exactly one destructor restores the saved limit and action.
    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    struct sigaction savedAction = {};
};

// The expected list with no user presets: DEFAULT first, then the remaining factory names in
// code-point order.
const std::vector<juce::String> factoryOrder = {"DEFAULT", "ALPHA",         "PURE LOWER SINE",
                                                "SHAKY",   "STAR SEQUENCE", "SUBTLE LOWER VOICE"};
} // namespace

TEST_F (PresetLibrary, StartsWithDefaultThenTheFactoryPresetsInCodePointOrder)
{
    // This list comes straight from construction, with no explicit sortPresets call.
    auto manager = makeManager (processor);
    EXPECT_EQ (namesOf (manager->presets), factoryOrder);
}

TEST_F (PresetLibrary, MixesUserPresetsIntoTheListByName)
{
    // User preset names are listed upper-cased and without the .vlprs extension. "a lower-case
    // name" becomes "A LOWER-CASE NAME" and sorts before "ALPHA", because its second character, a
    // space (0x20), is below 'L' (0x4C).
    writePreset (home.presetFolder().getChildFile ("Quiet Room.vlprs"), presetText ({}, {}));
    writePreset (home.presetFolder().getChildFile ("a lower-case name.vlprs"), presetText ({}, {}));
    auto manager = makeManager (processor);

    EXPECT_EQ (namesOf (manager->presets),
               (std::vector<juce::String>{"DEFAULT", "A LOWER-CASE NAME", "ALPHA", "PURE LOWER SINE", "QUIET ROOM",
                                          "SHAKY", "STAR SEQUENCE", "SUBTLE LOWER VOICE"}));
    const auto* user = findPreset (*manager, "QUIET ROOM");
    ASSERT_NE (user, nullptr);
    EXPECT_TRUE (user->isUser());
    // A user preset carries only the ALL and USER tags. Factory presets carry their archive
    // folder's name instead.
    EXPECT_EQ (user->tags, (std::vector<juce::String>{"ALL", "USER"}));
}

TEST_F (PresetLibrary, ListsAllUserFavouritesAndTheArchiveFolders)
{
    auto manager = makeManager (processor);
    // Later tests rely on these positions: index 2 is FAVOURITES, index 3 is EXTRA and index 4 is
    // FACTORY.
    EXPECT_EQ (namesOf (manager->directories),
               (std::vector<juce::String>{"ALL", "USER", "FAVOURITES", "EXTRA", "FACTORY"}));
    EXPECT_EQ (manager->userDirectory->name, "USER");
    EXPECT_EQ (manager->userDirectory->packInfo.packName, "User Presets");
    EXPECT_EQ (manager->userDirectory->packInfo.packDescription, "Your own amazing presets!");
    EXPECT_TRUE (manager->userDirectory->image.isValid());
    EXPECT_EQ (manager->directories[4]->packInfo.packName, "Factory Pack");

    const auto* shaky = findPreset (*manager, "SHAKY");
    ASSERT_NE (shaky, nullptr);
    EXPECT_EQ (shaky->tags, (std::vector<juce::String>{"ALL", "FACTORY"}));
    EXPECT_EQ (shaky->directory, manager->directories[4]);
    // Four of the six factory-list entries belong here: PURE LOWER SINE, SHAKY, STAR SEQUENCE and
    // SUBTLE LOWER VOICE. ALPHA is in EXTRA, and DEFAULT is in neither folder.
    EXPECT_EQ (manager->directories[4]->presetCount(), 4);
}

TEST_F (PresetLibrary, EveryInstanceSharesOneUnwrittenDecodingOfTheUserIcon)
{
    // This fresh decoding of the embedded icon is the reference that the managers' shared image
    // must still match pixel for pixel.
    const auto decoded =
        juce::ImageFileFormat::loadFrom (BinaryData::USER_png, static_cast<size_t> (BinaryData::USER_pngSize));
    ASSERT_TRUE (decoded.isValid());
    auto first = makeManager (processor);
    TestProcessor secondProcessor;
    auto second = makeManager (secondProcessor);

    const auto& image = first->userDirectory->image;
    // Equal pixel-data pointers show that both managers hold one shared image rather than two
    // separate decodings.
    EXPECT_EQ (image.getPixelData(), second->userDirectory->image.getPixelData());
    ASSERT_EQ (image.getBounds(), decoded.getBounds());
    EXPECT_EQ (image.getFormat(), decoded.getFormat());
    // Destroying the first manager must leave the shared image intact for the second. The loop
    // below also shows that nothing was drawn onto it.
    first.reset();
    const auto& kept = second->userDirectory->image;
    for (int y = 0; y < decoded.getHeight(); ++y)
        for (int x = 0; x < decoded.getWidth(); ++x)
            ASSERT_EQ (kept.getPixelAt (x, y).getARGB(), decoded.getPixelAt (x, y).getARGB()) << x << ", " << y;
}

TEST_F (PresetLibrary, LoadsTheStartUpPresetUnmodified)
{
    auto manager = makeManager (processor);
    ASSERT_NE (manager->currentPreset, nullptr);
    // Construction loads this preset, leaves the modified flag clear and sets the three parameter
    // values below from its file.
    EXPECT_EQ (manager->currentPreset->name, "SUBTLE LOWER VOICE");
    EXPECT_FALSE (manager->presetModified);
    EXPECT_FLOAT_EQ (processor.value ("Amount"), 40.0f);
    EXPECT_FLOAT_EQ (processor.value ("Ratio"), 6.0f);
    EXPECT_FLOAT_EQ (processor.value ("Cutoff"), 6000.0f);
}

TEST_F (PresetLibrary, FindsTheCurrentPresetAgainWithoutReloadingIt)
{
    auto manager = makeManager (processor);
    const int replacements = processor.replacements;
    // Lookup by name ignores case. Because the match is already current, the processor's state is
    // not replaced (replacements stays the same), yet the call still returns true.
    EXPECT_TRUE (manager->setPreset ("Subtle Lower Voice", true));
    EXPECT_EQ (processor.replacements, replacements);
    // Passing the current preset as a pointer returns false, unlike the lookup by name just above.
    EXPECT_FALSE (manager->setPreset (manager->currentPreset));
    // An unknown name returns false and leaves the current preset unchanged.
    EXPECT_FALSE (manager->setPreset ("No Such Preset", true));
    EXPECT_EQ (manager->currentPreset->name, "SUBTLE LOWER VOICE");
}

TEST_F (PresetLibrary, LoadingClearsTheModifiedFlagAndAChangeRaisesIt)
{
    auto manager = makeManager (processor);
    // Any parameter change after a load raises presetModified.
    processor.setValue ("Amount", 12.0f);
    EXPECT_TRUE (manager->presetModified);

    // The flag is cleared first, so the check below shows that the load itself raised it.
    manager->presetNameChanged = false;
    ASSERT_TRUE (manager->setPreset (findPreset (*manager, "SHAKY")));
    EXPECT_FALSE (manager->presetModified);
    EXPECT_TRUE (manager->presetNameChanged);
    EXPECT_FLOAT_EQ (processor.value ("Amount"), 70.0f);
    EXPECT_FLOAT_EQ (processor.value ("Ratio"), 7.0f) << "keys the file lacks load their defaults";

    // presets.front() is DEFAULT. Loading it gives exactly the parameters' default state.
    ASSERT_TRUE (manager->setPreset (manager->presets.front()));
    EXPECT_TRUE (processor.state.isEquivalentTo (PresetParser::defaultStateOf (processor.parameters)));
}

TEST_F (PresetLibrary, SetPresetWithoutLoadOnlyMakesThePresetCurrent)
{
    auto manager = makeManager (processor);
    const int replacements = processor.replacements;
    // With load set to false, both currentPreset and requestedPreset point to DEFAULT, but the
    // processor's state is never replaced.
    EXPECT_TRUE (manager->setPreset ("Default", false));
    EXPECT_EQ (manager->currentPreset, manager->presets.front());
    EXPECT_EQ (manager->requestedPreset, manager->presets.front());
    EXPECT_EQ (processor.replacements, replacements);
}

TEST_F (PresetLibrary, AnArchivePresetWithAnIndexOutsideTheArchiveLoadsTheDefaults)
{
    auto manager = makeManager (processor);
    // Index 999 is beyond anything in the archive, so there is no data to load, and the manager
    // falls back to the defaults.
    Preset stray (999, "STRAY", manager->directories.back(), {}, {});
    stray.presetType = Preset::archiveType;
    EXPECT_TRUE (manager->setPreset (&stray));
    EXPECT_TRUE (processor.state.isEquivalentTo (PresetParser::defaultStateOf (processor.parameters)));
    // stray is a local declared after the manager, so it is destroyed first. Clearing both
    // pointers keeps the manager from holding its address during its own destruction.
    manager->currentPreset = nullptr;
    manager->requestedPreset = nullptr;
}

TEST_F (PresetLibrary, ThePendingResortRunsOnceAndOnlyOnTheMessageThread)
{
    auto manager = makeManager (processor);
    const int reads = processor.favouriteReads;
    // Construction leaves a re-sort pending, which the calls below either perform or leave alone.
    ASSERT_TRUE (manager->needsSorting);

    {
        // Held here, the lock would stall an audio thread that waited for it.
        const juce::ScopedLock lock (manager->listLock);
        // The thread calls sortPresets and parameterHasChanged while this thread holds listLock.
        // If either call waited for the lock, join would never return, so the test finishes only
        // if both calls skip their work.
        std::thread audio (
            [&manager]
            {
                manager->sortPresets();
                manager->parameterHasChanged();
            });
        audio.join();
    }
    EXPECT_TRUE (manager->needsSorting) << "another thread leaves the re-sort pending";
    EXPECT_FALSE (manager->presetListChanged);
    // An unchanged favouriteReads count shows that the skipped sort did not read the favourites
    // either.
    EXPECT_EQ (processor.favouriteReads, reads);

    // On this thread the pending sort runs: it reads the favourites once, clears needsSorting and
    // raises presetListChanged.
    manager->sortPresets();
    EXPECT_FALSE (manager->needsSorting);
    EXPECT_TRUE (manager->presetListChanged);
    EXPECT_EQ (processor.favouriteReads, reads + 1);
    EXPECT_EQ (namesOf (manager->presets), factoryOrder);

    // With nothing pending, a second call neither raises the flag nor reads the favourites again.
    manager->presetListChanged = false;
    manager->sortPresets();
    EXPECT_FALSE (manager->presetListChanged);
    EXPECT_EQ (processor.favouriteReads, reads + 1);
}

TEST_F (PresetLibrary, FiltersByDirectoryCategoriesAndSearchText)
{
    auto manager = makeManager (processor);
    // One favourite is set so that the favourites case has exactly one preset to return.
    findPreset (*manager, "SHAKY")->setIsFavorite (true);
    auto* favourites = manager->directories[2];
    auto* extra = manager->directories[3];

    // A null directory means no folder filter. Categories match if a preset has any one of them,
    // and the search ignores case. The filters combine: "for basses" with "low" gives only PURE
    // LOWER SINE, although SUBTLE LOWER VOICE also contains "LOW".
    struct Case
    {
        const char* description;
        PresetDirectory* directory;
        std::vector<juce::String> categories;
        juce::String search;
        std::vector<juce::String> expected;
    };
    const std::vector<Case> cases = {
        {"everything", nullptr, {}, {}, factoryOrder},
        {"favourites only", favourites, {}, {}, {"SHAKY"}},
        {"one folder", extra, {}, {}, {"ALPHA"}},
        {"either category", nullptr, {"for leads", "sequence"}, {}, {"SHAKY", "STAR SEQUENCE"}},
        {"search ignores case", nullptr, {}, "LOW", {"PURE LOWER SINE", "SUBTLE LOWER VOICE"}},
        {"search and category", nullptr, {"for basses"}, "low", {"PURE LOWER SINE"}},
        {"folder and category", extra, {"for leads"}, {}, {}},
    };
    for (const auto& c : cases)
    {
        // Each case sets all three filter fields, so nothing carries over from the previous case.
        manager->selectedDirectory = c.directory;
        manager->selectedCategories = c.categories;
        manager->searchText = c.search;
        EXPECT_EQ (namesOf (manager->filterPresets()), c.expected) << c.description;
    }
}

TEST_F (PresetLibrary, SavingWritesAUserPresetThatLoadsBack)
{
    auto manager = makeManager (processor);
    processor.setValue ("Amount", 33.0f);
    processor.setValue ("Ratio", 10.0f);
    // The categories are given capitalised here; they are read back below in lower case.
    ASSERT_TRUE (manager->savePresetAs ("My Sound", {"For Leads", "Sequence"}));

    EXPECT_TRUE (home.presetFolder().getChildFile ("My Sound.vlprs").existsAsFile());
    auto* saved = findPreset (*manager, "MY SOUND");
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->isUser());
    EXPECT_EQ (categoriesOf (*manager, *saved), (std::vector<juce::String>{"for leads", "sequence"}));
    // Filtering on the user folder shows that the new preset was added there and nowhere else.
    manager->selectedDirectory = manager->userDirectory;
    EXPECT_EQ (namesOf (manager->filterPresets()), (std::vector<juce::String>{"MY SOUND"}));

    // SHAKY is loaded first, so loading MY SOUND has to restore the saved values from its file
    // rather than keep the values already in place.
    ASSERT_TRUE (manager->setPreset (findPreset (*manager, "SHAKY")));
    ASSERT_TRUE (manager->setPreset (findPreset (*manager, "MY SOUND")));
    EXPECT_FLOAT_EQ (processor.value ("Amount"), 33.0f);
    EXPECT_FLOAT_EQ (processor.value ("Ratio"), 10.0f);
}

TEST_F (PresetLibrary, ResavingUnderTheSameNameInAnyCaseRewritesTheSameFile)
{
    auto manager = makeManager (processor);
    ASSERT_TRUE (manager->savePresetAs ("My Sound", {}));
    processor.setValue ("Amount", 90.0f);
    // "my sound" matches the existing preset regardless of case. The same "My Sound.vlprs" is
    // rewritten with its first spelling kept, and the user folder still counts one preset.
    ASSERT_TRUE (manager->savePresetAs ("my sound", {}));

    const auto files = home.presetFolder().findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFileName(), "My Sound.vlprs");
    EXPECT_EQ (manager->userDirectory->presetCount(), 1);

    ASSERT_TRUE (manager->setPreset (findPreset (*manager, "MY SOUND")));
    EXPECT_FLOAT_EQ (processor.value ("Amount"), 90.0f);
}

TEST_F (PresetLibrary, DeletingAUserPresetRemovesItsOwnFile)
{
    writePreset (home.presetFolder().getChildFile ("Mixed Case.vlprs"), presetText ({}, {}));
    auto manager = makeManager (processor);
    auto* preset = findPreset (*manager, "MIXED CASE");
    ASSERT_NE (preset, nullptr);
    // The preset is made current first, so the deletion must also clear currentPreset.
    ASSERT_TRUE (manager->setPreset (preset));

    EXPECT_TRUE (manager->deletePreset (preset));
    EXPECT_FALSE (home.presetFolder().getChildFile ("Mixed Case.vlprs").exists());
    EXPECT_EQ (findPreset (*manager, "MIXED CASE"), nullptr);
    EXPECT_EQ (manager->currentPreset, nullptr);
    EXPECT_EQ (manager->userDirectory->presetCount(), 0);
}

TEST_F (PresetLibrary, RefusesToDeleteFactoryPresetsAndPresetsWhoseFileIsGone)
{
    writePreset (home.presetFolder().getChildFile ("Gone.vlprs"), presetText ({}, {}));
    auto manager = makeManager (processor);
    const auto before = namesOf (manager->presets);

    // Factory presets, DEFAULT and a null pointer are all refused with false.
    EXPECT_FALSE (manager->deletePreset (findPreset (*manager, "SHAKY")));
    EXPECT_FALSE (manager->deletePreset (manager->presets.front()));
    EXPECT_FALSE (manager->deletePreset (nullptr));
    // The file is removed behind the manager's back, so GONE is still listed, but its deletion is
    // refused.
    ASSERT_TRUE (home.presetFolder().getChildFile ("Gone.vlprs").deleteFile());
    EXPECT_FALSE (manager->deletePreset (findPreset (*manager, "GONE")));
    // None of the refused deletions changed the list, and GONE is still in it.
    EXPECT_EQ (namesOf (manager->presets), before);
}

TEST_F (PresetLibrary, RefusesNamesThatWouldLeaveThePresetFolderOrHideTheDefaults)
{
    auto manager = makeManager (processor);
    ASSERT_TRUE (home.presetFolder().isDirectory());
    // Snapshots of the tree and the list let the test show that no refused name created a file or
    // folder or added a preset.
    const auto before = home.listTree();
    const auto presetsBefore = namesOf (manager->presets);
    // Whether /tmp/x.vlprs already existed is recorded, so the later check compares against that
    // state instead of assuming the file is absent.
    const bool outsideBefore = juce::File ("/tmp/x.vlprs").exists();

    // These names contain path separators, parent references or absolute paths, a leading dot,
    // control characters, or more than 64 characters. Others are blank, any spelling or padding of
    // "Default", or contain a colon.
    const std::vector<juce::String> refused = {
        "",
        "   ",
        "../x",
        "../../../../escaped",
        home.home.getChildFile ("absolute").getFullPathName(),
        "/tmp/x",
        "a/b",
        "a\\b",
        ".hidden",
        "..",
        "tab\tname",
        "line\nbreak",
        juce::String::repeatedString ("n", 65),
        "Default",
        "DEFAULT",
        "default",
        " Default ",
        "1:2 sub",
    };
    for (const auto& name : refused)
    {
        EXPECT_FALSE (PresetManager::isValidPresetName (name)) << name;
        EXPECT_FALSE (manager->savePresetAs (name, {})) << name;
        // For every refused name, createPresetFile returns an empty File, so there is never a path
        // to write to.
        EXPECT_EQ (manager->createPresetFile (name), juce::File()) << name;
    }
    EXPECT_EQ (home.listTree(), before);
    EXPECT_EQ (namesOf (manager->presets), presetsBefore);
    EXPECT_EQ (juce::File ("/tmp/x.vlprs").exists(), outsideBefore);

    // Accepted names: a single character, a name given as UTF-8 bytes, "Default" followed by more
    // text, and a hyphen where the refused name had a colon.
    for (const juce::String& name : {juce::String ("x"), juce::String::fromUTF8 ("\xc3\x89lan vital"),
                                    juce::String ("Default 2"), juce::String ("1-2 sub")})
        EXPECT_TRUE (PresetManager::isValidPresetName (name)) << name;
    // 64 characters is accepted, one below the refused 65.
    EXPECT_TRUE (manager->savePresetAs (juce::String::repeatedString ("n", 64), {}));
}

TEST_F (PresetLibrary, AFailedWriteIsReportedAndKeepsTheOlderCopy)
{
    // 0 bytes: the first write fails outright; 64 bytes: it is cut short, as on a disk that fills up mid-file.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{64}})
    {
        const auto older = home.presetFolder().getChildFile ("Kept.vlprs");
        // The copy in the older location has a different Amount (13 instead of 12), so the reload
        // below shows which copy was read.
        const auto legacy = home.productFolder().getChildFile ("Kept.vlprs");
        writePreset (older, presetText ({}, {{"Amount", "<real>12</real>"}}));
        writePreset (legacy, presetText ({}, {{"Amount", "<real>13</real>"}}));
        const auto olderText = older.loadFileAsString();
        const auto legacyText = legacy.loadFileAsString();
        auto manager = makeManager (processor);
        // The new value, 64, would show up after the reload if a save had gone through.
        processor.setValue ("Amount", 64.0f);

        bool saved = true;
        {
            // The limit applies only inside this scope, so the failure messages below are written
            // without it.
            const FileSizeLimit full (limit);
            saved = manager->savePresetAs ("Kept", {});
        }
        EXPECT_FALSE (saved) << limit;
        EXPECT_EQ (older.loadFileAsString(), olderText) << limit;
        EXPECT_EQ (legacy.loadFileAsString(), legacyText) << limit << ": the older location keeps its copy too";
        EXPECT_EQ (home.presetFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 1)
            << limit << ": no temporary file is left behind";
        // Reloading gives 12, from the preset-folder copy: not the unsaved 64 and not the older
        // location's 13.
        ASSERT_TRUE (manager->setPreset (findPreset (*manager, "KEPT")));
        EXPECT_FLOAT_EQ (processor.value ("Amount"), 12.0f) << limit;
    }
}

TEST_F (PresetLibrary, SavingFailsWhenThePresetFolderCannotBeMade)
{
    home.productFolder().createDirectory();
    // A plain file stands where the preset folder belongs, so the folder cannot be created.
    ASSERT_TRUE (home.presetFolder().replaceWithText ("a file where the folder should be"));
    auto manager = makeManager (processor);
    EXPECT_FALSE (manager->savePresetAs ("Anything", {}));
    // A failed save adds no entry to the user folder.
    EXPECT_EQ (manager->userDirectory->presetCount(), 0);
}

TEST_F (PresetLibrary, ReadsOlderLocationPresetsUnlessTheyHaveANamesake)
{
    writePreset (home.productFolder().getChildFile ("Old Sound.vlprs"),
                 presetText ({}, {{"Amount", "<real>21</real>"}}));
    writePreset (home.productFolder().getChildFile ("Both.vlprs"), presetText ({}, {{"Amount", "<real>1</real>"}}));
    writePreset (home.presetFolder().getChildFile ("Both.vlprs"), presetText ({}, {{"Amount", "<real>2</real>"}}));
    auto manager = makeManager (processor);

    // Two entries, not three: BOTH appears once although it has a file in each location.
    ASSERT_EQ (manager->userDirectory->presetCount(), 2);
    ASSERT_TRUE (manager->setPreset (findPreset (*manager, "BOTH")));
    // The preset-folder copy wins over its namesake: the value is 2, not 1.
    EXPECT_FLOAT_EQ (processor.value ("Amount"), 2.0f);
    ASSERT_TRUE (manager->setPreset (findPreset (*manager, "OLD SOUND")));
    EXPECT_FLOAT_EQ (processor.value ("Amount"), 21.0f);
}

TEST_F (PresetLibrary, SavingMovesAnOlderLocationPresetIntoThePresetFolder)
{
    writePreset (home.productFolder().getChildFile ("Old Sound.vlprs"),
                 presetText ({}, {{"Amount", "<real>21</real>"}}));
    auto manager = makeManager (processor);
    processor.setValue ("Amount", 64.0f);
    ASSERT_TRUE (manager->savePresetAs ("Old Sound", {}));

    // Saving under the older preset's name moves it. The older copy is gone, the new file is in
    // the preset folder, and the count stays at 1.
    EXPECT_FALSE (home.productFolder().getChildFile ("Old Sound.vlprs").exists());
    EXPECT_TRUE (home.presetFolder().getChildFile ("Old Sound.vlprs").existsAsFile());
    ASSERT_EQ (manager->userDirectory->presetCount(), 1);
    ASSERT_TRUE (manager->setPreset (findPreset (*manager, "OLD SOUND")));
    EXPECT_FLOAT_EQ (processor.value ("Amount"), 64.0f);
}

TEST_F (PresetLibrary, DeletingRemovesTheOlderLocationCopyToo)
{
    writePreset (home.productFolder().getChildFile ("Both.vlprs"), presetText ({}, {}));
    writePreset (home.presetFolder().getChildFile ("Both.vlprs"), presetText ({}, {}));
    writePreset (home.productFolder().getChildFile ("Only Old.vlprs"), presetText ({}, {}));
    auto manager = makeManager (processor);

    // Deleting BOTH removes both copies; otherwise the older location would list it again.
    EXPECT_TRUE (manager->deletePreset (findPreset (*manager, "BOTH")));
    EXPECT_EQ (findPreset (*manager, "BOTH"), nullptr) << "the older copy must not reappear";
    EXPECT_FALSE (home.productFolder().getChildFile ("Both.vlprs").exists());

    EXPECT_TRUE (manager->deletePreset (findPreset (*manager, "ONLY OLD")));
    EXPECT_FALSE (home.productFolder().getChildFile ("Only Old.vlprs").exists());
}

TEST_F (PresetLibrary, FavouritesSurviveAcrossTwoInstances)
{
    {
        auto manager = makeManager (processor);
        findPreset (*manager, "SHAKY")->setIsFavorite (true);
        findPreset (*manager, "ALPHA")->setIsFavorite (true);
        manager->saveFavoritePresets();
    }
    // Each favourite is written as DIRECTORY/NAME followed by a line break.
    EXPECT_EQ (processor.properties->retrieveFavoritePresets(), "EXTRA/ALPHA\nFACTORY/SHAKY\n");

    TestProcessor second;
    auto manager = makeManager (second);
    // Index 2 is FAVOURITES, so the filter shows the favourites the second instance read back.
    manager->selectedDirectory = manager->directories[2];
    EXPECT_EQ (namesOf (manager->filterPresets()), (std::vector<juce::String>{"ALPHA", "SHAKY"}));
    // A favourite also gains the FAVOURITES tag after its own folder tag.
    EXPECT_EQ (findPreset (*manager, "SHAKY")->tags, (std::vector<juce::String>{"ALL", "FACTORY", "FAVOURITES"}));
}

TEST_F (PresetLibrary, FavouritesTextMarksOnlyPresetsNamedWithTheirDirectory)
{
    auto manager = makeManager (processor);
    findPreset (*manager, "ALPHA")->setIsFavorite (true);
    // Only "FACTORY/SHAKY" marks a preset. "foo" has no slash, SHAKY is not in EXTRA, and "STAR
    // SEQUENCE/X" names nothing listed. Reading replaces ALPHA's earlier star, and its FAVOURITES
    // tag goes with it.
    manager->retrieveFavoritePresets ("FACTORY/SHAKY\nfoo\nEXTRA/SHAKY\nFACTORY/STAR SEQUENCE/X\n");

    std::vector<juce::String> favourites;
    for (const auto* preset : manager->presets)
        if (preset->isFavourite)
            favourites.push_back (preset->name);
    EXPECT_EQ (favourites, (std::vector<juce::String>{"SHAKY"}));
    EXPECT_EQ (findPreset (*manager, "ALPHA")->tags, (std::vector<juce::String>{"ALL", "EXTRA"}));
}

TEST_F (PresetLibrary, AFavouriteIsMatchedByItsFolderAsWellAsItsName)
{
    // A user preset named like a factory preset: the favourites line decides which of the two is marked.
    writePreset (home.presetFolder().getChildFile ("Shaky.vlprs"), presetText ({}, {}));
    // Each round uses a fresh manager and marks a different one of the two presets named SHAKY.
    for (const juce::String directory : {"USER", "FACTORY"})
    {
        auto manager = makeManager (processor);
        manager->retrieveFavoritePresets (directory + "/SHAKY\n");

        std::vector<Preset*> favourites;
        for (auto* preset : manager->presets)
            if (preset->isFavourite)
                favourites.push_back (preset);
        ASSERT_EQ (favourites.size(), 1u) << directory;
        EXPECT_EQ (favourites.front()->name, "SHAKY");
        EXPECT_EQ (favourites.front()->directory->name, directory);

        manager->selectedDirectory = manager->directories[2];
        // The FAVOURITES filter returns exactly the one marked preset, not its namesake.
        EXPECT_EQ (manager->filterPresets(), favourites) << directory;

        manager->saveFavoritePresets();
        // Saving writes back only the marked preset, under its own folder.
        EXPECT_EQ (processor.properties->retrieveFavoritePresets(), directory + "/SHAKY\n");
    }
}

namespace
{
/** Writes a preset file whose name is the bytes given, which need not be UTF-8. */
void writeRawNamedPreset (const juce::File& folder, const std::string& name)
{
    ASSERT_TRUE (folder.createDirectory());
    // The path is built from the raw std::string bytes rather than a juce::String, so names that
    // are not valid UTF-8 reach the file system unchanged.
    const auto path = folder.getFullPathName().toStdString() + "/" + name + ".vlprs";
    std::ofstream file (path, std::ios::binary);
    file << presetText ({}, {}).toStdString();
    // ASSERT here returns from the helper only, so the calling test carries on after a failed
    // write.
    ASSERT_TRUE (file.good()) << path;
}

std::set<std::pair<juce::String, juce::String>> favouritesOf (PresetManager& manager)
{
    // A set ignores order and duplicates, so two managers can be compared however their lists are
    // arranged.
    std::set<std::pair<juce::String, juce::String>> favourites;
    for (const auto* preset : manager.presets)
        if (preset->isFavourite)
            favourites.emplace (preset->directory->name, preset->name);
    return favourites;
}
} // namespace

TEST_F (PresetLibrary, AnyNameThePresetFolderHoldsSurvivesTheFavouritesInAnyCompany)
{
    // File names as users make them: quotes for inches and nicknames, every other character the line format uses,
    // and bytes that are not UTF-8 (shown with a replacement character).
    const std::vector<std::string> names = {
        "12\" Bass", "\"Nick\"",    "Ends With Quote\"", "a\"b\"c",         "Caf\xc3\xa9", "Back\\slash", "Semi;colon",
        "Tab\there", "Line\nbreak", "Return\rhere",      "Latin \xe9t\xe9", "Percent %0A", "'Single'",    "Comma, too"};
    for (const auto& name : names)
        writeRawNamedPreset (home.presetFolder(), name);

    // A fixed seed makes the rounds repeatable, and SCOPED_TRACE reports each round's seed so a
    // failing round can be replayed.
    juce::Random random (2024);
    for (int round = 0; round < 12; ++round)
    {
        const auto seed = random.nextInt64();
        SCOPED_TRACE (::testing::Message() << "round " << round << ", seed " << seed);
        juce::Random pick (seed);
        std::set<std::pair<juce::String, juce::String>> starred;
        {
            TestProcessor first;
            auto manager = makeManager (first);
            // Construction leaves a re-sort pending; running it here gives the list, with
            // favourites read, before any star is set.
            manager->sortPresets();
            for (auto* preset : manager->presets)
            {
                // DEFAULT is never starred.
                const bool star = ! preset->isDefault() && pick.nextBool();
                preset->setIsFavorite (star);
                if (star)
                    starred.emplace (preset->directory->name, preset->name);
            }
            // The first instance is destroyed at the end of this scope, before the second one
            // reads the stored favourites.
            manager->saveFavoritePresets();
        }
        TestProcessor second;
        auto manager = makeManager (second);
        manager->sortPresets();
        // On failure the stored favourites text is printed, to show which line did not survive.
        EXPECT_EQ (favouritesOf (*manager), starred) << second.properties->retrieveFavoritePresets();
    }
}

TEST_F (PresetLibrary, FavouritesTextLinesEndOnlyAtLineBreaksAndPartOnlyAtSlashes)
{
    using Line = PresetManager::FavoritePresetData;
    struct Case
    {
        const char* label;
        juce::String text;
        std::vector<std::pair<juce::String, juce::String>> lines;
    };
    // Lines end only at a line break and are never grouped by quotes. In "quoted break", the text
    // after the break has no slash and is dropped. The line with a second slash yields nothing.
    // Repeated lines count once, a final line without a break is still read, and a carriage return
    // stays part of the name.
    const std::vector<Case> cases = {
        {"quote in a name", "USER/12\" BASS\nFACTORY/SHAKY\n", {{"USER", "12\" BASS"}, {"FACTORY", "SHAKY"}}},
        {"quoted break", "USER/\"A\nB\"\nUSER/C\n", {{"USER", "\"A"}, {"USER", "C"}}},
        {"quoted slash", "USER/\"A/B\"\nUSER/C\n", {{"USER", "C"}}},
        {"repeated line", "USER/A\nUSER/A\nUSER/B", {{"USER", "A"}, {"USER", "B"}}},
        {"no slash and empty lines", "\n\nfoo\nUSER/A\n\n", {{"USER", "A"}}},
        {"carriage return kept", "USER/A\r\n", {{"USER", "A\r"}}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<juce::String, juce::String>> read;
        for (const auto& line : PresetManager::favouritesFromText (c.text))
            read.emplace_back (line.directoryName, line.presetName);
        EXPECT_EQ (read, c.lines) << c.label;

        // Writing the expected pairs and reading them back must give the same pairs.
        std::vector<Line> lines;
        for (const auto& [directory, name] : c.lines)
            lines.push_back ({directory, name});
        std::vector<std::pair<juce::String, juce::String>> again;
        for (const auto& line : PresetManager::favouritesFromText (PresetManager::favouritesToText (lines)))
            again.emplace_back (line.directoryName, line.presetName);
        EXPECT_EQ (again, c.lines) << c.label << ": written and read again";
    }
}

TEST_F (PresetLibrary, AFavouriteWhosePresetIsMissingForAWhileKeepsItsStarUntilUnstarredOrDeleted)
{
    writePreset (home.presetFolder().getChildFile ("Gone.vlprs"), presetText ({}, {}));
    writePreset (home.presetFolder().getChildFile ("Stay.vlprs"), presetText ({}, {}));
    // The file is moved outside the preset folder, so it stops being listed while still existing.
    const auto away = home.home.getChildFile ("Gone.vlprs");
    {
        auto manager = makeManager (processor);
        for (const juce::String name : {"GONE", "STAY", "SHAKY"})
            findPreset (*manager, name)->setIsFavorite (true);
        manager->saveFavoritePresets();
    }

    // The file is away (a folder not yet synced): an instance opens and closes meanwhile.
    ASSERT_TRUE (home.presetFolder().getChildFile ("Gone.vlprs").moveFileTo (away));
    {
        TestProcessor meanwhile;
        auto manager = makeManager (meanwhile);
        manager->sortPresets();
        EXPECT_EQ (findPreset (*manager, "GONE"), nullptr);
        // The remaining files still carry their stars in an instance that cannot see GONE.
        EXPECT_TRUE (findPreset (*manager, "STAY")->isFavourite);
        manager->saveFavoritePresets();
        // Saving from this instance still keeps GONE's line, although its preset is not listed.
        EXPECT_TRUE (meanwhile.properties->retrieveFavoritePresets().contains ("USER/GONE\n"));
    }

    ASSERT_TRUE (away.moveFileTo (home.presetFolder().getChildFile ("Gone.vlprs")));
    TestProcessor later;
    auto manager = makeManager (later);
    manager->sortPresets();
    // Once the file is back, a later instance shows all three stars.
    EXPECT_EQ (favouritesOf (*manager), (std::set<std::pair<juce::String, juce::String>>{
                                            {"USER", "GONE"}, {"USER", "STAY"}, {"FACTORY", "SHAKY"}}));

    // Unstarring and deleting are what remove a star, also while another favourite's file is away.
    ASSERT_TRUE (home.presetFolder().getChildFile ("Gone.vlprs").moveFileTo (away));
    // The rescan drops GONE from the list again before the star changes below.
    manager->retrieveUserPresets();
    findPreset (*manager, "SHAKY")->setIsFavorite (false);
    manager->saveFavoritePresets(); // as the editor does when a star is clicked
    ASSERT_TRUE (manager->deletePreset (findPreset (*manager, "STAY")));
    // Only GONE's line remains. SHAKY was unstarred and STAY was deleted, while GONE's line
    // survived although its file is away.
    EXPECT_EQ (later.properties->retrieveFavoritePresets(), "USER/GONE\n");
    ASSERT_TRUE (away.moveFileTo (home.presetFolder().getChildFile ("Gone.vlprs")));
    manager->retrieveUserPresets();
    EXPECT_EQ (favouritesOf (*manager), (std::set<std::pair<juce::String, juce::String>>{{"USER", "GONE"}}));
    // This manager is destroyed before the next instance reads the favourites.
    manager.reset();

    // A starred preset deleted while its file is listed leaves no line behind for a later instance.
    TestProcessor last;
    auto lastManager = makeManager (last);
    // Deleting a starred preset while it is listed removes its line as well.
    ASSERT_TRUE (lastManager->deletePreset (findPreset (*lastManager, "GONE")));
    EXPECT_EQ (last.properties->retrieveFavoritePresets(), "");
}

TEST_F (PresetLibrary, DeletingAPresetWhoseNameDoesNotDecodeRemovesOnlyItsOwnFile)
{
    // Latin-1 "Baß" and "Baä": both show as "BA" and a replacement character.
    const std::string first = "Ba\xdf", second = "Ba\xe4";
    struct Case
    {
        const char* label;
        juce::File firstFolder;
        juce::File secondFolder;
    };
    const std::vector<Case> cases = {
        {"both in the older location", home.productFolder(), home.productFolder()},
        {"one in each location", home.presetFolder(), home.productFolder()},
        {"both in the preset folder", home.presetFolder(), home.presetFolder()},
    };
    // The check works on the raw bytes through FileIO, so it does not depend on how juce::String
    // would read names that are not valid UTF-8.
    const auto exists = [] (const juce::File& folder, const std::string& name)
    { return FileIO::isRegularFile (folder.getFullPathName().toStdString() + "/" + name + ".vlprs"); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The older location is cleared between cases, since the earlier cases write into it.
        home.productFolder().deleteRecursively();
        writeRawNamedPreset (c.firstFolder, first);
        writeRawNamedPreset (c.secondFolder, second);
        // The preset folder must exist even when both files sit in the older location.
        home.presetFolder().createDirectory();

        TestProcessor owner;
        auto manager = makeManager (owner);
        std::vector<Preset*> alike;
        // Both files display under the same name, so they are found by comparing against that
        // name's UTF-8 bytes.
        for (auto* preset : manager->presets)
            if (preset->name == juce::String::fromUTF8 ("BA\xef\xbf\xbd"))
                alike.push_back (preset);
        ASSERT_EQ (alike.size(), 2u) << "two files are never shown as one";
        // The path is saved before deletion, since the preset object may not survive deletePreset.
        const auto chosen = alike.front()->nativePath;
        ASSERT_TRUE (manager->deletePreset (alike.front()));

        EXPECT_FALSE (FileIO::isRegularFile (chosen));
        // Exactly one of the two files is left.
        EXPECT_EQ (exists (c.firstFolder, first) + exists (c.secondFolder, second), 1) << "the other file stays";
        ASSERT_EQ (manager->userDirectory->presetCount(), 1);
    }
}

TEST_F (PresetLibrary, AnUnreadablePropertiesFileKeepsItsFavouritesAtShutDown)
{
    // The settings file is placed where the processor's properties file will look for it, as the
    // assertion below confirms.
    const auto settings =
        home.home.getChildFile (".config").getChildFile ("TORVIK").getChildFile ("TORVIK Veltrane.settings");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    const juce::String unreadable = "not a properties file, but it may hold favourites one day";
    ASSERT_TRUE (settings.replaceWithText (unreadable));

    TestProcessor starting;
    ASSERT_EQ (starting.properties->propertiesFile->getFile(), settings);
    {
        auto manager = makeManager (starting);
        manager->sortPresets();
        findPreset (*manager, "SHAKY")->setIsFavorite (true);
        manager->saveFavoritePresets();
    }
    // Destroying the properties object is where an instance shuts down. The unreadable file must
    // still hold its text afterwards.
    starting.properties.reset();
    EXPECT_EQ (settings.loadFileAsString(), unreadable);
}

TEST_F (PresetLibrary, MalformedUserPresetsLoadAsDefaultsAndASaveStillWorks)
{
    // Each file is broken in a different way: empty, not XML, a wrong root, a value that is not a
    // number, one beyond double range, nesting 100000 deep, and padding beyond maxFileBytes.
    const std::vector<std::pair<const char*, juce::String>> files = {
        {"Empty", ""},
        {"Not Xml", "this is not xml at all"},
        {"Wrong Root", "<html><dict><key>Amount</key><real>50</real></dict></html>"},
        {"Not A Number", presetText ({}, {{"Amount", "<real>nan</real>"}})},
        {"Too Big", presetText ({}, {{"Amount", "<real>1e999</real>"}})},
        {"Deep", "<plist><dict>" + juce::String::repeatedString ("<a>", 100000) + "</dict></plist>"},
        {"Huge", presetText ({}, {}) + juce::String::repeatedString (" ", PresetParser::maxFileBytes)},
    };
    for (const auto& [name, text] : files)
        writePreset (home.presetFolder().getChildFile (juce::String (name) + ".vlprs"), text);
    auto manager = makeManager (processor);
    const auto defaults = PresetParser::defaultStateOf (processor.parameters);

    for (const auto& [name, text] : files)
    {
        // The names are upper-cased the way the list shows them, so each can be found.
        auto* preset = findPreset (*manager, UnicodeString::upperCase (name));
        ASSERT_NE (preset, nullptr) << name;
        EXPECT_TRUE (categoriesOf (*manager, *preset).empty()) << name;
        ASSERT_TRUE (manager->setPreset (preset)) << name;
        // Each malformed file loads as the parameters' default state rather than failing.
        EXPECT_TRUE (processor.state.isEquivalentTo (defaults)) << name;
    }
    // After all those loads, a save still works and its preset is listed.
    EXPECT_TRUE (manager->savePresetAs ("After The Storm", {}));
    EXPECT_NE (findPreset (*manager, "AFTER THE STORM"), nullptr);
}

TEST_F (PresetLibrary, ReloadingUserPresetsWhileTheCategoryScanRunsIsSafe)
{
    for (int i = 0; i < 40; ++i)
        writePreset (home.presetFolder().getChildFile ("Scan " + juce::String (i) + ".vlprs"),
                     presetText ({"for drums"}, {}));
    auto manager = makeManager (processor);
    // Twenty reloads right after construction, with forty files that each carry a category.
    for (int i = 0; i < 20; ++i)
        manager->retrieveUserPresets();
    // Resaving one of the scanned presets must leave exactly the new category, not the one from
    // its old file.
    ASSERT_TRUE (manager->savePresetAs ("Scan 0", {"experimental"}));
    EXPECT_EQ (categoriesOf (*manager, *findPreset (*manager, "SCAN 0")), (std::vector<juce::String>{"experimental"}));
    // The manager is destroyed explicitly, before the fixture's processor goes.
    manager.reset();
}
