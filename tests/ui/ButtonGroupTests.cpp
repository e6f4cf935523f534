/*
 * Tests the button groups. BitFlagsGroupContainer turns one integer parameter into one toggle per
 * bit and writes the whole value back on each click. OnOffGroupContainer gives each parameter its
 * own toggle. The group layout places its cells in rows of two columns. The helpers read the
 * toggle states in button order and turn a nested cell's centre into group coordinates for the
 * test window's clicks.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/OnOff/BitFlagsContainer.h"
#include "UI/Controls/OnOff/BitFlagsGroupContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/OnOff/OnOffGroupContainer.h"

#include <memory>
#include <set>

namespace
{
using namespace test_kernel;

// The reference cast throws std::bad_cast if a cell is not an OnOffContainer, which fails the
// test.
std::vector<bool> toggleStates (BitFlagsGroupContainer& group)
{
    std::vector<bool> states;
    for (std::size_t i = 0; i < group.getButtonCount(); ++i)
        states.push_back (dynamic_cast<OnOffContainer&> (group.getButton (i)).getButton().getToggleState());
    return states;
}

// getLocalPoint converts from the child's own space, so this works for cells nested at any depth
// inside the group.
juce::Point<float> centreIn (const juce::Component& parent, const juce::Component& child)
{
    return parent.getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat();
}

/** Five plain on/off parameters, enough for the grid cases. */
struct Switches
{
    // Builds six OnOff parameters with ids 0 to 5, a 0 to 1 range and default 0. The grid cases
    // take up to six of them.
    Switches()
    {
        for (int i = 0; i < 6; ++i)
            owned.push_back (std::make_unique<Parameter> (i, "Switch" + std::to_string (i), 0.0f, 1.0f, 0.0f,
                                                          ParameterUnit::OnOff, std::vector<ParameterFlags>{}, 1.0f));
    }

    // Returns non-owning pointers into owned. They stay valid while this Switches lives, and it
    // outlives every group built in the loop.
    std::vector<Parameter*> first (std::size_t n) const
    {
        std::vector<Parameter*> list;
        for (std::size_t i = 0; i < n; ++i)
            list.push_back (owned[i].get());
        return list;
    }

    std::vector<std::unique_ptr<Parameter>> owned;
};
} // namespace

TEST_F (ControlWidgetTest, BitFlagsShowTheBitsOfTheRoundedValueAndEachToggleFlipsItsOwnBit)
{
    // Steps runs from -12 to 12: three bits.
    BitFlagsGroupContainer group (dspParameter (stepsId), "Steps", {"1", "2", "4"});
    ASSERT_EQ (group.getButtonCount(), 3u);
    group.setBounds (0, 0, 120, 120);
    group.setVisible (true);
    group.attach (processor.treeState);
    TestWindow peer (group);

    // 5 is binary 101, so the toggles for 1, 2 and 4 read on, off, on.
    setHost ("Steps", 5.0f);
    group.update();
    EXPECT_EQ (toggleStates (group), (std::vector<bool>{true, false, true}));

    settleUndoHistory();
    peer.leftClick (centreIn (group, group.getButton (1)));
    // Clicking the 2 bit sets it in 5, giving 7. The next click clears the 1 bit from 7, giving 6,
    // which is binary 110.
    EXPECT_EQ (plain ("Steps"), 7.0f);
    group.update();
    peer.leftClick (centreIn (group, group.getButton (0)));
    EXPECT_EQ (plain ("Steps"), 6.0f);
    group.update();
    EXPECT_EQ (toggleStates (group), (std::vector<bool>{false, true, true}));
    EXPECT_EQ (undoSteps(), 2) << "one undo transaction per click";

    auto& bit = dynamic_cast<BitFlagsContainer&> (group.getButton (0));
    // The single cell rounds the value before taking its bit: 4.6 shows as 5, whose lowest bit is
    // set.
    bit.parameterChanged ("Steps", 4.6f);
    bit.update();
    EXPECT_TRUE (bit.getButton().getToggleState()) << "4.6 shows as 5";
}

