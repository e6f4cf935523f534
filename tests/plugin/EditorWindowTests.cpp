/*
 * These tests cover the product's editor window. They check its first size and resize limits, and
 * how closing and reopening keep the size, page and feedback flag in the processor. They check
 * that parameter groups grey, show and hide containers only at a timer tick, even when values
 * change on other threads, along with the group rules, page layout, target-list colours and the
 * placement of a title-bar switch. Helpers build editors through the processor's factory and look
 * up containers by parameter index. Subclasses of Editor and PluginDesign inject a change in the
 * middle of a read, or supply a design with a title-bar switch. Most tests stop the timer and tick
 * by hand.
 */
#include "ProcessorTestSupport.h"
#include "TestEffectProcessor.h"

#include "Common/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "product/Editor/ContainerBuilder.h"
#include "product/Editor/ContainerKinds.h"
#include "Editors/Editor.h"
#include "product/Editor/VeltraneDesign.h"
#include "Common/Parameters/ParameterList.h"
#include "Preset/PresetManager.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/UIContainer.h"
#include "UI/PluginHeader.h"
#include "UI/Overlays/ControlEditorOverlay.h"
#include "UI/Design/MutableGroup.h"
#include "UI/Design/Page.h"
#include "UI/Design/PageSelector.h"
#include "UI/Design/ParameterGroup.h"
#include "UI/Design/Section.h"
#include "product/Engine/VeltraneParameterList.h"
#include "product/Processor/VeltraneProcessor.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace
{
namespace id = VeltraneParameterId;

/** The product's editor as the host gets it from the processor's factory. */
std::unique_ptr<Editor> openEditor (VeltraneProcessor& processor)
{
    // Null when the factory returns another editor type; the failure is recorded and ownership
    // still passes to the caller.
    auto* made = dynamic_cast<Editor*> (processor.createEditor());
    EXPECT_NE (made, nullptr);
    return std::unique_ptr<Editor> (made);
}

UIContainer& containerOf (Editor& editor, unsigned long index)
{
    // The parameter index is the container map's key. at() throws std::out_of_range when the
    // parameter has no container.
    return *editor.containers.at (static_cast<int> (index));
}

int visiblePage (Editor& editor)
{
    // Returns the index of the visible page, or -1 when none is shown. A second visible page
    // records a failure and its index replaces the first.
    int shown = -1;
    for (std::size_t i = 0; i < editor.design->pages.size(); ++i)
        if (editor.design->pages[i]->isVisible())
        {
            EXPECT_EQ (shown, -1) << "two pages shown";
            shown = static_cast<int> (i);
        }
    return shown;
}

using EditorWindowTest = ProcessorTest;
} // namespace

TEST (EditorFirstSize, TheDesignWidthIsCappedAtFourFifthsOfTheDisplayAndTheHeightKeepsTheRatio)
{
    // Four fifths of 800 is 640, below 720, so the width is 640 and the height is 330 × 640 / 720
    // = 293.3, which truncates to 293. Four fifths of 2560 is 2048, above 720, so the design size
    // stays. With no display the design size stays too.
    const auto narrow = Editor::firstWindowSize (720, 330, 800);
    EXPECT_EQ (static_cast<int> (narrow.x), 640);
    EXPECT_EQ (static_cast<int> (narrow.y), 293);
    const auto wide = Editor::firstWindowSize (720, 330, 2560);
    EXPECT_EQ (static_cast<int> (wide.x), 720);
    EXPECT_EQ (static_cast<int> (wide.y), 330);
    const auto noDisplay = Editor::firstWindowSize (720, 330, std::nullopt);
    EXPECT_EQ (static_cast<int> (noDisplay.x), 720);
    EXPECT_EQ (static_cast<int> (noDisplay.y), 330);
}

TEST_F (EditorWindowTest, TheFactoryMakesTheWindowWithItsLimitsAndAFixedAspectRatio)
{
    VeltraneProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The minimum is 0.8 and the maximum 1.5 times the 720 × 330 design: 576 × 264 and 1080 × 495.
    EXPECT_EQ (constrainer->getMinimumWidth(), 576);
    EXPECT_EQ (constrainer->getMinimumHeight(), 264);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1080);
    EXPECT_EQ (constrainer->getMaximumHeight(), 495);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 720.0 / 330.0, 1.0e-3);
    EXPECT_FALSE (editor->isResizable()) << "the host does not resize the window, its corner does";

    const auto first = Editor::firstWindowSize (720, 330, Editor::mainDisplayUsableWidth());
    EXPECT_EQ (editor->getWidth(), static_cast<int> (first.x));
    EXPECT_EQ (editor->getHeight(), static_cast<int> (first.y));
    // Opening records a known size in the processor and raises the kernel's feedback flag.
    EXPECT_TRUE (processor.editorSize.known);
    EXPECT_TRUE (processor.getKernel()->feedbacksEnabled.load());
    EXPECT_TRUE (editor->pageSelector->isVisible()) << "three pages get a selector";
    EXPECT_EQ (editor->pageSelector->buttons.size(), 3u);
}

