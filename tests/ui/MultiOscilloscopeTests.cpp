/*
 * Tests the component that draws one sine curve per delay line and side, together with the cell
 * that holds it. Each test injects a clock so that every update adds known milliseconds to
 * elapsedMs, then renders offscreen. trace isolates one curve by rendering once with every colour
 * transparent and once with only that curve white, and turns the alpha difference in each column
 * into a centre and a coverage. expectCurve compares those centres with a sine of known amplitude
 * and shift. Other tests check setter clamping, pausing by click, layout, the delay-time
 * background, and that long runs keep no more than about a period of motion.
 */
#include "UITestSupport.h"
#include "ViewFeedbackTestSupport.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Oscilloscopes/MultiOscilloscopeContainer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

namespace
{
class MultiOscilloscopeTest : public UITest
{
protected:
    MultiOscilloscopeTest() { setWindowHeight (330.0f); }

    /** Hands out the given frame intervals, then 0. */
    static MultiCurvesComponent::Clock scripted (std::deque<int> intervals)
    {
        // The deque is copied into the lambda and popped there, so each clock owns its own script.
        // Once the script runs out the clock returns 0, and further updates add no time.
        return [intervals]() mutable
        {
            if (intervals.empty())
                return 0;
            const int next = intervals.front();
            intervals.pop_front();
            return next;
        };
    }

    // Each update takes one interval from the clock, and the elapsed-time expectations rely on
    // this.
    static void runFrames (MultiCurvesComponent& curves, int frames)
    {
        for (int i = 0; i < frames; ++i)
            curves.update();
    }

    // Compares over the size of a only, so b must be at least as large as a.
    static bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    constexpr static float notANumber = std::numeric_limits<float>::quiet_NaN();

    /** A rate whose curves repeat every second: √rate = 2.625, so they travel 0.035 points per millisecond, and a
        period (segments / 2 = 35 points) takes 1000 ms. */
    constexpr static float oneSecondRate = 6.890625f;

    /** Where one curve lies in a frame: per column the centre of what it paints and how many rows it covers. */
    struct Trace
    {
        /** NaN where the column shows nothing of the curve. */
        std::vector<float> centre;
        // Rows covered, in pixels: a column with one fully painted row and two rows at half the
        // full alpha gives 2.0.
        std::vector<float> coverage;
    };

    /** Paints the frame twice, once with every curve transparent and once with only the curve of line and side
        opaque, and measures that curve column by column inside the white frame. */
    static Trace trace (MultiCurvesComponent& curves, int line, int side)
    {
        // Kept so the colours can be put back after rendering, leaving the component as it was for
        // later updates.
        const auto colours = curves.colours;
        for (auto& pair : curves.colours)
            pair = {juce::Colours::transparentBlack, juce::Colours::transparentBlack};
        // Shows background and frame only, so subtracting its alpha leaves just what the chosen
        // curve adds.
        const auto empty = render (curves);
        auto& pair = curves.colours[static_cast<std::size_t> (line)];
        (side == 0 ? pair.first : pair.second) = juce::Colours::white;
        const auto image = render (curves);
        curves.colours = colours;

        const int w = image.getWidth();
        const int h = image.getHeight();
        // Skips a border one line width plus one pixel wide on every edge, so the frame is not
        // measured as part of the curve.
        const int frame = static_cast<int> (CommonLookAndFeel::getLineWidth()) + 1;
        // What a fully covered pixel adds over the background, taken at the centre of the empty
        // image. If the background there has alpha 55, full is 200.
        const float full = 255.0f - static_cast<float> (empty.getPixelAt (w / 2, h / 2).getAlpha());
        Trace result{std::vector<float> (static_cast<std::size_t> (w), notANumber),
                     std::vector<float> (static_cast<std::size_t> (w), 0.0f)};
        for (int x = frame; x < w - frame; ++x)
        {
            float sum = 0.0f;
            float moment = 0.0f;
            for (int y = frame; y < h - frame; ++y)
            {
                // Differences below 0 are clamped to 0, so they cannot pull the centre or the
                // coverage down.
                const float weight = std::max (
                    0.0f, static_cast<float> (image.getPixelAt (x, y).getAlpha() - empty.getPixelAt (x, y).getAlpha()));
                sum += weight;
                // y + 0.5 is the pixel's centre, so two equally weighted rows 10 and 11 give a
                // centre of 11.0.
                moment += weight * (static_cast<float> (y) + 0.5f);
            }
            const auto k = static_cast<std::size_t> (x);
            result.coverage[k] = sum / full;
            // A column with no weight keeps NaN as its centre and 0 as its coverage.
            if (sum > 0.0f)
                result.centre[k] = moment / sum;
        }
        return result;
    }

