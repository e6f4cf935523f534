/*
 * Drives the preset browser overlay through an EditorStandIn and TestWindow the way a user would:
 * search text, directory and category filters, favourite stars, the save-as dialog, confirmed save
 * and delete, and stepping with previous and next. Results are checked on the preset manager, on
 * the preset files in the temporary home and on the header's preset button. That button refreshes
 * only when the editor ticks. Text edits and Return arrive as posted messages, so the helpers wait
 * for them before the test reads anything. One test reads the kernel's per-thread syscall record
 * to prove that a preset selection blocks on the manager's list lock.
 */
#include "HeaderTestSupport.h"
#include "WaitForMessages.h"

#include "Preset/ResourcesManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

using namespace HeaderTestSupport;
using namespace PresetTestSupport;

namespace
{
/** The calling thread's id, as the kernel knows it. */
long currentThreadId()
{
    // Unlike std::thread::id, the kernel thread id names the thread's folder under
    // /proc/self/task.
    return ::syscall (SYS_gettid);
}

/** Whether the thread of this process with id thread sleeps in the kernel waiting for the lock at address: a
    JUCE CriticalSection is a pthread mutex, whose waiters wait in a futex system call on its first word. */
bool waitsForLock (long thread, const void* address)
{
    // The file holds the number of the system call the thread is blocked in, followed by its
    // arguments in hex. A running thread shows a word instead of a number, so the read fails and
    // the answer is false.
    std::ifstream call ("/proc/self/task/" + std::to_string (thread) + "/syscall");
    long number = -1;
    std::string firstArgument;
    if (! (call >> number >> firstArgument) || number != SYS_futex)
        return false;
    // stoull with base 16 accepts the 0x prefix the file writes, and the result is compared with
    // the lock's address as a number.
    return std::stoull (firstArgument, nullptr, 16) == reinterpret_cast<std::uintptr_t> (address);
}

// Members are built in declaration order, so the manager is made from an already constructed
// processor inside a temporary home that is fresh for each test.
class Browser : public ::testing::Test
{
protected:
    PresetTestSupport::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    TestProcessor processor;
    std::unique_ptr<PresetManager> manager = makeManager (processor);

    /** The centre of component in editor's coordinates, where a click lands on it. */
    static juce::Point<float> centreOf (EditorStandIn& editor, juce::Component& component)
    {
        return editor.getLocalArea (&component, component.getLocalBounds()).getCentre().toFloat();
    }

    /** Opens the browser with the preset button. */
    static void openBrowser (EditorStandIn& editor, TestWindow& window)
    {
        // Clicks only while the browser is hidden, because the preset button toggles it and a
        // second click would close it.
        if (! editor.browser().isVisible())
            window.leftClick (centreOf (editor, editor.header.presetButton));
        ASSERT_TRUE (editor.browser().isVisible());
    }

    static void typeInto (juce::TextEditor& editor, const juce::String& text)
    {
        editor.setText (text, true);
        ASSERT_TRUE (WaitFor::postedMessages()); // text changes reach their listeners as posted messages
    }

    static void pressReturn (juce::TextEditor& editor)
    {
        // The key goes straight to keyPressed, so it needs no keyboard focus.
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (WaitFor::postedMessages()); // the Return key reaches its listeners as a posted message
    }

    /** The row component of a preset list row (created only for rows in view). */
    static BrowserListBoxItem* itemOf (juce::ListBox& list, int row)
    {
        // Null for rows out of view and for a row component of another type.
        return dynamic_cast<BrowserListBoxItem*> (list.getComponentForRowNumber (row));
    }

