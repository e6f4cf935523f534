/*
 * Exercises the table waveshaper and wavetable views, which draw curves of 400 samples each from a
 * table that belongs to the DSP side. A `Table` holds the samples, the curve count and the flags,
 * and the views receive them as raw pointers through `setTableData` or `setWavetableData`.
 * `update()` polls the position and second-value feedback and those flags, and empties the paths
 * that must be rebuilt. `render()` then rebuilds and draws them. The helpers `flatValue` and
 * `stackStarts` turn path points back into table values and stack heights, so the tests can check
 * the geometry numerically.
 */
#include "ShaperViewTestSupport.h"

#include "UI/Controls/Waveshaper/TableWaveshaperViewContainer.h"
#include "UI/Controls/Wavetable/WavetableViewContainer.h"

#include "Common/SharedValue.h"

#include <cmath>
#include <limits>

namespace
{
using namespace test_kernel;

/** A table as the DSP side keeps it: curve c holds the constant 0.1 x c, so a drawn value tells the position. */
struct Table
{
    // Sample i belongs to curve i / 400 by integer division. Sample 420, for instance, is in curve
    // 1 and holds 0.1.
    explicit Table (int curves) : count (curves), samples (static_cast<std::size_t> (curves) * 400)
    {
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.1f * static_cast<float> (i / 400);
    }

    // The view reads the count through a pointer, so the test can change it after handing the
    // table over.
    int count;
    std::vector<float> samples;
    // The flags are shared with the view: it lowers `changed` and `redraw` once it has acted on
    // them, and the mode toggle writes `threeD`.
    bool changed = false;
    bool threeD = false;
    bool redraw = false;
};

/** The value drawn by a flat curve at its first point, in a window of height h. */
float flatValue (const juce::Path& path, float h)
{
    // This inverts the flat mapping y = h x (0.5 - 0.45 v). A value of 0 lies at y = h / 2, and a
    // value of 1 lies at 0.05 h from the top.
    return (0.5f - pathPoints (path).front().y / h) / 0.45f;
}

/** The y of each stacked curve's first point, bottom first. */
std::vector<float> stackStarts (const juce::Path& path)
{
    // `subPathStarts` gives the index of each sub-path's first point, and each stacked curve is
    // one sub-path.
    const auto points = pathPoints (path);
    std::vector<float> ys;
    for (const auto start : subPathStarts (path))
        ys.push_back (points[start].y);
    return ys;
}

/** The cells bound to the test kernel: the gain as position, the cutoff as second value, both with feedback. */
class StackedCurvesTest : public ControlWidgetTest
{
protected:
    float& positionFeedback() { return feedback (gainId)[0]; }
    float& secondFeedback() { return feedback (cutoffId)[0]; }

    // The table view also takes the enabled parameter; both cells are 400 x 300 and are attached
    // before they are returned.
    std::unique_ptr<TableWaveshaperViewContainer> tableCell()
    {
        auto cell = std::make_unique<TableWaveshaperViewContainer> (dspParameter (gainId), dspParameter (cutoffId),
                                                                    dspParameter (enabledId), "Table");
        cell->setBounds (0, 0, 400, 300);
        cell->attach (processor.treeState);
        return cell;
    }

    std::unique_ptr<WavetableViewContainer> wavetableCell()
    {
        auto cell = std::make_unique<WavetableViewContainer> (dspParameter (gainId), dspParameter (cutoffId), "Waves");
        cell->setBounds (0, 0, 400, 300);
        cell->attach (processor.treeState);
        return cell;
    }
};
} // namespace

