/*
 * Exercises the step sequencer container: clicks and drags on its steps, undo grouping,
 * right-click requests, colour groups from the resolution, the blink fade, the layout for a given
 * length, bar heights and automation from another thread. The fixture builds a 420 x 160 sequencer
 * on the processor's Step parameters plus its extra steps and attaches it. Host values are set
 * with `setHost` and read back with `plain`. The widgets pick up host changes only in `update()`,
 * which the tests call as the editor's tick.
 */
#include "GraphicEditorTestSupport.h"

#include "UI/Controls/StepSequencer/StepSequencerContainer.h"

#include <atomic>
#include <thread>

namespace
{
class StepSequencerTest : public GraphicEditorTest
{
protected:
    StepSequencerTest()
    {
        sequencer.setBounds (0, 0, 420, 160);
        sequencer.delegate = &recorder;
        sequencer.setMainColor (Torvik::orange);
        // Attaching last means every field set above is already in place when the steps bind to
        // their parameters.
        sequencer.attach (processor.treeState);
    }

    /** The centre of step i, in the container's coordinates. */
    juce::Point<float> centreOf (std::size_t i) { return sequencer.getStep (i).getBounds().toFloat().getCentre(); }

    // The processor lives in the base class, so it is constructed before this member initialiser
    // runs.
    StepSequencerContainer sequencer{processor.dsp ("Step1"), processor.stepExtras(), "Steps"};
};
} // namespace

