/*
 * Exercises the XY pads against host parameters held by the `PadTest` fixture, where PadX spans
 * 0..10 and PadY spans -1..1. `XYPad` wraps `XYControlView`: it writes both values during a
 * left-button gesture and springs back on release unless it holds. `XYMidiContainer` adds a Hold
 * parameter and button that decide whether it holds, returning to the centre when it does not.
 * `place` sizes a cell, points its delegate at the recorder that collects right-click exact-entry
 * offers, and attaches it to the tree. Tests then send mouse events through a `TestWindow`, change
 * host values, call `update()` as the tick, and read plain values and view state.
 */
#include "PadTestSupport.h"

#include "UI/Controls/XY/XYControlContainer.h"
#include "UI/Controls/XY/XYMidiContainer.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
using XYPad = XYControlContainer<XYControlView>;
const juce::ModifierKeys::Flags leftButton = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys::Flags rightButton = juce::ModifierKeys::rightButtonModifier;

// `place` serves both `XYPad` and `XYMidiContainer`, so every cell in these tests is 200 × 150 and
// reports to the same recorder.
class XYPadTest : public PadTest
{
protected:
    /** A cell of 200 × 150 with its view bound to the tree. */
    template <typename Cell> void place (Cell& cell)
    {
        cell.setBounds (0, 0, 200, 150);
        cell.delegate = &recorder;
        cell.attach (processor.treeState);
    }
};
} // namespace

TEST_F (XYPadTest, TheViewFillsTheCellBelowTheTitleInsideTheMargins)
{
    XYPad pad (&dsp.padX, &dsp.padY, "Pad");
    place (pad);
    const auto l = CommonLookAndFeel::getHorizontalMargin();
    const auto t = CommonLookAndFeel::getVerticalMargin();
    // The view is inset by the horizontal and vertical margins on each side and starts
    // `titleHeight` lower; each size is truncated to int.
    EXPECT_EQ (pad.getView().getBounds(),
               juce::Rectangle<int> (static_cast<int> (l), static_cast<int> (t + pad.titleHeight),
                                     static_cast<int> (200.0f - 2.0f * l),
                                     static_cast<int> (150.0f - 2.0f * t - pad.titleHeight)));
}