TEST_F (StackedCurvesTest, StackShowsEvenlySpacedPositionsUpToItsLimit)
{
    struct Case
    {
        bool wavetable;
        int curves;
        std::vector<float> positions;
    };
    // A table shows at most five positions and a wavetable at most six, spread evenly from 0 to 1.
    // A count of 8 gives steps of 0.25, and 10 gives steps of 0.2.
    const Case cases[] = {{false, 3, {0.0f, 0.5f, 1.0f}},
                          {false, 8, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
                          {false, 1, {0.0f}},
                          {true, 10, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}},
                          {true, 4, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << (c.wavetable ? "wavetable " : "table ") << c.curves);
        Table table (c.curves);
        table.threeD = true;
        std::unique_ptr<StackedCurvesContainer> cell;
        StackedCurvesWindow* window = nullptr;
        if (c.wavetable)
        {
            auto waves = wavetableCell();
            waves->setWavetableData (table.samples.data(), &table.count, &table.changed, &table.threeD);
            window = &waves->getWindow();
            cell = std::move (waves);
        }
        else
        {
            auto shaper = tableCell();
            shaper->setTableData (table.samples.data(), &table.count, &table.changed, &table.threeD, &table.redraw);
            window = &shaper->getWindow();
            cell = std::move (shaper);
        }
        cell->update();
        render (*cell);

        // d is the number of drawn curves and sets both the vertical spacing and the amplitude
        // scale.
        const auto d = static_cast<float> (c.positions.size());
        EXPECT_EQ (window->curvesDrawn, c.positions.size());
        const auto starts = stackStarts (window->tablePath);
        ASSERT_EQ (starts.size(), c.positions.size());
        const float h = static_cast<float> (window->getHeight());
        // `last` is count - 1, at least 1, so the curve index at position p is p x last.
        const float last = static_cast<float> (std::max (1, c.curves - 1));
        for (std::size_t i = 0; i < starts.size(); ++i)
        {
            // The curve at position p holds 0.1 x p x (count - 1) at depth 1 - p.
            const float p = c.positions[i];
            // A single curve sits at depth 0.5, which with d = 1 gives (0.5 + 1) / 3 = 0.5, the
            // vertical centre.
            const float depth = c.curves == 1 ? 0.5f : 1.0f - p;
            // For example, with a count of 3: p = 0 gives value 0 and depth 1, so y / h = 4 / 5 =
            // 0.8. p = 1 gives value 0.2 and depth 0, so y / h = 0.2 x -0.38 / 3 + 1 / 5, about
            // 0.1747.
            const float expected = 0.1f * p * last * -0.38f / d + (depth * d + 1.0f) / (d + 2.0f);
            EXPECT_NEAR (starts[i] / h, expected, 1.0e-4) << "curve " << i;
        }
    }
}

TEST_F (StackedCurvesTest, CurrentCurveInterpolatesBetweenNeighbouringCurves)
{
    struct Case
    {
        float position;
        float drawnValue; // 0.1 x the drawn table position
    };
    // Count 8: 0.3 lies between the third and the fourth curve (q = 2.1); 1 is the last curve.
    const Case cases[] = {{0.3f, 0.21f}, {1.0f, 0.7f}, {0.0f, 0.0f}, {0.5f, 0.35f}};
    // With eight curves, position 0.3 lies at q = 0.3 x 7 = 2.1, between curve 2 (0.2) and curve 3
    // (0.3). Linear interpolation gives 0.2 + 0.1 x 0.1 = 0.21.
    Table table (8);
    auto cell = tableCell();
    cell->setTableData (table.samples.data(), &table.count, &table.changed, &table.threeD, &table.redraw);
    auto& window = cell->getWindow();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        SharedValue::store (positionFeedback(), c.position);
        cell->update();
        render (*cell);
        EXPECT_EQ (window.lastPosition, c.position);
        const auto points = pathPoints (window.currentPath);
        // One point is drawn per sample. The last point has x = 399 / 400 of the width, so the
        // curve stops one sample short of the right edge.
        ASSERT_EQ (points.size(), 400u);
        EXPECT_NEAR (flatValue (window.currentPath, static_cast<float> (window.getHeight())), c.drawnValue, 1.0e-4);
        EXPECT_NEAR (points.back().x, 399.0f / 400.0f * static_cast<float> (window.getWidth()), 1.0e-3)
            << "the curve ends one sample before the right edge";
    }
}

