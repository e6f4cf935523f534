#include "ControlWidgetTestSupport.h"
#include "DirectMouseEvent.h"

#include "UI/Controls/ZoomAndPanView.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
/** A zoom-and-pan view over a plain content that lets every press through to it, recording the callbacks. */
class RecordingZoomView : public ZoomAndPanView
{
public:
    struct Window
    {
        float start, end, touch;
    };

    RecordingZoomView()
    {
        content.setInterceptsMouseClicks (false, false);
        initContentView (&content);
    }

    void onInteractionStarted() override { calls.push_back ("started"); }
    void onInteractionEnded() override { calls.push_back ("ended"); }
    void onZoomAndPanChanged (float start, float end, float touch) override { windows.push_back ({start, end, touch}); }

    juce::Component content;
    std::vector<std::string> calls;
    std::vector<Window> windows;
};

/** The view, 400 by 300, in a window of its own. */
class ZoomAndPanViewTest : public UITest
{
protected:
    ZoomAndPanViewTest()
    {
        setWindowHeight (330.0f);
        view.setBounds (0, 0, 400, 300);
        window.setSize (400, 300);
    }

    /** A left drag: press at from, then each point of path, then release. */
    void leftDrag (juce::Point<float> from, std::initializer_list<juce::Point<float>> path)
    {
        events.drag (from, path, juce::ModifierKeys::leftButtonModifier);
    }

    /** The content's pixel bounds as the view laid it out. */
    juce::Rectangle<int> contentPixels() const { return view.content.getBounds(); }

    /** Every reported window lies inside the content and spans 1 / zoom of it. */
    void expectWindowsConsistent (float zoom)
    {
        ASSERT_FALSE (view.windows.empty());
        for (const auto& w : view.windows)
        {
            EXPECT_GE (w.start, 0.0f);
            EXPECT_LT (w.start, w.end);
            EXPECT_LE (w.end, 1.0f + 1e-6f);
        }
        EXPECT_NEAR (view.windows.back().end - view.windows.back().start, 1.0f / zoom, 1e-5f);
    }

    RecordingZoomView view;
    TestWindow window{view};
    MouseEvents events{window};
};

} // namespace