TEST_F (XYPadTest, AGestureWritesBothValuesAndTheReleaseSpringsBackUnlessThePadHolds)
{
    struct Case
    {
        const char* name;
        juce::Point<float> to; // location, y up; beyond 0..1 is off the pad
        float x, y;            // while dragging
        bool hold;
        float releasedX, releasedY;
    };
    // A drag to (0.25, 0.75) reads 2.5 and -1 + 2 × 0.75 = 0.5. Points past the pad clamp to its
    // edge, so y 1.4 gives 1.0 and x -0.3 gives 0. Without hold, the release returns X to 0 and Y
    // to -1.
    const Case cases[] = {
        {"spring back", {0.25f, 0.75f}, 2.5f, 0.5f, false, 0.0f, -1.0f},
        {"hold", {0.25f, 0.75f}, 2.5f, 0.5f, true, 2.5f, 0.5f},
        {"above the pad", {0.5f, 1.4f}, 5.0f, 1.0f, true, 5.0f, 1.0f},
        {"left of the pad", {-0.3f, 0.5f}, 0.0f, 0.0f, true, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XYPad pad (&dsp.padX, &dsp.padY, "Pad");
        place (pad);
        pad.getView().setHold (c.hold);
        TestWindow window (pad);
        MouseEvents mouse (window);
        const auto& view = pad.getView();
        // A buttonless move comes first, then the press at the centre, then the drag to the
        // target.
        mouse.send (at (view, 0.5f, 0.5f), {}, 1000);
        mouse.send (at (view, 0.5f, 0.5f), leftButton);
        mouse.send (at (view, c.to.x, c.to.y), leftButton);
        EXPECT_TRUE (view.isDragging);
        EXPECT_NEAR (plain ("PadX"), c.x, 0.03f);
        EXPECT_NEAR (plain ("PadY"), c.y, 0.02f);
        // A buttonless event at the same spot ends the gesture.
        mouse.send (at (view, c.to.x, c.to.y), {});
        EXPECT_FALSE (view.isDragging);
        EXPECT_NEAR (plain ("PadX"), c.releasedX, 0.03f);
        EXPECT_NEAR (plain ("PadY"), c.releasedY, 0.02f);
    }
}

TEST_F (XYPadTest, ARightPressOrDragMovesNothingAndOffersXThenYForExactEntry)
{
    XYPad pad (&dsp.padX, &dsp.padY, "Pad");
    place (pad);
    TestWindow window (pad);
    MouseEvents mouse (window);
    // A right drag leaves both values at their defaults, 5 and 0, yet makes exactly one offer to
    // the delegate, X before Y.
    mouse.drag (at (pad.getView(), 0.9f, 0.9f), {at (pad.getView(), 0.1f, 0.1f)}, rightButton);
    EXPECT_EQ (plain ("PadX"), 5.0f);
    EXPECT_EQ (plain ("PadY"), 0.0f);
    ASSERT_EQ (recorder.calls, 1);
    ASSERT_EQ (recorder.last.size(), 2u);
    EXPECT_EQ (recorder.last[0].name, "PAD X");
    EXPECT_EQ (recorder.last[0].parameter, &dsp.padX);
    EXPECT_EQ (recorder.last[1].name, "PAD Y");
    EXPECT_EQ (recorder.last[1].parameter, &dsp.padY);

    // A right click on the title strip above the view makes a second offer.
    window.rightClick ({20.0f, 5.0f}); // on the title
    EXPECT_EQ (recorder.calls, 2);
}

TEST_F (XYPadTest, EachPressIsOneUndoStep)
{
    XYPad pad (&dsp.padX, &dsp.padY, "Pad");
    place (pad);
    // With hold on, the releases write no spring-back value; the history is settled so only the
    // presses are counted.
    pad.getView().setHold (true);
    settleUndoHistory();
    TestWindow window (pad);
    MouseEvents mouse (window);
    mouse.drag (at (pad.getView(), 0.2f, 0.2f), {at (pad.getView(), 0.4f, 0.6f), at (pad.getView(), 0.8f, 0.9f)},
                leftButton);
    treeRecordsEveryValue();
    mouse.drag (at (pad.getView(), 0.3f, 0.3f), {}, leftButton);
    // Two presses, the first carrying two moves, count as two steps.
    EXPECT_EQ (undoSteps(), 2);
    EXPECT_EQ (plain ("PadX"), 5.0f);
    EXPECT_EQ (plain ("PadY"), 0.0f);
}

TEST_F (XYPadTest, AHostChangeMovesTheDotAndRepaintsAtTheNextTick)
{
    XYPad pad (&dsp.padX, &dsp.padY, "Pad");
    place (pad);
    auto& view = pad.getView();
    // The host defaults, 5 on 0..10 and 0 on -1..1, both map to 0.5.
    EXPECT_FLOAT_EQ (view.currentX.load(), 0.5f) << "the first position follows the host";
    EXPECT_FLOAT_EQ (view.currentY.load(), 0.5f);
    view.needsRepaint = false;
    // 7.5 becomes 0.75, and -0.5 becomes (-0.5 + 1) / 2 = 0.25. The change only flags a repaint,
    // and the `update()` tick clears the flag.
    setHost ("PadX", 7.5f);
    setHost ("PadY", -0.5f);
    EXPECT_FLOAT_EQ (view.currentX.load(), 0.75f);
    EXPECT_FLOAT_EQ (view.currentY.load(), 0.25f);
    EXPECT_TRUE (view.needsRepaint.load());
    pad.update();
    EXPECT_FALSE (view.needsRepaint.load());
}

TEST_F (XYPadTest, HostValuesThatAreNoNumbersLeaveTheDotWhereItIs)
{
    XYPad pad (&dsp.padX, &dsp.padY, "Pad");
    place (pad);
    // NaN and ±infinity go straight to `parameterChanged`, bypassing the host's range, and must
    // leave the dot at its first position. An id the pad does not know is ignored as well.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        pad.parameterChanged ("PadX", bad);
        pad.parameterChanged ("PadY", -bad);
        EXPECT_FLOAT_EQ (pad.getView().currentX.load(), 0.5f);
        EXPECT_FLOAT_EQ (pad.getView().currentY.load(), 0.5f);
    }
    pad.parameterChanged ("Other", 1.0f);
    EXPECT_FLOAT_EQ (pad.getView().currentX.load(), 0.5f);
}

