/*
 * Tests the simple curve view and its container: the static sigmoid, its inverse and the tension
 * clamp; drags and double clicks that write the tension; the drawn path; the bipolar switch and
 * how a mode set in code outranks it; feedback dots and the modulated ghost curve; and edge cases
 * such as a view too small to drag, a whole-number parameter and one absent from the tree.
 * SimpleCurveTest builds a container on the graphic editor's Curve and Bipolar parameters with a
 * recorder delegate. SimpleCurveFeedbackTest builds one on the test kernel's Always parameter with
 * a meter that feeds the dots.
 */
#include "GraphicEditorTestSupport.h"

#include "UI/Controls/Curve/SimpleCurveContainer.h"

#include "Common/SharedValue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
class SimpleCurveTest : public GraphicEditorTest
{
protected:
    // The recorder captures the container's delegate calls. attach binds the container to the tree
    // before any test body reads or writes the host.
    SimpleCurveTest()
    {
        curve.setBounds (0, 0, 200, 200);
        curve.delegate = &recorder;
        curve.attach (processor.treeState);
    }

    SimpleCurveView& view() { return curve.getView(); }
    // Turns a point in view coordinates into container coordinates, where the test window delivers
    // mouse events.
    juce::Point<float> at (float x, float y) { return view().getPosition().toFloat() + juce::Point<float> (x, y); }

    // No meter for dots; Bipolar serves as the switch's parameter, which is what makes getSwitch
    // non-null.
    SimpleCurveContainer curve{processor.dsp ("Curve"), "Curve", nullptr, processor.dsp ("Bipolar")};
};
} // namespace

