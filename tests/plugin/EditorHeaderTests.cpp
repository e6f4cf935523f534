// The header as the product's window drives it: its requests answered by the real editor, and each step of the tick.
#include "LocalHttpServer.h"
#include "ProcessorTestSupport.h"
#include "ScopedEnvironment.h"

#include "Editors/Editor.h"
#include "Preset/Preset.h"
#include "Preset/PresetManager.h"
#include "Processors/PluginProcessor.h"
#include "UI/Overlays/Browser/PresetBrowser.h"
#include "UI/PluginHeader.h"
#include "product/Processor/VeltraneProcessor.h"

#include <map>
#include <memory>

namespace
{
// Fixture: each test gets its own processor from the member initialiser and opens the editor
// through the processor's own factory. Tests call timerCallback themselves, so each check sees
// exactly the ticks it asked for. manager() reaches the processor's preset manager without a null
// check, so it assumes the processor made one.
class EditorHeaderTest : public ProcessorTest
{
protected:
    /** The product's window as the host gets it, its timer stopped: the test ticks it. */
    std::unique_ptr<Editor> open()
    {
        // The cast yields null when the factory returns some other editor type. The expectation
        // records that without stopping the test, and null is handed back.
        std::unique_ptr<Editor> editor (dynamic_cast<Editor*> (processor->createEditor()));
        EXPECT_NE (editor, nullptr);
        if (editor != nullptr)
            editor->stopTimer();
        return editor;
    }

    PresetManager& manager() { return *processor->presetManager; }

    /** A factory preset other than DEFAULT, by position in the library. */
    Preset* libraryPreset (std::size_t n)
    {
        // Only presets not named DEFAULT are counted, and the post-increment compares before
        // counting. With presets [DEFAULT, A, B] and n = 1, A meets seen 0 and moves it to 1, then
        // B meets 1 == 1 and is returned.
        std::size_t seen = 0;
        for (auto* preset : manager().presets)
            if (preset->name != "DEFAULT" && seen++ == n)
                return preset;
        // Reached only when the loop runs out. The failure is non-fatal and null is returned, so
        // every caller follows with ASSERT_NE before dereferencing.
        ADD_FAILURE() << "the library has fewer than " << n + 1 << " presets";
        return nullptr;
    }

    // Keeps the given order, so comparing two results checks both the members and the order of the
    // header's list against the manager's.
    static std::vector<juce::String> namesOf (const std::vector<Preset*>& presets)
    {
        std::vector<juce::String> names;
        for (const auto* preset : presets)
            names.push_back (preset->name);
        return names;
    }

    /** Every host parameter's normalised value, by id. */
    std::map<juce::String, float> hostValues() const
    {
        // Only ranged parameters are kept, keyed by paramID with their 0..1 normalised value. A
        // std::map lets two snapshots be compared with == and != over every parameter at once.
        std::map<juce::String, float> values;
        for (auto* p : hostParameters (*processor))
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->paramID] = ranged->getValue();
        return values;
    }

    // Replaced in the test that needs a processor built after its environment is set. The
    // assignment destroys the fixture's first processor.
    std::unique_ptr<VeltraneProcessor> processor = std::make_unique<VeltraneProcessor>();
};
} // namespace

TEST_F (EditorHeaderTest, TheTickFollowsTheUndoManagerAndRandomizeUndoAndRedoAreOneStepEach)
{
    auto editor = open();
    auto& header = *editor->header;
    // Waits until the tree has recorded the values it holds, then clears the history. A recording
    // that landed after the clear would leave an undo step and enable the undo button at the first
    // tick.
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor->treeState));
    processor->undoManager.clearUndoHistory();
    // The tick sets both buttons' enabled state from the undo manager.
    editor->timerCallback();
    EXPECT_FALSE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());

    const auto before = hostValues();
    editor->onRandomize();
    const auto randomized = hostValues();
    // Randomizing must change at least one value, or the undo and redo checks below would pass
    // without proving anything.
    EXPECT_NE (randomized, before);
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor->treeState)); // the tree records them on its timer
    editor->timerCallback();
    EXPECT_TRUE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());

    editor->onUndo();
    // A single undo brings every value back, so the whole randomization is recorded as one step.
    EXPECT_EQ (hostValues(), before) << "one undo takes back the whole randomization";
    editor->timerCallback();
    EXPECT_FALSE (header.undoButton.isEnabled());
    EXPECT_TRUE (header.redoButton.isEnabled());

    editor->onRedo();
    EXPECT_EQ (hostValues(), randomized);
    editor->timerCallback();
    EXPECT_TRUE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());

    // Two randomizations at once are still two steps.
    editor->onRandomize();
    // After two undos the values equal those before both randomizations. The wait between the
    // undos lets the tree record the first before the second is taken.
    editor->onRandomize();
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor->treeState));
    editor->onUndo();
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor->treeState));
    editor->onUndo();
    EXPECT_EQ (hostValues(), randomized);
}