TEST_F (XYPadTest, TheDotTouchesTheBorderAtZeroAndGrowsUnderThePointer)
{
    XYPad pad (&dsp.padX, &dsp.padY, "Pad");
    place (pad);
    pad.setMainColor (Torvik::orange);
    auto& view = pad.getView();
    view.currentX = 0.0f;
    view.currentY = 0.0f;
    view.isDragging = true; // the plain pad shows its dot only during a gesture
    const float lw = CommonLookAndFeel::getLineWidth();
    // Sizes are in line widths; h is used because pad position y 0 is the bottom row, while pixel
    // rows count downward.
    const int h = view.getHeight();

    view.isMouseOver = false;
    auto image = render (view);
    EXPECT_TRUE (
        sameRgb (image.getPixelAt (juce::roundToInt (6.0f * lw), h - juce::roundToInt (6.0f * lw)), Torvik::orange))
        << "the centre lies one radius inside both borders";
    // Column 1, at the centre's height: the dot's left edge reaches the view's border.
    EXPECT_GT (image.getPixelAt (1, h - juce::roundToInt (6.0f * lw)).getAlpha(), 200) << "the dot reaches the border";
    // Six line widths right of where the small dot's centre is and one below its top: outside the 12-wide dot,
    // inside the 14-wide one.
    const juce::Point<int> probe (juce::roundToInt (6.0f * lw), h - juce::roundToInt (13.0f * lw));
    // Not hovered, the probe is transparent; hovered, the larger dot covers it.
    EXPECT_EQ (image.getPixelAt (probe.x, probe.y).getAlpha(), 0);
    view.isMouseOver = true;
    image = render (view);
    EXPECT_GT (image.getPixelAt (probe.x, probe.y).getAlpha(), 200);

    view.isDragging = false;
    image = render (view);
    EXPECT_EQ (image.getPixelAt (view.getWidth() / 2, h / 2).getAlpha(), 0) << "idle: only the outline";
}

TEST_F (XYPadTest, WholeNumberAndOnOffParametersOnTheAxesTakeTheirOwnValues)
{
    struct Case
    {
        const char* name;
        juce::Point<float> to;
        float semitones;
        bool on;
    };
    // Semitones spans -12..12 in whole numbers: 0.52 gives -12 + 24 × 0.52 = 0.48, stored as 0,
    // and 0.75 gives 6. Hold is on/off: y 0.005 and 0.3 are off, 0.8 and 0.995 on.
    const Case cases[] = {
        {"bottom left", {0.0f, 0.005f}, -12.0f, false},
        {"a little right of the middle, low", {0.52f, 0.3f}, 0.0f, false},
        {"three quarters, high", {0.75f, 0.8f}, 6.0f, true},
        {"top right", {0.995f, 0.995f}, 12.0f, true},
    };
    XYPad pad (&dsp.semitones, &dsp.hold, "Pad");
    place (pad);
    pad.getView().setHold (true);
    TestWindow window (pad);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        window.leftClick (at (pad.getView(), c.to.x, c.to.y));
        EXPECT_EQ (plain ("Semitones"), c.semitones);
        EXPECT_EQ (plain ("Hold") != 0.0f, c.on);
        // The host's own integer parameter must hold the same whole number, not only the plain
        // float read back.
        auto* semitones = dynamic_cast<juce::AudioParameterInt*> (&host ("Semitones"));
        ASSERT_NE (semitones, nullptr);
        EXPECT_EQ (semitones->get(), static_cast<int> (c.semitones));
    }
    // The reverse direction: host value 6 puts the dot at 0.75.
    setHost ("Semitones", 6.0f);
    EXPECT_FLOAT_EQ (pad.getView().currentX.load(), 0.75f);
}