    /** Expects the curve to be drawn as y = H/2 + amplitude × H/2 × sin (2π (2x / W − shift)): two periods across
        the width, amplitude a fraction of half the height, shifted to the right by shift periods. */
    static void expectCurve (const Trace& t, const MultiCurvesComponent& curves, double amplitude, double shift)
    {
        const double pi = 3.14159265358979323846;
        // The middle comes from the component's halfHeight, not from its height.
        const double half = curves.halfHeight;
        const double w = curves.getWidth();
        double worst = 0.0;
        int worstColumn = -1;
        // The curve's first and last points join the middle of the side edges: those columns are left out.
        for (int x = 12; x < curves.getWidth() - 12; ++x)
        {
            // With W = 700 and column 87, 2 × 87.5 / 700 = 0.25 periods. With shift 0 the sine is
            // 1, so the curve lies amplitude × half below the middle, because y grows downward.
            const double expected = half + amplitude * half * std::sin (2.0 * pi * (2.0 * (x + 0.5) / w - shift));
            const float centre = t.centre[static_cast<std::size_t> (x)];
            // A column that shows nothing counts as a huge miss, so a missing curve fails the
            // expectation.
            const double off = std::isnan (centre) ? 1.0e9 : std::abs (centre - expected);
            if (off > worst)
            {
                worst = off;
                worstColumn = x;
            }
        }
        EXPECT_LT (worst, 1.5) << "furthest from the expected curve at column " << worstColumn;
    }