TEST_F (EditorHeaderTest, TheTickBringsThePublishedVersionAndTheHelpLinkToTheHeader)
{
    const char* const link = "https://torvik.example/help";
    // The local server answers both paths the processor asks for.
    LocalHttpServer server ({{"/latest-version", {200, "9.1.0"}}, {"/help-link", {200, link}}});
    // The variable is set for the scope of this test. The processor is rebuilt after it, so the
    // new processor's requests go to the local server.
    ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
    processor = std::make_unique<VeltraneProcessor> (timeoutsNoTestReaches);
    // The link is fetched after the version: once it is known, both are.
    ASSERT_TRUE (WaitFor::condition ([this, link] { return processor->getNoticeLink() == link; }));

    auto editor = open();
    auto& header = *editor->header;
    // One tick copies the version and the link the processor fetched into the header, which shows
    // both buttons.
    editor->timerCallback();
    EXPECT_EQ (header.latestVersion, "9.1.0");
    EXPECT_EQ (header.helpLink, link);
    EXPECT_TRUE (header.updateButton.isVisible());
    EXPECT_TRUE (header.updateButton.getButtonText().contains ("9.1.0"));
    EXPECT_TRUE (header.helpButton.isVisible());
}

TEST_F (EditorHeaderTest, AChangedLibraryReachesTheHeaderAtTheNextTick)
{
    auto editor = open();
    auto& header = *editor->header;
    editor->timerCallback();
    const auto everything = namesOf (header.presets);
    ASSERT_GT (everything.size(), 2u);

    // A name taken from the full list, with the flag raised the way the manager raises it for a
    // change. The tick must take the filtered list and lower the flag.
    manager().searchText = everything[2];
    manager().presetListChanged = true;
    editor->timerCallback();
    EXPECT_FALSE (manager().presetListChanged.load());
    EXPECT_EQ (namesOf (header.presets), namesOf (manager().filterPresets()));
    // Fewer entries than before shows the search really narrowed the list.
    EXPECT_LT (header.presets.size(), everything.size());
}

TEST_F (EditorHeaderTest, SelectingSavingAndDeletingGoThroughTheLibraryAndShowInTheHeader)
{
    auto editor = open();
    auto& header = *editor->header;
    // The second preset after DEFAULT, so the selection differs from the one loaded at start.
    auto* chosen = libraryPreset (1);
    ASSERT_NE (chosen, nullptr);

    // The manager's current preset changes at once; the button's text follows only at the tick.
    editor->onPresetSelected (chosen);
    EXPECT_EQ (manager().currentPreset, chosen);
    editor->timerCallback();
    EXPECT_EQ (header.presetButton.getButtonText(), chosen->name);

    // The header's list already holds the new name before any tick. The name is stored
    // upper-cased, with the given categories.
    editor->savePresetAs ("Night Drive", {"for leads"});
    ASSERT_NE (manager().requestedPreset, nullptr);
    EXPECT_EQ (manager().requestedPreset->name, "NIGHT DRIVE") << "selected by its upper-cased name";
    auto* saved = manager().requestedPreset;
    const auto names = namesOf (header.presets);
    EXPECT_NE (std::find (names.begin(), names.end(), "NIGHT DRIVE"), names.end());
    EXPECT_EQ (saved->categories, (std::vector<juce::String>{"for leads"}));
    editor->timerCallback();
    EXPECT_EQ (header.presetButton.getButtonText(), "NIGHT DRIVE");

    // Saving the current preset keeps its categories.
    editor->savePreset (saved);
    ASSERT_NE (manager().requestedPreset, nullptr);
    EXPECT_EQ (manager().requestedPreset->categories, (std::vector<juce::String>{"for leads"}));

    // The deleted name leaves the header's list at once, and the list still matches the manager's
    // filter.
    editor->deletePreset (manager().requestedPreset);
    const auto after = namesOf (header.presets);
    EXPECT_EQ (std::find (after.begin(), after.end(), "NIGHT DRIVE"), after.end());
    EXPECT_EQ (after, namesOf (manager().filterPresets()));
}

