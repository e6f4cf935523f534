/*
 * Tests the on/off, radio and momentary button containers built over the kernel fixture's DSP
 * parameters. Each test attaches a container to the processor's tree state and then drives it from
 * one of two sides. The host side calls parameterChanged and then update. The user side sends left
 * clicks through a TestWindow. Each test then reads back toggle states, the plain parameter value
 * or the undo history. As the tick test shows for the on/off button, a stored host value reaches
 * the buttons only at update, so every host-side step here is followed by update before checking.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"

#include <cmath>
#include <limits>

namespace
{
using namespace test_kernel;

/** The centre of a child component, in its container's coordinates. */
juce::Point<float> centreOf (const juce::Component& child)
{
    // getBounds is in the parent's coordinates, so this point is right only for a direct child of
    // the container that receives the clicks.
    return child.getBounds().getCentre().toFloat();
}

// A delegate that counts reported clicks and keeps the container of the latest one, so the
// momentary test can check both the number and who reported it.
struct ClickCounter : SimpleButtonContainerDelegate
{
    void onButtonClicked (UIContainer* container) override
    {
        ++clicks;
        last = container;
    }

    int clicks = 0;
    UIContainer* last = nullptr;
};
} // namespace

TEST_F (ControlWidgetTest, OnOffShowsTheHostValueRoundedHalfAwayFromZero)
{
    struct Case
    {
        float value;
        bool on;
    };
    // The cases fix the rule. 0.5 and -0.6 round to a non-zero value and show on. 0.4, -0.4 and
    // 0.0 round to zero and show off. NaN also shows on.
    const Case cases[] = {{0.4f, false},
                          {0.5f, true},
                          {-0.6f, true},
                          {0.0f, false},
                          {1.0f, true},
                          {-0.4f, false},
                          {std::numeric_limits<float>::quiet_NaN(), true}};

    OnOffContainer toggle (dspParameter (enabledId), "Enabled", {});
    toggle.attach (processor.treeState);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // Off first, so every case has to move the button.
        toggle.parameterChanged ("Enabled", c.on ? 0.0f : 1.0f);
        // Each write is followed by update because the listener only stores the value; without it
        // the check below would read the state left by the previous case.
        toggle.update();
        toggle.parameterChanged ("Enabled", c.value);
        toggle.update();
        EXPECT_EQ (toggle.getButton().getToggleState(), c.on);
    }
}

TEST_F (ControlWidgetTest, OnOffFollowsTheHostOnlyAtTheEditorsTick)
{
    OnOffContainer toggle (dspParameter (enabledId), "Enabled", {});
    toggle.attach (processor.treeState);
    toggle.update();
    ASSERT_TRUE (toggle.getButton().getToggleState()); // the default is on

    setHost ("Enabled", 0.0f);
    EXPECT_TRUE (toggle.getButton().getToggleState()) << "the listener only stores the value";
    toggle.update();
    EXPECT_FALSE (toggle.getButton().getToggleState());
    // A second tick with no new host value must leave the button where the first tick put it.
    toggle.update();
    EXPECT_FALSE (toggle.getButton().getToggleState());
}

TEST_F (ControlWidgetTest, EachOnOffClickWritesTheOtherStateInAnUndoTransactionOfItsOwn)
{
    OnOffContainer toggle (dspParameter (enabledId), "Enabled", {});
    toggle.setBounds (0, 0, 60, 80);
    toggle.setVisible (true);
    toggle.attach (processor.treeState);
    toggle.update();
    // Called after attach and the first update, so that only the two clicks below are counted by
    // undoSteps.
    settleUndoHistory();
    TestWindow peer (toggle);

    peer.leftClick (centreOf (toggle.getButton()));
    EXPECT_EQ (plain ("Enabled"), 0.0f);
    peer.leftClick (centreOf (toggle.getButton()));
    EXPECT_EQ (plain ("Enabled"), 1.0f);

    // Going by the message below, undoSteps undoes the whole history and returns how many steps it
    // took. Two steps means each click was a transaction of its own, and the value is then the
    // start value 1 again.
    EXPECT_EQ (undoSteps(), 2);
    EXPECT_EQ (plain ("Enabled"), 1.0f) << "undoing both clicks brings the start value back";
}

