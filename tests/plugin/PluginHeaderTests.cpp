#include "HeaderTestSupport.h"
#include "WaitForMessages.h"

#include "UI/WebLink.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/prctl.h>
#include <sys/wait.h>

using namespace HeaderTestSupport;
using namespace PresetTestSupport;

namespace
{
// Each TEST_F gets a fresh instance. Members are built in declaration order, so the temporary home
// exists first and the manager is made from an already constructed processor. Reordering these
// fields would hand makeManager an unbuilt processor.
class Header : public ::testing::Test
{
protected:
    PresetTestSupport::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    TestProcessor processor;
    std::unique_ptr<PresetManager> manager = makeManager (processor);

    // Maps the component's own bounds into the editor's coordinates, so the point also works for
    // buttons nested inside other header parts, such as the preset bar, whose children's bounds
    // are relative to it.
    static juce::Point<float> centreOf (EditorStandIn& editor, juce::Component& component)
    {
        return editor.getLocalArea (&component, component.getLocalBounds()).getCentre().toFloat();
    }
};

// "3.x.9" gives 3,0,0: once a field cannot be read, the remaining ones are zeroed even though a 9
// follows. "v1.4" reads nothing because the text does not start with a digit, and "1.4" fills the
// missing third number with 0.
TEST (VersionHelper, ParsesThreeNumbersSeparatedByAnyOneCharacterAndZeroesWhatItCannotRead)
{
    struct Case
    {
        const char* text;
        int expected[3];
    };
    for (const auto& c : {Case{"1.3.0", {1, 3, 0}}, Case{"2-10-7", {2, 10, 7}}, Case{"1.4", {1, 4, 0}},
                          Case{"v1.4", {0, 0, 0}}, Case{"", {0, 0, 0}}, Case{"<html>", {0, 0, 0}},
                          Case{"3.x.9", {3, 0, 0}}})
    {
        // Starting from 7s means a 0 in the result proves parse wrote that slot rather than
        // leaving it alone.
        int out[3] = {7, 7, 7};
        VersionHelper::parse (out, c.text);
        EXPECT_EQ (out[0], c.expected[0]) << '"' << c.text << '"';
        EXPECT_EQ (out[1], c.expected[1]) << '"' << c.text << '"';
        EXPECT_EQ (out[2], c.expected[2]) << '"' << c.text << '"';
    }
}

// The cases put the running version at 1.3.0: "1.3.0" and anything lower are not offered, while
// "1.10.0" is, so the parts compare as numbers, not as text. A version must be three numbers and
// nothing more. "1.4" is refused although 1.4.0 would be offered, and so are "9", a leading "v"
// and any text around or after the numbers.
TEST_F (Header, OffersAnUpdateOnlyForAPublishedVersionAboveTheRunningOne)
{
    struct Case
    {
        const char* latest;
        bool offer;
    };
    for (const auto& c : {Case{"1.3.0", false}, Case{"1.3.1", true}, Case{"1.4.0", true}, Case{"1.10.0", true},
                          Case{"2.0.0", true}, Case{"1.2.9", false}, Case{"0.9.9", false}, Case{"", false},
                          Case{"v1.4", false}, Case{"1.4", false}, Case{"9", false},
                          Case{"<html><body>2.0.0</body></html>", false}, Case{"2.0.0<script>", false}})
    {
        // A new editor per case, so a button shown by an earlier case cannot carry over.
        EditorStandIn editor (*manager);
        editor.header.latestVersion = c.latest;
        // The header reads latestVersion only when ticked; without this call the button keeps its
        // initial state.
        editor.tick();
        EXPECT_EQ (editor.header.updateButton.isVisible(), c.offer) << '"' << c.latest << '"';
        if (c.offer)
        {
            EXPECT_TRUE (editor.header.updateButton.getButtonText().contains (c.latest));
            // An offered update takes the name button's place with exactly its bounds, and its
            // text names the published version.
            EXPECT_EQ (editor.header.updateButton.getBounds(), editor.header.nameButton.getBounds());
        }
    }
}

// The update link carries the product name with its space encoded as %20, and both clicks land in
// openedLinks in click order.
TEST_F (Header, TheUpdateOfferAndTheMakersLogoOpenOurOwnPages)
{
    EditorStandIn editor (*manager);
    TestWindow window (editor);
    editor.header.latestVersion = "1.4.0";
    editor.tick();
    window.leftClick (centreOf (editor, editor.header.updateButton));
    window.leftClick (centreOf (editor, editor.header.makerLogoButton));
    ASSERT_EQ (editor.openedLinks.size(), 2u);
    EXPECT_EQ (editor.openedLinks[0], "https://www.torvik.example/update?product=TORVIK%20Veltrane");
    EXPECT_EQ (editor.openedLinks[1], "https://www.torvik.example");
}

// Accepted links are https addresses, which may carry a query, a fragment and the characters & ; (
// ). Refused are an empty link, the http, file and javascript schemes, a user part before @,
// spaces, newlines, quotes, backticks, $( and a leading dash. For those the button stays hidden.
TEST_F (Header, TheHelpButtonAppearsAndOpensOnlyForAPlainHttpsLink)
{
    struct Case
    {
        const char* link;
        bool opens;
    };
    for (const auto& c : {Case{"https://help.torvik.example/veltrane?v=1.3.0#start", true},
                          Case{"https://help.torvik.example/a&b;(c)", true}, Case{"", false},
                          Case{"http://help.torvik.example/", false},
                          Case{"https://x.example/\"$(touch /tmp/owned)\"", false},
                          Case{"https://x.example/'`id`'", false}, Case{"https://x.example/$(id)", false},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"https://user@x.example/", false}, Case{"https://x.example/ a", false},
                          Case{"--help", false}, Case{"https://x.example/\nrm -rf ~", false}})
    {
        EditorStandIn editor (*manager);
        TestWindow window (editor);
        editor.header.helpLink = c.link;
        editor.tick();
        EXPECT_EQ (editor.header.helpButton.isVisible(), c.opens) << c.link;
        // The click is triggered in every case, so a refused link is shown to open nothing even
        // when a click does arrive.
        editor.header.helpButton.triggerClick();
        ASSERT_TRUE (WaitFor::postedMessages()); // a triggered click arrives as a posted message
        if (c.opens)
            EXPECT_EQ (editor.openedLinks, (std::vector<juce::String>{c.link}));
        else
            EXPECT_TRUE (editor.openedLinks.empty()) << c.link;
    }
}

