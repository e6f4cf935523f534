/*
 * Tests a sample editor cell, a SampleViewContainer bound to a sampler processor's parameter tree.
 * A host change is first stored in the container's per-parameter update states, and it reaches the
 * markers and waveforms only when container.update() runs. Mouse drags go through a real window,
 * write the parameters and leave undo steps. A crop hands the markers' range to the delegate
 * sampler. The base fixture links container and sampler both ways but does not attach the tree, so
 * each test chooses whether host values are set before or after attach; the drag fixture attaches
 * in its constructor.
 */
#include "SampleEditorTestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
/** A sample editor cell, 600 by 200, bound to the sampler's eight parameters, with the test's sampler behind it. */
class SampleEditorTest : public UITest
{
protected:
    // Sets the delegate and the sampler's back pointer here, so crops and loads reach the test
    // sampler in every test.
    SampleEditorTest()
    {
        setWindowHeight (330.0f);
        container.setBounds (0, 0, 600, 200);
        container.setDelegate (&sampler);
        sampler.container = &container;
    }

    // The id must exist in the tree, because the pointer is dereferenced unchecked.
    juce::RangedAudioParameter& host (const char* id) { return *processor.tree.getParameter (id); }
    // Converts the stored 0..1 value back into the parameter's own range, so setHost ("Start", 30)
    // reads back as 30.
    float plain (const char* id) { return host (id).convertFrom0to1 (host (id).getValue()); }
    /** As host automation would: the listeners run at once, on this thread. */
    void setHost (const char* id, float value) { host (id).setValueNotifyingHost (host (id).convertTo0to1 (value)); }

    SampleView& view() { return container.getView(); }
    SampleWindow& display() { return *view().sampleWindow; }
    SampleControlView& markers() { return *display().controlView; }

    /** Shows a stereo sample of length frames. */
    void loadSample (unsigned long length)
    {
        // The channels are constant, 0.5 on the left and -0.5 on the right. They live in members,
        // so the buffers outlive this call.
        left.assign (length, 0.5f);
        right.assign (length, -0.5f);
        float* buffers[] = {left.data(), right.data()};
        container.updateSampleBuf (buffers, 2, length);
        // Applies what updateSampleBuf left pending, such as the zoom reset checked by the drag
        // tests.
        container.update();
    }

    SamplerProcessor processor;
    SamplerParameters parameters;
    // Declared after parameters, because members are built in declaration order and this
    // initializer reads parameters.
    SampleViewContainer container{&parameters.display, parameters.list(), "Sample"};
    TestSampler sampler;
    std::vector<float> left, right;
};

/** The same cell in a window, for drags through the framework's mouse dispatch. */
class SampleEditorDragTest : public SampleEditorTest
{
protected:
    // Attaches at construction, so every drag test starts from the tree's values.
    SampleEditorDragTest() { container.attach (processor.tree); }

    /** The view's top left in the container. */
    juce::Point<float> viewOrigin() { return view().getPosition().toFloat(); }

    // Built after the container in the base class; events needs the window, so it is declared
    // after it.
    TestWindow window{container};
    MouseEvents events{window};
};
} // namespace

TEST_F (SampleEditorTest, AttachShowsTheParametersCurrentValuesInTheirOwnUnits)
{
    setHost ("Start", 30.0f);
    setHost ("End", 80.0f);
    setHost ("LoopStart", 45.0f);
    setHost ("Gain", -6.0f);
    setHost ("Reverse", 1.0f);
    setHost ("Loop", 1.0f);
    setHost ("Crossfade", 40.0f);
    // Attach reads the values already in the tree rather than waiting for the next change.
    container.attach (processor.tree);

    EXPECT_FLOAT_EQ (markers().cursors[0]->value, 0.3f);
    EXPECT_FLOAT_EQ (markers().cursors[1]->value, 0.8f);
    EXPECT_FLOAT_EQ (markers().cursors[2]->value, 0.45f);
    EXPECT_FLOAT_EQ (display().waveforms[0]->start, 0.3f);
    EXPECT_FLOAT_EQ (display().waveforms[1]->end, 0.8f);
    // The -6 dB of gain gives 10^(-6/20) ≈ 0.501187.
    EXPECT_NEAR (display().waveforms[0]->amplitudeFactor, 0.501187f, 1e-5f);
    EXPECT_TRUE (display().waveforms[1]->reverse);
    EXPECT_TRUE (markers().isLooping);
    EXPECT_FLOAT_EQ (markers().crossfade, 0.4f);
}