TEST (SimpleCurveShape, TheCurveRunsFromCornerToCornerAndItsInverseUndoesIt)
{
    for (const float v : {-0.9f, -0.5f, 0.0f, 0.3f, 0.95f})
    {
        SCOPED_TRACE (v);
        // Every tension keeps the ends fixed: 0 maps to 0, and 1 and -1 map to themselves.
        EXPECT_FLOAT_EQ (SimpleCurveView::sigmoid (0.0f, v), 0.0f);
        EXPECT_NEAR (SimpleCurveView::sigmoid (1.0f, v), 1.0f, 1e-5f);
        EXPECT_NEAR (SimpleCurveView::sigmoid (-1.0f, v), -1.0f, 1e-5f);
        for (const float x : {-0.7f, 0.2f, 0.5f, 0.9f})
        {
            const float y = SimpleCurveView::sigmoid (x, v);
            EXPECT_NEAR (SimpleCurveView::invertSigmoid (y, v), x, 1e-5f);
            // For positive x, positive tension bends the curve below the diagonal, negative
            // tension bends it above, and zero leaves it straight.
            if (x > 0.0f && v > 0.0f)
            {
                EXPECT_LT (y, x);
            }
            if (x > 0.0f && v < 0.0f)
            {
                EXPECT_GT (y, x);
            }
            if (v == 0.0f)
            {
                EXPECT_FLOAT_EQ (y, x);
            }
        }
    }
    struct Case
    {
        float in, out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // usableTension clamps to plus or minus 0.999, sends NaN to 0 and leaves in-range values
    // unchanged.
    for (const auto& c : {Case{1.0f, 0.999f}, Case{-1.0f, -0.999f}, Case{5.0f, 0.999f}, Case{nan, 0.0f},
                          Case{-std::numeric_limits<float>::infinity(), -0.999f}, Case{0.4f, 0.4f}})
        EXPECT_EQ (SimpleCurveView::usableTension (c.in), c.out) << c.in;
}

TEST_F (SimpleCurveTest, ADiagonalDragChangesTheTensionByOneForHalfTheDiagonal)
{
    const auto w = static_cast<float> (view().getWidth());
    const auto h = static_cast<float> (view().getHeight());
    // Dragging half the diagonal changes the tension by 1. In a 200-pixel square view that is
    // about 141.4 pixels, so 40 pixels straight down adds 0.7071 * 40 / 141.4, about 0.2.
    const float halfDiagonal = 0.5f * std::sqrt (w * w + h * h);
    struct Case
    {
        const char* name;
        juce::Point<float> from, to;
        float start, expected;
    };
    // The expected values treat only the component along the down-right diagonal as counting.
    // Right or down counts positive, left or up negative, and a move along the other diagonal
    // scores zero. The result is clamped to [-1, 1].
    const Case cases[] = {
        {"corner to corner, limited to the range", {0.0f, 0.0f}, {w - 1.0f, h - 1.0f}, 0.0f, 1.0f},
        {"far up and left, limited to the range", {0.7f * w, 0.4f * h}, {-150.0f, -150.0f}, 0.5f, -1.0f},
        {"40 pixels down", {50.0f, 50.0f}, {50.0f, 90.0f}, 0.0f, 0.7071f * 40.0f / halfDiagonal},
        {"30 pixels left", {100.0f, 50.0f}, {70.0f, 50.0f}, 0.2f, 0.2f - 0.7071f * 30.0f / halfDiagonal},
        {"along the other diagonal nothing changes", {100.0f, 50.0f}, {130.0f, 20.0f}, 0.3f, 0.3f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set before the window is made, so each case starts from its own tension.
        setHost ("Curve", c.start);
        TestWindow window (curve);
        MouseEvents mouse (window);
        mouse.drag (at (c.from.x, c.from.y), {at (c.to.x, c.to.y)}, juce::ModifierKeys::leftButtonModifier);
        EXPECT_NEAR (plain ("Curve"), c.expected, 1e-3f);
    }
}

TEST_F (SimpleCurveTest, ADoubleClickResetsTheTensionAndARightClickOffersIt)
{
    setHost ("Curve", 0.6f);
    TestWindow window (curve);
    MouseEvents mouse (window);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // Two press and release pairs at one point, the second press following the first release
    // closely, make a double click; the test expects it to reset the tension to 0.
    mouse.send (at (60.0f, 60.0f), {}, 1000);
    mouse.send (at (60.0f, 60.0f), left);
    mouse.send (at (60.0f, 60.0f), {}, 30);
    mouse.send (at (60.0f, 60.0f), left, 60);
    mouse.send (at (60.0f, 60.0f), {}, 30);
    EXPECT_EQ (plain ("Curve"), 0.0f);

    setHost ("Curve", -0.4f);
    // A right click leaves the value alone and reports to the delegate exactly once, naming the
    // Curve parameter.
    window.rightClick (at (60.0f, 60.0f));
    EXPECT_NEAR (plain ("Curve"), -0.4f, 1e-6f);
    ASSERT_EQ (recorder.calls, 1);
    EXPECT_EQ (recorder.last.at (0).parameter, processor.dsp ("Curve"));
}

TEST_F (SimpleCurveTest, TheCurveGoesThroughTheCornersAndTheBipolarOneThroughTheCentre)
{
    const auto area = view().getLocalBounds().toFloat();
    for (const bool bipolar : {false, true})
        for (const float v : {-1.0f, -0.6f, 0.0f, 0.6f, 1.0f})
        {
            SCOPED_TRACE (juce::String (v) + (bipolar ? " bipolar" : ""));
            curve.setUseNegativeCurve (bipolar);
            const auto points = pathPoints (view().curvePath (area, v));
            // With the t values in the comments below, points[k] lies at t = (k - 1) / 100: index
            // 51 gives 0.5 and index 26 gives 0.25. The path is therefore its start point followed
            // by 101 samples from t = 0 to 1.
            ASSERT_EQ (points.size(), 102u);
            for (const auto& point : points)
                ASSERT_TRUE (std::isfinite (point.y));
            // Bottom-left to top-right at every tension and in both modes.
            EXPECT_EQ (points.front(), area.getBottomLeft());
            EXPECT_EQ (points.back(), area.getTopRight());
            if (bipolar)
            {
                EXPECT_NEAR (points[51].y, area.getCentreY(), 1e-3f); // t = 0.5
            }
            if (v == 0.0f && ! bipolar)
            {
                // A straight line at t = 0.25 is a quarter of the way up, which is 0.75 of the
                // height measured from the top.
                EXPECT_NEAR (points[26].y, area.getHeight() * 0.75f, 1e-3f); // the diagonal at t = 0.25
            }
        }
}

TEST_F (SimpleCurveTest, TheSwitchSetsTheModeUntilAProductSetsIt)
{
    ASSERT_NE (curve.getSwitch(), nullptr);
    EXPECT_FALSE (view().getUseNegativeCurve());
    setHost ("Bipolar", 1.0f); // an integer parameter
    EXPECT_TRUE (view().getUseNegativeCurve());
    setHost ("Bipolar", 0.0f);
    EXPECT_FALSE (view().getUseNegativeCurve());

    ASSERT_EQ (curve.getSwitch()->buttonsCount(), 2);
    EXPECT_EQ (curve.getSwitch()->getButton (1).getButtonText(), "BIPOLAR");
    TestWindow window (curve);
    // The test expects a click 10 pixels below the switch's centre to hit BIPOLAR. update then
    // reads back the value it wrote.
    window.leftClick (curve.getSwitch()->getBounds().toFloat().getCentre().translated (0.0f, 10.0f));
    curve.update();
    EXPECT_EQ (plain ("Bipolar"), 1.0f);
    EXPECT_TRUE (view().getUseNegativeCurve());
    setHost ("Bipolar", 0.0f);

    const auto switchBounds = curve.getSwitch()->getBounds();
    const auto viewBounds = view().getBounds();
    // The switch sits in the view's bottom-right corner, a fifth of its width and half its height,
    // each truncated to whole pixels.
    EXPECT_EQ (switchBounds.getRight(), viewBounds.getRight());
    EXPECT_EQ (switchBounds.getBottom(), viewBounds.getBottom());
    EXPECT_EQ (switchBounds.getWidth(), static_cast<int> (0.2f * static_cast<float> (viewBounds.getWidth())));
    EXPECT_EQ (switchBounds.getHeight(), static_cast<int> (0.5f * static_cast<float> (viewBounds.getHeight())));

    // After setUseNegativeCurve, host changes to Bipolar no longer move the mode.
    curve.setUseNegativeCurve (true);
    setHost ("Bipolar", 0.0f);
    setHost ("Bipolar", 1.0f);
    setHost ("Bipolar", 0.0f);
    EXPECT_TRUE (view().getUseNegativeCurve());
}

/** The curve over the test kernel's parameters: Always has a normalised feedback value, Meter four dot values. */
class SimpleCurveFeedbackTest : public ControlWidgetTest
{
protected:
    SimpleCurveFeedbackTest()
    {
        curve.setBounds (0, 0, 160, 160);
        curve.setMainColor (Torvik::green);
        curve.attach (processor.treeState);
    }

    // The meter's feedback slots, which the view reads as dot values.
    float* dots() { return feedback (test_kernel::meterId); }

    // The Always parameter supplies the tension and the kernel's meter supplies the dots; there is
    // no switch.
    SimpleCurveContainer curve{dspParameter (test_kernel::alwaysId), "Curve", meterParameter(), nullptr};
};

TEST_F (SimpleCurveFeedbackTest, DotsAreReadUpToSixteenAndTheBlocksLength)
{
    auto& view = curve.getView();
    // A request above 16 is capped at 16.
    curve.setFeedbackValuesCount (40);
    EXPECT_EQ (view.getFeedbackValuesCount(), 16u);
    SharedValue::store (dots()[0], 0.3f); // the meter's block holds one value
    curve.update();
    const auto& last = view.getLastDotValues();
    EXPECT_FLOAT_EQ (last[0], 0.3f);
    // Slots past the meter's one-value block read as 0.
    for (std::size_t i = 1; i < last.size(); ++i)
        EXPECT_EQ (last[i], 0.0f) << i;

    std::array<float, 20> longer{};
    longer.fill (0.5f);
    // A 20-value source fills all 16 slots. last is a reference, so the loop below sees the values
    // after this update.
    view.setDotValues (longer.data(), longer.size());
    curve.update();
    for (const float value : last)
        EXPECT_EQ (value, 0.5f);
}

TEST_F (SimpleCurveFeedbackTest, ADotSitsOnTheCurveWhereItsOutputIsItsValue)
{
    auto& view = curve.getView();
    std::array<float, 2> values{};
    view.setDotValues (values.data(), values.size());
    curve.setFeedbackValuesCount (2);
    const auto w = static_cast<float> (view.getWidth());
    const auto h = static_cast<float> (view.getHeight());
    struct Case
    {
        const char* name;
        bool bipolar;
        float tension, value;
        float height;   // of the dot's centre, 0 at the view's bottom and 1 at its top
        float position; // of the dot's centre, 0 at the view's left and 1 at its right
    };
    // Inverts the sigmoid to give the horizontal position where the curve's output equals the
    // value.
    const auto across = [] (float e, float v) { return SimpleCurveView::invertSigmoid (e, v); };
    const Case cases[] = {
        // 0 to 1: the height is the value itself.
        {"0 to 1, a half", false, 0.5f, 0.5f, 0.5f, across (0.5f, 0.5f)},
        {"0 to 1, 0.8 on a flatter curve", false, 0.2f, 0.8f, 0.8f, across (0.8f, 0.2f)},
        // Bipolar: -1 to 1 over the height, so a value e lies at e * 0.5 + 0.5.
        {"bipolar, a half", true, 0.5f, 0.5f, 0.75f, across (0.5f, 0.5f) * 0.5f + 0.5f},
        {"bipolar, minus a half", true, 0.5f, -0.5f, 0.25f, across (-0.5f, 0.5f) * 0.5f + 0.5f},
        {"bipolar, 0 at the centre", true, 0.5f, 0.0f, 0.5f, 0.5f},
        {"bipolar, 0.8 on a flatter curve", true, 0.2f, 0.8f, 0.9f, across (0.8f, 0.2f) * 0.5f + 0.5f},
        {"bipolar, -0.8 on a straight one", true, 0.0f, -0.8f, 0.1f, 0.1f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        curve.setUseNegativeCurve (c.bipolar);
        setHost ("Always", c.tension);
        values.fill (c.value); // two equal values: one dot
        curve.update();

        // Where the drawn curve passes the dot's column, it is at the dot's height.
        const float x = w * c.position;
        const auto points = pathPoints (view.curvePath (view.getLocalBounds().toFloat(), c.tension));
        // Finds the first path point at or past the dot's column and interpolates linearly from
        // the point before it. The search starts at index 1 so that a point before it always
        // exists.
        const auto after = std::find_if (points.begin() + 1, points.end(), [x] (auto p) { return p.x >= x; });
        ASSERT_NE (after, points.end());
        const auto before = *(after - 1);
        const float curveY = before.y + (after->y - before.y) * (x - before.x) / (after->x - before.x);
        EXPECT_NEAR (curveY, h * (1.0f - c.height), 0.5f) << "the dot lies on the drawn curve";

        const auto image = render (view);
        const auto centre = image.getPixelAt (juce::roundToInt (x), juce::roundToInt (h * (1.0f - c.height)));
        EXPECT_TRUE (sameRgb (centre, Torvik::green, 8)) << centre.toString();
        EXPECT_GT (centre.getAlpha(), 200) << "the dot, not the curve at half alpha alone";

        // NaN and values outside the mode's range draw no dot, so the same pixel must show less
        // than the dot's alpha.
        for (const float bad : {std::numeric_limits<float>::quiet_NaN(), 1.5f, -3.0f})
        {
            values.fill (bad);
            curve.update();
            const auto without = render (view);
            EXPECT_LT (without.getPixelAt (juce::roundToInt (x), juce::roundToInt (h * (1.0f - c.height))).getAlpha(),
                       200)
                << bad;
        }
    }
}

TEST_F (SimpleCurveFeedbackTest, TheGhostCurveShowsTheModulatedTensionAndNothingForValuesWithoutNumber)
{
    auto& view = curve.getView();
    setHost ("Always", 0.0f);
    SharedValue::store (feedback (test_kernel::alwaysId)[0], 0.75f);
    curve.update();
    // The ghost curve takes its tension from the Always feedback slot, not from the host value of
    // 0.
    EXPECT_FLOAT_EQ (view.getModulatedValue(), 0.75f);

    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SharedValue::store (feedback (test_kernel::alwaysId)[0], bad);
        curve.update();
        // Non-finite feedback falls back to the plain tension. The render only has to complete
        // with the bad value in place.
        EXPECT_EQ (view.getModulatedValue(), view.tension()) << bad;
        render (curve);
    }
}

TEST_F (SimpleCurveFeedbackTest, AnEmptyViewWritesNothingWhenDragged)
{
    // A 10-pixel container leaves the view no height, so a drag has no diagonal to measure and
    // must write nothing.
    curve.setBounds (0, 0, 10, 10);
    ASSERT_LE (curve.getView().getHeight(), 0);
    setHost ("Always", 0.25f);
    TestWindow window (curve);
    MouseEvents mouse (window);
    mouse.drag ({2.0f, 2.0f}, {{8.0f, 8.0f}}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (plain ("Always"), 0.25f);
}

TEST_F (SimpleCurveTest, AWholeNumberCurveParameterTakesRoundedValuesAndAMissingOneIsLeftAlone)
{
    SimpleCurveContainer whole (processor.dsp ("WholeX"), "Whole", nullptr, nullptr);
    Parameter missing{99, "Elsewhere", -1.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f};
    // missing belongs to no tree; it stands in for both the curve and the switch parameter, and
    // that cell is only expected to get through attach, render and a drag.
    SimpleCurveContainer absent (&missing, "Absent", nullptr, &missing);
    for (auto* cell : {&whole, &absent})
    {
        cell->setBounds (0, 0, 200, 200);
        cell->attach (processor.treeState);
        cell->update();
        render (*cell);
        TestWindow window (*cell);
        MouseEvents mouse (window);
        const auto from = cell->getView().getBounds().toFloat().getCentre();
        // The same 60 by 60 drag on each cell, about 120 * 0.7071 = 84.9 pixels along the
        // diagonal.
        mouse.drag (from, {from.translated (60.0f, 60.0f)}, juce::ModifierKeys::leftButtonModifier);
    }
    const auto w = static_cast<float> (whole.getView().getWidth());
    const auto h = static_cast<float> (whole.getView().getHeight());
    // WholeX takes the tension change rounded to a whole number.
    EXPECT_EQ (plain ("WholeX"), std::round (0.7071f * 120.0f / (0.5f * std::sqrt (w * w + h * h))));
}

TEST_F (GraphicEditorTest, TheCurveTakesTheSwitchStateTheHostHasAtAttachUnlessAProductSetTheMode)
{
    struct Case
    {
        const char* name;
        float switchBefore;
        int forced; // -1: the switch decides; else the mode the product set before attach
        bool bipolar;
    };
    const Case cases[] = {
        {"switch on", 1.0f, -1, true},
        {"switch off", 0.0f, -1, false},
        {"switch on, the product set 0 to 1", 1.0f, 0, false},
        {"switch off, the product set bipolar", 0.0f, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setHost ("Curve", 0.6f);
        setHost ("Bipolar", c.switchBefore);
        SimpleCurveContainer curve (processor.dsp ("Curve"), "Curve", nullptr, processor.dsp ("Bipolar"));
        curve.setBounds (0, 0, 200, 200);
        curve.setMainColor (Torvik::green);
        // Sets the mode before attach, the way a product would.
        if (c.forced >= 0)
            curve.setUseNegativeCurve (c.forced == 1);
        curve.attach (processor.treeState);
        curve.update();
        auto& view = curve.getView();
        EXPECT_EQ (view.getUseNegativeCurve(), c.bipolar);
        auto* curveSwitch = curve.getSwitch();
        ASSERT_NE (curveSwitch, nullptr);
        EXPECT_EQ (curveSwitch->getButton (1).getToggleState(), c.switchBefore != 0.0f) << "the switch shows the host";
        EXPECT_EQ (curveSwitch->getButton (0).getToggleState(), c.switchBefore == 0.0f);

        // At tension 0.6 only the bipolar curve passes through the view's centre; the 0 to 1 one is at a fifth of
        // the height there.
        const auto image = render (view);
        const int w = view.getWidth();
        const int h = view.getHeight();
        // 0.8 of the height from the top, a fifth of the height above the bottom, is where the 0
        // to 1 curve passes the centre column at tension 0.6.
        const auto fifth = juce::roundToInt (0.8f * static_cast<float> (h));
        // Takes the strongest alpha in the 3 by 3 block around the point, so antialiasing
        // spreading a thin line over neighbouring pixels still counts.
        const auto drawnNear = [&image] (int x, int y)
        {
            int strongest = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    strongest = std::max (strongest, static_cast<int> (image.getPixelAt (x + dx, y + dy).getAlpha()));
            return strongest > 60;
        };
        EXPECT_EQ (drawnNear (w / 2, h / 2), c.bipolar);
        EXPECT_EQ (drawnNear (w / 2, fifth), ! c.bipolar);

        // A click on the button that is not lit writes its value.
        auto& other = curveSwitch->getButton (c.switchBefore != 0.0f ? 0 : 1);
        TestWindow window (curve);
        window.leftClick (curve.getLocalArea (&other, other.getLocalBounds()).getCentre().toFloat());
        EXPECT_EQ (plain ("Bipolar"), c.switchBefore != 0.0f ? 0.0f : 1.0f);
        // The click always writes the switch parameter, but it flips the mode only when no product
        // set the mode before attach.
        EXPECT_EQ (view.getUseNegativeCurve(), c.forced >= 0 ? c.bipolar : ! c.bipolar);
    }
}
