// Exact bounds from the layout formulas of buttons, drop-downs, sections, pages and the page selector.
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Design/Page.h"
#include "UI/Design/PageSelector.h"
#include "UI/Design/ParameterGroup.h"
#include "UI/Design/Section.h"

#include <memory>
#include <vector>

using namespace test_kernel;

namespace
{
using Bounds = juce::Rectangle<int>;

// Section slots and groups hold plain int indices.
constexpr int gain = gainId, cutoff = cutoffId, mode = modeId, enabled = enabledId, meter = meterId;

/** Metrics that make the layout's numbers plain: ratio 1, the given line width and margin. */
void setPlainMetrics (float lineWidth, float margin)
{
    // Setting the initial and current window heights equal, with a plugin ratio of 1, lets the
    // expected bounds be worked out in plain pixels. These are shared statics, so they persist
    // into later tests.
    CommonLookAndFeel::initialWindowHeight = CommonLookAndFeel::currentWindowHeight = 1.0f;
    CommonLookAndFeel::initialPluginRatio = 1.0f;
    CommonLookAndFeel::initialLineWidth = lineWidth;
    CommonLookAndFeel::initialMargin = margin;
}

// Returns the bounds of the first count radio buttons in index order.
std::vector<Bounds> radioBounds (RadioContainer& radio, int count)
{
    std::vector<Bounds> bounds;
    for (int i = 0; i < count; ++i)
        bounds.push_back (radio.getButton (i).getBounds());
    return bounds;
}

class LayoutTest : public ControlWidgetTest
{
protected:
    // Each test changes the shared metrics; the window height goes back to 330 after every test.
    ~LayoutTest() override { setWindowHeight (330.0f); }
};
} // namespace

// Worked numbers for the first case: each width is (100 - 2 gaps) / 3 = 32.67, truncated to 32,
// and button i starts at i × 101 / 3, truncated, giving 0, 33 and 67. In the wide low adaptive
// case, each button is 60 wide, as high as the cell, and centred at (200 - 60) / 2 = 70.
TEST_F (LayoutTest, RadioButtonsShareTheCellLessTheGapsAndAdaptiveOnesAreNoWiderThanTheCellIsHigh)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> titles;
        int width, height;
        bool horizontal, adapt;
        std::vector<Bounds> expected;
    };
    const Case cases[] = {
        {"three across 100 with a gap of 1", {"A", "B", "C"}, 100, 40, true, false,
         {{0, 0, 32, 40}, {33, 0, 32, 40}, {67, 0, 32, 40}}},
        {"adapt has no effect across", {"A", "B"}, 101, 30, true, true, {{0, 0, 50, 30}, {51, 0, 50, 30}}},
        {"three down 100", {"A", "B", "C"}, 60, 100, false, false,
         {{0, 0, 60, 32}, {0, 33, 60, 32}, {0, 67, 60, 32}}},
        {"adaptive in a wide low cell", {"A", "B"}, 200, 60, false, true, {{70, 0, 60, 29}, {70, 30, 60, 29}}},
        {"adaptive in a narrow cell keeps the cell width", {"A", "B"}, 40, 100, false, true,
         {{0, 0, 40, 49}, {0, 50, 40, 49}}},
    };
    setPlainMetrics (2.0f, 1.0f); // gap = half the line width = 1
    for (const auto& c : cases)
    {
        RadioContainer radio (dspParameter (modeId), "Mode", c.titles);
        radio.setDisplayTitle (false);
        radio.setUseMargins (false, false, false, false);
        radio.setIsHorizontal (c.horizontal);
        radio.setForceAdapt (c.adapt);
        radio.setBounds (0, 0, c.width, c.height);
        radio.resized();
        EXPECT_EQ (radioBounds (radio, static_cast<int> (c.titles.size())), c.expected) << c.what;
    }
}