TEST_F (StackedCurvesTest, PositionsOutsideTheTableAreDrawnAtItsEnds)
{
    struct Case
    {
        float feedback;
        float drawn;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Negative values, NaN and both infinities draw the first curve, and 1.7 clamps to the last.
    // With five curves the last holds 0.4, hence `0.4f * c.drawn`.
    const Case cases[] = {{-0.5f, 0.0f}, {nan, 0.0f}, {-inf, 0.0f}, {inf, 0.0f}, {1.7f, 1.0f}, {0.4f, 0.4f}};
    Table table (5);
    auto cell = wavetableCell();
    cell->setWavetableData (table.samples.data(), &table.count, &table.changed, &table.threeD);
    auto& window = cell->getWindow();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.feedback);
        // Starting each case from 0.9 makes its own feedback value a change that the next `update`
        // has to act on.
        SharedValue::store (positionFeedback(), 0.9f);
        cell->update();
        SharedValue::store (positionFeedback(), c.feedback);
        cell->update();
        EXPECT_EQ (window.lastPosition, c.drawn);
        render (*cell);
        EXPECT_NEAR (flatValue (window.currentPath, static_cast<float> (window.getHeight())), 0.4f * c.drawn, 1.0e-4);
        juce::Path direct;
        // `addWaveToPath` given the raw, unclamped value must produce the same points, so it
        // applies the same clamping itself.
        window.addWaveToPath (c.feedback, direct);
        EXPECT_EQ (pathPoints (direct), pathPoints (window.currentPath));
    }
}

TEST_F (StackedCurvesTest, PollingRebuildsOnlyWhatChanged)
{
    Table table (3);
    auto cell = tableCell();
    cell->setTableData (table.samples.data(), &table.count, &table.changed, &table.threeD, &table.redraw);
    auto& window = cell->getWindow();
    // Stacked mode is switched on so that `tablePath` is built and can be watched.
    window.setVisualisationMode (true);
    cell->update();
    render (*cell);
    ASSERT_FALSE (window.tablePath.isEmpty());
    ASSERT_FALSE (window.currentPath.isEmpty());
    EXPECT_FALSE (table.changed) << "the view lowers the flag it has seen";

    // A new position rebuilds the current curve only.
    SharedValue::store (positionFeedback(), 0.5f);
    // A new position empties only `currentPath`; the stack stays built.
    cell->update();
    EXPECT_FALSE (window.tablePath.isEmpty());
    EXPECT_TRUE (window.currentPath.isEmpty());
    render (*cell);

    // The redraw flag rebuilds both without reading the count.
    table.count = 6;
    table.redraw = true;
    cell->update();
    EXPECT_TRUE (window.tablePath.isEmpty());
    EXPECT_FALSE (table.redraw);
    EXPECT_EQ (window.curveCount, 3u);
    render (*cell);

    // A new second value rebuilds both as well.
    SharedValue::store (secondFeedback(), 0.25f);
    // A change of the second value empties both paths.
    cell->update();
    EXPECT_TRUE (window.tablePath.isEmpty());
    EXPECT_TRUE (window.currentPath.isEmpty());
    render (*cell);

    // The table-changed flag reads the count, at least 1.
    table.changed = true;
    // Only `changed` re-reads the count. Six curves exceed the table's drawing limit of five, and
    // a negative count is raised to 1.
    cell->update();
    EXPECT_EQ (window.curveCount, 6u);
    EXPECT_EQ (window.curvesDrawn, 5u);
    table.count = -4;
    table.changed = true;
    cell->update();
    EXPECT_EQ (window.curveCount, 1u);
    EXPECT_EQ (window.curvesDrawn, 1u);
}

TEST_F (StackedCurvesTest, TheHandedCountHoldsBeforeTheDspSideRaisesItsFlag)
{
    // One curve of 400 samples: reading a second curve would run past the table.
    Table table (1);
    table.threeD = true;
    auto cell = tableCell();
    cell->setTableData (table.samples.data(), &table.count, &table.changed, &table.threeD, &table.redraw);
    auto& window = cell->getWindow();
    EXPECT_EQ (window.curveCount, 1u);
    // `changed` is lowered to mimic the DSP side not yet having raised it. The count handed over
    // in `setTableData` must already hold, so position 1 draws the one curve and never reads a
    // second.
    table.changed = false;
    SharedValue::store (positionFeedback(), 1.0f);
    cell->update();
    render (*cell);
    EXPECT_EQ (stackStarts (window.tablePath).size(), 1u);
    EXPECT_EQ (pathPoints (window.currentPath).size(), 400u);
}

