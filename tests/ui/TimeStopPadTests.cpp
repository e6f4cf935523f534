/*
 * Drives a TimeStopXYControlContainer, bound to the pad fixture's X, Y and trigger parameters,
 * through mouse events, host values and direct calls. It then reads back the parameters, the
 * view's fields, its curve path and rendered pixels. A press sets the trigger to 1 and moves X and
 * Y, and the release sets the trigger back to 0 while X and Y stay put. The trigger value decides
 * what the view draws: the time label, the curve box and the large centre square. Speed and the
 * holding state are set on the container and show up as the icon's lit quadrants and as a veil
 * that pulses each time update() is called.
 */
#include "PadTestSupport.h"

#include "UI/Controls/XY/TimeStopXYControlContainer.h"

#include <cmath>

namespace
{
// A send with this flag after one with no buttons presses; a send with no buttons after it
// releases.
const juce::ModifierKeys::Flags leftButton = juce::ModifierKeys::leftButtonModifier;

class TimeStopPadTest : public PadTest
{
protected:
    // The recorder is the delegate so right clicks can be read back, and attaching to the tree
    // binds the pad's three parameters.
    TimeStopPadTest()
    {
        pad.setBounds (0, 0, 240, 180);
        pad.delegate = &recorder;
        pad.setMainColor (Torvik::mauve);
        pad.attach (processor.treeState);
    }

    TimeStopXYControlView& view() { return pad.getView(); }

    /** The points of a path, in order. */
    static std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        // Only start and line-to points are kept; curve and close elements are skipped, so a path
        // made of straight segments is read exactly.
        for (juce::Path::Iterator i (path); i.next();)
            if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
                points.emplace_back (i.x1, i.y1);
        return points;
    }

    // Freeze is the label, and dsp.trigger is the trigger; other tests below build containers on
    // other parameters in that place.
    TimeStopXYControlContainer pad{&dsp.padX, &dsp.padY, &dsp.trigger, "Freeze"};
};
} // namespace

// The first send only moves the pointer; the press comes with the second. The values read back fit
// X = 10 × horizontal share and Y = 2 × vertical share − 1: 0.2 gives 2 and 0.4 gives −0.2, while
// 0.7 gives 7 and 0.9 gives 0.8.
TEST_F (TimeStopPadTest, APressEngagesTheTriggerAndTheReleaseDisengagesItLeavingXAndY)
{
    TestWindow window (pad);
    MouseEvents mouse (window);
    mouse.send (at (view(), 0.2f, 0.4f), {}, 1000);
    mouse.send (at (view(), 0.2f, 0.4f), leftButton);
    EXPECT_EQ (plain ("Trigger"), 1.0f);
    EXPECT_NEAR (plain ("PadX"), 2.0f, 0.06f);
    EXPECT_NEAR (plain ("PadY"), -0.2f, 0.02f);
    mouse.send (at (view(), 0.7f, 0.9f), leftButton);
    mouse.send (at (view(), 0.7f, 0.9f), {});
    EXPECT_EQ (plain ("Trigger"), 0.0f);
    EXPECT_NEAR (plain ("PadX"), 7.0f, 0.06f) << "X and Y stay where the gesture ended";
    EXPECT_NEAR (plain ("PadY"), 0.8f, 0.02f);
    // After the release the view's own currentX returns to 0 and dragging ends, although the PadX
    // parameter keeps 7.
    EXPECT_EQ (view().currentX.load(), 0.0f);
    EXPECT_FALSE (view().isDragging);

    // A right click reports X and Y to the delegate for value entry, in that order, and never
    // reports the trigger or presses it.
    window.rightClick (at (view(), 0.5f, 0.5f));
    EXPECT_EQ (plain ("Trigger"), 0.0f) << "a right click engages nothing";
    ASSERT_EQ (recorder.last.size(), 2u) << "X and Y, not the trigger";
    EXPECT_EQ (recorder.last[0].parameter, &dsp.padX);
    EXPECT_EQ (recorder.last[1].parameter, &dsp.padY);
}

