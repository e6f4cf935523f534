/*
 * Tests the single and double compressor views. The view tests feed a cell through LentViewFeed,
 * which holds a block of floats registered under meterId, and the cell reads that block at update.
 * The tests then compare the drawn curve's points or probe pixels of a rendered window. The drag
 * tests use a DynamicsProcessor whose Threshold and Ratio parameters the view edits, and check the
 * written values and the undo steps. sizeWindow makes the drawing window an exact square, so the
 * expected coordinates are in window pixels.
 */
#include "ViewFeedbackTestSupport.h"

#include "UI/Controls/Compressor/CompressorViewContainer.h"
#include "UI/Controls/Compressor/DoubleCompressorViewContainer.h"

#include <cmath>
#include <limits>

namespace
{
using namespace test_kernel;

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// A failed count check returns from this helper only, so the calling loop goes on to the next
// case.
void expectPoints (const juce::Path& path, std::vector<juce::Point<float>> expected)
{
    const auto points = pathPoints (path);
    ASSERT_EQ (points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR (points[i].x, expected[i].x, 0.05f) << "point " << i;
        EXPECT_NEAR (points[i].y, expected[i].y, 0.05f) << "point " << i;
    }
}

/** A cell whose window is size x size: the cell adds its margins and title around it. */
template <typename Cell> void sizeWindow (Cell& cell, int size)
{
    // The first layout shows how much of the cell the margins and title take. The second layout
    // adds that back. For example, size 600 with an inner window of 560 by 540 gives a cell of 640
    // by 660. This works only if the margins do not depend on the size, which the asserts confirm.
    cell.setBounds (0, 0, size, size);
    const auto inner = cell.window->getBounds();
    cell.setBounds (0, 0, 2 * size - inner.getWidth(), 2 * size - inner.getHeight());
    ASSERT_EQ (cell.window->getWidth(), size);
    ASSERT_EQ (cell.window->getHeight(), size);
}

class CompressorViewTest : public ControlWidgetTest
{
};

class CompressorDragTest : public ProcessorWidgetTest<DynamicsProcessor>
{
protected:
    DynamicsParameters parameters;
};
} // namespace

TEST_F (CompressorViewTest, TheCurveFollowsThresholdSlopeKneeAndMakeUpGain)
{
    struct Case
    {
        const char* name;
        float values[5]; // threshold, slope, knee, level, make-up gain
        std::vector<juce::Point<float>> points;
    };
    // Each window here is 600 pixels for 60 dB, so 10 pixels per dB. In the soft knee, the knee
    // runs from -26 dB to -14 dB (x 340 to 460). At 0 dB the output is -20 + 20·0.25 = -15 dB, 150
    // pixels down. A make-up gain of 6 dB lifts every point by 60 pixels.
    const Case cases[] = {
        {"all zero: the diagonal", {0, 0, 0, 0, 0}, {{0, 600}, {600, 0}, {600, 0}, {600, 0}, {600, 0}}},
        {"a soft knee", {-20, 0.25f, 6, 0, 0}, {{0, 600}, {340, 260}, {400, 200}, {460, 185}, {600, 150}}},
        {"make-up gain raises it all",
         {-20, 0.25f, 6, 0, 6},
         {{0, 540}, {340, 200}, {400, 140}, {460, 125}, {600, 90}}},
        {"no knee: a sharp corner", {-30, 0.5f, 0, 0, 0}, {{0, 600}, {300, 300}, {300, 300}, {300, 300}, {600, 150}}},
        {"slope 1: straight", {-30, 1.0f, 6, 0, 0}, {{0, 600}, {240, 360}, {300, 300}, {360, 240}, {600, 0}}},
        {"out of the scale: limited",
         {-500, 9.0f, -4, 0, notANumber},
         {{0, 600}, {0, 600}, {0, 600}, {0, 600}, {600, 0}}},
    };
    LentViewFeed feed (kernel(), meterId, 5);
    CompressorViewContainer cell (feed.parameter(), nullptr, nullptr, "Comp");
    sizeWindow (cell, 600);
    cell.attach (processor.treeState);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (std::size_t i = 0; i < 5; ++i)
            feed[i] = c.values[i];
        cell.update();
        expectPoints (cell.window->curvePath(), c.points);
    }
}