TEST_F (ZoomAndPanViewTest, AVerticalDragZoomsAroundThePointerAndTheClampsKeepTheContentOverTheView)
{
    struct Case
    {
        const char* name;
        float maxZoom;
        juce::Point<float> press;
        std::initializer_list<juce::Point<float>> path;
        float zoom, left;
    };
    const Case cases[] = {
        // 1 + 3 × 0.5 with the centre fixed: the content's middle stays under the pointer.
        {"half the height down", 10.0f, {200, 0}, {{200, 150}}, 2.5f, -0.75f},
        // 2.5 × (1 − 3 × 1/3) = 0, clamped to 1.
        {"then a third of it up", 10.0f, {200, 0}, {{200, 150}, {200, 50}}, 1.0f, 0.0f},
        {"down beyond the limit", 2.0f, {200, 0}, {{200, 150}}, 2.0f, -0.5f},
        {"with a limit below 1", 0.5f, {200, 0}, {{200, 300}}, 1.0f, 0.0f},
        {"sideways at zoom 1", 10.0f, {100, 150}, {{300, 150}, {20, 150}}, 1.0f, 0.0f},
        // The anchor a quarter of the way in stays a quarter of the way in.
        {"down a quarter of the way in", 10.0f, {100, 0}, {{100, 150}}, 2.5f, -0.375f},
        // At the left edge the content cannot be pulled to the right.
        {"down at the left edge, then right", 10.0f, {0, 0}, {{0, 150}, {200, 150}}, 2.5f, 0.0f},
        {"down, then panned right by 40 pixels", 10.0f, {200, 0}, {{200, 150}, {240, 150}}, 2.5f, -0.65f},
        // −0.75 + 0.5 + 0.5 would pull the left edge into the view.
        {"down, then panned right beyond the edge", 10.0f, {200, 0}, {{200, 150}, {400, 150}, {600, 150}}, 2.5f, 0.0f},
        // A drag below the view still counts, up to the limit.
        {"far below the view", 5.0f, {200, 0}, {{200, 900}}, 5.0f, -2.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        view.resetBounds();
        view.windows.clear();
        view.maxZoom = c.maxZoom;
        leftDrag (c.press, c.path);
        EXPECT_NEAR (view.contentBounds.getWidth(), c.zoom, 1e-5f);
        EXPECT_NEAR (view.contentBounds.getX(), c.left, 1e-5f);
        // Pixels are truncated from the normalised placement: within one of the exact values.
        EXPECT_NEAR (contentPixels().getX(), c.left * 400.0f, 1.0f);
        EXPECT_NEAR (contentPixels().getWidth(), c.zoom * 400.0f, 1.0f);
        EXPECT_EQ (contentPixels().getHeight(), 300);
        expectWindowsConsistent (c.zoom);
    }
}

TEST_F (ZoomAndPanViewTest, ThePointUnderThePointerIsReportedAndStaysUnderItWhileZooming)
{
    leftDrag ({100, 0}, {{100, 60}, {100, 120}});
    const auto& last = view.windows.back();
    // Fraction 0.25 of the content lay under the pointer before the step and still does: x′ + 0.25 w′ = 0.25.
    EXPECT_NEAR (last.touch, 0.25f, 1e-5f);
    EXPECT_NEAR (view.contentBounds.getX() + 0.25f * view.contentBounds.getWidth(), 0.25f, 1e-5f);
    EXPECT_NEAR (last.start + 0.25f * (last.end - last.start), 0.25f, 1e-5f);
}

TEST_F (ZoomAndPanViewTest, APanMovesTheContentByThePointersMovement)
{
    leftDrag ({200, 0}, {{200, 150}});
    const float left = view.contentBounds.getX();
    leftDrag ({200, 150}, {{150, 150}, {110, 150}});
    // 90 pixels of 400 to the left, without a zoom change.
    EXPECT_NEAR (view.contentBounds.getX(), left - 0.225f, 1e-5f);
    EXPECT_NEAR (view.contentBounds.getWidth(), 2.5f, 1e-5f);
}

TEST_F (ZoomAndPanViewTest, ALeftPressHidesThePointerUntilTheReleaseAndFramesTheInteraction)
{
    EXPECT_TRUE (view.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    events.send ({200, 100}, {}, 1000);
    events.send ({200, 100}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (view.calls, std::vector<std::string> ({"started"}));
    EXPECT_TRUE (view.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NoCursor));
    events.send ({200, 160}, juce::ModifierKeys::leftButtonModifier);
    events.send ({200, 160}, {});
    EXPECT_EQ (view.calls, std::vector<std::string> ({"started", "ended"}));
    EXPECT_TRUE (view.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
}

TEST_F (ZoomAndPanViewTest, ARightDragDoesNothing)
{
    view.windows.clear();
    events.drag ({200, 0}, {{200, 150}, {300, 150}}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (view.calls.empty());
    EXPECT_TRUE (view.windows.empty());
    EXPECT_EQ (view.contentBounds, juce::Rectangle<float> (0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE (view.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
}

TEST_F (ZoomAndPanViewTest, AResizeKeepsTheZoomAndScrollAndLaysTheContentOutAgain)
{
    leftDrag ({200, 0}, {{200, 150}});
    view.setSize (800, 200);
    EXPECT_NEAR (view.contentBounds.getWidth(), 2.5f, 1e-5f);
    EXPECT_NEAR (view.contentBounds.getX(), -0.75f, 1e-5f);
    EXPECT_EQ (contentPixels(), juce::Rectangle<int> (-600, 0, 2000, 200));

    view.resetBounds();
    EXPECT_EQ (contentPixels(), juce::Rectangle<int> (0, 0, 800, 200));
    EXPECT_NEAR (view.windows.back().start, 0.0f, 1e-6f);
    EXPECT_NEAR (view.windows.back().end, 1.0f, 1e-6f);
}

TEST_F (ZoomAndPanViewTest, TheContentNeverGrowsBeyondWhatAComponentCanBe)
{
    view.maxZoom = 1.0e12f;
    for (int i = 0; i < 20; ++i)
        leftDrag ({200, 0}, {{200, 299}});
    const float limit = ZoomAndPanView::maxContentPixels / 400.0f;
    EXPECT_NEAR (view.contentBounds.getWidth(), limit, limit * 1e-6f);
    EXPECT_LE (contentPixels().getWidth(), 16777216);
    EXPECT_GT (contentPixels().getWidth(), 16000000);
    EXPECT_LE (contentPixels().getX(), 0);
    EXPECT_GE (contentPixels().getRight(), 400);
    expectWindowsConsistent (limit);
}

TEST_F (ZoomAndPanViewTest, AViewWithoutAreaTakesNoPointerPositionFromADrag)
{
    RecordingZoomView empty;
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    empty.mouseDown (directMouseEvent (empty, {0, 0}, left));
    empty.mouseDrag (directMouseEvent (empty, {10, 40}, left));
    empty.mouseUp (directMouseEvent (empty, {10, 40}, left));
    EXPECT_EQ (empty.calls, std::vector<std::string> ({"started", "ended"}));
    EXPECT_EQ (empty.contentBounds, juce::Rectangle<float> (0.0f, 0.0f, 1.0f, 1.0f));
    for (const auto& w : empty.windows)
        EXPECT_TRUE (std::isfinite (w.start) && std::isfinite (w.end) && std::isfinite (w.touch));
}