TEST_F (EditorWindowTest, ClosingLowersTheFeedbackFlagAndReopeningRestoresTheLastSizeAndPage)
{
    VeltraneProcessor processor;
    {
        auto editor = openEditor (processor);
        // 1.25 times the design width; 330 × 1.25 = 412.5, kept as 412.
        editor->setSize (900, 412);
        editor->pageSelector->buttons[2]->triggerClick();
        ASSERT_TRUE (WaitFor::postedMessages()); // a triggered click arrives as a posted message
        EXPECT_EQ (visiblePage (*editor), 2);
        EXPECT_EQ (processor.currentPage, 2);
    }
    // The editor was destroyed at the end of the block above. That lowered the flag and left the
    // last size and page in the processor.
    EXPECT_FALSE (processor.getKernel()->feedbacksEnabled.load());
    EXPECT_EQ (static_cast<int> (processor.editorSize.width), 900);
    EXPECT_EQ (static_cast<int> (processor.editorSize.height), 412);

    // The metrics of the first window stay: a reopened window scales from them rather than setting them again.
    const float firstHeight = CommonLookAndFeel::initialWindowHeight;
    CommonLookAndFeel::initialWindowHeight = firstHeight + 1.0f;
    auto reopened = openEditor (processor);
    EXPECT_EQ (CommonLookAndFeel::initialWindowHeight, firstHeight + 1.0f);
    CommonLookAndFeel::initialWindowHeight = firstHeight;
    EXPECT_EQ (reopened->getWidth(), 900);
    EXPECT_EQ (reopened->getHeight(), 412);
    EXPECT_EQ (visiblePage (*reopened), 2);
    EXPECT_TRUE (reopened->pageSelector->buttons[2]->getToggleState());
    EXPECT_TRUE (processor.getKernel()->feedbacksEnabled.load());

    // Once closed, a parameter change reaches no listener of the closed editor (a sanitizer build sees a stale one).
    reopened.reset();
    // Both parameters had listeners in the closed editors; the test passes only if setting them
    // touches none of their freed containers.
    setPlainValue (processor, "Lfo1Destination1", 3.0f);
    setPlainValue (processor, "Lfo1SyncMode", 1.0f);
}

TEST_F (EditorWindowTest, AGroupChangedFromAnotherThreadTakesEffectAtTheNextTickOnly)
{
    VeltraneProcessor processor;
    auto editor = openEditor (processor);
    // With the timer stopped, only the explicit ticks below apply group changes.
    editor->stopTimer();
    auto& offset = containerOf (*editor, id::Lfo1SyncOffset);
    auto& freeRate = containerOf (*editor, id::Lfo1FreeRate);
    auto& syncRate = containerOf (*editor, id::Lfo1SyncRate);
    ASSERT_TRUE (offset.isGrey) << "a free-running LFO has no offset";
    ASSERT_TRUE (freeRate.isVisible());
    ASSERT_FALSE (syncRate.isVisible());

    // Joined before checking, so the change has finished on the other thread while the containers
    // still show the old mode.
    std::thread automation ([&processor] { setPlainValue (processor, "Lfo1SyncMode", 1.0f); });
    automation.join();
    EXPECT_TRUE (offset.isGrey) << "the listener only stores the value";
    EXPECT_TRUE (freeRate.isVisible());

    // Sync mode 1 activates the offset, hides the free rate and shows the synced rate.
    editor->timerCallback();
    EXPECT_FALSE (offset.isGrey);
    EXPECT_FALSE (freeRate.isVisible());
    EXPECT_TRUE (syncRate.isVisible());

    // A group that did not change leaves a grey state set elsewhere alone.
    offset.setIsGrey (true);
    editor->timerCallback();
    EXPECT_TRUE (offset.isGrey);
}