TEST_F (StackedCurvesTest, ModeToggleFollowsTheHandedFlagAndWritesItBack)
{
    struct Case
    {
        bool wavetable;
        bool handedThreeD;
    };
    const Case cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << (c.wavetable ? "wavetable " : "table ") << c.handedThreeD);
        Table table (4);
        table.threeD = c.handedThreeD;
        std::unique_ptr<StackedCurvesContainer> cell;
        if (c.wavetable)
        {
            auto waves = wavetableCell();
            // The two views start in opposite modes: a wavetable starts stacked and a table
            // waveshaper starts flat.
            EXPECT_TRUE (waves->getModeToggle().getToggleState()) << "a wavetable starts stacked";
            waves->setWavetableData (table.samples.data(), &table.count, &table.changed, &table.threeD);
            cell = std::move (waves);
        }
        else
        {
            auto shaper = tableCell();
            EXPECT_FALSE (shaper->getModeToggle().getToggleState()) << "a table waveshaper starts flat";
            shaper->setTableData (table.samples.data(), &table.count, &table.changed, &table.threeD, &table.redraw);
            cell = std::move (shaper);
        }
        auto& toggle = cell->getModeToggle();
        EXPECT_EQ (toggle.getToggleState(), c.handedThreeD);
        const bool startedStacked = c.wavetable;
        // `changed` is raised only when the handed flag differs from the starting mode, for
        // example a table handed `threeD = true`.
        EXPECT_EQ (table.changed, c.handedThreeD != startedStacked) << "only a change of mode asks for a rebuild";

        TestWindow window (*cell);
        // The flag is lowered first so that the following check proves the click itself raises it.
        table.changed = false;
        window.leftClick (toggle.getBounds().getCentre().toFloat());
        EXPECT_EQ (toggle.getToggleState(), ! c.handedThreeD);
        EXPECT_EQ (table.threeD, ! c.handedThreeD) << "the click writes the mode into the DSP side's flag";
        EXPECT_TRUE (table.changed);
        cell->update();
        EXPECT_FALSE (table.changed);

        // A right click must leave the toggle as it is.
        window.rightClick (toggle.getBounds().getCentre().toFloat());
        EXPECT_EQ (toggle.getToggleState(), ! c.handedThreeD) << "a right click leaves the mode";
    }
}

TEST_F (StackedCurvesTest, FlatTableShowsItsGridAndFlatWavetableOnlyItsWave)
{
    Table table (4);
    auto shaper = tableCell();
    auto waves = wavetableCell();
    shaper->setTableData (table.samples.data(), &table.count, &table.changed, &table.threeD, &table.redraw);
    bool wavesThreeD = false;
    waves->setWavetableData (table.samples.data(), &table.count, &table.changed, &wavesThreeD);
    shaper->update();
    waves->update();
    // Both views are rendered in flat mode, since `threeD` is false for the shaper and
    // `wavesThreeD` is false for the wavetable.
    const auto shaperImage = render (shaper->getWindow());
    const auto wavesImage = render (waves->getWindow());
    EXPECT_FALSE (shaper->getWindow().gridPath.isEmpty());
    EXPECT_TRUE (shaper->getWindow().tablePath.isEmpty());
    EXPECT_TRUE (waves->getWindow().tablePath.isEmpty());
    // A quarter line of the grid: grey in the table waveshaper, nothing in the wavetable.
    const int x = shaper->getWindow().getWidth() / 4;
    // The pixel at a quarter of the width and an eighth of the height lies on a grid line, and its
    // colour is compared with a tolerance of 40.
    const int y = shaper->getWindow().getHeight() / 8;
    EXPECT_GT (shaperImage.getPixelAt (x, y).getAlpha(), 0);
    EXPECT_TRUE (sameRgb (shaperImage.getPixelAt (x, y), juce::Colours::grey, 40));
    EXPECT_EQ (wavesImage.getPixelAt (waves->getWindow().getWidth() / 4, y).getAlpha(), 0);
}