TEST_F (SampleEditorTest, AHostChangeIsShownAtTheNextTickNotAtOnce)
{
    container.attach (processor.tree);
    setHost ("End", 60.0f);
    // The end marker still sits at its default of 1.0. Only updateStates[3] holds the new 0.6.
    EXPECT_FLOAT_EQ (markers().cursors[1]->value, 1.0f);
    EXPECT_FLOAT_EQ (container.updateStates[3]->value.load(), 0.6f);
    container.update();
    EXPECT_FLOAT_EQ (markers().cursors[1]->value, 0.6f);
    EXPECT_FLOAT_EQ (display().waveforms[0]->end, 0.6f);
    // Update consumes the flag, so an unchanged value is not applied again at the next tick.
    EXPECT_FALSE (container.updateStates[3]->changed.load());
}

TEST_F (SampleEditorTest, ThePlayModeDecidesWhetherTheLoopAndItsCrossfadeShow)
{
    container.attach (processor.tree);
    setHost ("Loop", 1.0f);
    setHost ("Crossfade", 50.0f);
    struct Case
    {
        int playMode;
        bool loop;
        bool looping;
        float crossfade;
    };
    // Mode 0 shows the loop and its crossfade, mode 1 the loop without crossfade, and mode 2 no
    // loop. With Loop off nothing loops, yet mode 0 keeps the crossfade value of 0.5.
    const Case cases[] = {
        {0, true, true, 0.5f},
        {1, true, true, 0.0f},
        {2, true, false, 0.0f},
        {0, false, false, 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.playMode) + (c.loop ? " looped" : " not looped"));
        setHost ("PlayMode", static_cast<float> (c.playMode));
        setHost ("Loop", c.loop ? 1.0f : 0.0f);
        container.update();
        EXPECT_EQ (markers().isLooping, c.looping);
        EXPECT_EQ (markers().cursors[2]->isVisible(), c.looping);
        EXPECT_FLOAT_EQ (markers().crossfade, c.crossfade);
    }
}

TEST_F (SampleEditorTest, ParametersMissingFromTheTreeAreNeitherHeardNorWritten)
{
    Parameter strayStart{3, "NoSuchStart", 0.0f, 100.0f, 0.0f, ParameterUnit::Percent, {}, 1.0f};
    Parameter strayEnd{4, "NoSuchEnd", 0.0f, 100.0f, 100.0f, ParameterUnit::Percent, {}, 1.0f};
    auto list = parameters.list();
    list[2] = &strayStart;
    list[3] = &strayEnd;
    list[4] = nullptr;
    list.resize (6); // the loop and crossfade are not given at all
    // Two entries name ids absent from the tree, one is null and the list is cut short. Attach
    // must cope with all three.
    SampleViewContainer partial (&parameters.display, list, "Sample");
    partial.setBounds (0, 0, 600, 200);
    partial.setDelegate (&sampler);
    partial.attach (processor.tree);
    EXPECT_EQ (partial.startParameter, nullptr);
    EXPECT_EQ (partial.loopStartParameter, nullptr);

    // The markers' drags and a crop reach no parameter; the parameters that are there still show.
    TestWindow window (partial);
    MouseEvents events (window);
    const auto origin = partial.getView().getPosition().toFloat();
    // The press at x = 2 lands where the start marker would be grabbed.
    events.drag (origin + juce::Point<float> (2, 100), {origin + juce::Point<float> (300, 100)},
                 juce::ModifierKeys::leftButtonModifier);
    partial.cropSample();
    EXPECT_TRUE (sampler.crops.empty());
    // The drag found no parameter to write, so the tree keeps Start at 0.
    EXPECT_FLOAT_EQ (plain ("Start"), 0.0f);
    setHost ("Gain", 6.0f);
    partial.update();
    // Gain is still bound: 6 dB gives 10^(6/20) ≈ 1.995262.
    EXPECT_NEAR (partial.getView().sampleWindow->waveforms[0]->amplitudeFactor, 1.995262f, 1e-5f);
}