    /** Hands out the run-up in intervals the clock's int can hold, then steps of step milliseconds. */
    static MultiCurvesComponent::Clock runUp (long long milliseconds, int step)
    {
        // The clock returns an int, so the run-up is cut into pieces of at most 1,000,000,000 ms.
        // A year of 31,536,000,000 ms becomes 31 full pieces plus one of 536,000,000.
        std::deque<int> intervals;
        for (long long left = milliseconds; left > 0; left -= 1'000'000'000LL)
            intervals.push_back (static_cast<int> (std::min (left, 1'000'000'000LL)));
        return [intervals, step]() mutable
        {
            // Unlike scripted, this clock never runs dry: after the run-up every call returns
            // step.
            if (intervals.empty())
                return step;
            const int next = intervals.front();
            intervals.pop_front();
            return next;
        };
    }
};
} // namespace

TEST_F (MultiOscilloscopeTest, TheCurvesTravelByElapsedMillisecondsNotByFrames)
{
    MultiCurvesComponent fewFrames, oneFrame, still;
    for (auto* c : {&fewFrames, &oneFrame, &still})
        c->setBounds (0, 0, 280, 120);
    // 16 + 17 + 50 + 17 = 100, the same total as oneFrame's single interval. Equal images then
    // show that motion depends on elapsed time, not on how many frames it was split into.
    fewFrames.setClock (scripted ({16, 17, 50, 17}));
    oneFrame.setClock (scripted ({100}));
    // An empty script yields 0 on every frame, so still never moves.
    still.setClock (scripted ({}));
    runFrames (fewFrames, 4);
    runFrames (oneFrame, 1);
    runFrames (still, 4);
    EXPECT_FLOAT_EQ (fewFrames.elapsedMs, 100.0f);
    EXPECT_FLOAT_EQ (oneFrame.elapsedMs, 100.0f);
    EXPECT_TRUE (sameImage (render (fewFrames), render (oneFrame)));
    EXPECT_FALSE (sameImage (render (fewFrames), render (still))) << "100 ms moved the curves";
}

TEST_F (MultiOscilloscopeTest, AClickWithEitherButtonPausesAndASecondResumesFromTheSamePlace)
{
    MultiOscilloscopeContainer cell (nullptr, "Scope");
    cell.setBounds (0, 0, 300, 150);
    auto& curves = *cell.curves;
    curves.setClock (scripted ({20, 30, 40, 50}));
    TestWindow window (cell);
    runFrames (curves, 1);
    window.rightClick ({150, 75});
    EXPECT_TRUE (curves.paused);
    // The paused frames still take 30 and 40 from the script but add nothing. The resumed frame
    // adds 50, so elapsedMs goes from 20 to 70.
    runFrames (curves, 2);
    EXPECT_FLOAT_EQ (curves.elapsedMs, 20.0f);
    window.leftClick ({150, 75});
    EXPECT_FALSE (curves.paused);
    runFrames (curves, 1);
    EXPECT_FLOAT_EQ (curves.elapsedMs, 70.0f);
}

TEST_F (MultiOscilloscopeTest, SettersKeepEveryValueDrawable)
{
    struct Case
    {
        const char* name;
        std::function<void (MultiCurvesComponent&)> set;
        std::function<bool (const MultiCurvesComponent&)> holds;
    };
    // Line counts are held between 0 and 4, and a negative rate becomes 0. Each NaN argument falls
    // back to the value that holds checks, and depths and feedback outside their range are clamped
    // to 0 or 1.
    const Case cases[] = {
        {"more delay lines than colours", [] (auto& c) { c.setDelayLinesCount (9); },
         [] (const auto& c) { return c.delayLinesCount == 4; }},
        {"a negative count", [] (auto& c) { c.setDelayLinesCount (-2); },
         [] (const auto& c) { return c.delayLinesCount == 0; }},
        {"a negative rate", [] (auto& c) { c.setRate (-5.0f); }, [] (const auto& c) { return c.rate == 0.0f; }},
        {"NaN everywhere",
         [] (auto& c)
         { c.initCurves (2, notANumber, notANumber, notANumber, notANumber, true, notANumber, notANumber); },
         [] (const auto& c)
         {
             return c.delayLinesCount == 2 && c.offset == 0.4f && c.width == 0.6f && c.rightDepth == 1.0f &&
                    c.leftDepth == 0.4f && c.equalDepth && c.feedback == 0.5f && c.rate == 5.0f;
         }},
        {"huge depths and feedback", [] (auto& c) { c.initCurves (3, 1.0f, 0.2f, 50.0f, -4.0f, false, 1e9f, 2.0f); },
         [] (const auto& c)
         { return c.delayLinesCount == 3 && c.rightDepth == 1.0f && c.leftDepth == 0.0f && c.feedback == 1.0f; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MultiCurvesComponent curves;
        curves.setBounds (0, 0, 200, 100);
        // A single 1000 ms interval, so the update after the setter moves the curves a long way.
        curves.setClock (scripted ({1000}));
        c.set (curves);
        EXPECT_TRUE (c.holds (curves));
        curves.update();
        const auto image = render (curves);
        // Every clamped setting must still paint something after an update.
        EXPECT_TRUE (anyPaint (image, image.getBounds()));
    }
    MultiCurvesComponent curves;
    curves.delayLinesCount = 12; // even when the field is set directly, only the colour table's rows are drawn
    curves.setBounds (0, 0, 200, 100);
    (void)render (curves);
}

TEST_F (MultiOscilloscopeTest, TheDelayTimeLightensTheBackgroundAtTheNextTick)
{
    MultiOscilloscopeContainer cell (nullptr, "Scope");
    cell.setBounds (0, 0, 300, 150);
    auto& curves = *cell.curves;
    // With no curves, the sampled pixel shows only the background colour.
    curves.setDelayLinesCount (0);
    const auto background = [&curves]
    { return render (curves).getPixelAt (curves.getWidth() / 2, curves.getHeight() / 4); };

    // 1 is treated as the delay time already set, so nothing is flagged.
    cell.setDelayTime (1.0f);
    EXPECT_FALSE (cell.needsRepaint) << "the current delay time";
    cell.setDelayTime (30.0f);
    EXPECT_TRUE (cell.needsRepaint);
    cell.update();
    EXPECT_FALSE (cell.needsRepaint);
    const auto at30 = background();
    // NaN is ignored and flags nothing.
    cell.setDelayTime (notANumber);
    EXPECT_FALSE (cell.needsRepaint);
    cell.setDelayTime (200.0f);
    EXPECT_EQ (background(), at30) << "beyond 30 stays the darkest";
    cell.setDelayTime (2.0f);
    // A shorter delay time gives a lighter background.
    EXPECT_GT (background().getBrightness(), at30.getBrightness());
}

TEST_F (MultiOscilloscopeTest, TheCurvesFillTheCellInsideItsMarginsWithoutTitle)
{
    MultiOscilloscopeContainer cell (nullptr, "Scope");
    cell.setBounds (0, 0, 300, 150);
    const auto l = static_cast<int> (cell.getLeftMargin());
    const auto t = static_cast<int> (cell.getTopMargin());
    // The curves take the cell minus all four margins, truncated to whole pixels, and the title
    // label gets no width.
    EXPECT_EQ (cell.curves->getBounds(),
               juce::Rectangle<int> (l, t, static_cast<int> (300.0f - (cell.getLeftMargin() + cell.getRightMargin())),
                                     static_cast<int> (150.0f - (cell.getTopMargin() + cell.getBottomMargin()))));
    EXPECT_EQ (cell.titleLabel->getWidth(), 0);
    // halfHeight is the integer half of the height, so an odd height rounds down.
    EXPECT_FLOAT_EQ (cell.curves->halfHeight, static_cast<float> (cell.curves->getHeight() / 2));
}

TEST_F (MultiOscilloscopeTest, EachCurveHasItsSidesDepthAndLagsByWidthOffsetAndTravelToTheRight)
{
    struct Case
    {
        const char* name;
        int lines;
        float offset, width, rightDepth, leftDepth;
        bool equalDepth;
        /** In rates of one period per second. */
        float rateFactor;
        int elapsedMs;
        /** The curve measured. */
        int line, side;
        double amplitude;
        /** Periods to the right of a curve at phase 0 that has not travelled. */
        double shift;
    };
    const Case cases[] = {
        {"the left side has the left depth", 1, 0.0f, 0.0f, 0.9f, 0.4f, false, 1.0f, 0, 0, 0, 0.4, 0.0},
        {"the right side has the right depth", 1, 0.0f, 0.0f, 0.9f, 0.4f, false, 1.0f, 0, 0, 1, 0.9, 0.0},
        {"equal depth gives the left side the right depth", 1, 0.0f, 0.0f, 0.9f, 0.4f, true, 1.0f, 0, 0, 0, 0.9, 0.0},
        {"equal depth leaves the right side as it is", 1, 0.0f, 0.0f, 0.7f, 0.4f, true, 1.0f, 0, 0, 1, 0.7, 0.0},
        {"a depth of 0 is the middle line", 1, 0.0f, 0.0f, 0.0f, 0.8f, false, 1.0f, 0, 0, 1, 0.0, 0.0},
        {"the width lags the right side by half of it", 1, 0.0f, 0.5f, 0.8f, 0.8f, false, 1.0f, 0, 0, 1, 0.8, 0.25},
        {"the width leaves the left side", 1, 0.0f, 0.5f, 0.8f, 0.8f, false, 1.0f, 0, 0, 0, 0.8, 0.0},
        {"the offset lags line i by half of it times i over the line count", 4, 1.0f, 0.0f, 0.8f, 0.8f, false, 1.0f, 0,
         3, 0, 0.8, 3.0 / 8.0},
        {"the offset leaves line 0", 4, 1.0f, 0.0f, 0.8f, 0.8f, false, 1.0f, 0, 0, 0, 0.8, 0.0},
        {"offset between lines and width between sides add up", 2, 0.2f, 0.8f, 0.8f, 0.6f, false, 1.0f, 0, 1, 1, 0.8,
         0.05 + 0.4},
        {"offset and width are not swapped", 2, 0.2f, 0.8f, 0.8f, 0.6f, false, 1.0f, 0, 1, 0, 0.6, 0.05},
        {"time moves the curves to the right", 1, 0.0f, 0.0f, 0.8f, 0.8f, false, 1.0f, 250, 0, 0, 0.8, 0.25},
        {"the travel follows the square root of the rate", 1, 0.0f, 0.0f, 0.8f, 0.8f, false, 4.0f, 100, 0, 0, 0.8, 0.2},
        {"time and width together", 1, 0.0f, 0.3f, 0.8f, 0.8f, false, 1.0f, 100, 0, 1, 0.8, 0.1 + 0.15},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MultiCurvesComponent curves;
        curves.setBounds (0, 0, 700, 200);
        // Feedback 0 keeps each curve one line width thick, so its centre is measured on a thin
        // line.
        curves.initCurves (c.lines, c.offset, c.width, c.rightDepth, c.leftDepth, c.equalDepth, 0.0f,
                           c.rateFactor * oneSecondRate);
        // The single update adds exactly elapsedMs, and 0 leaves the curves at their starting
        // phase.
        curves.setClock (scripted ({c.elapsedMs}));
        curves.update();
        expectCurve (trace (curves, c.line, c.side), curves, c.amplitude, c.shift);
    }
}

TEST_F (MultiOscilloscopeTest, TheFeedbackThickensEveryCurveFromOneLineWidthToTwo)
{
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    // A flat curve should cover (feedback + 1) × lineWidth rows, so feedback 0.5 gives 1.5 line
    // widths.
    for (const float feedback : {0.0f, 0.5f, 1.0f})
        for (const int side : {0, 1})
        {
            SCOPED_TRACE (testing::Message() << "feedback " << feedback << ", side " << side);
            MultiCurvesComponent curves;
            curves.setBounds (0, 0, 300, 120);
            // Flat curves: a column crosses them straight, so it covers their thickness.
            curves.initCurves (2, 0.3f, 0.4f, 0.0f, 0.0f, false, feedback, 5.0f);
            const auto measured = trace (curves, 1, side);
            for (const int x : {20, 150, 280})
                EXPECT_NEAR (measured.coverage[static_cast<std::size_t> (x)], (feedback + 1.0f) * lineWidth, 0.1f)
                    << "column " << x;
            EXPECT_NEAR (measured.centre[150], curves.halfHeight, 0.05f);
        }
}

TEST_F (MultiOscilloscopeTest, AfterDaysOfRunningTheCurvesMoveAsInTheirFirstMinute)
{
    // Every run-up is a whole number of seconds, so of periods: the frames after it must match those after the
    // start, one 16 ms step (0.016 periods, about 5.6 pixels here) after another.
    struct Case
    {
        const char* name;
        long long runUpMs;
    };
    const Case cases[] = {
        {"a minute", 60'000LL},       {"a day", 86'400'000LL},      {"76 hours", 273'600'000LL},
        {"100 hours", 360'000'000LL}, {"a year", 31'536'000'000LL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MultiCurvesComponent curves;
        curves.setBounds (0, 0, 700, 200);
        curves.initCurves (1, 0.0f, 0.0f, 0.8f, 0.8f, true, 0.0f, oneSecondRate);
        curves.setClock (runUp (c.runUpMs, 16));
        // One update per run-up piece, so the whole run-up is used up before the first trace: 32
        // updates for a year.
        for (long long left = c.runUpMs; left > 0; left -= 1'000'000'000LL)
            curves.update();
        for (int frame = 0; frame < 5; ++frame)
        {
            SCOPED_TRACE (testing::Message() << "frame " << frame);
            // Frame k expects 0.016 × k periods of shift, the same as right after the start.
            expectCurve (trace (curves, 0, 0), curves, 0.8, 0.016 * frame);
            curves.update();
        }
        // After the run-up and five 16 ms steps, the motion amounts to whole periods plus 80 ms.
        // The kept time must stay within about one period.
        EXPECT_LT (curves.elapsedMs, 1000.5f) << "at most a period of motion is kept";
    }
}