// The full button takes the whole 60 by 80 cell. The small one is 20 square and centred at ((60 -
// 20) / 2, (80 - 20) / 2) = (20, 30).
TEST_F (LayoutTest, AnOnOffButtonFillsItsCellOrSitsSmallInItsMiddle)
{
    setPlainMetrics (2.0f, 1.0f);
    struct Case
    {
        bool small;
        Bounds expected;
    };
    for (const auto& c : {Case{false, {0, 0, 60, 80}}, Case{true, {20, 30, 20, 20}}})
    {
        OnOffContainer toggle (dspParameter (enabledId), "Enabled", {});
        toggle.setDisplayTitle (false);
        toggle.setUseMargins (false, false, false, false);
        toggle.setForceSmall (c.small);
        toggle.setBounds (0, 0, 60, 80);
        toggle.resized();
        EXPECT_EQ (toggle.getButton().getBounds(), c.expected) << (c.small ? "small" : "full");
    }
}

// Arrow width is the smallest of three values. At line width 1 and 200 by 40, these are 50, 32 and
// 18, so 18. At 60 wide, a quarter is 15. At height 15, four fifths is 12. At line width 2,
// eighteen lines are 36. The previous arrow starts two line widths in. The label runs from the end
// of that arrow to two line widths short of the next arrow, and it is two line widths shorter than
// the cell.
TEST_F (LayoutTest, DropdownArrowsTakeTheSmallestOfAQuarterOfTheWidthFourFifthsOfTheHeightAndEighteenLines)
{
    struct Case
    {
        float lineWidth;
        int width, height;
        Bounds previous, next, shown;
    };
    const Case cases[] = {
        {1.0f, 200, 40, {2, 0, 18, 40}, {182, 0, 18, 40}, {20, 0, 160, 38}},  // eighteen lines
        {1.0f, 60, 40, {2, 0, 15, 40}, {45, 0, 15, 40}, {17, 0, 26, 38}},     // a quarter of the width
        {1.0f, 200, 15, {2, 0, 12, 15}, {188, 0, 12, 15}, {14, 0, 172, 13}},  // four fifths of the height
        {2.0f, 200, 60, {4, 0, 36, 60}, {164, 0, 36, 60}, {40, 0, 120, 56}},
    };
    for (const auto& c : cases)
    {
        setPlainMetrics (c.lineWidth, 1.0f);
        DropdownListContainer list (dspParameter (modeId), "Mode", {"Slow", "Mid", "Fast"}, {});
        list.setDisplayTitle (false);
        list.setBounds (0, 0, c.width, c.height);
        list.resized();
        const auto where = std::to_string (c.width) + " by " + std::to_string (c.height);
        EXPECT_EQ (list.getPreviousButton().getBounds(), c.previous) << where;
        EXPECT_EQ (list.getNextButton().getBounds(), c.next) << where;
        EXPECT_EQ (list.getValueLabel().getBounds(), c.shown) << where;
        // The combo box always covers the whole cell, behind the arrows and label.
        EXPECT_EQ (list.getComboBox().getBounds(), Bounds (0, 0, c.width, c.height)) << where;
    }
}

// Worked numbers: a 302-wide area less a one-pixel frame leaves 300, shared as 100 each by three
// buttons. In 100 by 30, two buttons are each 98 / 2 = 49 wide and 28 high. Button bounds are
// relative to the selector, so y stays 1 even when the area starts at 40.
TEST_F (LayoutTest, PageSelectorButtonsShareTheWidthLessAOnePixelFrame)
{
    struct Case
    {
        std::vector<std::string> names;
        Bounds area;
        std::vector<Bounds> expected;
    };
    const Case cases[] = {
        {{"MAIN"}, {0, 0, 302, 20}, {{1, 1, 300, 18}}},
        {{"MAIN", "LFO", "SEQ"}, {0, 40, 302, 20}, {{1, 1, 100, 18}, {101, 1, 100, 18}, {201, 1, 100, 18}}},
        {{"A", "B"}, {0, 0, 100, 30}, {{1, 1, 49, 28}, {50, 1, 49, 28}}},
    };
    for (const auto& c : cases)
    {
        PageSelector selector (nullptr);
        selector.setBounds (c.area);
        selector.init (c.names, 0);
        std::vector<Bounds> shown;
        for (const auto& button : selector.buttons)
            shown.push_back (button->getBounds());
        EXPECT_EQ (shown, c.expected) << c.names.size() << " pages";
    }
}