TEST_F (EditorHeaderTest, TheFiltersOfTheBrowserNarrowTheHeadersList)
{
    auto editor = open();
    auto& header = *editor->header;
    const auto everything = namesOf (header.presets);

    auto* chosen = libraryPreset (0);
    ASSERT_NE (chosen, nullptr);
    // Each change of the search text updates the manager and the header's list in the same call.
    // Clearing it restores the full list in its first order.
    editor->onSearchStringChanged (chosen->name);
    EXPECT_EQ (manager().searchText, chosen->name);
    const auto found = namesOf (header.presets);
    EXPECT_NE (std::find (found.begin(), found.end(), chosen->name), found.end());
    EXPECT_LT (found.size(), everything.size());
    editor->onSearchStringChanged ({});
    EXPECT_EQ (namesOf (header.presets), everything);

    editor->onSelectedCategoriesChanged ({"for basses"});
    EXPECT_EQ (manager().selectedCategories, (std::vector<juce::String>{"for basses"}));
    EXPECT_EQ (namesOf (header.presets), namesOf (manager().filterPresets()));
    // Cleared so that the directory check below is not also narrowed by category.
    editor->onSelectedCategoriesChanged ({});

    ASSERT_FALSE (manager().directories.empty());
    // The last directory, so the selection is not the one already chosen at start.
    auto* directory = manager().directories.back();
    editor->onPresetDirectorySelected (directory);
    EXPECT_EQ (manager().selectedDirectory, directory);
    EXPECT_EQ (namesOf (header.presets), namesOf (manager().filterPresets()));
}

TEST_F (EditorHeaderTest, AFavouriteIsSavedAndReadAgainWhenTheBrowserOpens)
{
    auto editor = open();
    auto* chosen = libraryPreset (2);
    ASSERT_NE (chosen, nullptr);
    chosen->setIsFavorite (true);
    // Writes the mark to the file. The in-memory reset below leaves the file marked, and opening
    // the browser reads the file again.
    editor->onPresetFav (chosen);

    // As if another window of the plug-in had unmarked it in memory only: the file still holds the mark.
    chosen->setIsFavorite (false);
    editor->onPresetBrowserOpened();
    EXPECT_TRUE (chosen->isFavourite) << "the browser shows the favourites of the file";
}

TEST_F (EditorHeaderTest, TheBrowsersListsAndSearchReachTheLibraryThroughTheWindow)
{
    auto editor = open();
    auto& header = *editor->header;
    auto& browser = *header.presetBrowser;
    // The first click opens the browser; the second, further down, closes it.
    header.onPresetClick();
    ASSERT_TRUE (browser.isVisible());

    auto* chosen = libraryPreset (0);
    ASSERT_NE (chosen, nullptr);
    // True asks for notification. Listeners hear of text changes through posted messages, so the
    // manager changes only after the wait.
    browser.searchBar->setText (chosen->name, true);
    ASSERT_TRUE (WaitFor::postedMessages()); // text changes reach their listeners as posted messages
    EXPECT_EQ (manager().searchText, chosen->name);
    EXPECT_EQ (namesOf (header.presets), namesOf (manager().filterPresets()));
    browser.searchBar->setText ({}, true);
    ASSERT_TRUE (WaitFor::postedMessages());

    // Index of the last row; at least two directories are needed so that the chosen row is not the
    // first.
    const int lastRow = static_cast<int> (manager().directories.size()) - 1;
    ASSERT_GE (lastRow, 1);
    browser.directoryList->selectRow (lastRow);
    EXPECT_EQ (manager().selectedDirectory, manager().directories.back());
    EXPECT_EQ (namesOf (header.presets), namesOf (manager().filterPresets()));

    // The preset button closing the browser reads the favourites again.
    chosen->setIsFavorite (true);
    editor->onPresetFav (chosen);
    chosen->setIsFavorite (false);
    header.onPresetClick();
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (chosen->isFavourite);
}