TEST_F (TimeStopPadTest, TheTimeLabelShowsYAsMillisecondsWhileTheTriggerIsOn)
{
    struct Case
    {
        float trigger, y;
        const char* text;
    };
    // Y from −1 to 1 maps linearly onto 50 to 2000 ms, so Y = 0 gives the midpoint (50 + 2000) / 2
    // = 1025. With the trigger at 0 the label is empty whatever Y is.
    const Case cases[] = {{1.0f, -1.0f, "50ms"}, {1.0f, 1.0f, "2000ms"}, {1.0f, 0.0f, "1025ms"}, {0.0f, 1.0f, ""}};
    for (const auto& c : cases)
    {
        setHost ("Trigger", c.trigger);
        setHost ("PadY", c.y);
        render (pad);
        EXPECT_EQ (view().timeLabel.getText(), c.text) << c.y;
    }
}

// The box is 16% of the view's width and 10% of its height, sitting in the bottom left corner and
// inset by boxMargin.
TEST_F (TimeStopPadTest, TheCurveBoxBendsWithXAndShowsOnlyWhileTheTriggerIsExactlyOne)
{
    const float h = static_cast<float> (view().getHeight());
    const float bw = view().boxWidth;
    const float bh = view().boxHeight;
    const float m = view().boxMargin;
    EXPECT_FLOAT_EQ (bh, 0.1f * h);
    EXPECT_FLOAT_EQ (bw, 0.16f * static_cast<float> (view().getWidth()));

    struct Case
    {
        float x, exponent;
    };
    // Each X gives an exponent for the curve t^exponent: 0.5 is a straight line, 0 gives 5, 1
    // gives 1/2.2 and 0.25 gives 3.
    for (const auto& c : {Case{0.5f, 1.0f}, Case{0.0f, 5.0f}, Case{1.0f, 1.0f / 2.2f}, Case{0.25f, 3.0f}})
    {
        SCOPED_TRACE (c.x);
        view().currentX = c.x;
        const auto points = pointsOf (view().curveIndicatorPath (1.0f));
        // Five points for the box outline, then 41 curve samples at t = i / 40. Each sample sits
        // at y = bh·t^e + h − bh − m, so t = 0 is the box's top and t = 1 its bottom. For example,
        // i = 20 with exponent 3 lies 0.125·bh below the top.
        ASSERT_EQ (points.size(), 5u + 41u);
        EXPECT_EQ (points[0], juce::Point<float> (m, h - m));
        EXPECT_EQ (points[2], juce::Point<float> (bw + m, h - bh - m));
        for (const int i : {0, 10, 20, 30, 40})
        {
            const float t = static_cast<float> (i) / 40.0f;
            EXPECT_NEAR (points[5 + static_cast<std::size_t> (i)].y, bh * std::pow (t, c.exponent) + h - bh - m, 1e-3f);
            EXPECT_NEAR (points[5 + static_cast<std::size_t> (i)].x, t * bw + m, 1e-3f);
        }
    }
    // The argument is the trigger value: only exactly 1 gives a path, and 0.5 already gives an
    // empty one.
    EXPECT_TRUE (view().curveIndicatorPath (0.5f).isEmpty());
    EXPECT_TRUE (view().curveIndicatorPath (0.0f).isEmpty());
}

TEST_F (TimeStopPadTest, ATriggerBetweenOffAndOneShowsTheLargeSquareAndTimeButNoCurve)
{
    // The trigger here is dsp.amount, so that a host value of 0.5 below can put it between off and
    // one.
    TimeStopXYControlContainer floatTrigger (&dsp.padX, &dsp.padY, &dsp.amount, "Freeze");
    floatTrigger.setBounds (0, 0, 500, 800); // tall enough to tell the two squares apart by pixels
    floatTrigger.attach (processor.treeState);
    auto& v = floatTrigger.getView();
    const auto h = static_cast<float> (v.getHeight());
    const auto centreX = v.getWidth() / 2;
    // Between the large square's top edge and the small one's.
    const int y = static_cast<int> (0.25f * ((h - h / 3.4f) + (h - h / 3.6f)));
    auto image = render (v);
    // With the trigger at 0 nothing is drawn at that point.
    EXPECT_EQ (image.getPixelAt (centreX, y).getAlpha(), 0);

    setHost ("Amount", 0.5f);
    setHost ("PadY", 1.0f);
    image = render (v);
    EXPECT_GT (image.getPixelAt (centreX, y).getAlpha(), 200);
    EXPECT_EQ (v.timeLabel.getText(), "2000ms");
    EXPECT_TRUE (v.curveIndicatorPath (0.5f).isEmpty());
}