TEST_F (EditorWindowTest, HostAutomationWhileEditorsAreBuiltAndClosedTouchesNoContainer)
{
    VeltraneProcessor processor;
    std::atomic<bool> running{true};
    // Runs until the flag drops, cycling values: value & 1 alternates 0 and 1, value % 3 cycles 0
    // to 2, and the sequence length runs 2 to 16.
    std::thread automation ([&processor, &running] {
        int value = 0;
        while (running.load())
        {
            setPlainValue (processor, "Lfo2SyncMode", static_cast<float> (value & 1));
            setPlainValue (processor, "EnvelopeDestination1", static_cast<float> (value % 3));
            // The product's own listener takes these while the window is still being built.
            setPlainValue (processor, "Intensity", static_cast<float> (value % 3));
            setPlainValue (processor, "SequencerSnap", static_cast<float> (value & 1));
            setPlainValue (processor, "SequencerLength", static_cast<float> (2 + value % 15));
            ++value;
        }
    });
    // Five editors are built and destroyed, each with twenty message rounds, while the automation
    // thread keeps changing values.
    for (int round = 0; round < 5; ++round)
    {
        auto editor = openEditor (processor);
        pumpMessages (20); // lets the window's timers and posted updates run alongside: no verdict reads it
    }
    running = false;
    automation.join();

    // Once the thread has stopped, a fresh editor's first tick must agree with the final sync
    // mode.
    auto editor = openEditor (processor);
    editor->timerCallback();
    const bool synced = plainValue (processor, "Lfo2SyncMode") > 0.5f;
    EXPECT_EQ (containerOf (*editor, id::Lfo2SyncRate).isVisible(), synced);
    EXPECT_EQ (containerOf (*editor, id::Lfo2FreeRate).isVisible(), ! synced);
}

TEST_F (EditorWindowTest, EveryPlacedParameterHasAContainerInItsSection)
{
    VeltraneProcessor processor;
    auto editor = openEditor (processor);
    // Every parameter index placed in any section of any page has exactly one container, and that
    // section is its parent.
    for (auto* page : editor->design->pages)
        for (const auto& placed : page->sections)
            for (const int index : placed.section->getParams())
            {
                ASSERT_EQ (editor->containers.count (index), 1u) << "parameter " << index;
                EXPECT_EQ (editor->containers[index]->getParentComponent(), placed.section) << "parameter " << index;
            }
    // A parameter with no settings entry gets no container.
    EXPECT_EQ (editor->containers.count (static_cast<int> (id::FirstStepCurve)), 0u) << "no entry, no container";
}

TEST (ParameterGroupRules, ConditionsHoldAsTheModeSays)
{
    // Each case gives one state parameter's listed values, the mode (any or every), the value it
    // holds, and whether the group is active.
    struct Case
    {
        const char* name;
        std::vector<int> states;
        bool anyMode;
        int value;
        bool active;
    };
    const Case cases[] = {
        {"every mode, no states, 0", {}, false, 0, false},   {"every mode, no states, -1", {}, false, -1, true},
        {"any mode, no states, -1", {}, true, -1, false},    {"any mode, no states, 1", {}, true, 1, true},
        {"listed 0 and 1, value 2", {0, 1}, false, 2, false}, {"listed 0 and 1, value 0", {0, 1}, false, 0, true},
    };
    for (const auto& c : cases)
    {
        // One state parameter, index 3, guards parameter 7. Its current value is set directly,
        // without going through the host.
        ParameterGroup group ({ParameterGroup::StateParameter (3, c.states)}, {7}, c.anyMode);
        group.stateParameters[0].currentValue = c.value;
        EXPECT_EQ (group.isActive(), c.active) << c.name;
    }
    // With no state parameters, any mode is inactive and every mode is active.
    EXPECT_FALSE (ParameterGroup ({}, {1}, true).isActive()) << "any mode without conditions";
    EXPECT_TRUE (ParameterGroup ({}, {1}, false).isActive()) << "every mode without conditions";
}