TEST_F (StepSequencerTest, AClickTogglesBetweenMinimumAndMaximumForEveryKindOfParameter)
{
    struct Case
    {
        const char* name;
        std::size_t step;
        float before, after;
    };
    // Step 0 is a 0..1 float, step 1 counts 0..8 and step 2 is on/off. A click goes to the maximum
    // when the value is at its minimum, and to the minimum from any other value, so 0.25 becomes
    // 0.
    const Case cases[] = {
        {"a float step at its minimum", 0, 0.0f, 1.0f},        {"a float step above its minimum", 0, 0.25f, 0.0f},
        {"a whole-number step at its minimum", 1, 0.0f, 8.0f}, {"a whole-number step above it", 1, 3.0f, 0.0f},
        {"an on/off step that is off", 2, 0.0f, 1.0f},         {"an on/off step that is on", 2, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto id = "Step" + juce::String (c.step + 1);
        setHost (id, c.before);
        TestWindow window (sequencer);
        window.leftClick (centreOf (c.step));
        EXPECT_EQ (plain (id), c.after);
    }
}

TEST_F (StepSequencerTest, ADragPastHalfAPercentOfTheHeightSetsTheBarAndTheReleaseDoesNotToggle)
{
    // With steps over 200 pixels high, one pixel is under 0.5 % of the height, so a one-pixel move
    // stays a click.
    sequencer.setBounds (0, 0, 420, 320); // steps over 200 pixels high: one pixel is under 0.5 %
    const auto bounds = sequencer.getStep (0).getBounds().toFloat();
    const float h = bounds.getHeight();
    ASSERT_GT (h, 200.0f);
    const float x = bounds.getCentreX();
    struct Case
    {
        const char* name;
        float fromY, toY; // within the step, from its top
        float expected;
    };
    // A drag sets the value from the release height, 1 - y / h and clamped to 0..1: a quarter of
    // the way down gives 0.75, and past either edge gives 1 or 0.
    const Case cases[] = {
        {"a movement of one pixel is still a click", 100.0f, 99.0f, 1.0f},
        {"two pixels are a drag", 100.0f, 98.0f, 1.0f - 98.0f / h},
        {"up to three quarters", 0.5f * h, 0.25f * h, 0.75f},
        {"down to a fifth", 0.5f * h, 0.8f * h, 0.2f},
        {"above the top", 0.5f * h, -40.0f, 1.0f},
        {"below the bottom", 0.5f * h, h + 40.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Resetting to 0 makes the click case show up as a toggle to 1.
        setHost ("Step1", 0.0f);
        TestWindow window (sequencer);
        MouseEvents mouse (window);
        mouse.drag ({x, bounds.getY() + c.fromY}, {{x, bounds.getY() + c.toY}}, juce::ModifierKeys::leftButtonModifier);
        EXPECT_NEAR (plain ("Step1"), c.expected, 0.01f);
    }
}

TEST_F (StepSequencerTest, DraggingAWholeNumberStepRoundsToItsSteps)
{
    const auto bounds = sequencer.getStep (1).getBounds().toFloat();
    TestWindow window (sequencer);
    MouseEvents mouse (window);
    mouse.drag (bounds.getCentre(), {{bounds.getCentreX(), bounds.getY() + 0.3f * bounds.getHeight()}},
                juce::ModifierKeys::leftButtonModifier);
    // Releasing at 0.3 of the height gives 0.7, and 0.7 x 8 = 5.6 rounds to 6.
    EXPECT_EQ (plain ("Step2"), 6.0f); // 0.7 of 0..8, rounded
}

TEST_F (StepSequencerTest, EachClickIsOneUndoStepAndARightClickOffersTheStepsParameter)
{
    settleUndoHistory();
    {
        TestWindow window (sequencer);
        window.leftClick (centreOf (4));
        // From here on every value is recorded. The two left clicks still count as two undo steps,
        // and the right click adds none.
        treeRecordsEveryValue();
        window.leftClick (centreOf (4));
        window.rightClick (centreOf (6));
    }
    EXPECT_EQ (undoSteps(), 2);
    EXPECT_EQ (plain ("Step5"), 0.25f);
    ASSERT_EQ (recorder.calls, 1);
    ASSERT_EQ (recorder.last.size(), 1u);
    EXPECT_EQ (recorder.last[0].parameter, processor.dsp ("Step7"));
    // The right click reports Step7's parameter under its upper-case name.
    EXPECT_EQ (recorder.last[0].name, "STEP7");
}

TEST_F (StepSequencerTest, ColourGroupsFollowTheResolution)
{
    struct Case
    {
        float resolution;
        const char* pattern; // w: white, m: the main colour; one letter per step
    };
    // Resolution 1 and 0.25 alternate every step, 0.5 gives groups of two and 4 groups of four.
    // Zero and NaN leave every step white.
    const Case cases[] = {
        {1.0f, "wmwmwmwmwmwmwmwm"}, {4.0f, "wwwwmmmmwwwwmmmm"},
        {0.5f, "wwmmwwmmwwmmwwmm"}, {0.25f, "wmwmwmwmwmwmwmwm"},
        {0.0f, "wwwwwwwwwwwwwwww"}, {std::numeric_limits<float>::quiet_NaN(), "wwwwwwwwwwwwwwww"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resolution);
        sequencer.setResolution (c.resolution);
        std::string pattern;
        for (std::size_t i = 0; i < sequencer.getStepCount(); ++i)
            pattern += sequencer.getStep (i).getColor() == juce::Colours::white ? 'w' : 'm';
        EXPECT_EQ (pattern, c.pattern);
    }
    EXPECT_EQ (sequencer.getStep (1).getColor(), juce::Colours::white);
    // The colours are recomputed from scratch, so step 1 regains the main colour.
    sequencer.setResolution (1.0f);
    EXPECT_EQ (sequencer.getStep (1).getColor(), Torvik::orange);
}

TEST_F (StepSequencerTest, AFlashFadesInStepsOfEightHundredthsAndIsNotRestarted)
{
    auto& step = sequencer.getStep (0);
    sequencer.blinkStep (0);
    std::vector<float> alphas;
    for (int tick = 0; tick < 14 && step.getIsBlinking(); ++tick)
    {
        sequencer.update();
        alphas.push_back (step.getBlinkAlpha());
        // A second `blinkStep` while step 0 is flashing must not restart the fade, so the sequence
        // continues from 0.48.
        if (tick == 4)
            sequencer.blinkStep (0); // already flashing
    }
    // Alpha starts at 0.8 and falls by 0.08 per tick to 0. Blinking ends after two ticks at 0,
    // which makes twelve values.
    const std::vector<float> expected{0.8f, 0.72f, 0.64f, 0.56f, 0.48f, 0.4f, 0.32f, 0.24f, 0.16f, 0.08f, 0.0f, 0.0f};
    ASSERT_EQ (alphas.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (alphas[i], expected[i], 1e-5f) << i;
    EXPECT_FALSE (step.getIsBlinking());

    sequencer.blinkStep (0);
    sequencer.update();
    const auto image = render (step);
    const auto corner = image.getPixelAt (step.getWidth() / 2, 4); // above the bar of 0.25: only the flash
    // A fresh flash at 0.8 is 0.8 x 255, about 204, at a point with no bar below it.
    EXPECT_NEAR (corner.getAlpha(), 204, 2);

    // Out-of-range indices are only called, and must just return.
    sequencer.blinkStep (-1);
    sequencer.blinkStep (16);
    sequencer.blinkStep (1000);
}

TEST_F (StepSequencerTest, TheLengthSharesTheWidthAmongTheStepsThatExist)
{
    struct Case
    {
        int length;
        std::size_t shown;
        float columns;
    };
    // At most 16 steps are shown and negative lengths show none. The width is divided by the
    // length but never by less than 1, so a length of 20 narrows the 16 visible steps.
    const Case cases[] = {{16, 16, 16.0f}, {8, 8, 8.0f}, {1, 1, 1.0f}, {20, 16, 20.0f}, {0, 0, 1.0f}, {-3, 0, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        sequencer.setSequencerLength (c.length);
        const float left = sequencer.getLeftMargin();
        const float column = (420.0f - left - sequencer.getRightMargin()) / c.columns;
        for (std::size_t i = 0; i < sequencer.getStepCount(); ++i)
        {
            auto& step = sequencer.getStep (i);
            ASSERT_EQ (step.isVisible(), i < c.shown) << i;
            if (i < c.shown)
            {
                // Positions are truncated to integers separately, so x is left + i x column
                // truncated, not a sum of truncated widths.
                EXPECT_EQ (step.getX(), static_cast<int> (left + static_cast<float> (i) * column));
                EXPECT_EQ (step.getWidth(), static_cast<int> (column));
                EXPECT_EQ (step.getY(), static_cast<int> (sequencer.titleHeight + sequencer.getTopMargin()));
            }
        }
    }
}

TEST_F (StepSequencerTest, TheBarShowsTheNormalisedValue)
{
    // The bar height is the normalised value: 2 of 0..8 is 0.25.
    setHost ("Step2", 2.0f); // a quarter of 0..8
    sequencer.update();
    auto& step = sequencer.getStep (1);
    EXPECT_FLOAT_EQ (step.barHeight(), 0.25f);
    const auto image = render (step);
    const int x = step.getWidth() / 2;
    const int h = step.getHeight();
    // The middle of the step is above a bar of 0.25 and must stay empty; a point an eighth of the
    // height above the bottom lies inside it.
    EXPECT_EQ (image.getPixelAt (x, h / 2).getAlpha(), 0) << "empty above the bar";
    EXPECT_GT (image.getPixelAt (x, h - h / 8).getAlpha(), 90) << "filled inside it";
}

TEST_F (StepSequencerTest, HostAutomationOnAnotherThreadOnlyRaisesFlagsThatTheTickApplies)
{
    std::atomic<bool> done{false};
    // The writer thread toggles three steps between 0 and 1 while the loop below keeps polling. It
    // ends on i = 1999, so the last value is 1.
    std::thread audio (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
                for (const char* id : {"Step1", "Step2", "Step3"})
                    setHost (id, static_cast<float> (i % 2));
            done = true;
        });
    while (! done)
        sequencer.update();
    audio.join();
    // One more tick after `join` applies whatever the last writes flagged.
    sequencer.update();
    EXPECT_EQ (sequencer.getStep (0).barHeight(), 1.0f);
    EXPECT_EQ (sequencer.getStep (2).barHeight(), 1.0f);
}

TEST_F (StepSequencerTest, AStepWithoutAHostParameterDrawsEmptyAndIgnoresClicks)
{
    Parameter missing{99, "Elsewhere", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f};
    // Step 0 uses a parameter the tree does not have and step 1 has none; step 2 is the first one
    // bound to Step1.
    StepSequencerContainer partial (&missing, {nullptr, processor.dsp ("Step1")}, "Partial");
    partial.setBounds (0, 0, 300, 120);
    partial.attach (processor.treeState);
    partial.setSequencerLength (3);
    TestWindow window (partial);
    MouseEvents mouse (window);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const auto centre = partial.getStep (i).getBounds().toFloat().getCentre();
        window.leftClick (centre);
        mouse.drag (centre, {centre.translated (0.0f, -30.0f)}, juce::ModifierKeys::leftButtonModifier);
        // Neither a click nor a drag gives a bar to a step without a host parameter.
        EXPECT_EQ (partial.getStep (i).barHeight(), 0.0f);
    }
    setHost ("Step1", 0.0f);
    window.leftClick (partial.getStep (2).getBounds().toFloat().getCentre());
    // The bound step still toggles Step1 from 0 to 1.
    EXPECT_EQ (plain ("Step1"), 1.0f);
}

TEST_F (StepSequencerTest, AValueWithoutNumberDrawsAnEmptyBar)
{
    host ("Step1").setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    sequencer.update();
    // A NaN value gives an empty bar, and rendering must then go through.
    EXPECT_EQ (sequencer.getStep (0).barHeight(), 0.0f);
    render (sequencer);
}