/** Makes this process the reaper of the processes its children leave behind while it lives, so that the openers
    WebLink starts (its child leaves each to whoever reaps orphans) can be waited for. Linux. */
class ScopedOrphanReaper
{
public:
    // With the subreaper flag set, processes orphaned below this one are reparented here instead
    // of to init, so waitpid(-1) can collect the opener that WebLink's child leaves behind.
    ScopedOrphanReaper() { ::prctl (PR_SET_CHILD_SUBREAPER, 1); }
    ~ScopedOrphanReaper()
    {
        // Every remaining descendant is waited for before the flag is cleared, so none stays
        // behind as an unreaped child once the reaper is gone.
        waitForEveryDescendant();
        ::prctl (PR_SET_CHILD_SUBREAPER, 0);
    }
    // Copies are deleted so that exactly one object sets and clears the flag over its lifetime.
    ScopedOrphanReaper (const ScopedOrphanReaper&) = delete;
    ScopedOrphanReaper& operator= (const ScopedOrphanReaper&) = delete;

    /** Waits until every process started since construction, and every one they started, has ended. */
    static void waitForEveryDescendant()
    {
        int status = 0;
        // waitpid(-1, ..., 0) blocks for any child and returns its pid. Once no child is left it
        // returns -1 with ECHILD and the loop ends; a -1 caused by EINTR retries. errno is read
        // only when waitpid did not return a pid.
        while (::waitpid (-1, &status, 0) > 0 || errno == EINTR)
        {
        }
    }
};