TEST_F (StackedCurvesTest, PressAndDragSetPositionFromHeightAndSecondFromWidth)
{
    ShaperViewProcessor shapers;
    ShaperViewParameters names;
    // This test uses its own processor, whose Position and Second parameters are reached by name,
    // and passes no enabled parameter.
    TableWaveshaperViewContainer cell (&names.position, &names.second, nullptr, "Table");
    cell.setBounds (0, 0, 400, 300);
    cell.attach (shapers.treeState);
    auto& window = cell.getWindow();
    TestWindow testWindow (cell);
    const auto origin = window.getPosition().toFloat();
    const auto w = static_cast<float> (window.getWidth());
    const auto h = static_cast<float> (window.getHeight());
    const auto value = [&shapers] (const char* id)
    {
        auto* p = shapers.treeState.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    };

    // Top centre gives Position 100 and Second 0.
    testWindow.leftClick (origin + juce::Point<float> (w / 2.0f, 0.0f));
    EXPECT_NEAR (value ("Position"), 100.0f, 0.01f) << "the top is 100";
    EXPECT_NEAR (value ("Second"), 0.0f, 0.01f) << "the horizontal middle is 0";

    MouseEvents mouse (testWindow);
    // Dragging to (w / 4, 3h / 4) gives Position 25, a quarter of the height above the bottom, and
    // Second -50, a quarter of the width left of the centre.
    mouse.drag (origin + juce::Point<float> (w / 2.0f, h / 2.0f), {origin + juce::Point<float> (w / 4.0f, h * 0.75f)},
                juce::ModifierKeys::leftButtonModifier);
    EXPECT_NEAR (value ("Position"), 25.0f, 0.01f);
    EXPECT_NEAR (value ("Second"), -50.0f, 0.01f);

    window.setBounds (0, 0, 0, 0);
    // With no area left to click, the press is built by hand and passed straight to `mouseDown`;
    // the window must then set nothing.
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                  juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &window,
                                  &window, juce::Time(), {5.0f, 5.0f}, juce::Time(), 1, false);
    window.mouseDown (press);
    EXPECT_NEAR (value ("Position"), 25.0f, 0.01f) << "a zero-size window sets nothing";
    EXPECT_NEAR (value ("Second"), -50.0f, 0.01f);
}

TEST_F (StackedCurvesTest, RightClickOffersPositionAndSecondValue)
{
    for (const bool wavetable : {false, true})
    {
        SCOPED_TRACE (wavetable);
        std::unique_ptr<StackedCurvesContainer> cell;
        if (wavetable)
            cell = wavetableCell();
        else
            cell = tableCell();
        RightClickRecorder rightClicks;
        cell->delegate = &rightClicks;
        TestWindow window (*cell);
        // A right click anywhere in the cell offers both parameters, the position first, under
        // their upper-case names.
        window.rightClick ({40.0f, 40.0f});
        ASSERT_EQ (rightClicks.calls, 1);
        ASSERT_EQ (rightClicks.last.size(), 2u);
        EXPECT_EQ (rightClicks.last[0].name, "GAIN");
        EXPECT_EQ (rightClicks.last[0].parameter, dspParameter (gainId));
        EXPECT_EQ (rightClicks.last[1].name, "CUTOFF");
        window.leftClick ({40.0f, 40.0f});
        EXPECT_EQ (rightClicks.calls, 1);
    }
}

TEST_F (StackedCurvesTest, CellsLayTheirPartsOutFromTheInnerWidth)
{
    struct Case
    {
        bool wavetable;
        float sliderWidth;
        float sliderHeight;
    };
    for (const auto& c : {Case{false, 0.06f, 0.05f}, Case{true, 0.11f, 0.09f}})
    {
        SCOPED_TRACE (c.wavetable);
        std::unique_ptr<StackedCurvesContainer> cell;
        if (c.wavetable)
            cell = wavetableCell();
        else
            cell = tableCell();
        cell->setBounds (0, 0, 500, 260);
        const float l = cell->getLeftMargin();
        const float t = cell->getTopMargin();
        // iw and ih are the inner width and height inside the four margins.
        const float iw = 500.0f - (l + cell->getRightMargin());
        const float ih = 260.0f - (t + cell->getBottomMargin());
        const float sw = c.sliderWidth * iw;
        // Both slider sizes scale with the inner width; the height is not used for either.
        const float sh = c.sliderHeight * iw;
        const auto box = [] (float x, float y, float w, float h)
        {
            return juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w),
                                         static_cast<int> (h));
        };
        // The position slider runs down the right edge and ends above the bottom strip.
        EXPECT_EQ (cell->getPositionSlider().getBounds(), box (l + iw - sw, t, sw, ih - sh));
        // The second slider fills the bottom strip left of the toggle; its top also adds the left
        // margin l.
        EXPECT_EQ (cell->getSecondSlider().getBounds(), box (l, l + t + ih - sh, iw - sw, sh));
        EXPECT_EQ (cell->getModeToggle().getBounds(), box (0.5f * l + l + iw - sw, l + t + ih - sh, sw - l, sh));
        if (! c.wavetable)
        {
            auto& table = static_cast<TableWaveshaperViewContainer&> (*cell);
            EXPECT_EQ (table.getWindow().getBounds(), box (l, t, iw - sw, ih - sh));
            // The symmetry button exists only in the table waveshaper and is placed by fractions
            // of the inner size.
            EXPECT_EQ (table.getSymmetryButton().getBounds(), box (0.04f * ih, 0.05f * ih, 0.08f * iw, 0.12f * ih));
        }
    }
}