TEST_F (XYPadTest, AnAxisWithoutHostParameterIsLeftOutOfEveryStep)
{
    struct Case
    {
        const char* name;
        Parameter* x;
        Parameter* y;
    };
    // "X not in the tree" passes a parameter the tree lacks, while the other cases pass null. In
    // every case the view's `xParameter` ends up null, and drag, render and right-click must still
    // run.
    const Case cases[] = {
        {"X not in the tree", &dsp.absent, &dsp.padY},
        {"no X at all", nullptr, &dsp.padY},
        {"neither", nullptr, &dsp.absent},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setHost ("PadY", 0.0f);
        XYPad pad (c.x, c.y, "Pad");
        place (pad);
        EXPECT_EQ (pad.getView().xParameter, nullptr);
        TestWindow window (pad);
        MouseEvents mouse (window);
        mouse.drag (at (pad.getView(), 0.3f, 0.25f), {at (pad.getView(), 0.6f, 0.75f)}, leftButton);
        render (pad);
        window.rightClick (at (pad.getView(), 0.5f, 0.5f));
        // The offer still lists two entries with an axis missing.
        EXPECT_EQ (recorder.last.size(), 2u);
        EXPECT_EQ (plain ("PadY"), c.y == &dsp.padY ? -1.0f : 0.0f) << "a present Y still springs back";
    }
}

TEST_F (XYPadTest, AnEmptyPadWritesNoValue)
{
    XYPad pad (&dsp.padX, &dsp.padY, "Pad");
    place (pad);
    pad.getView().setHold (true);
    // A 0 × 0 view at y 30 with hold on; the press goes straight to `mouseDown`, and neither value
    // may change.
    pad.getView().setBounds (0, 30, 0, 0);
    pad.getView().mouseDown (juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), {0.0f, 0.0f}, juce::ModifierKeys (leftButton), 1.0f, 0.0f,
        0.0f, 0.0f, 0.0f, &pad.getView(), &pad.getView(), juce::Time(), {0.0f, 0.0f}, juce::Time(), 1, false));
    EXPECT_EQ (plain ("PadX"), 5.0f);
    EXPECT_EQ (plain ("PadY"), 0.0f);
}

TEST_F (XYPadTest, HostAutomationOnAnotherThreadReachesThePadsAtTheirTicks)
{
    XYPad pad (&dsp.padX, &dsp.padY, "Pad");
    XYMidiContainer midi (&dsp.padX, &dsp.padY, &dsp.hold, "Midi");
    place (pad);
    place (midi);

    std::atomic<bool> done{false};
    // One thread writes the host in a loop while this one ticks both pads, so host changes arrive
    // while the pads are being ticked elsewhere.
    std::thread audio (
        [&]
        {
            for (int i = 0; i <= 2000; ++i)
            {
                // The last pass, i = 2000, writes PadX 2000 mod 11 = 9 and Hold 0.
                setHost ("PadX", static_cast<float> (i % 11));
                setHost ("Hold", static_cast<float> (i % 2));
            }
            done = true;
        });
    while (! done)
    {
        pad.update();
        midi.update();
    }
    audio.join();
    // A final tick after join takes up whatever the loop left pending.
    pad.update();
    midi.update();
    // The last change switched HOLD off, which sent the MIDI pad to its centre and wrote both values.
    EXPECT_FLOAT_EQ (plain ("PadX"), 5.0f);
    // The plain pad follows the host's 5 back to the centre.
    EXPECT_FLOAT_EQ (pad.getView().currentX.load(), 0.5f);
    EXPECT_FALSE (midi.getView().hold.load());
    EXPECT_FALSE (midi.getHoldButton()->getButton().getToggleState());
}

// The MIDI pad