TEST (PageLayout, ARowAnchoredUnderAShortSectionStartsAtHalfHeight)
{
    Section tall ({}, "tall", juce::Colours::red, -1, -1, true, false, false);
    Section shortOne ({}, "short", juce::Colours::green, -1, -1, true, false, false);
    Section below ({}, "below", juce::Colours::blue, -1, -1, true, false, false);
    UISection a{&tall, 1.0f, 0, 2.0f, 0};
    UISection b{&shortOne, 1.0f, 0, 1.0f, 0};
    UISection c{&below, 1.0f, 1, 1.0f, 1};
    Page page ({a, b, c}, "page");
    // Both totals are 2. At 400 × 200 a width unit is 200 px and a height unit 100 px, so the tall
    // section (height weight 2) fills 200 px, the short one 100 px, and "below" starts at y 100.
    EXPECT_FLOAT_EQ (page.totalHeightWeight, 2.0f);
    EXPECT_FLOAT_EQ (page.totalWidthWeight, 2.0f);
    page.setBounds (0, 0, 400, 200);
    EXPECT_EQ (tall.getBounds(), juce::Rectangle<int> (0, 0, 200, 200));
    EXPECT_EQ (shortOne.getBounds(), juce::Rectangle<int> (200, 0, 200, 100));
    EXPECT_EQ (below.getBounds(), juce::Rectangle<int> (200, 100, 200, 100));
}

TEST_F (EditorWindowTest, ScreenshotsOfEveryPageAtThreeSizes)
{
    VeltraneProcessor processor;
    auto editor = openEditor (processor);
    // The folder comes from the build; createDirectory also succeeds when the folder exists.
    const auto folder = juce::File (VELTRANE_SCREENSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory());
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        // The three scales give 576 × 264, 720 × 330 and 1080 × 495, the minimum, the design size
        // and the maximum.
        const int w = static_cast<int> (720.0f * scale);
        const int h = static_cast<int> (330.0f * scale);
        editor->setSize (w, h);
        for (int page = 0; page < 3; ++page)
        {
            editor->onPageSelected (page);
            editor->timerCallback();
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            ASSERT_EQ (image.getWidth(), w);
            // Something besides the background is drawn in the middle of the page.
            int drawn = 0;
            // Samples every seventh pixel in both directions over the lower two thirds and counts
            // those unlike the background colour. More than 50 means the page drew something
            // there.
            for (int y = h / 3; y < h; y += 7)
                for (int x = 0; x < w; x += 7)
                    drawn += image.getPixelAt (x, y).getARGB() != Torvik::background.getARGB() ? 1 : 0;
            EXPECT_GT (drawn, 50) << "page " << page << " at " << scale;
            // Names such as editor-page0-0.8.png. The old file is deleted first because
            // juce::FileOutputStream writes after any existing content.
            const auto file = folder.getChildFile ("editor-page" + juce::String (page) + "-" + juce::String (scale, 1)
                                                   + ".png");
            file.deleteFile();
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk());
            juce::PNGImageFormat().writeImageToStream (image, stream);
        }
    }
}

TEST_F (EditorWindowTest, ARightClickOpensExactEntryOnlyForAHostParameter)
{
    VeltraneProcessor processor;
    auto editor = openEditor (processor);
    auto& list = *processor.getKernel()->getParameters();
    // A control with no DSP parameter leaves the overlay hidden. One with a DSP parameter opens it
    // with one control, tied to the host parameter of the same id.
    editor->onRightClickOnControl ({ControlParameter ("Meter", nullptr)});
    EXPECT_FALSE (editor->controlEditor->isVisible()) << "a display-only value has no host parameter";
    editor->onRightClickOnControl ({ControlParameter ("Amount", list.getDSPParameter (static_cast<int> (id::Amount)))});
    EXPECT_TRUE (editor->controlEditor->isVisible());
    ASSERT_EQ (editor->controlEditor->controls.size(), 1u);
    EXPECT_EQ (editor->controlEditor->controls[0].hostParameter, processor.treeState.getParameter ("Amount"));
}

namespace
{
/** The framework's window over the product's design, whose read of a parameter can let a change arrive between
    the read and the store that follows it, as host automation on the audio thread may. */
class WindowWithAChangeDuringARead : public Editor
{
public:
    // The timer is stopped, so only the test's calls read parameters.
    explicit WindowWithAChangeDuringARead (VeltraneProcessor& p)
        : Editor (p, new VeltraneDesign(), new ContainerBuilder())
    {
        stopTimer();
    }

    // Reads through the base class, then, once for the chosen index, sets the parameter to a new
    // value and returns the older read. changeAt is reset before the set, so a nested read cannot
    // inject a second change.
    float getParameterValue (int index) override
    {
        const float read = Editor::getParameterValue (index);
        if (index == changeAt)
        {
            changeAt = -1;
            setPlainValue (processor, changedName, changedValue);
        }
        return read;
    }