TEST_F (SampleEditorTest, CroppingHandsTheMarkersRangeToTheSamplerAndResetsThem)
{
    container.attach (processor.tree);
    setHost ("Start", 25.0f);
    setHost ("End", 75.0f);
    // Start 25 and End 75 become the fractions 0.25 and 0.75. The markers are then reset to 0 and
    // 100.
    container.cropSample();
    ASSERT_EQ (sampler.crops.size(), 1u);
    EXPECT_FLOAT_EQ (sampler.crops[0].first, 0.25f);
    EXPECT_FLOAT_EQ (sampler.crops[0].second, 0.75f);
    EXPECT_FLOAT_EQ (plain ("Start"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("End"), 100.0f);

    // Without a sampler nothing is cropped, so the markers stay where they are.
    container.setDelegate (nullptr);
    setHost ("Start", 30.0f);
    setHost ("End", 60.0f);
    // With no delegate the crop does nothing, and the markers are not reset either.
    container.cropSample();
    EXPECT_EQ (sampler.crops.size(), 1u);
    EXPECT_FLOAT_EQ (plain ("Start"), 30.0f);
    EXPECT_FLOAT_EQ (plain ("End"), 60.0f);
}

TEST_F (SampleEditorDragTest, ANewSampleSetsTheZoomLimitAndResetsTheZoomAtTheNextUpdate)
{
    struct Case
    {
        unsigned long length;
        float maxZoom, zoomAfterADrag;
    };
    // A drag from the top to the bottom of the view would zoom in fourfold.
    for (const auto& c : {Case{48000, 480.0f, 4.0f}, Case{300, 3.0f, 3.0f}, Case{99, 0.99f, 1.0f}})
    {
        SCOPED_TRACE (c.length);
        // Starts from a zoomed, shifted rectangle, so the reset to the unit rectangle can be seen.
        view().contentBounds = {-1.0f, 0.0f, 3.0f, 1.0f};
        loadSample (c.length);
        EXPECT_EQ (view().sampleLength, c.length);
        EXPECT_FLOAT_EQ (view().maxZoom, c.maxZoom);
        EXPECT_EQ (view().contentBounds, juce::Rectangle<float> (0.0f, 0.0f, 1.0f, 1.0f));

        const auto origin = viewOrigin();
        const auto height = static_cast<float> (view().getHeight());
        events.drag (origin + juce::Point<float> (100, 0), {origin + juce::Point<float> (100, height)},
                     juce::ModifierKeys::leftButtonModifier);
        EXPECT_NEAR (view().contentBounds.getWidth(), c.zoomAfterADrag, 1e-4f);
    }
}

TEST_F (SampleEditorDragTest, DraggingTheMarkersWritesTheirParametersEachDragOneUndoStep)
{
    loadSample (48000);
    setHost ("Loop", 1.0f);
    setHost ("LoopStart", 70.0f);
    container.update();
    const float width = static_cast<float> (view().getWidth());
    // Markers are this wide. Each press lands half a marker inside its marker: right of Start,
    // left of End, right of LoopStart at 70 %.
    const float marker = 7.0f * CommonLookAndFeel::getLineWidth();
    struct Case
    {
        const char* name;
        const char* parameter;
        float pressX, toX;
        float value;
    };
    const Case cases[] = {
        {"start to the middle", "Start", marker * 0.5f, width * 0.5f, 50.0f},
        {"end to a quarter", "End", width - marker * 0.5f, width * 0.25f, 25.0f},
        {"loop start beyond the right edge", "LoopStart", width * 0.7f + marker * 0.5f, width + 40.0f, 100.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Lets the earlier setHost changes be recorded first, so they are cleared with the history
        // instead of joining the drag's step.
        ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.tree));
        processor.undoManager.clearUndoHistory();
        // The midpoint adds an intermediate move. However many moves there are, the whole drag
        // must undo as one step.
        events.drag (viewOrigin() + juce::Point<float> (c.pressX, 120),
                     {viewOrigin() + juce::Point<float> ((c.pressX + c.toX) * 0.5f, 120),
                      viewOrigin() + juce::Point<float> (c.toX, 120)},
                     juce::ModifierKeys::leftButtonModifier);
        EXPECT_NEAR (plain (c.parameter), c.value, 0.01f);
        ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.tree)) << "the tree's timer never recorded";
        int steps = 0;
        // The cap of 10 stops the loop if the undo steps were unbounded.
        while (processor.undoManager.canUndo() && steps < 10)
        {
            processor.undoManager.undo();
            ++steps;
        }
        EXPECT_EQ (steps, 1);
        // Redo puts the dragged value back, so the next case starts from it.
        processor.undoManager.redo();
        container.update();
    }
}