TEST_F (StackedCurvesTest, GreyingAWavetableGreysItsControlsAndATableOnlyItsTitle)
{
    auto waves = wavetableCell();
    // Greying a wavetable greys both of its sliders.
    waves->setIsGrey (true);
    EXPECT_TRUE (waves->getPositionSlider().isGrey);
    EXPECT_TRUE (waves->getSecondSlider().isGrey);

    auto shaper = tableCell();
    shaper->setIsGrey (true);
    // Greying a table waveshaper marks only the container, leaving its sliders and symmetry button
    // as they are.
    EXPECT_TRUE (shaper->isGrey);
    EXPECT_FALSE (shaper->getPositionSlider().isGrey);
    EXPECT_FALSE (shaper->getSymmetryButton().isGrey);
}

TEST_F (StackedCurvesTest, WithoutATableOnlyTheFrameAndTheFlatGridAreDrawn)
{
    auto shaper = tableCell();
    auto waves = wavetableCell();
    // No table has been handed over, yet a position is fed so that `update` has something to act
    // on. Both paths must still stay empty.
    SharedValue::store (positionFeedback(), 0.6f);
    shaper->update();
    waves->update();
    render (*shaper);
    render (*waves);
    for (auto* window : {static_cast<StackedCurvesWindow*> (&shaper->getWindow()),
                         static_cast<StackedCurvesWindow*> (&waves->getWindow())})
    {
        EXPECT_TRUE (window->tablePath.isEmpty());
        EXPECT_TRUE (window->currentPath.isEmpty());
    }
    const auto image = render (waves->getWindow());
    // Only the frame may paint; the 4-pixel inset must stay untouched.
    EXPECT_FALSE (anyPaint (image, image.getBounds().reduced (4))) << "the wavetable draws only its frame";
}

TEST_F (StackedCurvesTest, SamplesThatAreNoNumberOrHugeNeverReachThePathAsSuch)
{
    Table table (2);
    table.samples[3] = std::numeric_limits<float>::quiet_NaN();
    table.samples[10] = std::numeric_limits<float>::infinity();
    // Sample 420 lies in the second curve and tests a huge finite value next to NaN and infinity
    // in the first curve.
    table.samples[420] = -3.0e38f;
    table.threeD = true;
    auto cell = wavetableCell();
    cell->setWavetableData (table.samples.data(), &table.count, &table.changed, &table.threeD);
    SharedValue::store (positionFeedback(), 0.5f);
    cell->update();
    render (*cell);
    auto& window = cell->getWindow();
    // Every point of both paths must have a finite y of modest size. The check below then expects
    // NaN sample 3 of the bottom curve to sit where a value of 0 is mapped.
    for (const auto* path : {&window.tablePath, &window.currentPath})
    {
        const auto points = pathPoints (*path);
        ASSERT_FALSE (points.empty());
        for (const auto& p : points)
            ASSERT_TRUE (std::isfinite (p.y) && std::abs (p.y) < 1.0e6f) << p.y;
    }
    // The first curve at the bottom of the stack: its fourth sample, no number, is drawn as 0.
    EXPECT_EQ (pathPoints (window.tablePath)[3].y, window.spaceToScreenCoordinates (3.0f / 400.0f, 0.0f, 1.0f).y);
}