// One title is both texts. Two titles are on and off in that order. Any other count, three here,
// falls back to ON and OFF.
TEST_F (ControlWidgetTest, OnOffTextsComeFromOneOrTwoTitles)
{
    OnOffContainer single (dspParameter (enabledId), "Enabled", {"HOLD"});
    OnOffContainer pair (dspParameter (enabledId), "Enabled", {"FAST", "SLOW"});
    OnOffContainer three (dspParameter (enabledId), "Enabled", {"A", "B", "C"});
    for (auto* toggle : {&single, &pair, &three})
        toggle->setBounds (0, 0, 60, 80);

    auto& singleLook = dynamic_cast<ButtonLookAndFeel&> (single.getButton().getLookAndFeel());
    auto& pairLook = dynamic_cast<ButtonLookAndFeel&> (pair.getButton().getLookAndFeel());
    auto& threeLook = dynamic_cast<ButtonLookAndFeel&> (three.getButton().getLookAndFeel());
    EXPECT_EQ (singleLook.onText, "HOLD");
    EXPECT_EQ (singleLook.offText, "HOLD");
    EXPECT_EQ (pairLook.onText, "FAST");
    EXPECT_EQ (pairLook.offText, "SLOW");
    EXPECT_EQ (threeLook.onText, "ON");
    EXPECT_EQ (threeLook.offText, "OFF");

    // Turning the first toggle into a state button clears its on text and hides its title.
    single.setIsStateButton();
    EXPECT_TRUE (singleLook.isStateButton);
    EXPECT_TRUE (singleLook.onText.isEmpty());
    EXPECT_FALSE (single.showTitle);
}

TEST_F (ControlWidgetTest, RadioWritesTheValueOfTheClickedButton)
{
    struct Case
    {
        const char* name;
        bool normalised;
        const char* parameter;
        std::vector<float> written;
    };
    // Without normalisation a click writes the button's index. With it, the index is divided by
    // the last index, so three buttons write 0, 0.5 and 1.
    const Case cases[] = {{"button values", false, "Mode", {0.0f, 1.0f, 2.0f}},
                          {"normalised", true, "Always", {0.0f, 0.5f, 1.0f}}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* target = kernel().getParameters()->getParameter (c.parameter);
        RadioContainer radio (dynamic_cast<Parameter*> (target), "Mode", {"SLOW", "MID", "FAST"});
        radio.useNormalisedValue = c.normalised;
        radio.setBounds (0, 0, 60, 120);
        radio.setVisible (true);
        radio.attach (processor.treeState);
        TestWindow peer (radio);

        // The order 2, 0, 1 makes every click leave a different button than the one last selected.
        for (int i : {2, 0, 1})
        {
            peer.leftClick (centreOf (radio.getButton (i)));
            EXPECT_FLOAT_EQ (plain (c.parameter), c.written[static_cast<std::size_t> (i)]) << "button " << i;
            // The tree value is written at the click, but the toggles follow only at update, so
            // exactly one button is checked as on after it.
            radio.update();
            for (int k = 0; k < radio.buttonsCount(); ++k)
                EXPECT_EQ (radio.getButton (k).getToggleState(), k == i);
        }
    }
}

TEST_F (ControlWidgetTest, EachRadioClickIsAnUndoTransactionOfItsOwn)
{
    RadioContainer radio (dspParameter (modeId), "Mode", {"SLOW", "MID", "FAST"});
    radio.setBounds (0, 0, 60, 120);
    radio.attach (processor.treeState);
    radio.update();
    settleUndoHistory();
    TestWindow window (radio);

    window.leftClick (centreOf (radio.getButton (2)));
    // Ticks between clicks, as the editor would, so the second click starts from a shown state.
    radio.update();
    window.leftClick (centreOf (radio.getButton (0)));
    radio.update();
    EXPECT_EQ (plain ("Mode"), 0.0f);

    EXPECT_EQ (undoSteps(), 2);
    // After the two undone steps, Mode is back at its default of 1.
    EXPECT_EQ (plain ("Mode"), 1.0f) << "undone back to the default";
}

