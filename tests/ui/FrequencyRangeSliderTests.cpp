/*
 * Tests the two-handle frequency band control and its note scale. The fixture builds one container
 * for a low and a high cut parameter, attaches it to a processor's parameter tree and sends
 * right-clicks to a recorder. Tests set and read parameters in plain hertz through set() and
 * value(). They turn frequencies into strip positions with at() and stripX(), so mouse events land
 * on known notes. Each drag case resets both parameters and opens a fresh window, so no case
 * carries state into the next.
 */
#include "ControlWidgetTestSupport.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Slider/DoubleSliderContainer.h"

#include <cmath>

namespace
{
class FrequencyRangeTest : public UITest
{
protected:
    FrequencyRangeTest()
    {
        setWindowHeight (330.0f);
        range.setBounds (0, 0, 400, 60);
        range.setVisible (true);
        // The recorder must be the delegate before any right-click, since the right-click test
        // counts its calls.
        range.delegate = &recorder;
        range.attach (processor.tree);
        // Attaching and then updating puts the handles at the defaults, 250 and 4000 Hz, before
        // any test body runs.
        range.update();
    }

    float value (const char* id)
    {
        auto* p = processor.tree.getParameter (id);
        // getValue is normalised from 0 to 1, and convertFrom0to1 maps it back to hertz, so the
        // tests compare in the parameter's own unit.
        return p->convertFrom0to1 (p->getValue());
    }