TEST_F (CompressorViewTest, TheShadingGrowsWithTheLevelUnderTheCurveOnly)
{
    LentViewFeed feed (kernel(), meterId, 5);
    CompressorViewContainer cell (feed.parameter(), nullptr, nullptr, "Comp");
    cell.setMainColor (Torvik::orange);
    sizeWindow (cell, 200);
    cell.attach (processor.treeState);
    // Threshold -30 and slope 0 make the curve flat at -30 dB, so only the level decides the
    // shading under it.
    feed[0] = -30.0f;
    feed[1] = 0.0f;
    struct Case
    {
        float level;
        bool leftShaded, rightShaded;
    };
    const Case cases[] = {{0.0f, false, false},
                          {40.0f, false, false},
                          {60.0f, true, false},
                          {100.0f, true, true},
                          {notANumber, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        feed[3] = c.level;
        cell.update();
        const auto image = render (*cell.window);
        EXPECT_EQ (image.getPixelAt (20, 190).getAlpha() > 0, c.leftShaded);
        EXPECT_EQ (image.getPixelAt (180, 190).getAlpha() > 0, c.rightShaded);
        // The point 150, 20 lies above the flat curve and must stay clear.
        EXPECT_EQ (image.getPixelAt (150, 20).getAlpha(), 0) << "above the flat curve stays clear";
    }
}

TEST_F (CompressorViewTest, AShortBlockIsNotRead)
{
    // The lent block is shorter than the five values the view reads, so the view keeps no source,
    // and its threshold stays 0 despite feed[0].
    LentViewFeed feed (kernel(), meterId, 5, 4);
    feed[0] = -20.0f;
    CompressorViewContainer cell (feed.parameter(), nullptr, nullptr, "Comp");
    cell.setBounds (0, 0, 200, 200);
    cell.attach (processor.treeState);
    cell.update();
    EXPECT_EQ (cell.window->thresholdSource, nullptr);
    EXPECT_EQ (cell.window->threshold, 0.0f);
}

TEST_F (CompressorDragTest, DragsAlongTheDiagonalMoveTheFirstParameterAndAcrossItTheSecond)
{
    struct Case
    {
        const char* name;
        float first, second; // at the press, normalised
        juce::Point<float> from, to;
        float firstAfter, secondAfter;
    };
    const float s = 600.0f;
    // Drags run from pixel 1 to s-1, that is s-2 of the s pixels. A full diagonal drag therefore
    // moves the value by 598/600, about 0.9967.
    const float most = (s - 2.0f) / s;
    const Case cases[] = {
        {"bottom-left to top-right", 0.0f, 0.0f, {1, s - 1}, {s - 1, 1}, most, 0.0f},
        {"top-left to centre", 0.0f, 0.0f, {1, 1}, {s / 2, s / 2}, 0.0f, most},
        {"stops at the top", 0.5f, 0.5f, {1, s - 1}, {s - 1, 1}, 1.0f, 0.5f},
        {"stops at the bottom", 0.5f, 0.5f, {s / 2, s / 2}, {1, 1}, 0.5f, 0.0f},
    };
    CompressorViewContainer cell (nullptr, parameters.controls[0].get(), parameters.controls[1].get(), "Comp");
    sizeWindow (cell, 600);
    cell.attach (processor.treeState);
    TestWindow window (cell);
    MouseEvents mouse (window);
    const auto origin = cell.window->getPosition().toFloat();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        host ("Threshold").setValueNotifyingHost (c.first);
        host ("Ratio").setValueNotifyingHost (c.second);
        // The drag passes through the midpoint, so the move is delivered in two steps rather than
        // one jump.
        mouse.drag (origin + c.from, {origin + (c.from + c.to) / 2.0f, origin + c.to},
                    juce::ModifierKeys::leftButtonModifier);
        // The tolerance of 2e-3 is just above one pixel of a 600-pixel window (1/600, about
        // 1.7e-3).
        EXPECT_NEAR (host ("Threshold").getValue(), c.firstAfter, 2e-3f);
        EXPECT_NEAR (host ("Ratio").getValue(), c.secondAfter, 2e-3f);
    }
}