TEST_F (LayoutTest, ASecondRowStartsUnderItsAnchorAndATallSectionSpansBothRows)
{
    Section tall ({}, "A", Torvik::blue, -1, -1, true, false, false);
    Section shortOne ({}, "B", Torvik::blue, -1, -1, true, false, false);
    Section under ({}, "C", Torvik::blue, -1, -1, true, false, false);
    Page page ({{&tall, 1.0f, 0, 2.0f, 0}, {&shortOne, 2.0f, 0, 1.0f, 0}, {&under, 2.0f, 1, 1.0f, 1}}, "Main");
    // Row 0 holds weights 1 and 2, so the width weight is 3. The height weight is 1 for row 0, its
    // smallest height, plus 1 for row 1, giving 2.
    EXPECT_FLOAT_EQ (page.totalWidthWeight, 3.0f);
    EXPECT_FLOAT_EQ (page.totalHeightWeight, 2.0f) << "the smallest height of each row, summed";
    page.setBounds (0, 0, 300, 200);
    page.resized();
    // At 300 by 200, one width unit is 100 pixels and one height unit is 100 pixels. The tall
    // section, with height 2 in row 0, covers both rows, and the other two sections stack in the
    // remaining 200 of width.
    EXPECT_EQ (tall.getBounds(), Bounds (0, 0, 100, 200));
    EXPECT_EQ (shortOne.getBounds(), Bounds (100, 0, 200, 100));
    EXPECT_EQ (under.getBounds(), Bounds (100, 100, 200, 100));
}

TEST_F (LayoutTest, SectionSlotsFollowTheirSpacingHeightAndWidthFactorInsideTheMargins)
{
    setPlainMetrics (1.0f, 2.0f); // margins: 2 above and below, 4 left and right
    OnOffContainer first (dspParameter (enabledId), "A", {});
    OnOffContainer second (dspParameter (enabledId), "B", {});
    OnOffContainer narrow (dspParameter (enabledId), "C", {});
    // Each slot lists its parameter, height units, spacing units above it, width factor and
    // alternates. Column 0 has 1 + 1 + 2 = 4 height units, and the column width weights 1 and 3
    // give four width units.
    std::vector<UIColumn> columns (2);
    columns[0].uiParameters = {{gain, 1.0f, 0.0f, 1.0f, {}}, {cutoff, 2.0f, 1.0f, 1.0f, {}}};
    columns[1].uiParameters = {{mode, 1.0f, 0.0f, 0.5f, {}}};
    columns[1].widthWeight = 3.0f;
    Section section (columns, "Env", Torvik::blue, -1, -1, true, false, false);
    section.addControl (gain, &first);
    section.addControl (cutoff, &second);
    section.addControl (mode, &narrow);
    section.setBounds (0, 0, 108, 104);
    section.resized();

    // Inner area 100 by 100, a column four units high (the spacing counts), four width units: 25 by 25 pixels.
    EXPECT_EQ (section.innerBounds, Bounds (4, 2, 100, 100));
    EXPECT_EQ (first.getBounds(), Bounds (4, 2, 26, 26));
    // Cutoff starts after one unit of gain and one unit of spacing: 2 + 50 = 52.
    EXPECT_EQ (second.getBounds(), Bounds (4, 52, 26, 51)) << "one unit of spacing above it";
    // Column 1 begins 25 pixels in, at x = 29, and its three units of 25 at factor 0.5 give 37.5,
    // shown as 38.
    EXPECT_EQ (narrow.getBounds(), Bounds (29, 2, 38, 26)) << "half of three units, left-aligned";
    // The stack-owned controls are detached before the section is destroyed.
    section.removeAllChildren();
}