    void set (const char* id, float v)
    {
        auto* p = processor.tree.getParameter (id);
        // Normalises the plain value first, because setValueNotifyingHost takes a value from 0 to
        // 1.
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    /** The strip's x at a location 0 to 1, in the container's coordinates. */
    float stripX (float location)
    {
        // The view's bounds are relative to the container, so location 0 is the view's left edge,
        // 1 its right edge and 0.5 its centre.
        const auto strip = range.getView().getBounds().toFloat();
        return strip.getX() + location * strip.getWidth();
    }

    float stripY() { return range.getView().getBounds().toFloat().getCentreY(); }

    /** The location of a frequency on the strip's note scale. */
    static float at (float hertz)
    {
        // Normalises the note between those of 20 Hz and 20 kHz, the parameters' range, so at (20)
        // is 0 and at (20000) is 1. The scale is linear in notes, not in hertz.
        return (DoubleSliderView::note (hertz) - DoubleSliderView::note (20.0f)) /
               (DoubleSliderView::note (20000.0f) - DoubleSliderView::note (20.0f));
    }

    RangeProcessor processor;
    Parameter low{0, "LowCut", 20.0f, 20000.0f, 250.0f, ParameterUnit::Hertz, {}, 1.0f};
    Parameter high{1, "HighCut", 20.0f, 20000.0f, 4000.0f, ParameterUnit::Hertz, {}, 1.0f};
    DoubleSliderContainer range{&low, &high, "Band", {Torvik::green, Torvik::blue, Torvik::red}};
    RightClickRecorder recorder;
};
} // namespace

TEST_F (FrequencyRangeTest, TheNoteScaleMatchesTheFilterPadsMapping)
{
    // Zero hertz maps to a fixed note of -1500, and that note maps back to zero, rather than
    // running to minus infinity. A note of 2000 gives a large but finite frequency.
    EXPECT_NEAR (DoubleSliderView::note (440.0f), 69.0f, 1e-3f);
    EXPECT_EQ (DoubleSliderView::note (0.0f), -1500.0f);
    EXPECT_NEAR (DoubleSliderView::frequency (69.0f), 440.0f, 0.01f);
    EXPECT_EQ (DoubleSliderView::frequency (-1500.0f), 0.0f);
    EXPECT_FLOAT_EQ (DoubleSliderView::frequency (2000.0f), 3.282408e38f);
}

TEST_F (FrequencyRangeTest, HandlesFollowTheParametersAtTheEditorsTick)
{
    EXPECT_NEAR (range.getView().lowLocation.load(), at (250.0f), 1e-5f);
    EXPECT_NEAR (range.getView().highLocation.load(), at (4000.0f), 1e-5f);
    set ("HighCut", 1000.0f);
    EXPECT_NEAR (range.getView().highLocation.load(), at (1000.0f), 1e-5f);
}

TEST_F (FrequencyRangeTest, APressWellInsideTheBandMovesBothBoundsAndOneNearAHandleGrabsIt)
{
    struct Case
    {
        const char* name;
        float press, release; // locations
        bool lowMoves, highMoves;
    };
    const float mid = 0.5f * (at (250.0f) + at (4000.0f));
    // The near-handle case presses 0.03 inside the low handle. The outside cases press beyond the
    // band, and only the nearer handle follows.
    const Case cases[] = {
        {"inside the band", mid, mid + 0.1f, true, true},
        {"inside, near the low handle", at (250.0f) + 0.03f, at (250.0f) + 0.1f, true, false},
        {"outside, nearer the high handle", 0.95f, 0.9f, false, true},
        {"outside, nearer the low handle", 0.05f, 0.1f, true, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set ("LowCut", 250.0f);
        set ("HighCut", 4000.0f);
        TestWindow window (range);
        MouseEvents mouse (window);
        mouse.drag ({stripX (c.press), stripY()}, {{stripX (c.release), stripY()}},
                    juce::ModifierKeys::leftButtonModifier);

        EXPECT_EQ (value ("LowCut") != 250.0f, c.lowMoves);
        EXPECT_EQ (std::abs (value ("HighCut") - 4000.0f) > 0.01f, c.highMoves);
        if (c.lowMoves && c.highMoves)
        {
            // When both bounds move, the width is measured in notes, because the band shifts by
            // the same number of notes at each end.
            EXPECT_NEAR (DoubleSliderView::note (value ("HighCut")) - DoubleSliderView::note (value ("LowCut")),
                         DoubleSliderView::note (4000.0f) - DoubleSliderView::note (250.0f), 0.05f)
                << "the band keeps its width";
        }
        EXPECT_EQ (range.getView().dragMode, 3);
    }
}

TEST_F (FrequencyRangeTest, MovingTheBandAgainstTheLeftEdgeStopsEachHandleAtTheLowestFrequency)
{
    TestWindow window (range);
    MouseEvents mouse (window);
    const float mid = 0.5f * (at (250.0f) + at (4000.0f));
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // A move with no button comes first, then the press and the drags.
    mouse.send ({stripX (mid), stripY()}, {}, 1000);
    mouse.send ({stripX (mid), stripY()}, left);
    // Half a strip to the left, the low bound stops at 20 Hz while the high bound is still above
    // it. A further drag brings the high bound down to 20 Hz too, so each bound is clamped on its
    // own and the band collapses.
    mouse.send ({stripX (mid - 0.5f), stripY()}, left);
    EXPECT_EQ (value ("LowCut"), 20.0f);
    EXPECT_GT (value ("HighCut"), 20.0f);
    mouse.send ({stripX (mid - 1.0f), stripY()}, left);
    mouse.send ({stripX (mid - 1.0f), stripY()}, {});
    EXPECT_EQ (value ("LowCut"), 20.0f);
    EXPECT_NEAR (value ("HighCut"), 20.0f, 0.01f);
}

TEST_F (FrequencyRangeTest, ARightClickMovesNothingAndOffersBothFrequencies)
{
    TestWindow peer (range);
    peer.rightClick ({stripX (0.5f), stripY()});
    EXPECT_EQ (value ("LowCut"), 250.0f);
    EXPECT_EQ (value ("HighCut"), 4000.0f);
    // Exactly one call, with both parameters, low first and named in upper case.
    ASSERT_EQ (recorder.calls, 1);
    ASSERT_EQ (recorder.last.size(), 2u);
    EXPECT_EQ (recorder.last[0].name, "LOW CUT");
    EXPECT_EQ (recorder.last[0].parameter, &low);
    EXPECT_EQ (recorder.last[1].name, "HIGH CUT");
    EXPECT_EQ (recorder.last[1].parameter, &high);

    // A right-click on the title also reaches the delegate.
    peer.rightClick ({10.0f, 2.0f}); // on the title
    EXPECT_EQ (recorder.calls, 2);
}

TEST_F (FrequencyRangeTest, EachPressIsOneUndoStep)
{
    // The tree records values on a timer. Waiting before the clear keeps the setup's values out of
    // the history, and waiting after it ensures both clicks were recorded.
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.tree));
    processor.undoManager.clearUndoHistory();
    TestWindow peer (range);
    peer.leftClick ({stripX (0.05f), stripY()});
    peer.leftClick ({stripX (0.95f), stripY()});
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.tree)) << "the tree's timer never recorded";
    int steps = 0;
    // The cap of 10 ends the loop even if the manager keeps reporting more to undo.
    while (processor.undoManager.canUndo() && steps < 10)
    {
        processor.undoManager.undo();
        ++steps;
    }
    // One click lands outside the band near the low handle and one near the high handle. Each
    // click is one step, and undoing both returns the low bound to 250.
    EXPECT_EQ (steps, 2);
    EXPECT_EQ (value ("LowCut"), 250.0f);
}

