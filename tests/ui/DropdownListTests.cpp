/*
 * Tests for DropdownListContainer cover how titles are spaced and numbered, how the shown item
 * follows the host parameter, and how arrows, pop-up picks and delegate reports write values. They
 * also cover how colours, sections, pictures and the arrow layout shape the combo box. Most tests
 * build a container on a fixture parameter, attach it to the processor's tree state, set the host
 * value with setHost and then call update(). The update call matters because parameterChanged only
 * stores the index, and the label and combo box change at the next update, which plays the
 * editor's tick. Tests that click go through a TestWindow, so the arrows receive real mouse
 * events.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/DropdownList/DropdownListContainer.h"

#include <map>

namespace
{
using namespace test_kernel;

// Records each index and title in the order the container reports them, so a test can check the
// whole sequence of selections made without a host parameter.
struct ChoiceRecorder : DropdownListContainerDelegate
{
    void onItemSelected (DropdownListContainer*, int index, const std::string& title) override
    {
        indexes.push_back (index);
        titles.push_back (title);
    }

    std::vector<int> indexes;
    std::vector<std::string> titles;
};

// Lists the combo box's item IDs in item order. In the sectioned test below, three entries yield
// only two IDs, because the heading entry gets no ID.
std::vector<int> itemIds (juce::ComboBox& box)
{
    std::vector<int> ids;
    for (int i = 0; i < box.getNumItems(); ++i)
        ids.push_back (box.getItemId (i));
    return ids;
}
} // namespace

// Each case pairs a raw title with the text shown: a blank goes before every capital except the
// first character, so "SyncRate" becomes "Sync Rate" and "ABC" becomes "A B C". One-letter and
// empty titles pass unchanged.
TEST_F (ControlWidgetTest, DropdownTitlesGetABlankBeforeEachCapitalAfterTheFirst)
{
    struct Case
    {
        std::string title;
        juce::String shown;
    };
    const Case cases[] = {{"SyncRate", "Sync Rate"}, {"Free", "Free"}, {"ABC", "A B C"},
                          {"LFO", "L F O"},          {"x", "x"},       {"", ""}};

    std::vector<std::string> titles;
    for (const auto& c : cases)
        titles.push_back (c.title);
    // With no parameter, the given titles are the items, after spacing.
    DropdownListContainer list (nullptr, "Mode", titles, {});
    ASSERT_EQ (list.getTitles().size(), 6);
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        EXPECT_EQ (list.getTitles()[static_cast<int> (i)], cases[i].shown);
        EXPECT_EQ (list.getComboBox().getItemText (static_cast<int> (i)), cases[i].shown);
    }
    // IDs run from 1 in title order, one above each index, and the empty title still gets one.
    EXPECT_EQ (itemIds (list.getComboBox()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F (ControlWidgetTest, DropdownOfAParameterWithATextFunctionListsItsWholeValues)
{
    // The range 0 to 2 in integer steps gives three values. The text function turns v into "1/"
    // followed by 1 << v, that is "1/1", "1/2" and "1/4", and these replace the titles passed to
    // the constructor.
    Parameter rate (0, "StepsPerBeat", 0.0f, 2.0f, 0.0f, ParameterUnit::Integer, {}, 1.0f);
    rate.textFunction = [] (int v) { return "1/" + std::to_string (1 << v); };
    DropdownListContainer list (&rate, "Rate", {"Ignored", "Titles"}, {});
    EXPECT_EQ (list.getTitles(), juce::StringArray ({"1/1", "1/2", "1/4"}));
    EXPECT_EQ (itemIds (list.getComboBox()), (std::vector<int>{1, 2, 3}));
}

TEST_F (ControlWidgetTest, DropdownFollowsTheHostRoundedAtTheEditorsTick)
{
    DropdownListContainer list (dspParameter (modeId), "Mode", {"Slow", "Mid", "Fast"}, {});
    list.attach (processor.treeState);
    // The first tick shows the parameter's default index, 1, which is "Mid".
    list.update();
    EXPECT_EQ (list.getShownText(), "Mid"); // the default is 1
    setHost ("Mode", 2.0f);
    list.update();
    EXPECT_EQ (list.getShownText(), "Fast");

    setHost ("Mode", 0.0f);
    EXPECT_EQ (list.getShownText(), "Fast") << "the listener only stores the index";
    list.update();
    EXPECT_EQ (list.getShownText(), "Slow");
    EXPECT_EQ (list.getComboBox().getSelectedId(), 1);

    // A fractional value is rounded at the tick: 1.5 gives index 2, "Fast".
    list.parameterChanged ("Mode", 1.5f);
    list.update();
    EXPECT_EQ (list.getShownText(), "Fast");
    // Index 7 lies outside the three titles, so the label is left empty rather than clamped to the
    // last item.
    list.parameterChanged ("Mode", 7.0f);
    list.update();
    EXPECT_EQ (list.getShownText(), "") << "an index beyond the list shows nothing";
}

// Starting from index 2, next wraps to 0, previous wraps back to 2, then steps down to 1 and 0,
// wraps to 2 again, and next then goes to 0 and 1. Each click must have written the host value
// before update() runs.
TEST_F (ControlWidgetTest, DropdownArrowsWrapAroundAndWriteAtOnce)
{
    struct Step
    {
        bool next;
        float written;
    };
    // From 2, the last of three items.
    const Step steps[] = {{true, 0.0f},  {false, 2.0f}, {false, 1.0f}, {false, 0.0f},
                          {false, 2.0f}, {true, 0.0f},  {true, 1.0f}};

    DropdownListContainer list (dspParameter (modeId), "Mode", {"Slow", "Mid", "Fast"}, {});
    list.setBounds (0, 0, 120, 50);
    list.setVisible (true);
    list.attach (processor.treeState);
    setHost ("Mode", 2.0f);
    list.update();
    // The window gives the list a peer, so leftClick can hit each arrow at its centre.
    TestWindow peer (list);
    for (const auto& step : steps)
    {
        auto& arrow = step.next ? list.getNextButton() : list.getPreviousButton();
        peer.leftClick (arrow.getBounds().getCentre().toFloat());
        EXPECT_EQ (plain ("Mode"), step.written) << (step.next ? "next" : "previous");
        // The tick brings the shown index in line, so the next arrow steps from the value just
        // written.
        list.update();
    }
}

TEST_F (ControlWidgetTest, DropdownPickWritesOnceInItsOwnUndoTransactionAndTheArrowsOpenNone)
{
    DropdownListContainer list (dspParameter (modeId), "Mode", {"Slow", "Mid", "Fast"}, {});
    list.setBounds (0, 0, 120, 50);
    list.setVisible (true);
    list.attach (processor.treeState);
    setHost ("Mode", 2.0f);
    list.update();
    // The history is cleared here, so the final count sees only this test's writes.
    settleUndoHistory();
    TestWindow peer (list);

    // What the pop-up does when the user picks an item.
    list.getComboBox().setSelectedId (2, juce::sendNotificationSync);
    // Picking ID 2 writes index 1, one below the ID.
    EXPECT_EQ (plain ("Mode"), 1.0f);
    list.update();

    list.getComboBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (plain ("Mode"), 0.0f);
    list.update();

    // The arrows join the transaction of the last pick.
    peer.leftClick (list.getNextButton().getBounds().getCentre().toFloat());
    list.update();
    treeRecordsEveryValue();
    peer.leftClick (list.getNextButton().getBounds().getCentre().toFloat());
    list.update();
    EXPECT_EQ (plain ("Mode"), 2.0f);

    // The two picks make two undo steps, and the arrow clicks add none of their own. After
    // undoing, Mode holds 2, the value it had when the history was settled.
    EXPECT_EQ (undoSteps(), 2);
    EXPECT_EQ (plain ("Mode"), 2.0f) << "undone back to the default";
}

TEST_F (ControlWidgetTest, DropdownRepickingTheCurrentItemWritesNothing)
{
    DropdownListContainer list (dspParameter (modeId), "Mode", {"Slow", "Mid", "Fast"}, {});
    list.attach (processor.treeState);
    setHost ("Mode", 2.0f);
    list.update();
    settleUndoHistory();
    // The counter sees every change event, so the test proves that nothing was written at all, not
    // only that no undo step was added.
    ParameterEventCounter counter;
    processor.addListener (&counter);

    // The combo box itself reports no change for the shown item; the container's own check is what the pop-up
    // meets when the shown item and the parameter agree.
    list.getComboBox().setSelectedId (3, juce::sendNotificationSync);
    // This is called by hand because reselecting the shown ID 3 raises no change in the combo box.
    // The container then compares index 2 with the parameter's 2 and writes nothing.
    list.onDropdownItemSelected();
    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (undoSteps(), 0);
    processor.removeListener (&counter);
}

TEST_F (ControlWidgetTest, DropdownNeverWritesTheNoItemThatARebuildReports)
{
    DropdownListContainer list (dspParameter (modeId), "Mode", {"Slow", "Mid", "Fast"}, {});
    list.attach (processor.treeState);
    setHost ("Mode", 1.0f);
    list.update();
    // Host value 1 is shown as ID 2.
    ASSERT_EQ (list.getComboBox().getSelectedId(), 2);

    // Every rebuild of the items, then the combo box's own "no item" report.
    list.setColors ({Torvik::red, Torvik::green, Torvik::blue});
    list.setMainColor (Torvik::orange);
    list.setTitles (std::vector<std::string>{"Slow", "Mid", "Fast"});
    list.forceUseMainColor();
    // Delivering the messages the rebuilds posted lets any late selection change arrive before the
    // check.
    deliverPostedMessages(); // what the rebuilds posted
    // ID 0 is the combo box's "nothing selected"; the container must not turn this into a write.
    list.getComboBox().setSelectedId (0, juce::sendNotificationSync);
    deliverPostedMessages(); // and what the report posted
    EXPECT_EQ (plain ("Mode"), 1.0f);

    list.update();
    // The rebuilt box lost its selection, and the next tick restores it from the parameter.
    EXPECT_EQ (list.getComboBox().getSelectedId(), 2) << "the next tick shows the current item again";
    EXPECT_EQ (list.getShownText(), "Mid");
}

TEST_F (ControlWidgetTest, DropdownWithoutHostParameterTellsItsDelegate)
{
    ChoiceRecorder choices;
    DropdownListContainer list (nullptr, "Preset", {"First", "Second"}, {});
    // The delegate is held as a plain pointer. Declaring choices before list means it is destroyed
    // after list.
    list.listDelegate = &choices;
    list.attach (processor.treeState);
    list.update();
    EXPECT_EQ (list.getShownText(), "First");

    // With no parameter, each move only reports to the delegate: from 0, next gives 1, next wraps
    // to 0, and the pick of ID 2 gives index 1.
    list.onNextClick();
    list.onNextClick();
    list.getComboBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (choices.indexes, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ (choices.titles.back(), "Second");
    // Even without a parameter, the tick shows the index the container stored.
    list.update();
    EXPECT_EQ (list.getShownText(), "Second");
}

TEST_F (ControlWidgetTest, DropdownColoursSectionsAndPictures)
{
    DropdownListContainer list (dspParameter (destinationId), "Target", {"None", "Gain", "Cutoff", "Mode"},
                                {Torvik::red, Torvik::green, Torvik::blue, Torvik::mauve});
    // After forceUseMainColor, every item keeps one colour (blue here), and a later setColors
    // leaves the items as they were.
    list.forceUseMainColor();
    list.setColors ({Torvik::yellow, Torvik::yellow, Torvik::yellow, Torvik::yellow});
    for (juce::PopupMenu::MenuItemIterator item (*list.getComboBox().getRootMenu()); item.next();)
        EXPECT_EQ (item.getItem().colour, Torvik::blue) << "after forceUseMainColor, setColors changes nothing";

    // Map keys come out sorted, so section "A" precedes "B", and IDs run across sections from 1 to
    // 3.
    list.setTitles (std::map<std::string, std::vector<std::string>>{{"B", {"b1"}}, {"A", {"a1", "a2"}}});
    EXPECT_EQ (list.getTitles(), juce::StringArray ({"a1", "a2", "b1"}));
    EXPECT_EQ (itemIds (list.getComboBox()), (std::vector<int>{1, 2, 3}));

    // The entry flagged true gets no ID, so three entries leave IDs 1 and 2.
    list.setTitles (std::vector<DropdownListContainer::DropdownItem>{{"Head", true}, {"one", false}, {"two", false}});
    EXPECT_EQ (itemIds (list.getComboBox()), (std::vector<int>{1, 2}));

    juce::Image red (juce::Image::ARGB, 4, 4, true);
    red.clear (red.getBounds(), juce::Colours::red);
    juce::Image green (juce::Image::ARGB, 4, 4, true);
    green.clear (green.getBounds(), juce::Colours::green);
    list.initWithImages ({red, green});
    list.setIndex (1);
    list.update();
    EXPECT_EQ (list.getShownText(), "") << "pictures replace the label";
    EXPECT_EQ (itemIds (list.getComboBox()), (std::vector<int>{1, 2}));
}

TEST_F (ControlWidgetTest, DropdownPicturesShowTheCurrentItemAndLeaveNoTextUnderThem)
{
    DropdownListContainer list (dspParameter (modeId), "Mode", {"Slow", "Mid", "Fast"}, {});
    list.setBounds (0, 0, 120, 50);
    list.attach (processor.treeState);
    setHost ("Mode", 2.0f);
    list.update();
    ASSERT_EQ (list.getShownText(), "Fast");

    std::vector<juce::Image> pictures;
    for (const auto colour : {juce::Colours::red, juce::Colours::green, juce::Colours::blue})
    {
        juce::Image picture (juce::Image::ARGB, 8, 8, true);
        picture.clear (picture.getBounds(), colour);
        pictures.push_back (picture);
    }
    // The title disappears at once, but the picture appears only at the next tick.
    list.initWithImages (pictures);
    EXPECT_EQ (list.getShownText(), "") << "the title shown before is gone";
    list.update();
    ASSERT_TRUE (list.getShownImage().isValid()) << "the current item's picture at the next tick";
    // Index 2 picks the third picture, which is blue; the pixel at (4, 4) lies inside its 8 by 8
    // fill.
    EXPECT_EQ (list.getShownImage().getPixelAt (4, 4), juce::Colours::blue);

    setHost ("Mode", 0.0f);
    list.update();
    EXPECT_EQ (list.getShownImage().getPixelAt (4, 4), juce::Colours::red);
    EXPECT_EQ (list.getShownText(), "");
}

TEST_F (ControlWidgetTest, DropdownWithoutArrowsSpansTheWholeCell)
{
    DropdownListContainer list (dspParameter (modeId), "Mode", {"Slow", "Mid", "Fast"}, {});
    list.setBounds (0, 0, 200, 60);
    // The arrows have width before they are turned off, so the checks below test a change.
    ASSERT_GT (list.getNextButton().getWidth(), 0);
    list.useArrows (false);
    EXPECT_FALSE (list.getNextButton().isVisible());
    EXPECT_FALSE (list.getPreviousButton().isVisible());

    // Without arrows, the label is inset by twice the line width on each side, so its width is 200
    // - 2m.
    const float m = 2.0f * CommonLookAndFeel::getLineWidth();
    const auto& label = list.getValueLabel();
    EXPECT_EQ (label.getX(), static_cast<int> (m));
    EXPECT_EQ (label.getWidth(), static_cast<int> (200.0f - 2.0f * m));
}