TEST_F (XYPadTest, WithoutHoldParameterTheMidiPadNeverSpringsBackAndHasNoButton)
{
    // With only two parameters there is no hold button, and the drag's end at (0.9, 0.1) stays
    // after release: X 9 and Y -1 + 2 × 0.1 = -0.8.
    XYMidiContainer midi (&dsp.padX, &dsp.padY, "Midi");
    place (midi);
    EXPECT_EQ (midi.getHoldButton(), nullptr);
    TestWindow window (midi);
    MouseEvents mouse (window);
    mouse.drag (at (midi.getView(), 0.5f, 0.5f), {at (midi.getView(), 0.9f, 0.1f)}, leftButton);
    EXPECT_NEAR (plain ("PadX"), 9.0f, 0.06f);
    EXPECT_NEAR (plain ("PadY"), -0.8f, 0.02f);
}

TEST_F (XYPadTest, SwitchingHoldOffSendsTheMidiPadToTheCentreAndItThenSpringsBack)
{
    XYMidiContainer midi (&dsp.padX, &dsp.padY, &dsp.hold, "Midi");
    place (midi);
    // With a Hold parameter at its default, the pad starts holding.
    EXPECT_TRUE (midi.getView().hold.load());
    TestWindow window (midi);
    window.leftClick (at (midi.getView(), 0.1f, 0.9f));
    EXPECT_NEAR (plain ("PadX"), 1.0f, 0.06f) << "holding";

    // Switching Hold off from the host clears the view's hold and writes the centre values 5 and
    // 0.
    setHost ("Hold", 0.0f);
    EXPECT_FALSE (midi.getView().hold.load());
    EXPECT_EQ (plain ("PadX"), 5.0f) << "written at once, without a gesture";
    EXPECT_EQ (plain ("PadY"), 0.0f);

    MouseEvents mouse (window);
    mouse.drag (at (midi.getView(), 0.2f, 0.2f), {at (midi.getView(), 0.8f, 0.3f)}, leftButton);
    EXPECT_EQ (plain ("PadX"), 5.0f) << "the release returns to the centre";
    EXPECT_EQ (plain ("PadY"), 0.0f);

    // Hold counts as on from 0.5 upwards, so 0.49 is off.
    for (const auto& [value, holds] : {std::pair{0.5f, true}, std::pair{0.49f, false}, std::pair{1.0f, true}})
    {
        midi.parameterChanged ("Hold", value);
        EXPECT_EQ (midi.getView().hold.load(), holds) << value;
    }
}

TEST_F (XYPadTest, TheHoldButtonCoversTheBottomRightCornerAndAClickOnItSwitchesHold)
{
    XYMidiContainer midi (&dsp.padX, &dsp.padY, &dsp.hold, "Midi");
    place (midi);
    midi.update();
    const auto v = midi.getView().getBounds();
    const auto b = midi.getHoldButton()->getBounds();
    // w and h are the view's size: the 200 × 150 cell minus margins and title. The button takes
    // 10% of that width and 15% of that height, truncated.
    const float w = static_cast<float> (200) - 2.0f * CommonLookAndFeel::getHorizontalMargin();
    const float h = 150.0f - midi.titleHeight - 2.0f * CommonLookAndFeel::getVerticalMargin();
    EXPECT_EQ (b.getWidth(), static_cast<int> (0.1f * w));
    EXPECT_EQ (b.getHeight(), static_cast<int> (0.15f * h));
    EXPECT_NEAR (b.getRight(), v.getRight(), 1);
    EXPECT_NEAR (b.getBottom(), v.getBottom(), 1);
    EXPECT_TRUE (midi.getHoldButton()->getButton().getToggleState());

    TestWindow window (midi);
    // A left click on the button's centre switches the host's Hold off, and the view follows.
    window.leftClick (b.getCentre().toFloat());
    EXPECT_EQ (plain ("Hold"), 0.0f);
    EXPECT_FALSE (midi.getView().hold.load());

    window.rightClick (at (midi.getView(), 0.5f, 0.5f));
    ASSERT_EQ (recorder.last.size(), 2u) << "X and Y, not the hold parameter";
    EXPECT_EQ (recorder.last[1].parameter, &dsp.padY);
}