TEST_F (CompressorDragTest, EachPressOpensAnUndoStepAndTheRightButtonMovesNothing)
{
    CompressorViewContainer cell (nullptr, parameters.controls[0].get(), parameters.controls[1].get(), "Comp");
    sizeWindow (cell, 300);
    cell.attach (processor.treeState);
    TestWindow window (cell);
    MouseEvents mouse (window);
    const auto origin = cell.window->getPosition().toFloat();
    settleUndoHistory();

    // A right-button drag must leave the defaults, -30 and 4, and open no undo step.
    mouse.drag (origin + juce::Point<float> (10, 290), {origin + juce::Point<float> (290, 10)},
                juce::ModifierKeys::rightButtonModifier);
    EXPECT_FLOAT_EQ (plain ("Threshold"), -30.0f);
    EXPECT_FLOAT_EQ (plain ("Ratio"), 4.0f);
    EXPECT_EQ (undoSteps(), 0);

    mouse.drag (origin + juce::Point<float> (150, 150), {origin + juce::Point<float> (170, 130)},
                juce::ModifierKeys::leftButtonModifier);
    treeRecordsEveryValue();
    mouse.drag (origin + juce::Point<float> (150, 150), {origin + juce::Point<float> (130, 170)},
                juce::ModifierKeys::leftButtonModifier);
    // Each left press opens its own step, so the two drags give two.
    EXPECT_EQ (undoSteps(), 2);
}

TEST_F (CompressorDragTest, AMissingHostParameterOrAnEmptyWindowIsLeftAlone)
{
    Parameter missing (9, "Missing", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f);
    CompressorViewContainer cell (nullptr, &missing, parameters.controls[1].get(), "Comp");
    sizeWindow (cell, 300);
    cell.attach (processor.treeState);
    // A DSP parameter with no host counterpart leaves the first target null, while the second is
    // still bound.
    EXPECT_EQ (cell.window->firstParameter, nullptr);
    auto& view = *cell.window;
    view.mouseDown (mouseEventOn (view, {10, 10}));
    view.mouseDrag (mouseEventOn (view, {150, 150}));
    EXPECT_GT (plain ("Ratio"), 4.0f) << "the parameter that exists still moves";

    // In a zero-size window, a press and a drag leave Ratio exactly as it was.
    view.setSize (0, 0);
    const float before = plain ("Ratio");
    view.mouseDown (mouseEventOn (view, {0, 0}));
    view.mouseDrag (mouseEventOn (view, {5, 5}));
    EXPECT_EQ (plain ("Ratio"), before);
}

TEST_F (CompressorViewTest, TheDoubleCurveHasTwoKneesAroundAUnitySection)
{
    struct Case
    {
        const char* name;
        float below, belowRatio, above, aboveRatio, knee;
        std::vector<juce::Point<float>> points;
    };
    // With 10 pixels per dB, the "apart" case at -60 dB input lies 20 dB under the lower
    // threshold. With slope 1/0.5 = 2 its output is -40 − 40 = -80 dB, which is y 800. In the
    // overlapping case, knees of 15 dB would cross, so they meet midway between -40 and -20, at
    // -30 dB.
    const Case cases[] = {
        {"apart",
         -40,
         0.5f,
         -20,
         4,
         6,
         {{0, 800}, {140, 520}, {200, 400}, {260, 340}, {340, 260}, {400, 200}, {460, 185}, {600, 150}}},
        {"overlapping knees meet at -30 dB",
         -40,
         0.5f,
         -20,
         4,
         15,
         {{0, 800}, {50, 700}, {200, 400}, {300, 300}, {300, 300}, {400, 200}, {550, 162.5f}, {600, 150}}},
        {"ratio 0 stays finite",
         -40,
         0.0f,
         -20,
         0.0f,
         0,
         {{0, 12400}, {200, 400}, {200, 400}, {200, 400}, {400, 200}, {400, 200}, {400, 200}, {600, -11800}}},
    };
    DoubleCompressorViewContainer cell (nullptr, "Gate");
    sizeWindow (cell, 600);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        cell.setBelowThreshold (c.below);
        cell.setBelowRatio (c.belowRatio);
        cell.setAboveThreshold (c.above);
        cell.setAboveRatio (c.aboveRatio);
        cell.setKneeValue (c.knee);
        cell.update();
        expectPoints (cell.window->curvePath(), c.points);
    }
}

