/*
 * Exercises slider and knob containers bound to the test kernel's processor, driving them as the
 * host, the mouse and the DSP side would. Each test builds a container, attaches it to
 * `processor.treeState` and then either sets values through `setHost` or sends mouse events
 * through a `TestWindow`. It reads the outcome back through `plain`, the slider itself, listener
 * counts or rendered pixels. Feedback slots are written with `SharedValue::store` and take effect
 * only when the test calls `update()`, which stands in for the editor's polling tick.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/Knob/WaveformKnobContainer.h"
#include "UI/Controls/Slider/ReverseSlider.h"
#include "UI/Controls/Slider/SliderContainer.h"

#include "Common/SharedValue.h"

using namespace test_kernel;

TEST_F (ControlWidgetTest, SliderFollowsItsParameterThroughTheAttachment)
{
    // The third argument selects the reversed slider, as the reversed-slider test shows, and the
    // empty list means the parameter's own text is shown.
    SliderContainer slider (dspParameter (timeId), "Time", false, {});
    slider.attach (processor.treeState);
    // The value is already there right after `attach`, so attaching copies the current plain value
    // into the slider without waiting for a change.
    EXPECT_DOUBLE_EQ (slider.getSlider().getValue(), plain ("Time"));
    setHost ("Time", 250.0f);
    EXPECT_NEAR (slider.getSlider().getValue(), 250.0, 0.01);
}

TEST_F (ControlWidgetTest, ADragIsOneChangeGestureAndARightDragNeverMovesTheSlider)
{
    SliderContainer slider (dspParameter (alwaysId), "Always", false, {});
    slider.setBounds (0, 0, 60, 200);
    slider.setVisible (true);
    slider.attach (processor.treeState);
    // The recorder counts right-click requests for exact value entry, so a left drag must leave
    // its count at zero.
    slider.delegate = &recorder;
    TestWindow window (slider);
    MouseEvents mouse (window);
    ParameterEventCounter counter;
    // The counter is a local object, so it is removed again at the end of the test before its
    // lifetime ends.
    processor.addListener (&counter);

    const auto bar = slider.getSlider().getBounds().toFloat();
    mouse.drag (bar.getCentre(), {bar.getCentre().translated (0, -20), bar.getCentre().translated (0, -40)},
                juce::ModifierKeys::leftButtonModifier);
    // The two moves after the press form one begin/end pair, not one gesture per move.
    EXPECT_EQ (counter.gestureBegins, 1);
    EXPECT_EQ (counter.gestureEnds, 1);
    const float afterLeft = plain ("Always");
    EXPECT_GT (afterLeft, 0.6f) << "dragging up raises the value";
    EXPECT_EQ (recorder.calls, 0);

    // Right after a left drag (the framework keeps its drag flag) a right drag still moves nothing.
    mouse.drag (bar.getCentre(), {bar.getCentre().translated (0, 50), bar.getCentre().translated (0, 80)},
                juce::ModifierKeys::rightButtonModifier);
    // Exact equality holds because the right drag must write nothing, not merely a value close to
    // the old one.
    EXPECT_EQ (plain ("Always"), afterLeft);
    EXPECT_EQ (counter.gestureBegins, 1);
    // The right press is still delivered to the delegate, once, even though it moves nothing.
    EXPECT_EQ (recorder.calls, 1) << "the right click opens exact value entry once";
    ASSERT_EQ (recorder.last.size(), 1u);
    EXPECT_EQ (recorder.last[0].parameter, dspParameter (alwaysId));

    // Nor does a right double-click reset it.
    slider.getSlider().setDoubleClickReturnValue (true, 0.1);
    // The slider has just been given a double-click reset to 0.1, so a reset would show as a
    // change from `afterLeft`. A button-less event then precedes two right press/release pairs,
    // which form the double-click.
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    mouse.send (bar.getCentre(), {}, 1000);
    for (int press = 0; press < 2; ++press)
    {
        mouse.send (bar.getCentre(), right, 40);
        mouse.send (bar.getCentre(), {}, 10);
    }
    EXPECT_EQ (plain ("Always"), afterLeft);
    processor.removeListener (&counter);
}

TEST_F (ControlWidgetTest, AReversedSliderHasItsMinimumAtTheTop)
{
    SliderContainer slider (dspParameter (alwaysId), "Always", true, {});
    slider.setBounds (0, 0, 60, 200);
    slider.setVisible (true);
    slider.attach (processor.treeState);
    // The reversed flag must produce a `ReverseSlider`; the checks below would be meaningless on a
    // plain slider.
    ASSERT_NE (dynamic_cast<ReverseSlider*> (&slider.getSlider()), nullptr);
    // For the 0..1 range of this parameter, value and proportion are mirrored: value 0 sits at
    // proportion 1, and proportion 0.25 gives value 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ (slider.getSlider().valueToProportionOfLength (0.0), 1.0);
    EXPECT_DOUBLE_EQ (slider.getSlider().proportionOfLengthToValue (0.25), 0.75);

    TestWindow window (slider);
    MouseEvents mouse (window);
    const auto bar = slider.getSlider().getBounds().toFloat();
    mouse.drag (bar.getCentre(), {{bar.getCentreX(), bar.getY()}}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_NEAR (plain ("Always"), 0.0f, 0.01f) << "dragging up lowers the value";
    mouse.drag (bar.getCentre(), {{bar.getCentreX(), bar.getBottom()}}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_NEAR (plain ("Always"), 1.0f, 0.01f);
}

TEST_F (ControlWidgetTest, KnobsIgnoreTheMarginsAndSlidersKeepThem)
{
    SliderContainer slider (dspParameter (alwaysId), "Always", false, {});
    KnobContainer knob (dspParameter (alwaysId), "Always", false, {});
    // Both containers are handled through `SliderContainer` pointers, so one `setBounds` call lays
    // out each of them the same way.
    for (auto* cell : {static_cast<SliderContainer*> (&slider), static_cast<SliderContainer*> (&knob)})
        cell->setBounds (0, 0, 80, 120);

    const float label = slider.getLabelHeight();
    const auto horizontal = CommonLookAndFeel::getHorizontalMargin();
    const auto vertical = CommonLookAndFeel::getVerticalMargin();
    // A slider is inset by the horizontal margin on each side and starts below the label plus the
    // vertical margin. A knob uses the full width and the whole height below the label.
    EXPECT_EQ (slider.getSlider().getWidth(), static_cast<int> (80.0f - 2.0f * horizontal));
    EXPECT_EQ (slider.getSlider().getY(), static_cast<int> (label + vertical));
    EXPECT_EQ (knob.getSlider().getWidth(), 80);
    EXPECT_EQ (knob.getSlider().getY(), static_cast<int> (label));
    EXPECT_EQ (knob.getSlider().getHeight(), static_cast<int> (120.0f - label));

    slider.setForceAdapt (true);
    // With forced adaptation, the width is the inset integer width minus the label height plus 6,
    // truncated again, and the slider is centred in the 80-pixel cell.
    const int adapted =
        static_cast<int> (static_cast<float> (static_cast<int> (80.0f - 2.0f * horizontal)) - label + 6.0f);
    EXPECT_EQ (slider.getSlider().getWidth(), adapted);
    EXPECT_EQ (slider.getSlider().getX(), (80 - adapted) / 2);
}

TEST_F (ControlWidgetTest, SliderShowsTheKernelsModulatedValueWhenItChanges)
{
    SliderContainer slider (dspParameter (gainId), "Gain", false, {});
    slider.setBounds (0, 0, 60, 160);
    slider.attach (processor.treeState);
    // Polling is switched on per parameter: gain has a feedback value, while steps has none.
    ASSERT_TRUE (slider.needsUpdate) << "a parameter with a feedback value is polled";
    SliderContainer unpolled (dspParameter (stepsId), "Steps", false, {});
    unpolled.attach (processor.treeState);
    EXPECT_FALSE (unpolled.needsUpdate) << "a parameter without one is not";

    setHost ("Gain", 20.0f);
    slider.update();
    const auto still = render (slider);

    // Marking gain as modulated and giving it a feedback value of 0.9 must change at least one
    // rendered pixel after the next `update`. The pixel loops stop at the first difference.
    SharedValue::store (*kernel().modulatedFlags[gainId], true);
    SharedValue::store (feedback (gainId)[0], 0.9f);
    slider.update();
    const auto modulated = render (slider);
    bool differs = false;
    for (int y = 0; y < still.getHeight() && ! differs; ++y)
        for (int x = 0; x < still.getWidth() && ! differs; ++x)
            differs = still.getPixelAt (x, y) != modulated.getPixelAt (x, y);
    EXPECT_TRUE (differs) << "the modulation mark shows";
}

TEST_F (ControlWidgetTest, SliderValueTextsAndValueTextReplaceTheParametersText)
{
    SliderContainer slider (dspParameter (modeId), "Mode", false, {"Slow", "Mid", "Fast"});
    slider.attach (processor.treeState);
    // The text comes from the slider's look-and-feel. The value-text list is indexed by the value,
    // so Mode 1 shows "Mid".
    auto& look = dynamic_cast<SliderLookAndFeel&> (slider.getSlider().getLookAndFeel());
    setHost ("Mode", 1.0f);
    EXPECT_EQ (look.textValue (slider.getSlider()), "Mid");
    slider.setValueText ("40 %");
    EXPECT_EQ (look.textValue (slider.getSlider()), "40 %");
    // An empty value text clears the override and returns to the list entry.
    slider.setValueText ({});
    EXPECT_EQ (look.textValue (slider.getSlider()), "Mid");
}

TEST_F (ControlWidgetTest, ActivityDotLightsAtAPositiveValueConsumesItAndFadesWithinSevenTicks)
{
    // These are the expected activity levels on successive updates after one event: full on the
    // first tick and 0 by the eighth (index 7).
    const float fade[] = {1.0f, 0.96f, 0.890f, 0.775f, 0.608f, 0.395f, 0.160f, 0.0f};

    // The meter parameter is the activity source; its feedback slot carries the events that light
    // the dot.
    KnobContainer knob (dspParameter (stepsId), meterParameter(), "Steps", false, {});
    knob.setBounds (0, 0, 80, 100);
    knob.attach (processor.treeState);
    EXPECT_TRUE (knob.needsUpdate) << "the dot needs the tick even without a modulated value";
    // A reference is used so the test sees the knob writing the slot back to 0.
    float& activity = feedback (meterId)[0];

    SharedValue::store (activity, 1.0f);
    for (std::size_t tick = 0; tick < std::size (fade); ++tick)
    {
        knob.update();
        EXPECT_NEAR (knob.getActivityLevel(), fade[tick], 0.0015f) << "tick " << tick;
        // The slot reads 0 after every update, so one event is counted once and cannot relight the
        // dot.
        EXPECT_EQ (activity, 0.0f) << "the knob consumes the event";
    }

    SharedValue::store (activity, -1.0f);
    knob.update();
    EXPECT_EQ (knob.getActivityLevel(), 0.0f) << "a negative value never lights the dot";

    // After two ticks the fade would stand at 0.96, yet the new 0.5 event yields exactly 0.5. A
    // fresh event replaces the fading level instead of keeping the larger one.
    SharedValue::store (activity, 1.0f);
    knob.update();
    knob.update();
    SharedValue::store (activity, 0.5f);
    knob.update();
    EXPECT_FLOAT_EQ (knob.getActivityLevel(), 0.5f) << "a new event lights the dot again";
}

TEST_F (ControlWidgetTest, ActivityDotIsDrawnInTheUpperRightCornerOfTheKnob)
{
    KnobContainer knob (dspParameter (stepsId), meterParameter(), "Steps", false, {});
    knob.setBounds (0, 0, 100, 124);
    knob.setMainColor (Torvik::orange);
    knob.attach (processor.treeState);

    const auto bounds = knob.getSlider().getBounds();
    // This rebuilds the dot's expected area: r is half the shorter side of the slider bounds minus
    // the vertical margin, and d is 0.24 r.
    const float r = static_cast<float> (std::min (bounds.getHeight() / 2, bounds.getWidth() / 2)) -
                    CommonLookAndFeel::getVerticalMargin();
    const float d = 0.24f * r;
    // The area is a d-by-d square whose top-left corner lies at (centreX + r - d, centreY - r),
    // shrunk by 0.3 d on each side so that only the dot's inside is sampled.
    const auto dot = juce::Rectangle<float> (static_cast<float> (bounds.getCentreX()) + r - d,
                                             static_cast<float> (bounds.getCentreY()) - r, d, d)
                         .reduced (d * 0.3f)
                         .toNearestInt();

    SharedValue::store (feedback (meterId)[0], 1.0f);
    knob.update();
    EXPECT_GE (strongestAlphaOf (render (knob), Torvik::orange, dot), 250) << "a lit dot is opaque";
    // Eight more updates run the fade down to 0, as the fade table of the previous test shows.
    for (int tick = 0; tick < 8; ++tick)
        knob.update();
    const int resting = strongestAlphaOf (render (knob), Torvik::orange, dot);
    // An alpha of 0.4 is 0.4 x 255, about 102, so a resting dot is drawn dimmed rather than
    // hidden.
    EXPECT_NEAR (resting, 102, 8) << "a resting dot stays visible at alpha 0.4";
}

TEST_F (ControlWidgetTest, WaveformKnobDrawsItsPicture)
{
    // The last argument is passed on to the look-and-feel as its image name and turns image
    // drawing on.
    WaveformKnobContainer knob (dspParameter (alwaysId), "Wave", false, "waveform|sin|tri|saw|sqr");
    auto& look = dynamic_cast<SliderLookAndFeel&> (knob.getSlider().getLookAndFeel());
    EXPECT_TRUE (look.useImage);
    EXPECT_EQ (look.imageName, "waveform|sin|tri|saw|sqr");
    EXPECT_EQ (knob.getSlider().getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
}
