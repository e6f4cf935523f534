#include "UITestSupport.h"
#include "ViewFeedbackTestSupport.h"

#include "UI/Controls/Oscilloscopes/MultiOscilloscopeContainer.h"

#include <deque>
#include <limits>

namespace
{
class MultiOscilloscopeTest : public UITest
{
protected:
    MultiOscilloscopeTest() { setWindowHeight (330.0f); }

    /** Hands out the given frame intervals, then 0. */
    static MultiCurvesComponent::Clock scripted (std::deque<int> intervals)
    {
        return [intervals]() mutable
        {
            if (intervals.empty())
                return 0;
            const int next = intervals.front();
            intervals.pop_front();
            return next;
        };
    }

    static void runFrames (MultiCurvesComponent& curves, int frames)
    {
        for (int i = 0; i < frames; ++i)
            curves.update();
    }

    static bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    constexpr static float notANumber = std::numeric_limits<float>::quiet_NaN();
};
} // namespace

TEST_F (MultiOscilloscopeTest, TheCurvesTravelByElapsedMillisecondsNotByFrames)
{
    MultiCurvesComponent fewFrames, oneFrame, still;
    for (auto* c : {&fewFrames, &oneFrame, &still})
        c->setBounds (0, 0, 280, 120);
    fewFrames.setClock (scripted ({16, 17, 50, 17}));
    oneFrame.setClock (scripted ({100}));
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
        curves.setClock (scripted ({1000}));
        c.set (curves);
        EXPECT_TRUE (c.holds (curves));
        curves.update();
        const auto image = render (curves);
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
    curves.setDelayLinesCount (0);
    const auto background = [&curves]
    { return render (curves).getPixelAt (curves.getWidth() / 2, curves.getHeight() / 4); };

    cell.setDelayTime (1.0f);
    EXPECT_FALSE (cell.needsRepaint) << "the current delay time";
    cell.setDelayTime (30.0f);
    EXPECT_TRUE (cell.needsRepaint);
    cell.update();
    EXPECT_FALSE (cell.needsRepaint);
    const auto at30 = background();
    cell.setDelayTime (notANumber);
    EXPECT_FALSE (cell.needsRepaint);
    cell.setDelayTime (200.0f);
    EXPECT_EQ (background(), at30) << "beyond 30 stays the darkest";
    cell.setDelayTime (2.0f);
    EXPECT_GT (background().getBrightness(), at30.getBrightness());
}

TEST_F (MultiOscilloscopeTest, TheCurvesFillTheCellInsideItsMarginsWithoutTitle)
{
    MultiOscilloscopeContainer cell (nullptr, "Scope");
    cell.setBounds (0, 0, 300, 150);
    const auto l = static_cast<int> (cell.getLeftMargin());
    const auto t = static_cast<int> (cell.getTopMargin());
    EXPECT_EQ (cell.curves->getBounds(),
               juce::Rectangle<int> (l, t, static_cast<int> (300.0f - (cell.getLeftMargin() + cell.getRightMargin())),
                                     static_cast<int> (150.0f - (cell.getTopMargin() + cell.getBottomMargin()))));
    EXPECT_EQ (cell.titleLabel->getWidth(), 0);
    EXPECT_FLOAT_EQ (cell.curves->halfHeight, static_cast<float> (cell.curves->getHeight() / 2));
}