TEST_F (ControlWidgetTest, RadioSelectsTheTruncatedValueOrTheRoundedNormalisedIndex)
{
    struct Case
    {
        bool normalised;
        float value;
        int selected; // -1: none moves
    };
    // Plain values are truncated, so 2.9 gives 2 and both 0.99 and -0.5 give 0. Normalised values
    // are scaled by the last index and rounded, so 0.74·2 = 1.48 gives 1 and 0.76·2 = 1.52 gives
    // 2. The value 7 names no button, so the previous selection stays.
    const Case cases[] = {{false, 2.9f, 2}, {false, 1.0f, 1}, {false, 0.99f, 0}, {false, -0.5f, 0}, {true, 0.5f, 1},
                          {true, 0.0f, 0},  {true, 1.0f, 2},  {true, 0.74f, 1},  {true, 0.76f, 2},  {false, 7.0f, -1}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + (c.normalised ? " normalised" : ""));
        RadioContainer radio (dspParameter (modeId), "Mode", {"A", "B", "C"});
        radio.useNormalisedValue = c.normalised;
        // Start on a button the case does not select.
        radio.parameterChanged ("Mode", c.selected == 1 ? (c.normalised ? 1.0f : 2.0f) : (c.normalised ? 0.5f : 1.0f));
        radio.update();
        // The start value above selects button 2 when the case expects button 1, and button 1
        // otherwise. That is plain 2 or 1, or normalised 1 or 0.5.
        const int before = c.selected == 1 ? 2 : 1;
        ASSERT_TRUE (radio.getButton (before).getToggleState());

        radio.parameterChanged ("Mode", c.value);
        radio.update();
        // For a value that selects nothing, the button from before must still be the only one on.
        const int expected = c.selected < 0 ? before : c.selected;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (radio.getButton (k).getToggleState(), k == expected) << "button " << k;
    }
}

TEST_F (ControlWidgetTest, RadioWithoutTitlesHasOneButtonPerWholeValueNamedByTheTextFunction)
{
    // An integer parameter from 1 to 3 gives one button per whole value. The text function names
    // each button by repeating x v times.
    Parameter speed (0, "Speed", 1.0f, 3.0f, 1.0f, ParameterUnit::Integer, {}, 1.0f);
    speed.textFunction = [] (int v) { return std::string (static_cast<std::size_t> (v), 'x'); };
    RadioContainer radio (&speed, "Speed", {});
    ASSERT_EQ (radio.buttonsCount(), 3);
    EXPECT_EQ (radio.getButton (0).getButtonText(), "x");
    EXPECT_EQ (radio.getButton (2).getButtonText(), "xxx");

    // Value 2 is one above the minimum, so it selects the button at index 1.
    radio.parameterChanged ("Speed", 2.0f);
    radio.update();
    EXPECT_TRUE (radio.getButton (1).getToggleState());

    // A Plain-unit parameter gets no buttons without titles.
    Parameter plainValue (0, "Plain", 0.0f, 3.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f);
    RadioContainer empty (&plainValue, "Plain", {});
    EXPECT_EQ (empty.buttonsCount(), 0);
    // An empty radio still takes a value and a tick; the test only requires that these return.
    empty.parameterChanged ("Plain", 1.0f);
    empty.update();
}

TEST_F (ControlWidgetTest, RadioGreysOnlyTheButtonsWithoutColoursOfTheirOwn)
{
    RadioContainer radio (dspParameter (modeId), "Mode", {"A", "B", "C"});
    // Buttons 0 and 1 get their own colours, so greying reaches only button 2.
    radio.setColors ({Torvik::red, Torvik::green}); // one short: the last button keeps the shared look
    radio.setIsGrey (true);
    EXPECT_FALSE (dynamic_cast<ButtonLookAndFeel&> (radio.getButton (0).getLookAndFeel()).isGrey);
    EXPECT_EQ (dynamic_cast<ButtonLookAndFeel&> (radio.getButton (1).getLookAndFeel()).mainColour, Torvik::green);
    EXPECT_TRUE (dynamic_cast<ButtonLookAndFeel&> (radio.getButton (2).getLookAndFeel()).isGrey);
}

// Without a delegate, clicks reach nobody. Once clickDelegate is set, each left click is reported
// with the container itself.
TEST_F (ControlWidgetTest, MomentaryButtonReportsEachLeftClickWithItself)
{
    ClickCounter counter;
    SimpleButtonContainer reset (dspParameter (gainId), "Reset");
    reset.setBounds (0, 0, 80, 30);
    reset.setVisible (true);
    reset.attach (processor.treeState);
    TestWindow peer (reset);

    peer.leftClick (centreOf (reset.getButton()));
    EXPECT_EQ (counter.clicks, 0) << "without a delegate a click does nothing";

    reset.clickDelegate = &counter;
    peer.leftClick (centreOf (reset.getButton()));
    peer.leftClick (centreOf (reset.getButton()));
    EXPECT_EQ (counter.clicks, 2);
    EXPECT_EQ (counter.last, &reset);
    EXPECT_EQ (reset.getButton().getButtonText(), "Reset");
    // The button shows the title as its own text, so the container's separate title is hidden.
    EXPECT_FALSE (reset.showTitle);
}