TEST_F (CompressorViewTest, DoubleSettersIgnoreNaNAndTheCurveWaitsForTheNextTick)
{
    DoubleCompressorViewContainer cell (nullptr, "Gate");
    sizeWindow (cell, 600);
    cell.setAboveRatio (4.0f);
    // The setter stores the slope as the inverse of the ratio, 1/4. The drawn slope keeps its
    // earlier 0.5 until the next update.
    EXPECT_FLOAT_EQ (cell.window->aboveSlope, 0.25f);
    EXPECT_FLOAT_EQ (cell.window->currentAboveSlope, 0.5f) << "drawn at the next update";
    // NaN is ignored by each setter, so after the update the drawn values are those stored before:
    // slope 0.25, below threshold 0 and knee 4.
    cell.setAboveRatio (notANumber);
    cell.setBelowThreshold (notANumber);
    cell.setKneeValue (notANumber);
    cell.update();
    EXPECT_FLOAT_EQ (cell.window->currentAboveSlope, 0.25f);
    EXPECT_FLOAT_EQ (cell.window->currentBelowThreshold, 0.0f);
    EXPECT_FLOAT_EQ (cell.window->currentKnee, 4.0f);
    for (const auto& p : pathPoints (cell.window->curvePath()))
        EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
}

TEST_F (CompressorViewTest, MuteAndStateHideThePeakShadingAndStateGreysTheTitle)
{
    struct Case
    {
        bool state, mute;
        bool shaded, grey;
    };
    // The shading shows only when the state is on and the cell is not muted. The title is grey
    // whenever the state is off, whatever the mute.
    const Case cases[] = {{true, false, true, false},
                          {true, true, false, false},
                          {false, false, false, true},
                          {false, true, false, true}};
    LentViewFeed feed (kernel(), meterId, 1);
    DoubleCompressorViewContainer cell (feed.parameter(), "Gate");
    cell.setMainColor (Torvik::green);
    sizeWindow (cell, 200);
    cell.attach (processor.treeState);
    feed[0] = 0.0f;
    // Both ratios at 1 make the curve the unity diagonal, so the shading depends on the fed peak
    // alone.
    cell.setAboveRatio (1.0f);
    cell.setBelowRatio (1.0f);
    cell.update();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "state " << c.state << " mute " << c.mute);
        cell.setCompressorViewState (c.state);
        cell.setCompressorViewMute (c.mute);
        EXPECT_EQ (cell.peakViewState, c.shaded);
        EXPECT_EQ (cell.isGrey, c.grey);
        const auto image = render (*cell.window);
        EXPECT_EQ (image.getPixelAt (100, 190).getAlpha() > 0, c.shaded);
    }
    cell.setCompressorViewState (true);
    cell.setCompressorViewMute (false);
    struct Peak
    {
        float decibels;
        bool leftShaded, rightShaded;
    };
    // Among the probes near the bottom edge, -59.4 dB shades neither, -30 dB shades only the left
    // one, and 0 dB or above shades both. NaN and minus infinity shade nothing.
    const Peak peaks[] = {{-59.4f, false, false},     {-30.0f, true, false},
                          {0.0f, true, true},         {12.0f, true, true},
                          {notANumber, false, false}, {-std::numeric_limits<float>::infinity(), false, false}};
    for (const auto& p : peaks)
    {
        SCOPED_TRACE (p.decibels);
        feed[0] = p.decibels;
        cell.update();
        const auto image = render (*cell.window);
        EXPECT_EQ (image.getPixelAt (10, 195).getAlpha() > 0, p.leftShaded);
        EXPECT_EQ (image.getPixelAt (190, 195).getAlpha() > 0, p.rightShaded);
    }
}