// A shell script named xdg-open is put first on PATH; it writes its argument count and then each
// argument on its own line. An address full of shell characters must arrive as exactly one
// argument with nothing in it run, and refused addresses must never start the opener.
TEST (WebLink, TheSystemOpenerGetsTheAddressAsOneArgumentAndNoShellSeesIt)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // Only the temporary file's unique path is used; a directory is made there to hold the fake
    // opener and its record.
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto record = folder.getChildFile ("arguments");
    // The script writes to a .tmp file and then moves it into place, so a reader sees either no
    // record or the whole of it.
    const auto opener = folder.getChildFile ("xdg-open");
    // Stands in for the system's opener: writes how many arguments it got and each on a line of its own.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.getFullPathName() +
                                         ".tmp'\nmv '" + record.getFullPathName() + ".tmp' '" +
                                         record.getFullPathName() + "'\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    // The saved PATH is restored at the end. The folder goes first in the new PATH so the fake
    // opener is found, and /usr/bin and /bin stay so that mv runs.
    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (folder.getFullPathName() + ":/usr/bin:/bin").toRawUTF8(), 1);

    // Every opener started has ended, and so written what it writes, once openersEnded returns.
    ScopedOrphanReaper reaper;
    // Waiting on every descendant covers openers reparented to this process, not only its direct
    // children.
    const auto openersEnded = [] { ScopedOrphanReaper::waitForEveryDescendant(); };
    // Reads the record only after every opener has ended, so a record that exists is complete.
    const auto waitForRecord = [&record, &openersEnded]
    {
        openersEnded();
        return record.loadFileAsString();
    };

    const juce::String plain = "https://help.torvik.example/a&touch(x);b?c=1";
    EXPECT_TRUE (WebLink::openInBrowser (plain));
    // "1\n" and then the address means one argument holding the address unchanged, with & ; ( )
    // neither split nor interpreted.
    EXPECT_EQ (waitForRecord(), "1\n" + plain + "\n");
    // No file x appears, so the touch(x) inside the address never ran.
    EXPECT_FALSE (folder.getChildFile ("x").exists());

    // The record is removed so that its absence below shows that no refused address started the
    // opener.
    record.deleteFile();
    const auto marker = folder.getChildFile ("owned");
    for (const auto& hostile : {"https://x.example/\"$(touch " + marker.getFullPathName() + ")\"",
                                "https://x.example/';touch " + marker.getFullPathName() + ";'",
                                juce::String ("http://x.example/")})
    {
        // Each refusal shows in the return value: quotes around $( ), quotes with ; and a plain
        // http address.
        EXPECT_FALSE (WebLink::openInBrowser (hostile)) << hostile;
    }
    // Any opener that had been started would have ended and written its record by now.
    openersEnded();
    EXPECT_FALSE (record.existsAsFile()) << "no refused address reaches the opener";
    EXPECT_FALSE (marker.exists());

    ::setenv ("PATH", savedPath.toRawUTF8(), 1);
    // Removes the fake opener, any record and any marker.
    folder.deleteRecursively();
}

// The button shows the current preset's name and gains a star prefix once a value is changed;
// selecting SHAKY drops the star. The manager's presetNameChanged is expected to still be false
// after both the edit and the selection.
TEST_F (Header, ShowsTheCurrentPresetWithAStarWhileModified)
{
    EditorStandIn editor (*manager);
    EXPECT_EQ (editor.header.presetButton.getButtonText(), "SUBTLE LOWER VOICE");
    processor.setValue ("Amount", 3.0f);
    editor.tick();
    EXPECT_EQ (editor.header.presetButton.getButtonText(), "*SUBTLE LOWER VOICE");
    editor.selectByName ("SHAKY");
    editor.tick();
    EXPECT_EQ (editor.header.presetButton.getButtonText(), "SHAKY");
    EXPECT_FALSE (manager->presetNameChanged.load());
}

// browserClosings counts only the preset button closing the browser. Opening the about overlay
// from the logo replaces the browser without a count, the name button then closes the about
// overlay, and the browser's own done button closes it without a count either.
TEST_F (Header, ThePresetButtonOpensTheBrowserAndTellsTheEditorOnlyWhenItClosesIt)
{
    EditorStandIn editor (*manager);
    TestWindow window (editor);
    auto& overlays = *editor.header.overlaysManager;
    window.leftClick (centreOf (editor, editor.header.presetButton));
    EXPECT_TRUE (overlays.presetBrowser->isVisible());
    EXPECT_EQ (editor.browserClosings, 0);
    window.leftClick (centreOf (editor, editor.header.presetButton));
    EXPECT_FALSE (overlays.presetBrowser->isVisible());
    EXPECT_EQ (editor.browserClosings, 1);

    window.leftClick (centreOf (editor, editor.header.presetButton));
    window.leftClick (centreOf (editor, editor.header.logoImageButton));
    EXPECT_FALSE (overlays.presetBrowser->isVisible());
    EXPECT_TRUE (overlays.aboutOverlay->isVisible());
    EXPECT_EQ (editor.browserClosings, 1) << "another overlay closing the browser is not the preset button";
    window.leftClick (centreOf (editor, editor.header.nameButton));
    EXPECT_FALSE (overlays.aboutOverlay->isVisible());

    window.leftClick (centreOf (editor, editor.header.presetButton));
    window.leftClick (centreOf (editor, *overlays.presetBrowser->doneButton));
    EXPECT_FALSE (overlays.presetBrowser->isVisible());
    EXPECT_EQ (editor.browserClosings, 1);
}