TEST_F (SampleEditorDragTest, APressWhereTheStartAndEndMarkersOverlapDragsTheStart)
{
    loadSample (48000);
    const float width = static_cast<float> (view().getWidth());
    const float marker = 7.0f * CommonLookAndFeel::getLineWidth();
    struct Case
    {
        const char* name;
        float start, end; // percent
    };
    const Case cases[] = {
        {"one on the other", 40.0f, 40.0f + 100.0f * marker / width},
        {"the end reaching half way into the start", 40.0f, 40.0f + 50.0f * marker / width},
        {"one on the other at the sample's beginning", 0.0f, 100.0f * marker / width},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setHost ("Start", c.start);
        setHost ("End", c.end);
        container.update();
        const auto& start = *markers().cursors[0];
        const auto& end = *markers().cursors[1];
        const auto overlap = start.getBounds().getIntersection (end.getBounds());
        ASSERT_FALSE (overlap.isEmpty());
        // The overlap is in the marker view's coordinates, and the events take the container's.
        const auto press = container.getLocalPoint (&markers(), overlap.toFloat().getCentre());
        events.drag (press, {viewOrigin() + juce::Point<float> (width * 0.75f, 120)},
                     juce::ModifierKeys::leftButtonModifier);
        EXPECT_NEAR (plain ("Start"), 75.0f, 0.2f);
        // Only Start moves: where both grips are hit, the press belongs to the start.
        EXPECT_NEAR (plain ("End"), c.end, 1e-4f) << "the end stays";
        container.update();
        EXPECT_NEAR (start.value, 0.75f, 0.002f);
    }
}

