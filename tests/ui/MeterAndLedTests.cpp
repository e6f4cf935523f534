/*
 * Renders peak meters and LED views offscreen and checks which rows or columns a bar fills, using
 * an alpha test per pixel. The container tests lend the kernel a four-float feedback block for the
 * meter entry and fill it with values that would show if they were read. Afterwards they check
 * that the floats past the parameter's own one were left untouched. The LED tests also check that
 * trigger mode consumes the shared value while follow mode leaves it as it is.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"

#include "Common/SharedValue.h"

#include <array>
#include <utility>

namespace
{
using namespace test_kernel;

/** Per row of column x of image: whether the bar covers it (an opaque bar over a faint background). */
std::vector<bool> barRows (const juce::Image& image, int x)
{
    // An alpha above 200 separates the opaque bar from the faint background. Partly covered edge
    // pixels may fall either way, and coversRows tolerates that.
    std::vector<bool> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        rows.push_back (image.getPixelAt (x, y).getAlpha() > 200);
    return rows;
}

/** The rows from first to last (excluded) covered, and no other. */
::testing::AssertionResult coversRows (const std::vector<bool>& rows, int first, int last)
{
    // For first 0 and last 25, rows 0, 24 and 25 may be either, rows 1 to 23 must be covered and
    // rows 26 onward must be empty. With first and last both 0, only row 0 is free, so the rest of
    // the column must be empty.
    for (int y = 0; y < static_cast<int> (rows.size()); ++y)
    {
        // Edge rows may be partly covered.
        if (y == first - 1 || y == first || y == last - 1 || y == last)
            continue;
        const bool expected = y >= first && y < last;
        if (rows[static_cast<std::size_t> (y)] != expected)
            return ::testing::AssertionFailure() << "row " << y << (expected ? " is empty" : " is covered");
    }
    return ::testing::AssertionSuccess();
}

/** Lends the kernel a feedback block of its own for one entry, so a test can see what lies past the entry's
    floats; the kernel's block comes back afterwards. */
class LentFeedbackBlock
{
public:
    // The kernel reads this object's array from here on, so the object must outlive every
    // container reading the entry. The tests declare it before the container so that it is
    // destroyed last.
    LentFeedbackBlock (DSPKernel& k, int entry, std::array<float, 4> values) : kernel (k), id (entry), block (values)
    {
        original = std::exchange (kernel.feedbackValues.at (static_cast<std::size_t> (id)), block.data());
    }
    ~LentFeedbackBlock() { kernel.feedbackValues.at (static_cast<std::size_t> (id)) = original; }

    // After an update, lets a test see whether a container wrote into, or left alone, the floats
    // past its own.
    std::array<float, 4>& values() { return block; }

private:
    DSPKernel& kernel;
    int id;
    std::array<float, 4> block;
    float* original = nullptr;
};
} // namespace