TEST_F (LayoutTest, ATitleBarStateButtonAndLedSitAtTheEndsOfTheTitleRowAndTheOwnGroupGreysEverySlot)
{
    setPlainMetrics (1.0f, 2.0f);
    OnOffContainer power (dspParameter (enabledId), "On", {});
    LEDContainer led (meterParameter(), "Env");
    OnOffContainer slot (dspParameter (enabledId), "A", {});
    OnOffContainer alternate (dspParameter (enabledId), "B", {});
    std::vector<UIColumn> columns (1);
    columns[0].uiParameters = {{gain, 1.0f, 0.0f, 1.0f, {cutoff}}};
    Section section (columns, "Envelope", Torvik::green, enabled, meter, false, false, true);
    EXPECT_TRUE (section.stateNotInColumns);
    // The parameter list holds the state, then the LED, then each slot followed by its alternates.
    EXPECT_EQ (section.getParams(), (std::vector<int>{enabled, meter, gain, cutoff}));
    section.addControl (enabled, &power);
    section.addControl (meter, &led);
    section.addControl (gain, &slot);
    section.addControl (cutoff, &alternate);
    section.initControls();
    EXPECT_EQ (section.stateButton, &power);
    EXPECT_EQ (section.led, &led);
    EXPECT_FALSE (alternate.isVisible()) << "alternates start hidden";

    section.setBounds (0, 0, 108, 104);
    section.resized();
    EXPECT_EQ (section.titleLabel->getText(), "ENVELOPE");
    // The title row is the title font height times 1.1. The power button sits at its left end at
    // the top margin, and the LED sits at its right end, 108 - titleHeight from the left.
    const float titleHeight = CommonLookAndFeel::getTitleFont().getHeight() * 1.1f;
    EXPECT_FLOAT_EQ (section.titleHeight, titleHeight);
    const int t = static_cast<int> (titleHeight);
    EXPECT_EQ (power.getBounds(), Bounds (0, 2, t, t));
    EXPECT_EQ (led.getBounds(), Bounds (static_cast<int> (108.0f - titleHeight), 2, t, t));
    // Slots begin below the title row plus the top margin of 2.
    const int slotTop = static_cast<int> (titleHeight + 2.0f);
    EXPECT_EQ (slot.getBounds().getY(), slotTop) << "the controls start under the title";
    // An alternate takes exactly the bounds of the slot it belongs to.
    EXPECT_EQ (alternate.getBounds(), slot.getBounds());

    ASSERT_NE (section.ownGroup, nullptr);
    auto& group = *section.ownGroup;
    EXPECT_EQ (group.controlledParameters, (std::vector<int>{gain, cutoff}));
    ASSERT_EQ (group.stateParameters.size(), 1u);
    // The group is inactive only while the state is 0; both 1 and -1 count as active.
    for (const auto& [value, active] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {-1, true}})
    {
        group.stateParameters[0].currentValue = value;
        EXPECT_EQ (group.isActive(), active) << value;
    }
    section.removeAllChildren();
}

TEST_F (LayoutTest, AHiddenTitleLeavesTheTitleBarControlsWithoutSize)
{
    setPlainMetrics (1.0f, 2.0f);
    OnOffContainer power (dspParameter (enabledId), "On", {});
    OnOffContainer slot (dspParameter (enabledId), "A", {});
    std::vector<UIColumn> columns (1);
    columns[0].uiParameters = {{gain, 1.0f, 0.0f, 1.0f, {}}};
    Section section (columns, "Envelope", Torvik::green, enabled, -1, true, false, false);
    section.addControl (enabled, &power);
    section.addControl (gain, &slot);
    section.setBounds (0, 0, 108, 104);
    section.resized();
    // With this section's flags, the title row takes no height, so the power button gets zero size
    // at the top margin.
    EXPECT_EQ (power.getBounds(), Bounds (0, 2, 0, 0));
    // The slot starts at the margins, (4, 2), and takes the whole 100 by 100 inner area, shown as
    // 101 like the slots in the spacing test.
    EXPECT_EQ (slot.getBounds(), Bounds (4, 2, 101, 101));
    ASSERT_NE (section.ownGroup, nullptr);
    EXPECT_TRUE (section.ownGroup->controlledParameters.empty()) << "not greyed with the state";
    section.removeAllChildren();
}