TEST_F (FrequencyRangeTest, LabelsShowTheWholeHertz)
{
    // update() pushes the new value into the labels, and 999.6 rounds to the whole hertz shown.
    set ("LowCut", 999.6f);
    range.update();
    render (range);
    EXPECT_EQ (range.getView().getLowLabel().getText(), "1000 Hz");
    EXPECT_EQ (range.getView().getHighLabel().getText(), "4000 Hz");
}

TEST_F (FrequencyRangeTest, AGreyCellDimsOnlyTheBand)
{
    // stripX gives a container x, and subtracting the view's x turns it into a pixel of the view's
    // image. bandX is mid-band, and lowX lies halfway between the strip's left edge and the low
    // handle.
    const int bandX = static_cast<int> (stripX (0.5f * (at (250.0f) + at (4000.0f))) - range.getView().getX());
    const int lowX = static_cast<int> (stripX (0.5f * at (250.0f)) - range.getView().getX());
    range.setIsGrey (true);
    auto image = render (range.getView());
    const int y = 3; // above the handles and the frequency labels
    // An alpha of 77 is about 30 percent of 255.
    EXPECT_NEAR (image.getPixelAt (bandX, y).getAlpha(), 77, 2);
    EXPECT_EQ (image.getPixelAt (lowX, y).getAlpha(), 255);

    // With one flag per region, the first flag dims the area left of the low handle, which is
    // where lowX lies.
    range.setIsGrey (std::vector<bool>{true, false, false});
    image = render (range.getView());
    EXPECT_NEAR (image.getPixelAt (lowX, y).getAlpha(), 77, 2);
}

TEST_F (FrequencyRangeTest, NeitherFrequencyIsWrittenAcrossAHandle)
{
    // A narrow strip, as the gallery's cell: with the high bound near the right edge its text has no room in the
    // corner and is written on the band's side of the handle instead; where the band is too narrow for both texts
    // too, each stays in its corner in a smaller font.
    struct Case
    {
        int width;
        float lowHertz, highHertz;
    };
    const Case cases[] = {{140, 200.0f, 2992.0f},
                          {210, 200.0f, 2992.0f},
                          {400, 250.0f, 4000.0f},
                          {140, 30.0f, 15000.0f},
                          {140, 1000.0f, 19000.0f},
                          {135, 200.0f, 2992.0f},
                          {160, 200.0f, 2992.0f},
                          {180, 200.0f, 2992.0f},
                          {260, 200.0f, 2992.0f},
                          {160, 1000.0f, 2000.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " wide, " + juce::String (c.lowHertz) + " to " +
                      juce::String (c.highHertz));
        range.setBounds (0, 0, c.width, 90);
        set ("LowCut", c.lowHertz);
        set ("HighCut", c.highHertz);
        range.update();
        auto& view = range.getView();
        // The snapshot's width must equal the view's width for pixel positions to line up.
        const auto image = view.createComponentSnapshot (view.getLocalBounds());
        ASSERT_EQ (image.getWidth(), view.getWidth());
        for (const bool highBound : {false, true})
        {
            // Handle position in the view's pixels, measured from its left edge.
            const float handle =
                (highBound ? at (c.highHertz) : at (c.lowHertz)) * static_cast<float> (view.getWidth());
            auto& label = highBound ? view.getHighLabel() : view.getLowLabel();
            SCOPED_TRACE (label.getText());
            const auto font = label.getFont();
            const float textWidth = font.getStringWidthFloat (label.getText());
            // The label's bounds less its border give the room its text actually has.
            const auto text = label.getBorderSize().subtractedFrom (label.getBounds()).toFloat();
            // The whole text fits its label, and the label lies inside the strip and clear of the handle.
            EXPECT_GE (text.getWidth(), textWidth);
            EXPECT_GE (font.getHeight(), 0.6f * CommonLookAndFeel::getValueFont().getHeight()) << "still legible";
            EXPECT_GE (label.getX(), 0);
            EXPECT_LE (label.getRight(), view.getWidth());
            // Each label must end at least 2 px left of its handle or start at least 2 px right of
            // it.
            EXPECT_TRUE (label.getRight() <= handle - 2.0f || label.getX() >= handle + 2.0f)
                << label.getBounds().toString() << " handle at " << handle;
        }
    }
}