TEST_F (ControlWidgetTest, DecibelMeterHangsAFullBarAt40AndAnEmptyOneAt100)
{
    struct Case
    {
        float value;
        int rows; // of 100
    };
    // 40 and below fill all 100 rows, and 100 and above leave none. Between them the covered share
    // falls, to 75 rows at 60 and 38 rows at 80.
    const Case cases[] = {{40.0f, 100}, {20.0f, 100}, {60.0f, 75}, {80.0f, 38}, {100.0f, 0}, {130.0f, 0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        float value = c.value;
        PeakMeterView meter;
        meter.setBounds (0, 0, 20, 100);
        meter.setValues (&value, 1);
        const auto image = render (meter);
        EXPECT_TRUE (coversRows (barRows (image, 10), 0, c.rows));
        // The bar is 0.6 × 20 = 12 pixels wide and is centred from column 4 to 16. Column 2 shows
        // only background, while column 10 runs through the bar.
        EXPECT_FALSE (barRows (image, 2)[50]) << "the bar takes 0.6 of the width";
    }
}

TEST_F (ControlWidgetTest, LinearMeterModesPlaceTheBar)
{
    struct Case
    {
        const char* name;
        float value;
        bool up, symmetric, horizontal;
        int first, last; // covered rows of 100, or columns of 100 when horizontal
    };
    // A hanging bar covers value × height from the top. With up set, it covers from value × height
    // to the bottom, so 0 fills and 1 empties. A symmetric bar starts at the middle and reaches
    // value / 2 of the height, upward for positive values and downward for negative ones.
    const Case cases[] = {
        {"hanging", 0.25f, false, false, false, 0, 25},
        {"up", 0.25f, true, false, false, 25, 100},
        {"up at 0", 0.0f, true, false, false, 0, 100},
        {"up at 1", 1.0f, true, false, false, 0, 0},
        {"below middle", -0.5f, false, true, false, 50, 75},
        {"above middle", 0.5f, false, true, false, 25, 50},
        {"symmetric ignores up", 0.5f, true, true, false, 25, 50},
        {"horizontal", 0.25f, true, true, true, 0, 25},
        {"clamped", 3.0f, false, false, false, 0, 100},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        float value = c.value;
        PeakMeterView meter;
        meter.isDecibel = false;
        meter.isUp = c.up;
        meter.isSymmetric = c.symmetric;
        meter.isHorizontal = c.horizontal;
        meter.setBounds (0, 0, 100, 100);
        meter.setValues (&value, 1);
        const auto image = render (meter);
        if (! c.horizontal)
        {
            EXPECT_TRUE (coversRows (barRows (image, 50), c.first, c.last));
            continue;
        }
        // Horizontal bars are read along row 50 with the same alpha test that barRows uses.
        std::vector<bool> columns;
        for (int x = 0; x < 100; ++x)
            columns.push_back (image.getPixelAt (x, 50).getAlpha() > 200);
        EXPECT_TRUE (coversRows (columns, c.first, c.last));
    }
}

TEST_F (ControlWidgetTest, AStereoMeterOverAOneFloatBlockNeverReadsTheSecondFloat)
{
    // The second float lies past the meter's block: were it read, it would fill the second bar.
    LentFeedbackBlock block (kernel(), meterId, {60.0f, 40.0f, 40.0f, 40.0f});
    ParameterUI oneFloat (meterId, "Meter", 1);
    PeakMeterContainer meter (&oneFloat, "Level");
    meter.setBounds (0, 0, 60, 160);
    meter.attach (processor.treeState);
    meter.setIsStereo (true);
    meter.update();

    auto& view = meter.getView();
    const auto image = render (view);
    const float gap = 2.0f * CommonLookAndFeel::getLineWidth();
    // Mirrors the view's layout: the bar area is 0.6 of the width truncated to whole pixels, split
    // into two bars of width w around a gap of two line widths, and centred with integer division.
    // For a width of 60 the area is 36 pixels and starts at column 12.
    const float barArea = static_cast<float> (static_cast<int> (static_cast<float> (view.getWidth()) * 0.6f));
    const float w = (barArea - gap) / 2.0f;
    const float x0 = static_cast<float> (static_cast<int> (static_cast<float> (view.getWidth()) - barArea) / 2);
    const int first = static_cast<int> (x0 + w / 2.0f);
    const int second = static_cast<int> (x0 + gap + w + w / 2.0f);
    const int rows = view.getHeight();
    // Float 0 at 60 covers 0.75 of the rows, as in the mono decibel test.
    EXPECT_TRUE (coversRows (barRows (image, first), 0, static_cast<int> (0.75f * static_cast<float> (rows))));
    EXPECT_TRUE (coversRows (barRows (image, second), 0, 0)) << "the second bar shows its background only";
    EXPECT_EQ (block.values()[1], 40.0f);
}

TEST_F (ControlWidgetTest, MeterRepaintsOnlyWhenSomethingChanged)
{
    float value = 60.0f;
    PeakMeterView meter;
    meter.setValues (&value, 1);
    meter.update();
    // The first update draws a frame, and a repeat with nothing changed adds none.
    EXPECT_EQ (meter.getFrameCount(), 1);
    meter.update();
    EXPECT_EQ (meter.getFrameCount(), 1) << "an unchanged value draws nothing";
    meter.isStereo = true;
    meter.update();
    EXPECT_EQ (meter.getFrameCount(), 2) << "switching to stereo repaints at the next update";
    meter.setIsWaiting (true);
    meter.update();
    meter.update();
    EXPECT_EQ (meter.getFrameCount(), 2) << "waiting repaints on every tick";
}

TEST_F (ControlWidgetTest, TriggerLedFlashesConsumesTheEventAndRestsOnTheThirdTick)
{
    // The first update shows the full flash. The level then fades to 0.88 and 0.52 and rests at 0
    // from tick 3 on.
    const float fade[] = {1.0f, 0.88f, 0.520f, 0.0f, 0.0f};

    LEDContainer led (meterParameter(), "Env");
    led.attach (processor.treeState);
    led.setTrigMode (true);
    float& value = feedback (meterId)[0];

    // The value is stored only once, so every later update finds 0 and the fade comes from the LED
    // itself.
    SharedValue::store (value, 1.0f);
    for (std::size_t tick = 0; tick < std::size (fade); ++tick)
    {
        led.update();
        EXPECT_NEAR (led.getView().getLevel (0), fade[tick], 0.001f) << "tick " << tick;
        EXPECT_EQ (value, 0.0f);
    }
}

TEST_F (ControlWidgetTest, FollowingLedsTakeTheirValues)
{
    LEDContainer led (meterParameter(), "Env");
    led.attach (processor.treeState);
    float& value = feedback (meterId)[0];
    // Zero and negative values pass through unchanged.
    for (float v : {0.3f, 0.0f, 1.0f, -0.5f})
    {
        SharedValue::store (value, v);
        led.update();
        EXPECT_EQ (led.getView().getLevel (0), v);
        EXPECT_EQ (value, v) << "a following LED leaves the value alone";
    }
}

TEST_F (ControlWidgetTest, AnLedColumnOverAOneFloatBlockNeitherReadsNorWritesPastIt)
{
    for (bool trigger : {false, true})
    {
        SCOPED_TRACE (trigger ? "trigger" : "follow");
        // Declared inside the loop, so each mode gets a fresh block with float 0 at 0.5 and the
        // floats past it at 1.0.
        LentFeedbackBlock block (kernel(), meterId, {0.5f, 1.0f, 1.0f, 1.0f});
        ParameterUI oneFloat (meterId, "Meter", 1);
        LEDContainer led (&oneFloat, "Env");
        led.setLEDCount (4);
        led.setTrigMode (trigger);
        led.attach (processor.treeState);
        led.update();
        EXPECT_FLOAT_EQ (led.getView().getLevel (0), 0.5f);
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ (led.getView().getLevel (k), 0.0f) << "LED " << k << " has no float and stays at rest";
        EXPECT_EQ (block.values()[1], 1.0f);
        EXPECT_EQ (block.values()[3], 1.0f);
        // In trigger mode float 0 is consumed, just as with a full-size block, while follow mode
        // leaves it at 0.5.
        EXPECT_EQ (block.values()[0], trigger ? 0.0f : 0.5f);
    }
}

TEST_F (ControlWidgetTest, LedsAreCentredInRowsOfTheirShare)
{
    LEDView view;
    view.setBounds (0, 0, 30, 40);
    view.mainColour = Torvik::green;
    view.setLEDCount (4);
    const auto image = render (view);
    // Diameter min(0.6 × 30, 40 / 4) = 10: each LED fills its 10-pixel row, centred across the width.
    for (int k = 0; k < 4; ++k)
    {
        // 0.4 × 255 = 102 at the centre column 15. An LED of diameter 10 spans columns 10 to 20,
        // so column 8 stays empty.
        EXPECT_EQ (image.getPixelAt (15, k * 10 + 5).getAlpha(), 102) << "LED " << k << " rests at alpha 0.4";
        EXPECT_EQ (image.getPixelAt (8, k * 10 + 5).getAlpha(), 0);
    }
}

TEST_F (ControlWidgetTest, AStereoMeterShowsEachChannelsOwnLevel)
{
    struct Case
    {
        std::array<float, 2> values;
        std::array<int, 2> rows; // of 100, per bar
    };
    // Each bar follows its own channel with the mono mapping: 60 covers 75 rows, 80 covers 38, 40
    // fills and 100 empties.
    const Case cases[] = {{{60.0f, 80.0f}, {75, 38}}, {{100.0f, 40.0f}, {0, 100}}, {{40.0f, 100.0f}, {100, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.values[0] << " and " << c.values[1]);
        auto values = c.values;
        PeakMeterView meter;
        meter.setBounds (0, 0, 60, 100);
        meter.isStereo = true;
        meter.setValues (values.data(), 2);
        const auto image = render (meter);

        const float gap = 2.0f * CommonLookAndFeel::getLineWidth();
        const float barArea = static_cast<float> (static_cast<int> (60.0f * 0.6f));
        const float w = (barArea - gap) / 2.0f;
        const float x0 = static_cast<float> (static_cast<int> (60.0f - barArea) / 2);
        EXPECT_TRUE (coversRows (barRows (image, static_cast<int> (x0 + w / 2.0f)), 0, c.rows[0])) << "left";
        EXPECT_TRUE (coversRows (barRows (image, static_cast<int> (x0 + gap + w + w / 2.0f)), 0, c.rows[1])) << "right";
    }
}