TEST_F (XYPadTest, TheMidiPadAlwaysShowsItsCrosshairAndDot)
{
    XYMidiContainer midi (&dsp.padX, &dsp.padY, "Midi");
    place (midi);
    midi.setMainColor (Torvik::green);
    const auto image = render (midi.getView());
    const auto centre = midi.getView().getLocalBounds().getCentre();
    // The dot is drawn at the centre even with no gesture under way.
    EXPECT_TRUE (sameRgb (image.getPixelAt (centre.x, centre.y), Torvik::green));
    // The vertical line, one line width wide at alpha 0.3, spread over the pixels it covers.
    int coverage = 0;
    // Row 3, near the top edge, is crossed by the vertical line only.
    for (int x = centre.x - 4; x <= centre.x + 4; ++x)
    {
        const auto pixel = image.getPixelAt (x, 3);
        coverage += pixel.getAlpha();
        if (pixel.getAlpha() > 20)
        {
            // Pixels with real coverage must be white within a tolerance of 6.
            EXPECT_TRUE (sameRgb (pixel, juce::Colours::white, 6));
        }
    }
    // The alpha summed over nine columns approximates 0.3 × 255 × the line width, within 4.
    EXPECT_NEAR (coverage, 0.3f * 255.0f * CommonLookAndFeel::getLineWidth(), 4.0f);
}

TEST_F (XYPadTest, TheMidiPadTakesTheHoldStateTheHostHasAtAttach)
{
    struct Case
    {
        const char* name;
        bool holdBefore;
        float x, y;                 // the values the dot stands at after attach
        juce::Point<float> dot;     // where it is drawn, 0..1
        float releasedX, releasedY; // after a gesture towards the top right
    };
    // With hold on, values 8 and 0.6 map to (0.8, 0.8), and a drag ending at (0.9, 0.9) is kept
    // after release: X 9 and Y 0.8.
    const Case cases[] = {
        // HOLD off at attach: the pad is sent to the centre at once and springs back there after a gesture.
        {"hold off", false, 5.0f, 0.0f, {0.5f, 0.5f}, 5.0f, 0.0f},
        {"hold on", true, 8.0f, 0.6f, {0.8f, 0.8f}, 9.0f, 0.8f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Host state is set before the pad exists, so attach itself must read it.
        setHost ("Hold", c.holdBefore ? 1.0f : 0.0f);
        setHost ("PadX", 8.0f);
        setHost ("PadY", 0.6f);
        XYMidiContainer midi (&dsp.padX, &dsp.padY, &dsp.hold, "Midi");
        place (midi);
        midi.update();
        EXPECT_EQ (midi.getView().hold.load(), c.holdBefore);
        EXPECT_EQ (midi.getHoldButton()->getButton().getToggleState(), c.holdBefore) << "the button shows it";
        EXPECT_FLOAT_EQ (plain ("PadX"), c.x);
        EXPECT_FLOAT_EQ (plain ("PadY"), c.y);
        EXPECT_NEAR (midi.getView().currentX.load(), c.dot.x, 1e-5f);
        EXPECT_NEAR (midi.getView().currentY.load(), c.dot.y, 1e-5f);

        TestWindow window (midi);
        MouseEvents mouse (window);
        mouse.drag (at (midi.getView(), 0.6f, 0.6f), {at (midi.getView(), 0.9f, 0.9f)}, leftButton);
        EXPECT_NEAR (plain ("PadX"), c.releasedX, 0.06f);
        EXPECT_NEAR (plain ("PadY"), c.releasedY, 0.02f);

        // The button starts from the state it shows: a click switches to the other one.
        window.leftClick (midi.getHoldButton()->getBounds().getCentre().toFloat());
        EXPECT_EQ (plain ("Hold") != 0.0f, ! c.holdBefore);
        EXPECT_EQ (midi.getView().hold.load(), ! c.holdBefore);
    }
}