// Randomize is enabled from the start, while undo and redo work only after canUndo and canRedo;
// clicks on disabled buttons reach nothing. After setDelegate(nullptr), a click on randomize
// reaches no editor and the count stays 1.
TEST_F (Header, RandomizeUndoAndRedoReachTheEditorWhileEnabled)
{
    EditorStandIn editor (*manager);
    TestWindow window (editor);
    auto& header = editor.header;
    window.leftClick (centreOf (editor, header.randomizeButton));
    window.leftClick (centreOf (editor, header.undoButton));
    window.leftClick (centreOf (editor, header.redoButton));
    EXPECT_EQ (editor.randomizes, 1);
    EXPECT_EQ (editor.undos, 0) << "undo starts disabled";
    EXPECT_EQ (editor.redos, 0);
    header.canUndo (true);
    header.canRedo (true);
    window.leftClick (centreOf (editor, header.undoButton));
    window.leftClick (centreOf (editor, header.redoButton));
    EXPECT_EQ (editor.undos, 1);
    EXPECT_EQ (editor.redos, 1);

    header.setDelegate (nullptr);
    window.leftClick (centreOf (editor, header.randomizeButton));
    EXPECT_EQ (editor.randomizes, 1);
}

// With no current preset, onSavePreset saves under the name last given to setPresetName, with the
// manager's selected categories. The saved "Second" is found as "SECOND", so preset names are held
// in upper case.
TEST_F (Header, SavingWithoutACurrentPresetSavesAsTheLastName)
{
    EditorStandIn editor (*manager);
    editor.savePresetAs ("First", {});
    manager->deletePreset (manager->currentPreset);
    ASSERT_EQ (manager->currentPreset, nullptr);
    editor.header.setPresetName ("Second");
    manager->selectedCategories = {"sequence"};
    editor.header.onSavePreset();
    ASSERT_NE (findPreset (*manager, "SECOND"), nullptr);
    EXPECT_EQ (categoriesOf (*manager, *findPreset (*manager, "SECOND")), (std::vector<juce::String>{"sequence"}));
}

// The static look-and-feel sizes are set to 1, with a margin of 2.5, so bounds come out in plain
// pixels of a 720 by 35 bar.
TEST_F (Header, LaysItsPartsOutAcrossTheBar)
{
    EditorStandIn editor (*manager);
    CommonLookAndFeel::initialWindowHeight = CommonLookAndFeel::currentWindowHeight = 1.0f;
    CommonLookAndFeel::initialPluginRatio = 1.0f;
    CommonLookAndFeel::initialMargin = 2.5f;
    auto& header = editor.header;
    header.setBounds (0, 0, 720, 35);
    header.resized();
    // The 25-pixel square buttons sit at y 5, leaving 5 above and 5 below. The 12-pixel help
    // button sits at 11, leaving 11 above and 12 below. Previous, preset and next are children of
    // presetBar, so their bounds are relative to it and together span its 179 width: 0 to 15, 17
    // to 160 and 164 to 179.
    EXPECT_EQ (header.logoImageButton.getBounds(), juce::Rectangle<int> (7, 5, 25, 25));
    EXPECT_EQ (header.nameButton.getBounds(), juce::Rectangle<int> (36, 5, 230, 25));
    EXPECT_EQ (header.presetBar.getBounds(), juce::Rectangle<int> (270, 5, 179, 25));
    EXPECT_EQ (header.previousButton.getBounds(), juce::Rectangle<int> (0, 10, 15, 15));
    EXPECT_EQ (header.presetButton.getBounds(), juce::Rectangle<int> (17, 0, 143, 25));
    EXPECT_EQ (header.nextButton.getBounds(), juce::Rectangle<int> (164, 10, 15, 15));
    EXPECT_EQ (header.randomizeButton.getBounds(), juce::Rectangle<int> (464, 5, 25, 25));
    EXPECT_EQ (header.undoButton.getBounds(), juce::Rectangle<int> (504, 5, 25, 25));
    EXPECT_EQ (header.redoButton.getBounds(), juce::Rectangle<int> (529, 5, 25, 25));
    EXPECT_EQ (header.helpButton.getBounds(), juce::Rectangle<int> (664, 11, 12, 12));
    EXPECT_EQ (header.makerLogoButton.getBounds(), juce::Rectangle<int> (689, 5, 25, 25));
}
} // namespace