TEST_F (TimeStopPadTest, TheSpeedRevealsTheIconClockwiseFromTwelve)
{
    // Quadrants are read clockwise from the top right. Speed 0.25 lights the first only, 0.5 the
    // first two, and ±1 all four, so the magnitude sets how far round the icon is revealed.
    setWindowHeight (330.0f);
    pad.setBounds (0, 0, 300, 300);
    const auto quadrantPainted = [this] (float speed)
    {
        pad.setSpeed (speed);
        const auto image = render (view());
        const int w = view().getWidth();
        const int h = view().getHeight();
        // Away from the centre square and the labels: each quadrant's outer ring.
        const juce::Rectangle<int> quadrants[] = {{w / 2 + 2, 0, w / 2 - 2, h / 2 - h / 5},
                                                  {w / 2 + h / 5, h / 2 + 2, w / 2 - h / 5, h / 2 - 2},
                                                  {w / 4, h / 2 + h / 5, w / 4, h / 2 - h / 5},
                                                  {0, 0, w / 2 - 2, h / 2 - h / 5}};
        std::vector<bool> painted;
        for (const auto& q : quadrants)
            painted.push_back (strongestAlphaOf (image, Torvik::mauve, q) > 200);
        return painted;
    };
    EXPECT_EQ (quadrantPainted (0.25f), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ (quadrantPainted (0.5f), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ (quadrantPainted (1.0f), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ (quadrantPainted (-1.0f), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ (quadrantPainted (0.0f), (std::vector<bool>{false, false, false, false}));
    // The call before this one set the speed to 0, so reading 0 afterwards shows the NaN was
    // dropped rather than stored.
    pad.setSpeed (std::nanf (""));
    EXPECT_EQ (view().speed, 0.0f) << "a speed that is no number is ignored";
}

// Each update() moves holdingFrame on by one. The veil's alpha at frame n is 0.2 + 0.2(cos 0.4n +
// 1), which swings between 0.2 and 0.6: frame 0 gives 0.6, and frame 8 (0.4n ≈ π) gives about 0.2.
TEST_F (TimeStopPadTest, TheHoldingVeilPulsesOneStepPerTick)
{
    pad.setIsTriggerHolding (true);
    EXPECT_EQ (view().holdingLabel.getText(), "HOLDING...");
    const int w = view().getWidth();
    for (int frame = 0; frame < 20; ++frame)
    {
        SCOPED_TRACE (frame);
        EXPECT_EQ (view().holdingFrame, frame);
        const auto image = render (view());
        const float expected = 0.2f + 0.2f * (std::cos (0.4f * static_cast<float> (frame)) + 1.0f);
        // The top-right corner, outside the icon's circle.
        const auto pixel = image.getPixelAt (w - 4, 4);
        EXPECT_NEAR (pixel.getFloatAlpha(), expected, 0.01f);
        EXPECT_GE (pixel.getFloatAlpha(), 0.19f);
        EXPECT_LE (pixel.getFloatAlpha(), 0.61f);
        pad.update();
    }
    pad.setIsTriggerHolding (false);
    EXPECT_EQ (view().holdingLabel.getText(), "");
    // Once holding ends, the corner is fully transparent again.
    EXPECT_EQ (render (view()).getPixelAt (w - 4, 4).getAlpha(), 0);
}

// The Semitones parameter is the trigger of the first container only. It goes to 1 on the press
// and back to 0 on the release; through the second container it stays 0 throughout.
TEST_F (TimeStopPadTest, AWholeNumberTriggerIsEngagedAndAMissingOneIsLeftAlone)
{
    TimeStopXYControlContainer wholeTrigger (&dsp.padX, &dsp.padY, &dsp.semitones, "Freeze");
    TimeStopXYControlContainer noTrigger (&dsp.padX, &dsp.padY, &dsp.absent, "Freeze");
    for (auto* cell : {&wholeTrigger, &noTrigger})
    {
        cell->setBounds (0, 0, 200, 150);
        cell->attach (processor.treeState);
        // Each container gets a window of its own, built and torn down inside this iteration.
        TestWindow window (*cell);
        MouseEvents mouse (window);
        mouse.send (at (cell->getView(), 0.5f, 0.5f), {}, 1000);
        mouse.send (at (cell->getView(), 0.5f, 0.5f), leftButton);
        EXPECT_EQ (plain ("Semitones"), cell == &wholeTrigger ? 1.0f : 0.0f);
        render (*cell);
        mouse.send (at (cell->getView(), 0.5f, 0.5f), {});
        EXPECT_EQ (plain ("Semitones"), 0.0f);
    }
}