TEST_F (SampleEditorDragTest, WhileZoomedAMarkerDraggedOutOfSightTakesItsPlaceInTheWholeSample)
{
    loadSample (48000);
    // Zoom in around the view's middle: 1 + 3 × 0.5 = 2.5, the middle fixed.
    const auto origin = viewOrigin();
    const auto size = view().getLocalBounds().toFloat();
    // Dragging down half the height zooms by 1 + 3 × 0.5 = 2.5 about the middle. The view then
    // shows 0.5 ± 0.5/2.5, that is 0.3 to 0.7 of the sample.
    events.drag (origin + juce::Point<float> (size.getWidth() * 0.5f, 0.0f),
                 {origin + juce::Point<float> (size.getWidth() * 0.5f, size.getHeight() * 0.5f)},
                 juce::ModifierKeys::leftButtonModifier);
    EXPECT_NEAR (view().contentBounds.getWidth(), 2.5f, 0.02f);
    EXPECT_NEAR (display().waveforms[0]->windowStart, 0.3f, 0.01f);
    EXPECT_NEAR (display().waveforms[0]->windowEnd, 0.7f, 0.01f);

    // Put the end marker at the view's middle (0.5 of the sample), then drag it 0.2 of the view's width beyond
    // the view's left edge, which shows 0.3 of the sample.
    setHost ("End", 50.0f);
    container.update();
    const float marker = 7.0f * CommonLookAndFeel::getLineWidth();
    events.drag (origin + juce::Point<float> (size.getWidth() * 0.5f - marker * 0.5f, 100),
                 {origin + juce::Point<float> (-0.2f * size.getWidth(), 100)}, juce::ModifierKeys::leftButtonModifier);
    // Outside the view, the position is taken in whole-sample terms: 0.2 of the view is 0.2/2.5 =
    // 0.08 of the sample, so End ≈ (0.3 − 0.08) × 100 = 22.
    EXPECT_NEAR (plain ("End"), (0.3f - 0.2f / 2.5f) * 100.0f, 0.5f);
}

TEST_F (SampleEditorDragTest, ZoomingShowsTheAnchorLineOnlyDuringTheDrag)
{
    loadSample (48000);
    const auto origin = viewOrigin();
    // A move without buttons precedes the press, so the press starts from a hovered position.
    events.send (origin + juce::Point<float> (300, 20), {}, 1000);
    events.send (origin + juce::Point<float> (300, 20), juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (markers().isInteracting);
    events.send (origin + juce::Point<float> (300, 80), juce::ModifierKeys::leftButtonModifier);
    // The anchor is the press's x as a fraction of the view's width, here 300 / width.
    EXPECT_NEAR (markers().touchPosition, 300.0f / static_cast<float> (view().getWidth()), 0.01f);
    events.send (origin + juce::Point<float> (300, 80), {});
    EXPECT_FALSE (markers().isInteracting);
}

TEST_F (SampleEditorTest, TheViewFillsTheCellInsideItsMarginsOverTheTitle)
{
    // The margins are read before the resize. The view must fill whatever is left inside them.
    const auto l = container.getLeftMargin(), r = container.getRightMargin();
    const auto t = container.getTopMargin(), b = container.getBottomMargin();
    container.setSize (500, 180);
    EXPECT_EQ (view().getBounds(),
               juce::Rectangle<int> (static_cast<int> (l), static_cast<int> (t), static_cast<int> (500.0f - (l + r)),
                                     static_cast<int> (180.0f - (t + b))));
    EXPECT_EQ (display().getBounds(), view().getLocalBounds());
}

TEST_F (SampleEditorTest, HostAutomationOnAnotherThreadIsShownAtTheTicks)
{
    container.attach (processor.tree);
    std::atomic<bool> done{false};
    // Host automation arrives from another thread while the main thread keeps ticking. The
    // listeners write only the update states, and the ticks apply them.
    std::thread audio (
        [&]
        {
            for (int i = 0; i < 3000; ++i)
            {
                setHost ("End", static_cast<float> (i % 100));
                setHost ("PlayMode", static_cast<float> (i % 3));
                setHost ("Loop", static_cast<float> (i % 2));
            }
            done = true;
        });
    while (! done)
        container.update();
    audio.join();
    // One more tick after the join shows the values written after the loop's last update.
    container.update();

    // The last values: End 2999 % 100 = 99, PlayMode 2999 % 3 = 2 (no loop shown), Loop 1.
    EXPECT_FLOAT_EQ (markers().cursors[1]->value, 0.99f);
    // Play mode 2 hides the loop even though Loop is 1.
    EXPECT_EQ (container.playMode, 2);
    EXPECT_EQ (container.loopState, 1);
    EXPECT_FALSE (markers().isLooping);
}