    // -1 means no change is injected; it is set back to -1 once the change has been made.
    int changeAt = -1;
    juce::String changedName;
    float changedValue = 0.0f;
};
} // namespace

TEST_F (EditorWindowTest, AChangeArrivingWhileTheGroupsAreReadIsNotOverwrittenByTheOlderValue)
{
    VeltraneProcessor processor;
    WindowWithAChangeDuringARead window (processor);
    auto& offset = containerOf (window, id::Lfo1SyncOffset);
    auto& freeRate = containerOf (window, id::Lfo1FreeRate);
    auto& syncRate = containerOf (window, id::Lfo1SyncRate);
    ASSERT_TRUE (offset.isGrey);
    ASSERT_TRUE (freeRate.isVisible());

    window.changeAt = static_cast<int> (id::Lfo1SyncMode);
    window.changedName = "Lfo1SyncMode";
    window.changedValue = 1.0f;
    // The group read gets 0 for sync mode while a change to 1 lands. The groups must end up in the
    // synced state, not the stale one.
    window.initParameterGroups();
    EXPECT_EQ (window.changeAt, -1) << "the change arrived";
    EXPECT_FALSE (offset.isGrey) << "the synced LFO's offset is shown";
    EXPECT_TRUE (syncRate.isVisible());
    EXPECT_FALSE (freeRate.isVisible());

    // Later reads with nothing arriving meanwhile still take the parameter's value.
    setPlainValue (processor, "Lfo1SyncMode", 0.0f);
    window.initParameterGroups();
    EXPECT_TRUE (offset.isGrey);
    EXPECT_TRUE (freeRate.isVisible());
}

TEST_F (EditorWindowTest, HostAutomationMarkingThePresetModifiedDuringTheHeadersTickStillShowsTheStar)
{
    VeltraneProcessor processor;
    auto editor = openEditor (processor);
    editor->stopTimer();
    auto& manager = *processor.presetManager;
    auto& presetButton = editor->header->presetButton;

    // What the processor's parameter listener does on the audio thread, a little later in each round, so that it
    // lands at every point of the tick in turn.
    constexpr int rounds = 20000;
    std::atomic<int> started{-1};
    std::atomic<int> marked{-1};
    std::thread audio (
        [&]
        {
            for (int round = 0; round < rounds; ++round)
            {
                while (started.load() != round)
                {
                }
                const auto start = std::chrono::steady_clock::now();
                while (std::chrono::steady_clock::now() - start < std::chrono::nanoseconds (5 * (round % 300)))
                {
                }
                manager.parameterHasChanged();
                marked = round;
            }
        });
    // Each round resets the flags, starts the other thread, ticks once while the mark may land,
    // waits for the mark, then ticks again. Any round whose button lacks the star counts as lost.
    int lost = 0;
    for (int round = 0; round < rounds; ++round)
    {
        // As a preset load leaves it: unmodified, the name still to show.
        manager.presetModified = false;
        manager.presetNameChanged = true;
        started = round;
        editor->header->updateUI();
        // The second update must run after the mark, so that it is the one expected to show the
        // star.
        while (marked.load() != round)
        {
        }
        editor->header->updateUI();
        if (! presetButton.getButtonText().startsWith ("*"))
            ++lost;
    }
    audio.join();
    EXPECT_EQ (lost, 0) << "rounds whose change left no star";
}

TEST_F (EditorWindowTest, EveryTargetListColoursItsTargetsAsTheirSections)
{
    // The product forces its lists to one colour; the framework's window alone shows the colours it gives them.
    VeltraneProcessor processor;
    // The framework's Editor, built with the product's design and builder; the timer is stopped so
    // no tick changes the list.
    Editor window (processor, new VeltraneDesign(), new ContainerBuilder());
    window.stopTimer();
    auto* list = dynamic_cast<DropdownListContainer*> (&containerOf (window, id::Lfo1Destination1));
    ASSERT_NE (list, nullptr);
    std::map<juce::String, juce::Colour> colours;
    // Records each item's colour by its text; a repeated text keeps the last colour.
    for (juce::PopupMenu::MenuItemIterator item (*list->getComboBox().getRootMenu()); item.next();)
        colours[item.getItem().text] = item.getItem().colour;
    // A target named like a parameter takes the colour of that parameter's section, before the design's own
    // colour for the name; the others take the design's.
    EXPECT_EQ (colours["Amount"], Torvik::blue) << "the VELTRANE section's, not the design's white";
    EXPECT_EQ (colours["Cutoff"], Torvik::white) << "the OUTPUT section's";
    EXPECT_EQ (colours["None"], Torvik::background);
    // As many colours as titles means each title is a distinct menu item.
    EXPECT_EQ (colours.size(), static_cast<std::size_t> (list->getTitles().size()));
}