TEST_F (ControlWidgetTest, AllSetsEveryBitOrNone)
{
    BitFlagsGroupContainer group (dspParameter (stepsId), "Steps", {"1", "2", "4"});
    group.setBounds (0, 0, 120, 160);
    group.setVisible (true);
    // Called twice; the group still hands out a select-all button, which is all the test relies
    // on.
    group.setUseSelectAllButton();
    group.setUseSelectAllButton();
    ASSERT_NE (group.getSelectAllButton(), nullptr);
    auto& all = dynamic_cast<SimpleButtonContainer&> (*group.getSelectAllButton());
    TestWindow peer (group);

    setHost ("Steps", 3.0f);
    peer.leftClick (centreIn (group, all.getButton()));
    EXPECT_EQ (plain ("Steps"), 3.0f) << "before attach there is nothing to write";

    group.attach (processor.treeState);
    peer.leftClick (centreIn (group, all.getButton()));
    // With 3 set, the first click sets every bit and writes the top of the range, 12. The next
    // click clears them all to 0.
    EXPECT_EQ (plain ("Steps"), 12.0f) << "the end of the range";
    peer.leftClick (centreIn (group, all.getButton()));
    EXPECT_EQ (plain ("Steps"), 0.0f);
}

TEST_F (ControlWidgetTest, OnOffGroupBindsOneToggleToEachParameter)
{
    OnOffGroupContainer group ({dspParameter (enabledId), dspParameter (modeId)}, "Group", {"ON"});
    group.attach (processor.treeState);
    setHost ("Enabled", 0.0f);
    setHost ("Mode", 1.0f);
    group.update();
    auto& first = dynamic_cast<OnOffContainer&> (group.getButton (0));
    auto& second = dynamic_cast<OnOffContainer&> (group.getButton (1));
    EXPECT_FALSE (first.getButton().getToggleState());
    EXPECT_TRUE (second.getButton().getToggleState());
    EXPECT_FALSE (first.showTitle);
    // The single title becomes the first toggle's text; the second toggle has no title and keeps
    // OFF.
    EXPECT_EQ (dynamic_cast<ButtonLookAndFeel&> (first.getButton().getLookAndFeel()).offText, "ON");
    EXPECT_EQ (dynamic_cast<ButtonLookAndFeel&> (second.getButton().getLookAndFeel()).offText, "OFF");
}

TEST_F (ControlWidgetTest, ButtonGridsFillRowsAndTheLastOfAnOddCountSpansTheRow)
{
    struct Case
    {
        std::size_t toggles;
        unsigned visible;
        int rows;
        std::vector<bool> spans;
    };
    // visible 0 means every toggle is shown. Five toggles make three rows with the fifth spanning
    // both columns. A single toggle gets one column. Six toggles with three visible make two rows,
    // and the third visible one spans.
    const Case cases[] = {{5, 0, 3, {false, false, false, false, true}},
                          {4, 0, 2, {false, false, false, false}},
                          {1, 0, 1, {true}},
                          {6, 3, 2, {false, false, true, false, false, false}}};

    Switches switches;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.toggles << " toggles, " << c.visible << " visible");
        OnOffGroupContainer group (switches.first (c.toggles), "Group", {});
        group.setBounds (0, 0, 200, 224);
        group.setVisibleButtonCount (c.visible);

        const float m = CommonLookAndFeel::getHorizontalMargin();
        const float inner = 200.0f - 2.0f * m;
        const int columns = c.toggles == 1 ? 1 : 2;
        std::set<int> rowTops;
        for (std::size_t i = 0; i < c.toggles; ++i)
        {
            const auto& cell = group.getButton (i);
            const bool shown = c.visible == 0 || i < c.visible;
            EXPECT_EQ (cell.isVisible(), shown) << "toggle " << i;
            if (! shown)
                continue;
            rowTops.insert (cell.getY());
            const float span = c.spans[i] ? static_cast<float> (columns) : 1.0f;
            // Each cell gets span·inner/columns and gives up one margin. With a margin m, a half
            // cell is (200 − 2m)/2 − m wide, and a spanning cell is 200 − 3m wide.
            EXPECT_EQ (cell.getWidth(), static_cast<int> (span * inner / static_cast<float> (columns) - m))
                << "toggle " << i;
        }
        // Rows are counted as the distinct tops of the visible cells.
        EXPECT_EQ (static_cast<int> (rowTops.size()), c.rows);
    }
}