    // A user preset's file is named after the text typed, plus the .vlprs extension, while the
    // manager holds the name in upper case.
    juce::File userFile (const juce::String& name) const { return home.presetFolder().getChildFile (name + ".vlprs"); }
};

// "low" matches LOWER in two names regardless of case, and the manager keeps the search text as
// typed. The current preset, SUBTLE LOWER VOICE, is the second of the two, so row 1 stays
// selected.
TEST_F (Browser, SearchingLowFindsBothLowerPresetsAndClearingTheSearchShowsAllAgain)
{
    EditorStandIn editor (*manager);
    TestWindow window (editor);
    openBrowser (editor, window);
    const auto everything = rowNames (*editor.browser().presetModel);

    typeInto (*editor.browser().searchBar, "low");
    EXPECT_EQ (manager->searchText, "low");
    EXPECT_EQ (rowNames (*editor.browser().presetModel),
               (std::vector<juce::String>{"PURE LOWER SINE", "SUBTLE LOWER VOICE"}));
    EXPECT_EQ (editor.browser().presetList->getSelectedRow(), 1) << "the current preset stays selected";

    // An empty search shows the same rows as before searching.
    typeInto (*editor.browser().searchBar, {});
    EXPECT_EQ (rowNames (*editor.browser().presetModel), everything);
}

// Directory row 3 is EXTRA, which holds only ALPHA; the current preset is not in it, so no row is
// selected. Category tags combine as any-of: with for leads and sequence, the presets having
// either are shown, and removing for leads leaves only the sequence preset. Categories are stored
// in lower case in the order clicked. A directory and a category apply together, so EXTRA with
// sequence shows nothing.
TEST_F (Browser, ADirectoryAndTheCategoryTagsFilterThePresets)
{
    EditorStandIn editor (*manager);
    TestWindow window (editor);
    openBrowser (editor, window);
    auto& browser = editor.browser();
    EXPECT_EQ (rowNames (*browser.directoryModel),
               (std::vector<juce::String>{"ALL", "USER", "FAVOURITES", "EXTRA", "FACTORY"}));

    browser.directoryList->selectRow (3);
    EXPECT_EQ (manager->selectedDirectory, manager->directories[3]);
    EXPECT_EQ (rowNames (*browser.presetModel), (std::vector<juce::String>{"ALPHA"}));
    EXPECT_EQ (browser.presetList->getSelectedRow(), -1) << "the start-up preset is not in EXTRA";

    browser.directoryList->selectRow (0);
    auto& tags = browser.categoriesSelector->buttons;
    ASSERT_EQ (tags.size(), 6u);
    EXPECT_EQ (tags[1]->getButtonText(), "FOR LEADS");
    window.leftClick (centreOf (editor, *tags[1]));
    window.leftClick (centreOf (editor, *tags[4]));
    EXPECT_EQ (manager->selectedCategories, (std::vector<juce::String>{"for leads", "sequence"}));
    EXPECT_EQ (rowNames (*browser.presetModel), (std::vector<juce::String>{"SHAKY", "STAR SEQUENCE"}));

    window.leftClick (centreOf (editor, *tags[1]));
    EXPECT_EQ (manager->selectedCategories, (std::vector<juce::String>{"sequence"}));
    EXPECT_EQ (rowNames (*browser.presetModel), (std::vector<juce::String>{"STAR SEQUENCE"}));

    browser.directoryList->selectRow (3);
    EXPECT_TRUE (rowNames (*browser.presetModel).empty()) << "a folder and a category narrow together";
}

// The first editor lives in its own block, so it and its window are gone before a second processor
// and manager are built in the same home. The star toggles a favourite without moving the
// selection and is stored in the properties as one line of directory and name. The second instance
// reads it back: FAVOURITES, directory row 2, lists only SHAKY with its star on, and a second
// click empties both that list and the stored text.
TEST_F (Browser, AStarMakesAFavouriteThatTheNextInstanceShowsAndASecondClickUndoes)
{
    {
        EditorStandIn editor (*manager);
        TestWindow window (editor);
        openBrowser (editor, window);
        auto& browser = editor.browser();
        const int row = browser.presetModel->getIndexOfElement (findPreset (*manager, "SHAKY"));
        const int selected = browser.presetList->getSelectedRow();
        auto* item = itemOf (*browser.presetList, row);
        ASSERT_NE (item, nullptr);
        window.leftClick (centreOf (editor, item->button));
        EXPECT_TRUE (findPreset (*manager, "SHAKY")->isFavourite);
        EXPECT_EQ (browser.presetList->getSelectedRow(), selected) << "the star does not select its row";
        EXPECT_EQ (processor.properties->retrieveFavoritePresets(), "FACTORY/SHAKY\n");
    }

    TestProcessor second;
    auto secondManager = makeManager (second);
    secondManager->sortPresets();
    EditorStandIn editor (*secondManager);
    TestWindow window (editor);
    openBrowser (editor, window);
    auto& browser = editor.browser();
    browser.directoryList->selectRow (2);
    ASSERT_EQ (rowNames (*browser.presetModel), (std::vector<juce::String>{"SHAKY"}));
    auto* item = itemOf (*browser.presetList, 0);
    ASSERT_NE (item, nullptr);
    EXPECT_TRUE (item->button.getToggleState()) << "the star of a favourite is on";

    window.leftClick (centreOf (editor, item->button));
    EXPECT_FALSE (findPreset (*secondManager, "SHAKY")->isFavourite);
    EXPECT_TRUE (rowNames (*browser.presetModel).empty()) << "the FAVOURITES list follows at once";
    EXPECT_EQ (second.properties->retrieveFavoritePresets(), "");
}

// The dialog's name and categories come from the selected preset, except DEFAULT, which leaves
// both as they were. An empty name disables SAVE and makes Return do nothing. The test then types
// a name, adds tag 4 (sequence) to the prefilled pair and presses Return. That writes the user
// file, makes MY SOUND current and selected with all three categories, and enables save and
// delete.
TEST_F (Browser, SaveAsIsPrefilledFromAnyPresetButDefaultAndSavesOnReturn)
{
    EditorStandIn editor (*manager);
    TestWindow window (editor);
    openBrowser (editor, window);
    auto& browser = editor.browser();
    auto& dialog = *browser.saveAsDialog;
    auto& name = dialog.getNameEditor();

    editor.selectByName ("SHAKY");
    window.leftClick (centreOf (editor, *browser.saveAsButton));
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (name.getText(), "SHAKY");
    EXPECT_EQ (dialog.categoriesSelector.selectedCategories,
               (std::vector<juce::String>{"for leads", "experimental"}));
    EXPECT_TRUE (dialog.getSaveButton().isEnabled());
    window.leftClick (centreOf (editor, dialog.getCancelButton()));
    EXPECT_FALSE (dialog.isVisible());

    editor.selectByName ("DEFAULT");
    window.leftClick (centreOf (editor, *browser.saveAsButton));
    EXPECT_EQ (name.getText(), "SHAKY") << "the default preset leaves the name as it was";
    EXPECT_EQ (dialog.categoriesSelector.selectedCategories,
               (std::vector<juce::String>{"for leads", "experimental"}));

    typeInto (name, {});
    EXPECT_FALSE (dialog.getSaveButton().isEnabled()) << "SAVE is off while the name is empty";
    pressReturn (name);
    EXPECT_TRUE (dialog.isVisible()) << "Return with an empty name does nothing";
    typeInto (name, "My Sound");
    EXPECT_TRUE (dialog.getSaveButton().isEnabled());
    window.leftClick (centreOf (editor, *dialog.categoriesSelector.buttons[4]));
    pressReturn (name);

    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (userFile ("My Sound").existsAsFile());
    ASSERT_NE (manager->currentPreset, nullptr);
    EXPECT_EQ (manager->currentPreset->name, "MY SOUND");
    EXPECT_EQ (categoriesOf (*manager, *manager->currentPreset),
               (std::vector<juce::String>{"for leads", "experimental", "sequence"}));
    EXPECT_EQ (browser.presetModel->getElement (browser.presetList->getSelectedRow()), manager->currentPreset);
    EXPECT_TRUE (browser.saveButton->isEnabled() && browser.deleteButton->isEnabled()) << "a user preset";
    // The header button shows the new name only after the editor ticks.
    editor.tick();
    EXPECT_EQ (editor.header.presetButton.getButtonText(), "MY SOUND");
}

// Save and delete are off while a factory preset is current and on for a user preset. Both ask
// through the same confirm dialog, whose text and action button change with the action. CANCEL
// leaves the file exactly as it was.
TEST_F (Browser, SaveAndDeleteAreForUserPresetsOnlyAndAskFirst)
{
    EditorStandIn editor (*manager);
    TestWindow window (editor);
    openBrowser (editor, window);
    auto& browser = editor.browser();
    auto& confirm = *browser.confirmDialog;
    EXPECT_FALSE (browser.saveButton->isEnabled()) << "a factory preset is current";
    EXPECT_FALSE (browser.deleteButton->isEnabled());

    processor.setValue ("Amount", 12.0f);
    editor.savePresetAs ("Mine", {"for drums"});
    ASSERT_TRUE (browser.saveButton->isEnabled());
    const auto written = userFile ("Mine").loadFileAsString();

    processor.setValue ("Amount", 77.0f);
    editor.tick();
    EXPECT_EQ (editor.header.presetButton.getButtonText(), "*MINE");
    window.leftClick (centreOf (editor, *browser.saveButton));
    ASSERT_TRUE (confirm.isVisible());
    EXPECT_EQ (confirm.getMessageLabel().getText(), "Are your sure you want to overwrite this preset?");
    EXPECT_EQ (confirm.getActionButton().getButtonText(), "SAVE");
    window.leftClick (centreOf (editor, confirm.getCancelButton()));
    EXPECT_FALSE (confirm.isVisible());
    EXPECT_EQ (userFile ("Mine").loadFileAsString(), written) << "CANCEL writes nothing";

    window.leftClick (centreOf (editor, *browser.saveButton));
    // A confirmed save rewrites the file but keeps its categories and clears the header star.
    window.leftClick (centreOf (editor, confirm.getActionButton()));
    EXPECT_FALSE (confirm.isVisible());
    EXPECT_NE (userFile ("Mine").loadFileAsString(), written) << "confirmed: the preset is overwritten";
    EXPECT_TRUE (userFile ("Mine").loadFileAsString().contains ("for drums")) << "its categories are kept";
    editor.tick();
    EXPECT_EQ (editor.header.presetButton.getButtonText(), "MINE");

    window.leftClick (centreOf (editor, *browser.deleteButton));
    ASSERT_TRUE (confirm.isVisible());
    EXPECT_EQ (confirm.getMessageLabel().getText(), "Are you sure you want to delete this preset?");
    EXPECT_EQ (confirm.getActionButton().getButtonText(), "DELETE");
    window.leftClick (centreOf (editor, confirm.getCancelButton()));
    EXPECT_TRUE (userFile ("Mine").existsAsFile());

    window.leftClick (centreOf (editor, *browser.deleteButton));
    // A confirmed delete removes the file and the preset, leaves nothing current or selected and
    // puts DEFAULT on the bar at once, before any tick.
    window.leftClick (centreOf (editor, confirm.getActionButton()));
    EXPECT_FALSE (userFile ("Mine").existsAsFile());
    EXPECT_EQ (findPreset (*manager, "MINE"), nullptr);
    EXPECT_EQ (manager->currentPreset, nullptr);
    EXPECT_EQ (browser.presetList->getSelectedRow(), -1);
    EXPECT_FALSE (browser.saveButton->isEnabled()) << "nothing is current after a delete";
    EXPECT_FALSE (browser.deleteButton->isEnabled());
    EXPECT_EQ (editor.header.presetButton.getButtonText(), "DEFAULT") << "the deleted name is gone from the bar";
    editor.tick();
    EXPECT_EQ (editor.header.presetButton.getButtonText(), "DEFAULT");

    // With nothing current, DELETE is disabled and a click on it opens no dialog.
    window.leftClick (centreOf (editor, *browser.deleteButton));
    EXPECT_FALSE (confirm.isVisible()) << "a disabled DELETE opens nothing";

    // Selecting a factory preset turns SAVE off again; save-as then makes a user preset current
    // and turns both buttons on.
    editor.selectByName ("ALPHA");
    EXPECT_FALSE (browser.saveButton->isEnabled()) << "a factory preset";
    editor.savePresetAs ("Again", {});
    EXPECT_TRUE (browser.saveButton->isEnabled() && browser.deleteButton->isEnabled()) << "a user preset again";
}

// The search is typed while the browser is still closed, and it still filters the list that
// previous and next step through. Starting from SUBTLE LOWER VOICE, the second of two rows, next
// wraps to PURE LOWER SINE and next returns; previous goes back, and a second previous wraps to
// the last row.
TEST_F (Browser, PreviousAndNextFollowTheFilteredListAndWrapAround)
{
    EditorStandIn editor (*manager);
    TestWindow window (editor);
    typeInto (*editor.browser().searchBar, "low");
    ASSERT_EQ (manager->currentPreset->name, "SUBTLE LOWER VOICE");
    const auto next = centreOf (editor, editor.header.nextButton);
    const auto previous = centreOf (editor, editor.header.previousButton);

    struct Step
    {
        juce::Point<float> button;
        const char* expected;
    };
    for (const auto& step : {Step{next, "PURE LOWER SINE"}, Step{next, "SUBTLE LOWER VOICE"},
                             Step{previous, "PURE LOWER SINE"}, Step{previous, "SUBTLE LOWER VOICE"}})
    {
        window.leftClick (step.button);
        ASSERT_NE (manager->currentPreset, nullptr);
        EXPECT_EQ (manager->currentPreset->name, step.expected);
        editor.tick();
        EXPECT_EQ (editor.header.presetButton.getButtonText(), step.expected);
    }

    // After searching "sine", the current SUBTLE LOWER VOICE is no longer in the one-row list.
    typeInto (*editor.browser().searchBar, "sine");
    window.leftClick (previous);
    EXPECT_EQ (manager->currentPreset->name, "PURE LOWER SINE") << "from outside the list, previous takes the last";
}

// A second thread takes listLock and keeps it until it sees this thread blocked in a futex wait on
// that lock, or until the selection has already ended. The released flag is read the moment
// selectPreset returns, and it is true only if the selection had to wait for the scan. A selection
// that never takes the lock returns while the scan still holds it, and fails the check. selected
// is set after that read so the scan can end in either case, and the thread is joined before its
// flags are checked.
TEST_F (Browser, APresetsCategoriesAreReadUnderTheLibrarysLock)
{
    EditorStandIn editor (*manager);
    auto* shaky = findPreset (*manager, "SHAKY");
    const auto selecting = currentThreadId();
    std::atomic<bool> held{false}, selectionWaited{false}, selected{false}, released{false};
    // The scan holds the lock until the selection waits for it, or, should the selection not take it, has ended.
    std::thread scan ([&]
    {
        const juce::ScopedLock lock (manager->listLock);
        held = true;
        WaitFor::condition ([&]
        {
            if (waitsForLock (selecting, &manager->listLock))
                selectionWaited = true;
            return selectionWaited || selected;
        });
        released = true;
    });
    // The selection starts only once the scan holds the lock, so the selection cannot take the
    // lock first.
    EXPECT_TRUE (WaitFor::condition ([&] { return held.load(); }));
    editor.header.selectPreset (shaky);
    const bool releasedBeforeTheSelectionEnded = released;
    selected = true;
    scan.join();
    EXPECT_TRUE (selectionWaited) << "the selection waited for the scan's lock";
    EXPECT_TRUE (releasedBeforeTheSelectionEnded) << "the selection read the categories only once the scan was done";
    // After the wait, the categories read are SHAKY's.
    EXPECT_EQ (editor.browser().saveAsDialog->categoriesSelector.selectedCategories,
               (std::vector<juce::String>{"for leads", "experimental"}));
}

// Selecting SHAKY fills the pack panel with its pack's name and preset count, although the panel
// stays hidden. The search bar starts within the first twentieth of the browser's width, which
// shows the hidden panel does not push the lists aside.
TEST_F (Browser, ThePackPanelIsFilledButHiddenAndTheListsUseTheWholeWidth)
{
    EditorStandIn editor (*manager);
    auto& browser = editor.browser();
    editor.selectByName ("SHAKY");
    EXPECT_FALSE (browser.packInfoView->isVisible());
    EXPECT_EQ (browser.packInfoView->nameLabel.getText(), "Factory Pack");
    EXPECT_EQ (browser.packInfoView->countLabel.getText(), "4 presets");
    EXPECT_LT (browser.searchBar->getX(), browser.getWidth() / 20);
}
} // namespace