namespace
{
/** One page with one section whose on/off switch sits in its title bar beside an LED and greys the section's two
    controls while off: parts the product's design does not use. */
class TitleBarDesign : public PluginDesign
{
public:
    // Each call rebuilds the section and page. The members own them, so the returned pointers stay
    // valid while the design lives.
    std::vector<Page*> getUiStack() override
    {
        std::vector<UIColumn> columns (2);
        columns[0].uiParameters = {{static_cast<int> (test_kernel::gainId), 1.0f, 0.0f, 1.0f, {}}};
        columns[1].uiParameters = {{static_cast<int> (test_kernel::modeId), 1.0f, 0.0f, 1.0f, {}}};
        section = std::make_unique<Section> (columns, "Filter", Torvik::green, static_cast<int> (test_kernel::enabledId),
                                             static_cast<int> (test_kernel::meterId), false, true, true);
        page = std::make_unique<Page> (std::vector<UISection>{{section.get(), 1.0f, 0, 1.0f, 0}}, "Main");
        return {page.get()};
    }

    // Each parameter's container kind comes from this map: switch, LED, slider and radio.
    std::map<int, ParameterUISettings> getUiSettings() override
    {
        std::map<int, ParameterUISettings> settings;
        settings[test_kernel::enabledId].kind = ContainerKinds::onOff;
        settings[test_kernel::meterId].kind = ContainerKinds::led;
        settings[test_kernel::gainId].kind = ContainerKinds::slider;
        settings[test_kernel::modeId].kind = ContainerKinds::radio;
        return settings;
    }

    std::unique_ptr<Section> section;
    std::unique_ptr<Page> page;
};
} // namespace

TEST_F (EditorWindowTest, ATitleBarSwitchGreysItsSectionWhileOffAndSitsBesideTheTitleAcrossFromItsLed)
{
    TestEffectProcessor processor;
    // Enabled before the window is built, so the gain control starts not grey.
    setPlainValue (processor, "Enabled", 1.0f);
    // The raw pointer is kept to reach the section after the design is handed to the window.
    auto* design = new TitleBarDesign();
    Editor window (processor, design, new ContainerBuilder());
    window.stopTimer();
    auto& section = *design->section;
    auto* power = dynamic_cast<OnOffContainer*> (window.containers.at (test_kernel::enabledId));
    auto* led = dynamic_cast<LEDContainer*> (window.containers.at (test_kernel::meterId));
    ASSERT_NE (power, nullptr);
    ASSERT_NE (led, nullptr);
    EXPECT_EQ (section.stateButton, power);
    EXPECT_EQ (section.led, led);
    // The section's own group is first in the window's list of parameter groups.
    EXPECT_EQ (window.parameterGroups.front(), section.ownGroup.get()) << "the section's group comes first";

    auto& gain = *window.containers.at (test_kernel::gainId);
    auto& mode = *window.containers.at (test_kernel::modeId);
    EXPECT_FALSE (gain.isGrey);
    // Switching off and ticking greys both controls but not the switch; switching on and ticking
    // clears the grey.
    setPlainValue (processor, "Enabled", 0.0f);
    window.timerCallback();
    EXPECT_TRUE (gain.isGrey);
    EXPECT_TRUE (mode.isGrey);
    EXPECT_FALSE (power->isGrey) << "the switch itself stays usable";
    setPlainValue (processor, "Enabled", 1.0f);
    window.timerCallback();
    EXPECT_FALSE (gain.isGrey);

    // The title row: the switch at its left end, the LED at its right end, both as high as the title.
    const int title = static_cast<int> (section.titleHeight);
    ASSERT_GT (title, 0);
    const int top = section.innerBounds.getY();
    EXPECT_EQ (power->getBounds(), juce::Rectangle<int> (0, top, title, title));
    EXPECT_EQ (led->getBounds(),
               juce::Rectangle<int> (static_cast<int> (static_cast<float> (section.getWidth()) - section.titleHeight),
                                     top, title, title));
    EXPECT_GE (gain.getY(), top + title) << "the controls start under the title";
}
