/*
 * Tests the curve sequencer editor widget against the product processor's parameter tree, where
 * each of sixteen steps binds a value parameter and a curve-mode parameter. A host change reaches
 * a step through its listener, which only stores the new value. Linking each step's end point to
 * the next step's start waits for the container's update, which plays the role of the editor's
 * tick. The helpers build the container as the product does, turn step positions and display
 * values into container coordinates, and set host parameters. Tests then press, drag and
 * right-click through a test window, or render single steps, footers and the grid and probe their
 * pixels, and read the results back as plain parameter values and undo steps.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/CurveSequencer/CurveSequencerContainer.h"

#include "product/Engine/VeltraneParameterList.h"
#include "product/Processor/VeltraneProcessor.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

namespace
{
using Mode = CurveSequencerStepFooter::CurveMode;

// The ids are one-based and zero-padded, so step 0 gives Step01Value and step 15 gives
// Step16Value.
juce::String valueId (int step)
{
    return juce::String::formatted ("Step%02dValue", step + 1);
}

// Uses the same numbering as valueId: step 4 gives Step05Curve.
juce::String curveId (int step)
{
    return juce::String::formatted ("Step%02dCurve", step + 1);
}

/** The product's grid: fifteen unlabelled lines at m / 14. */
std::vector<CurveSequencerGrid::Line> productLines()
{
    std::vector<CurveSequencerGrid::Line> lines;
    // m runs from 0 to 14, so the lines fall at 0, 1/14, …, 14/14 = 1. Every line has the same
    // last field (0.4), and NewLinesReuseTheLabels expects the grid to stroke such lines as one
    // path.
    for (int m = 0; m < 15; ++m)
        lines.push_back ({static_cast<float> (m) / 14.0f, {}, false, 0.4f});
    return lines;
}

/** Whether a pixel is (mostly) the framework's white, which no step colour comes near. */
bool whitish (juce::Colour pixel)
{
    // The pixel must be more than faintly opaque (alpha above 100), and each of its three channels
    // must be above 150.
    return pixel.getAlpha() > 100 && pixel.getRed() > 150 && pixel.getGreen() > 150 && pixel.getBlue() > 150;
}

/** Whether a pixel within one pixel of p is whitish: where a thin stroke passes, at least one is. */
bool whiteNear (const juce::Image& image, juce::Point<int> p)
{
    // Scans the 3 x 3 block centred on p, so a stroke that antialiasing has spread over
    // neighbouring pixels still counts.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (whitish (image.getPixelAt (p.x + dx, p.y + dy)))
                return true;
    return false;
}

/** The first row from the top of column x whose pixel is opaque in colour: the top edge of a stroked curve (the
    fill under it is at most half opaque); -1 when there is none. */
int curveTop (const juce::Image& image, int x, juce::Colour colour)
{
    // Scanning downwards from row 0 finds the stroke's upper edge before anything drawn below it.
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto pixel = image.getPixelAt (x, y);
        // The alpha floor of 200 skips the at most half-opaque fill, and sameRgb at tolerance 4
        // skips pixels of other colours.
        if (pixel.getAlpha() >= 200 && sameRgb (pixel, colour, 4))
            return y;
    }
    return -1;
}

// Fixture over the product processor. The loops in makeSequencer step the kernel ids by 2, so step
// k's value parameter is FirstStepValue + 2k and its curve parameter is FirstStepCurve + 2k.
class CurveSequencerTest : public ProcessorWidgetTest<VeltraneProcessor>
{
protected:
    // Looks a kernel DSP parameter up by its numeric id, cast to the int that getDSPParameter
    // takes.
    Parameter* stepParameter (unsigned long id)
    {
        return processor.getKernel()->getParameters()->getDSPParameter (static_cast<int> (id));
    }

    /** Made as the container builder makes it (Step01Value, then Step02Value to Step16Value, then Step01Curve to
        Step16Curve, cut to count in all), shown without a title at the size of the product's section, attached
        and brought up to date. */
    std::unique_ptr<CurveSequencerContainer> makeSequencer (std::size_t count = 32)
    {
        using namespace VeltraneParameterId;
        // others leaves out Step01Value, which goes to the constructor on its own.
        std::vector<Parameter*> others;
        for (unsigned long k = 1; k < 16; ++k)
            others.push_back (stepParameter (FirstStepValue + 2 * k));
        // 15 further values plus 16 curves make 31 entries.
        for (unsigned long k = 0; k < 16; ++k)
            others.push_back (stepParameter (FirstStepCurve + 2 * k));
        // Keeps the first count - 1 entries. With the default 32 all 31 stay; with 16 only the 15
        // values stay, which gives value-only steps.
        others.resize (count - 1);

        auto sequencer = std::make_unique<CurveSequencerContainer> (stepParameter (FirstStepValue), others, "");
        sequencer->setDisplayTitle (false);
        // 700 x 230 is the product section's size. at() and footerOf() read the grid's bounds
        // after this layout.
        sequencer->setBounds (0, 0, 700, 230);
        // Right clicks report to the fixture's recorder, which the tests read through calls and
        // last.
        sequencer->delegate = &recorder;
        // Attaching reads each parameter's current value into its step, and the update then links
        // the end points. The first test checks both right after makeSequencer returns.
        sequencer->attach (processor.treeState);
        sequencer->update();
        return sequencer;
    }

    /** What the product's editor sets once it is built. */
    static void configureAsProduct (CurveSequencerContainer& sequencer, bool snap)
    {
        // Tests that skip configureAsProduct keep the container's default labelled lines: seven
        // labels, one of which reads 3/4.
        sequencer.setLines (productLines());
        sequencer.setReferecenceValues (0.5f, 0.5f);
        sequencer.setSnap (snap);
    }

    static float curveAreaHeight (const CurveSequencerContainer& sequencer)
    {
        // The curve area is the top shapeRatio fraction of the grid's height, and the footer strip
        // lies below it. The step tests take the fraction as 0.88; with sixteen value-only
        // parameters it is 1 and there is no strip.
        return sequencer.shapeRatio * static_cast<float> (sequencer.grid->getHeight());
    }

    /** The point at display value v of the curve area, at position x in steps (container coordinates). */
    static juce::Point<float> at (const CurveSequencerContainer& sequencer, float x, float v)
    {
        const auto grid = sequencer.grid->getBounds().toFloat();
        // x counts steps over grid->length, which follows the active length. With length 16 and
        // grid width W, x = 6.5 maps to 6.5 W / 16 from the grid's left. v = 1 is the grid's top
        // and v = 0 the bottom of the curve area, not of the grid.
        return {grid.getX() + x * grid.getWidth() / static_cast<float> (sequencer.grid->length),
                grid.getY() + (1.0f - v) * curveAreaHeight (sequencer)};
    }

    /** The middle of step k's footer (container coordinates). */
    static juce::Point<float> footerOf (const CurveSequencerContainer& sequencer, int k)
    {
        const auto grid = sequencer.grid->getBounds().toFloat();
        const float s = curveAreaHeight (sequencer);
        // Halfway between the curve area's bottom (s) and the grid's bottom, so the point lies in
        // the middle of the footer strip, centred on step k.
        return {at (sequencer, static_cast<float> (k) + 0.5f, 0.0f).x, grid.getY() + 0.5f * (s + grid.getHeight())};
    }

    void setAllCurves (Mode mode)
    {
        // Each host write runs the step's listener at once. The float value of a mode is its
        // parameter value; by the tests below, linear is 1 and ramp down is 3.
        for (int k = 0; k < 16; ++k)
            setHost (curveId (k), static_cast<float> (mode));
    }
};
} // namespace

// The host values are set before the container exists and must still show after makeSequencer
// attaches and updates. Step 2 is set to ramp down, so step 1 must end at 1.0 while step 2 ends at
// step 3's untouched 0.5.
TEST_F (CurveSequencerTest, AttachingShowsEveryStepsValueAndModeAndLinksTheEndPointsAtTheNextTick)
{
    setHost (valueId (2), 0.25f);
    setHost (curveId (2), 3.0f);
    auto sequencer = makeSequencer();

    auto& third = sequencer->getStep (2);
    EXPECT_FLOAT_EQ (third.value.load(), 0.25f);
    EXPECT_EQ (third.curve.load(), Mode::CurveRampDown);
    EXPECT_EQ (third.footer->curveMode.load(), Mode::CurveRampDown);
    EXPECT_FLOAT_EQ (sequencer->getStep (1).nextValue, 1.0f) << "a ramp down starts at the top";
    EXPECT_FLOAT_EQ (sequencer->getStep (2).nextValue, 0.5f);
    for (int k : {0, 5, 15})
    {
        // Steps the test leaves alone keep the tree's defaults: value 0.5 and mode 1 (linear).
        EXPECT_FLOAT_EQ (sequencer->getStep (k).value.load(), 0.5f) << k;
        EXPECT_EQ (sequencer->getStep (k).curve.load(), Mode::CurveLinear) << k;
        // parameters[0] is the step's value parameter and parameters[1] its curve parameter.
        EXPECT_EQ (sequencer->getStep (k).parameters[0]->name, valueId (k).toStdString());
        EXPECT_EQ (sequencer->getStep (k).parameters[1]->name, curveId (k).toStdString());
    }
}

// Calls the step's listener directly with raw floats. 2.5 rounds up to 3, 1.5 to 2, 1.4 down to 1,
// and NaN falls back to 0. 7 stays 7, beyond the five modes this file draws, so there is no
// clamping here.
TEST_F (CurveSequencerTest, CurveModesRoundToTheNearestModeWithHalvesAwayFromZero)
{
    struct Case
    {
        float parameterValue;
        int mode;
    };
    const Case cases[] = {{2.6f, 3}, {2.5f, 3}, {1.5f, 2}, {1.4f, 1}, {0.49f, 0}, {4.0f, 4}, {7.0f, 7},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    auto sequencer = makeSequencer();
    auto& step = sequencer->getStep (4);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterValue);
        // The mode must reach the footer as well, since the footer draws the icon from its own
        // curveMode.
        step.parameterChanged (curveId (4), c.parameterValue);
        EXPECT_EQ (step.curve.load(), c.mode);
        EXPECT_EQ (step.footer->curveMode.load(), c.mode);
        EXPECT_FLOAT_EQ (step.value.load(), 0.5f) << "a mode change leaves the value";
    }
}

TEST_F (CurveSequencerTest, HostChangesAreStoredAtOnceAndReachTheNeighbourOnlyAtTheEditorsTick)
{
    auto sequencer = makeSequencer();
    auto& fourth = sequencer->getStep (3);

    // Stores at once and raises needsRepaint. Only update() copies the value into step 3's
    // nextValue, and update() also clears the flag.
    setHost (valueId (4), 0.9f);
    EXPECT_NEAR (sequencer->getStep (4).value.load(), 0.9f, 1e-6f);
    EXPECT_TRUE (sequencer->getStep (4).needsRepaint.load());
    EXPECT_FLOAT_EQ (fourth.nextValue, 0.5f) << "the listener only stores";
    sequencer->update();
    EXPECT_NEAR (fourth.nextValue, 0.9f, 1e-6f);
    EXPECT_FALSE (sequencer->getStep (4).needsRepaint.load());

    // Ramp down on step 4 moves step 3's end point to 1.0 at the next update, although step 4's
    // value stays 0.9.
    setHost (curveId (4), 3.0f);
    EXPECT_NEAR (fourth.nextValue, 0.9f, 1e-6f);
    sequencer->update();
    EXPECT_FLOAT_EQ (fourth.nextValue, 1.0f) << "a mode change alone moves the previous end point";

    // The links wrap around, so step 15 ends at step 0's value.
    setHost (valueId (0), 0.1f);
    sequencer->update();
    EXPECT_NEAR (sequencer->getStep (15).nextValue, 0.1f, 1e-6f) << "the last step ends where the first begins";
}

// A second thread plays host automation with 2000 pairs of writes while this thread keeps updating
// and rendering, as the editor's tick would. Value and curve are read with load(), and the checks
// run after join and one last update.
TEST_F (CurveSequencerTest, HostAutomationOnAnotherThreadReachesTheStepsAtTheirTicks)
{
    auto sequencer = makeSequencer();
    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                // Step i % 16 gets value (i % 11) / 10, from 0 to 1 in tenths, and mode i % 5.
                setHost (valueId (i % 16), static_cast<float> (i % 11) / 10.0f);
                setHost (curveId (i % 16), static_cast<float> (i % 5));
            }
            done = true;
        });
    while (! done)
    {
        sequencer->update();
        render (*sequencer);
    }
    audio.join();
    sequencer->update();

    // Step k last saw i = 1984 + k.
    for (int k = 0; k < 16; ++k)
    {
        // 1984 = 124 * 16, so i = 1984 + k is the last i with i % 16 == k. For k = 3, i = 1987
        // gives value 1987 % 11 = 7, so 0.7, and mode 1987 % 5 = 2.
        const int i = 1984 + k;
        EXPECT_NEAR (sequencer->getStep (k).value.load(), static_cast<float> (i % 11) / 10.0f, 1e-6f) << k;
        EXPECT_EQ (sequencer->getStep (k).curve.load(), i % 5) << k;
    }
    const auto& last = sequencer->getStep (15);
    const auto& first = sequencer->getStep (0);
    // For step 0, i = 1984 gives mode 1984 % 5 = 4, not ramp down, so step 15 must end at step 0's
    // value, 1984 % 11 / 10 = 0.4.
    EXPECT_FLOAT_EQ (last.nextValue, first.curve.load() == Mode::CurveRampDown ? 1.0f : first.value.load());
}

TEST_F (CurveSequencerTest, APressSetsTheStepUnderThePointerAtOnceSnappedToTheNearestDrawnLine)
{
    struct Case
    {
        const char* name;
        bool snap;
        float amount;
        float pressedAt;
        float expected;
        float tolerance;
    };
    // The free case allows two units of this size. Snapped cases must land on a line exactly.
    const float pixel = 1.0f / 190.0f;
    // Snapping goes to the nearest line m/14: 0.4 * 14 = 5.6 gives 6/14, 0.98 gives 14/14 and 0.03
    // gives 0. With amount 2 these cases expect a line L to be drawn at 0.5 + (L - 0.5) / 2, and
    // the press stores that drawn position. So 13/14 lies at 5/7, about 0.714, the line nearest
    // 0.71.
    const Case cases[] = {
        {"free", false, 1.0f, 0.4f, 0.4f, 2.0f * pixel},
        {"snapped to 6/14", true, 1.0f, 0.4f, 6.0f / 14.0f, 1e-5f},
        {"snapped to the top line", true, 1.0f, 0.98f, 1.0f, 1e-5f},
        {"snapped to the bottom line", true, 1.0f, 0.03f, 0.0f, 1e-5f},
        {"zoomed: the line of 1.0 is drawn and snapped at 0.75", true, 2.0f, 0.745f, 0.75f, 1e-5f},
        {"zoomed: the line of 13/14 lies at 5/7", true, 2.0f, 0.71f, 0.5f + (13.0f / 14.0f - 0.5f) / 2.0f, 1e-5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto sequencer = makeSequencer();
        configureAsProduct (*sequencer, c.snap);
        sequencer->setAmount (c.amount);
        TestWindow window (*sequencer);

        window.leftClick (at (*sequencer, 6.5f, c.pressedAt));
        EXPECT_NEAR (plain (valueId (6)), c.expected, c.tolerance);
        EXPECT_NEAR (sequencer->getStep (6).value.load(), c.expected, c.tolerance);
        // Steps 5 and 7 are checked to show that a press writes no neighbour.
        EXPECT_FLOAT_EQ (plain (valueId (5)), 0.5f);
        EXPECT_FLOAT_EQ (plain (valueId (7)), 0.5f);
    }
}

TEST_F (CurveSequencerTest, ADragThatLeavesTheCurveAreaDownwardsSetsZeroAndAnEmptyLineListSnapsToTheTop)
{
    auto sequencer = makeSequencer();
    configureAsProduct (*sequencer, true);
    TestWindow window (*sequencer);
    MouseEvents mouse (window);

    // The drag ends on step 2's own footer, below the curve area. The value drag clamps there to 0
    // instead of acting as a footer press.
    mouse.drag (at (*sequencer, 2.5f, 0.8f), {footerOf (*sequencer, 2)}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_FLOAT_EQ (plain (valueId (2)), 0.0f);
    EXPECT_EQ (sequencer->getStep (2).curve.load(), Mode::CurveLinear) << "a value drag never touches a mode";

    // With no lines to snap to, even a press at 0.2 snaps to the top, 1.0.
    sequencer->setLines ({});
    window.leftClick (at (*sequencer, 3.5f, 0.2f));
    EXPECT_FLOAT_EQ (plain (valueId (3)), 1.0f);
}

TEST_F (CurveSequencerTest, OnePressDragAndReleaseAcrossStepsIsOneUndoTransaction)
{
    auto sequencer = makeSequencer();
    TestWindow window (*sequencer);
    MouseEvents mouse (window);
    // Lets the values that makeSequencer's attach produced be recorded and then clears them, so
    // the count at the end covers only this test's gestures.
    settleUndoHistory();

    // The tree records its changes on its timer: letting it run between the events shows whether any of them
    // began a transaction of its own.
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // A move without buttons comes first, a second after the last mouse event, so the press that
    // follows is a fresh gesture.
    mouse.send (at (*sequencer, 2.5f, 0.2f), {}, 1000);
    mouse.send (at (*sequencer, 2.5f, 0.2f), left);
    treeRecordsEveryValue();
    // The press at step 2 and the points at steps 5 and 9 are single events. The steps between
    // them (3, 4, 6, 7, 8) are never under the pointer at an event.
    mouse.send (at (*sequencer, 5.5f, 0.8f), left);
    treeRecordsEveryValue();
    mouse.send (at (*sequencer, 9.5f, 0.3f), left);
    treeRecordsEveryValue();
    mouse.send (at (*sequencer, 9.5f, 0.3f), {});

    const float pixel = 1.0f / 190.0f;
    EXPECT_NEAR (plain (valueId (2)), 0.2f, 2.0f * pixel);
    EXPECT_NEAR (plain (valueId (5)), 0.8f, 2.0f * pixel);
    EXPECT_NEAR (plain (valueId (9)), 0.3f, 2.0f * pixel);
    EXPECT_FLOAT_EQ (plain (valueId (4)), 0.5f) << "only the steps under the pointer change";

    // A separate gesture: the footer click moves step 12 from linear (1) to the next mode (2).
    window.leftClick (footerOf (*sequencer, 12));
    EXPECT_EQ (plain (curveId (12)), 2.0f);

    // Two steps, one for the whole drag and one for the click. A step recorded per event, between
    // the timer runs above, would raise the count.
    EXPECT_EQ (undoSteps(), 2);
    for (int k : {2, 5, 9})
        EXPECT_FLOAT_EQ (plain (valueId (k)), 0.5f) << k;
    EXPECT_EQ (plain (curveId (12)), 1.0f);
}

TEST_F (CurveSequencerTest, AClickOnAFooterCyclesThatStepsMode)
{
    // Pairs of (mode before, mode after one footer click). The cycle runs flat to linear, ramp up
    // to ramp down, and wraps from smooth back to flat.
    const std::pair<Mode, Mode> cases[] = {{Mode::CurveFlat, Mode::CurveLinear},
                                           {Mode::CurveRampUp, Mode::CurveRampDown},
                                           {Mode::CurveSmooth, Mode::CurveFlat}};
    auto sequencer = makeSequencer();
    TestWindow window (*sequencer);
    for (const auto& [before, after] : cases)
    {
        SCOPED_TRACE (before);
        setHost (curveId (9), static_cast<float> (before));
        window.leftClick (footerOf (*sequencer, 9));
        EXPECT_EQ (plain (curveId (9)), static_cast<float> (after));
        EXPECT_EQ (sequencer->getStep (9).curve.load(), after);
        // The neighbouring footers 8 and 10 keep the default mode 1.
        EXPECT_EQ (plain (curveId (8)), 1.0f);
        EXPECT_EQ (plain (curveId (10)), 1.0f);
        EXPECT_FLOAT_EQ (plain (valueId (9)), 0.5f) << "a footer click sets no value";
    }
}

TEST_F (CurveSequencerTest, ADragAcrossFootersCopiesThePressedStepsModeAndCyclesOnlyWhenReleasedWhereItBegan)
{
    auto sequencer = makeSequencer();
    TestWindow window (*sequencer);
    MouseEvents mouse (window);
    // The pressed step's mode is ramp up (2), which the first drag is expected to copy.
    setHost (curveId (3), static_cast<float> (Mode::CurveRampUp));

    // Crossing footers 4 to 7 copies mode 2 into each of them without cycling step 3, because the
    // release is away from the start. Step 8 is never reached and stays 1.
    mouse.drag (footerOf (*sequencer, 3),
                {footerOf (*sequencer, 4), footerOf (*sequencer, 5), footerOf (*sequencer, 6), footerOf (*sequencer, 7)},
                juce::ModifierKeys::leftButtonModifier);
    for (int k = 3; k <= 7; ++k)
        EXPECT_EQ (plain (curveId (k)), 2.0f) << k;
    EXPECT_EQ (plain (curveId (8)), 1.0f);
    EXPECT_EQ (plain (curveId (2)), 1.0f);

    // This drag leaves step 3 and returns to it. On release the press cycles step 3 from 2 to 3,
    // while step 9, crossed on the way, still took the copied 2.
    mouse.drag (footerOf (*sequencer, 3), {footerOf (*sequencer, 9), footerOf (*sequencer, 3)},
                juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (plain (curveId (3)), 3.0f) << "released where it began: the press cycles";
    EXPECT_EQ (plain (curveId (9)), 2.0f) << "passed on the way";
}

TEST_F (CurveSequencerTest, RightClicksOfferTheStepParameterUnderThePointerAndEditNothing)
{
    auto sequencer = makeSequencer();
    configureAsProduct (*sequencer, true);
    TestWindow window (*sequencer);
    MouseEvents mouse (window);

    // A right click in the curve area offers one entry, step 4's value parameter.
    window.rightClick (at (*sequencer, 4.5f, 0.9f));
    ASSERT_EQ (recorder.calls, 1);
    ASSERT_EQ (recorder.last.size(), 1u);
    EXPECT_EQ (recorder.last[0].name, "Step05Value");
    EXPECT_EQ (recorder.last[0].parameter, sequencer->getStep (4).parameters[0]);

    // On a footer the offered parameter is the step's curve parameter.
    window.rightClick (footerOf (*sequencer, 4));
    ASSERT_EQ (recorder.calls, 2);
    EXPECT_EQ (recorder.last[0].name, "Step05Curve");
    EXPECT_EQ (recorder.last[0].parameter, sequencer->getStep (4).parameters[1]);

    // Each right-button drag counts one call in all, whatever points it passes, and neither drag
    // writes a value or a mode.
    mouse.drag (at (*sequencer, 1.5f, 0.1f), {at (*sequencer, 3.5f, 0.9f), at (*sequencer, 6.5f, 0.2f)},
                juce::ModifierKeys::rightButtonModifier);
    mouse.drag (footerOf (*sequencer, 1), {footerOf (*sequencer, 3)}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (recorder.calls, 4);
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_FLOAT_EQ (plain (valueId (k)), 0.5f) << k;
        EXPECT_EQ (plain (curveId (k)), 1.0f) << k;
    }
}

// Length 8 hides steps 8 to 15. Step 7 wraps to step 0, and hidden steps keep their stored values
// and their parameters.
TEST_F (CurveSequencerTest, ALengthOfEightHidesTheLastStepsWhichKeepTheirValuesAndLinksStepSevenToStepZero)
{
    auto sequencer = makeSequencer();
    setHost (valueId (0), 0.3f);
    setHost (valueId (11), 0.9f);
    sequencer->update();
    sequencer->setSequencerLength (8);

    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (sequencer->getStep (k).isVisible(), k < 8) << k;
    EXPECT_NEAR (plain (valueId (11)), 0.9f, 1e-6f);
    EXPECT_NEAR (sequencer->getStep (11).value.load(), 0.9f, 1e-6f);
    EXPECT_NEAR (sequencer->getStep (7).nextValue, 0.3f, 1e-6f);
    // Eight columns share the grid's width, each rounded up, in the same layout that
    // StepsFillTheGridSideBySide checks.
    EXPECT_EQ (sequencer->getStep (7).getWidth(), static_cast<int> (std::ceil (sequencer->grid->getWidth() / 8.0f)));

    setHost (valueId (10), 0.1f);
    sequencer->update();
    EXPECT_NEAR (sequencer->getStep (7).nextValue, 0.3f, 1e-6f) << "a hidden step links nothing";

    // Ramp down on step 0 makes step 7 end at 1.0, just as step 15 does at length 16.
    setHost (curveId (0), static_cast<float> (Mode::CurveRampDown));
    sequencer->update();
    EXPECT_FLOAT_EQ (sequencer->getStep (7).nextValue, 1.0f);

    // Touch indices are clamped to the active steps.
    TestWindow window (*sequencer);
    MouseEvents mouse (window);
    // at() now divides by 8, so x = 9 lies past the grid's right edge and x = -1 left of step 0.
    // The final points still set steps 7 and 0 (0.7 and 0.2), and step 8 stays 0.5.
    mouse.drag (at (*sequencer, 6.5f, 0.5f), {at (*sequencer, 9.0f, 0.7f)}, juce::ModifierKeys::leftButtonModifier);
    mouse.drag (at (*sequencer, 0.5f, 0.5f), {at (*sequencer, -1.0f, 0.2f)}, juce::ModifierKeys::leftButtonModifier);
    const float pixel = 1.0f / 190.0f;
    EXPECT_NEAR (plain (valueId (7)), 0.7f, 2.0f * pixel);
    EXPECT_NEAR (plain (valueId (0)), 0.2f, 2.0f * pixel);
    EXPECT_NEAR (plain (valueId (8)), 0.5f, 1e-6f);
}

// For lengths 16, 8 and 5 the test probes the middle row of the footer strip. Within a pixel of i
// * column there must be paint, a divider. At (i - 0.5) * column, the middle of the column before
// it, there must be none.
TEST_F (CurveSequencerTest, TheGridDrawsOneColumnPerActiveStep)
{
    auto sequencer = makeSequencer();
    configureAsProduct (*sequencer, false);
    const auto& grid = *sequencer->grid;
    for (int length : {16, 8, 5})
    {
        SCOPED_TRACE (length);
        sequencer->setSequencerLength (length);
        const auto image = render (*sequencer->grid);
        const float column = static_cast<float> (grid.getWidth()) / static_cast<float> (length);
        // The footer strip holds no value line: only the dividers show there.
        const int y = juce::roundToInt (0.5f * (curveAreaHeight (*sequencer) + static_cast<float> (grid.getHeight())));
        for (int i = 1; i < length; ++i)
        {
            const int x = static_cast<int> (static_cast<float> (i) * column);
            EXPECT_TRUE (anyPaint (image, {x - 1, y, 3, 1})) << "divider " << i;
            EXPECT_FALSE (anyPaint (image, {juce::roundToInt ((static_cast<float> (i) - 0.5f) * column), y, 1, 1}))
                << "middle of column " << i;
        }
    }
}

TEST_F (CurveSequencerTest, ResolutionColoursTheStepsInBeatGroups)
{
    struct Case
    {
        float resolution;
        int group;
    };
    // Resolution 0.5 groups steps in pairs, 1 and above groups that many steps, and 0.25 and
    // 0.0625 give groups of one.
    const Case cases[] = {{0.0625f, 1}, {0.25f, 1}, {0.5f, 2}, {1.0f, 1}, {3.0f, 3}, {4.0f, 4}, {16.0f, 16}};
    auto sequencer = makeSequencer();
    sequencer->setMainColor (Torvik::green);
    const auto darker = Torvik::green.darker (0.3f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resolution);
        sequencer->setResolution (c.resolution);
        for (int k = 0; k < 16; ++k)
        {
            const auto& step = sequencer->getStep (k);
            // Groups alternate between the main colour and darker(0.3). With resolution 3, steps 0
            // to 2 are green, 3 to 5 darker, 6 to 8 green again.
            EXPECT_EQ (step.colour, (k / c.group) % 2 == 0 ? Torvik::green : darker) << k;
            EXPECT_EQ (step.footer->colour, step.colour) << k;
        }
    }
}

TEST_F (CurveSequencerTest, ABlinkLastsTwelveUpdatesPerBeatAndFadesFromEightTenths)
{
    struct Case
    {
        float resolution;
        float duration;
    };
    // The duration in updates is 12 / resolution: 4 gives 3, 8 gives 1.5, and 1/16 gives 192.
    const Case cases[] = {{4.0f, 3.0f}, {8.0f, 1.5f}, {0.0625f, 192.0f}, {1.0f, 12.0f}, {16.0f, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resolution);
        auto sequencer = makeSequencer();
        sequencer->setResolution (c.resolution);
        sequencer->blinkStep (5);
        EXPECT_FLOAT_EQ (sequencer->getStep (5).blinkDuration, c.duration);
        EXPECT_TRUE (sequencer->getStep (5).isBlinking);
    }

    auto sequencer = makeSequencer();
    auto& step = sequencer->getStep (5);
    sequencer->blinkStep (5);
    std::vector<float> alphas;
    // The i == 0 term makes sure the first update runs. Fourteen entries are needed, so the step
    // must still report blinking after the thirteenth update even though that update's alpha is
    // already 0.
    for (int i = 0; i < 14 && (i == 0 || step.isBlinking); ++i)
    {
        sequencer->update();
        alphas.push_back (step.blinkAlpha);
    }
    ASSERT_EQ (alphas.size(), 14u);
    // With n counting from 0 at the first update, these match an alpha of 0.8 * (12 - n) / 12: n =
    // 1 gives 0.8 * 11/12, n = 11 gives 0.8/12, and n = 12 gives 0.
    EXPECT_FLOAT_EQ (alphas[0], 0.8f);
    EXPECT_NEAR (alphas[1], 0.8f * 11.0f / 12.0f, 1e-6f);
    EXPECT_NEAR (alphas[11], 0.8f / 12.0f, 1e-6f);
    EXPECT_FLOAT_EQ (alphas[12], 0.0f);
    // The fourteenth update, n = 13, passes the duration, ends the blink and resets the counter.
    EXPECT_FALSE (step.isBlinking);
    EXPECT_EQ (step.blinkCounter, 0);

    // With a duration of 1.5, n = 1 leaves 0.8 * 0.5 / 1.5, and n = 2 passes 1.5 and ends the
    // blink.
    sequencer->setResolution (8.0f);
    sequencer->blinkStep (5);
    sequencer->update();
    EXPECT_FLOAT_EQ (step.blinkAlpha, 0.8f);
    sequencer->update();
    EXPECT_NEAR (step.blinkAlpha, 0.8f * 0.5f / 1.5f, 1e-6f);
    sequencer->update();
    EXPECT_FALSE (step.isBlinking);
}

TEST_F (CurveSequencerTest, ABlinkWaitsWhileItsStepIsGreyOrHasAChangeToShow)
{
    auto sequencer = makeSequencer();
    auto& step = sequencer->getStep (2);
    sequencer->blinkStep (2);
    sequencer->update();
    ASSERT_EQ (step.blinkCounter, 1);

    // The host change raises needsRepaint on step 2, and the update that shows it leaves
    // blinkCounter where it was.
    setHost (valueId (2), 0.7f);
    sequencer->update();
    EXPECT_EQ (step.blinkCounter, 1) << "the update that shows a change does not advance the blink";

    sequencer->blinkStep (2);
    EXPECT_EQ (step.blinkCounter, 1) << "a new blink of a blinking step keeps its counter";

    // Neither update while grey advances the counter. The first update after grey is lifted does,
    // to 2.
    sequencer->setIsGrey (true);
    sequencer->update();
    sequencer->update();
    EXPECT_EQ (step.blinkCounter, 1);
    sequencer->setIsGrey (false);
    sequencer->update();
    EXPECT_EQ (step.blinkCounter, 2);
}

TEST_F (CurveSequencerTest, ABlinkingStepIsCoveredInWhiteThatFades)
{
    auto sequencer = makeSequencer();
    configureAsProduct (*sequencer, false);
    sequencer->blinkStep (5);
    sequencer->update();

    // Above the level curves, away from the lines, the dividers and the randomness bar.
    const auto probe = [&sequencer] (int k) { return at (*sequencer, static_cast<float> (k) + 0.3f, 0.9f).toInt(); };
    auto image = render (*sequencer);
    const auto blinking = image.getPixelAt (probe (5).x, probe (5).y);
    EXPECT_TRUE (whitish (blinking)) << blinking.toDisplayString (true);
    // 0.8 * 255 = 204, with 6 allowed for rounding.
    EXPECT_NEAR (blinking.getAlpha(), 0.8f * 255.0f, 6.0f);
    EXPECT_EQ (image.getPixelAt (probe (6).x, probe (6).y).getAlpha(), 0) << "its neighbour does not blink";

    // Six more updates put the counter at 6, so the alpha becomes 0.8 * 6/12 * 255 = 102.
    for (int i = 0; i < 6; ++i)
        sequencer->update();
    image = render (*sequencer);
    EXPECT_NEAR (image.getPixelAt (probe (5).x, probe (5).y).getAlpha(), 0.8f * 6.0f / 12.0f * 255.0f, 6.0f);

    // Eight more updates (counter 14) pass the duration of 12, and nothing paints there.
    for (int i = 0; i < 8; ++i)
        sequencer->update();
    image = render (*sequencer);
    EXPECT_EQ (image.getPixelAt (probe (5).x, probe (5).y).getAlpha(), 0);
}

TEST_F (CurveSequencerTest, ResetWritesTheReferenceValueIntoAllSixteenStepsHiddenOnesIncluded)
{
    auto sequencer = makeSequencer();
    configureAsProduct (*sequencer, false);
    // Length 4 hides twelve steps, and every step gets a different host value before the reset.
    sequencer->setSequencerLength (4);
    for (int k = 0; k < 16; ++k)
        setHost (valueId (k), static_cast<float> (k) / 16.0f);
    setHost (curveId (12), 4.0f);

    // Every one of the sixteen values becomes 0.5, the value configureAsProduct gave
    // setReferecenceValues. Curve parameters are not written.
    sequencer->reset();
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_FLOAT_EQ (plain (valueId (k)), 0.5f) << k;
        EXPECT_FLOAT_EQ (sequencer->getStep (k).value.load(), 0.5f) << k;
    }
    EXPECT_EQ (plain (curveId (12)), 4.0f) << "modes stay";
}

TEST_F (CurveSequencerTest, EachModeDrawsItsCurveFromStartToEnd)
{
    struct Case
    {
        const char* name;
        Mode mode;
        float value;
        float next;
        /** The curve's value at a tenth, half and nine tenths of the step's width. */
        float expected[3];
    };
    // Cosine ease at a tenth: 0.5 * (1 - cos(0.1 pi)), about 0.0245, so the smooth curve starts
    // near 0.2147.
    const float eased = 0.5f * (1.0f - std::cos (0.1f * juce::MathConstants<float>::pi));
    // Expected values with value 0.2 and next 0.8. Linear is 0.2 + 0.6x. Ramp up rises from the
    // value to 1.0 as 0.2 + 0.8x, and ramp down falls from 1.0 to the value. Flat, and any mode
    // outside the five, stays at the value.
    const Case cases[] = {
        {"flat", Mode::CurveFlat, 0.3f, 0.9f, {0.3f, 0.3f, 0.3f}},
        {"linear", Mode::CurveLinear, 0.2f, 0.8f, {0.26f, 0.5f, 0.74f}},
        {"ramp up", Mode::CurveRampUp, 0.2f, 0.8f, {0.28f, 0.6f, 0.92f}},
        {"ramp down", Mode::CurveRampDown, 0.2f, 0.8f, {0.92f, 0.6f, 0.28f}},
        {"smooth", Mode::CurveSmooth, 0.2f, 0.8f, {0.2f + 0.6f * eased, 0.5f, 0.8f - 0.6f * eased}},
        {"outside the modes: flat", static_cast<Mode> (9), 0.6f, 0.1f, {0.6f, 0.6f, 0.6f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A bare step with no parameters and no container, drawn only from the fields set below.
        CurveSequencerStep step (0, nullptr, nullptr);
        step.setBounds (0, 0, 200, 250);
        step.setColor (Torvik::orange);
        step.value = c.value;
        step.nextValue = c.next;
        step.curve = c.mode;
        // The curve area of a 250-pixel step is 0.88 * 250 = 220 pixels high.
        const float s = 0.88f * 250.0f;
        // curveTop finds the stroke's upper edge. Adding 0.75 line widths, half of a
        // 1.5-line-width stroke, brings it to the curve's centre, within 2 pixels.
        const float halfStroke = 0.75f * CommonLookAndFeel::getLineWidth();
        const auto image = render (step);
        const float xs[] = {0.1f, 0.5f, 0.9f};
        for (int i = 0; i < 3; ++i)
        {
            const int top = curveTop (image, juce::roundToInt (xs[i] * 200.0f), Torvik::orange);
            EXPECT_NEAR (static_cast<float> (top) + halfStroke, (1.0f - c.expected[i]) * s, 2.0f) << xs[i];
        }
    }
}

TEST_F (CurveSequencerTest, TheAreaBetweenTheCurveAndTheBaselineIsFilled)
{
    CurveSequencerStep step (0, nullptr, nullptr);
    step.setBounds (0, 0, 100, 250);
    step.value = 0.2f;
    step.baselineValue = 0.5f;
    const float s = 0.88f * 250.0f;
    const auto image = render (step);
    // Reads the alpha in column 30 at the row of display value v.
    const auto alphaAt = [&image, s] (float v) { return image.getPixelAt (30, juce::roundToInt ((1.0f - v) * s)).getAlpha(); };

    // With value 0.2 and baseline 0.5, the fill spans display values 0.2 to 0.5. 0.35 lies inside
    // it, 0.7 above the baseline, and 0.1 below the curve.
    EXPECT_GT (alphaAt (0.35f), 40) << "between the middle and the curve, below the curve";
    EXPECT_LT (alphaAt (0.35f), 140) << "the fill is at most half opaque";
    EXPECT_EQ (alphaAt (0.7f), 0) << "above the baseline";
    EXPECT_EQ (alphaAt (0.1f), 0) << "below the curve";
}

TEST_F (CurveSequencerTest, RandomnessBarsAndThePlayheadShowOnlyWhileTheStepIsNotGrey)
{
    auto sequencer = makeSequencer();
    sequencer->setRandomness (0.4f);
    // The two floats are a position in steps and a value. 3.25 lands a quarter of the way into
    // step 3, at value 0.7.
    const float feed[2] = {3.25f, 0.7f};
    sequencer->playhead = feed;
    sequencer->update();
    auto& step = sequencer->getStep (3);
    // Randomness 0.4 is copied into each step's range at the update.
    EXPECT_FLOAT_EQ (step.range, 0.4f);
    EXPECT_FLOAT_EQ (step.playheadPosition, 0.25f);
    EXPECT_FLOAT_EQ (step.playheadValue, 0.7f);

    const float s = step.shapeRatio * static_cast<float> (step.getHeight());
    const int barX = step.getWidth() / 2;
    // Display value 0.68, 0.18 above the step's value 0.5, lies inside the bar and clear of the
    // curve.
    const int barTop = juce::roundToInt ((1.0f - 0.5f - 0.18f) * s); // inside the bar, clear of the curve
    const int playheadX = juce::roundToInt (0.25f * static_cast<float> (step.getWidth()));
    const auto bar = step.colour.brighter (0.3f);

    auto image = render (step);
    EXPECT_GT (image.getPixelAt (barX, barTop).getAlpha(), 150);
    EXPECT_TRUE (sameRgb (image.getPixelAt (barX, barTop), bar, 6)) << image.getPixelAt (barX, barTop).toDisplayString (true);
    // The playhead is white both near the top (row 3) and at row 0.3 * s, the row of its value
    // 0.7.
    EXPECT_TRUE (sameRgb (image.getPixelAt (playheadX, 3), Torvik::white, 6));
    EXPECT_TRUE (sameRgb (image.getPixelAt (playheadX, juce::roundToInt (0.3f * s)), Torvik::white, 6))
        << "the playhead's dot at its value";

    sequencer->setIsGrey (true);
    image = render (step);
    // Grey hides the bar and the playhead and draws the curve at a fifth of its alpha.
    EXPECT_LT (image.getPixelAt (barX, barTop).getAlpha(), 80);
    EXPECT_LT (image.getPixelAt (playheadX, 3).getAlpha(), 80);
    EXPECT_LE (strongestAlphaOf (image, step.colour, {0, 0, step.getWidth(), juce::roundToInt (s)}), 80)
        << "the curve at a fifth of its alpha";
    const auto footerPixel = image.getPixelAt (2, step.getHeight() - 2);
    // The greyed footer fills at 0.2 * 255, about 51.
    EXPECT_NEAR (footerPixel.getAlpha(), 0.2f * 255.0f, 3.0f);

    // The playhead moves on to the next step and leaves this one.
    sequencer->setIsGrey (false);
    const float later[2] = {4.5f, 0.2f};
    sequencer->playhead = later;
    // Position 4.5 belongs to step 4, half way in. Step 3 reports -1, its value for no playhead.
    sequencer->update();
    EXPECT_FLOAT_EQ (step.playheadPosition, -1.0f);
    EXPECT_FLOAT_EQ (sequencer->getStep (4).playheadPosition, 0.5f);
    // The container holds the pointer, so it is cleared before the local array goes out of scope.
    sequencer->playhead = nullptr;
}

TEST_F (CurveSequencerTest, EachFooterShowsTheIconOfItsMode)
{
    // 100 x 40: the icon spans x 35..65 and y 10..30, with half circles of radius 6.
    struct Case
    {
        int mode;
        std::vector<juce::Point<int>> drawn;
        std::vector<juce::Point<int>> empty;
    };
    // Points in drawn must have white within a pixel, and points in empty must have none. Mode 7,
    // outside the five, draws no icon and only the fill.
    const Case cases[] = {
        {Mode::CurveFlat, {{35, 20}, {50, 10}, {65, 20}}, {{50, 20}, {50, 29}}},
        {Mode::CurveLinear, {{50, 20}, {29, 20}, {71, 20}}, {{50, 10}, {50, 30}}},
        {Mode::CurveRampUp, {{50, 20}, {40, 27}, {60, 13}}, {{40, 13}, {60, 27}}},
        {Mode::CurveRampDown, {{50, 20}, {40, 13}, {60, 27}}, {{40, 27}, {60, 13}}},
        {Mode::CurveSmooth, {{50, 20}, {29, 30}, {71, 10}}, {{40, 13}, {60, 27}}},
        {7, {}, {{50, 20}, {35, 20}, {40, 27}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        CurveSequencerStepFooter footer;
        footer.setBounds (0, 0, 100, 40);
        footer.curveMode = c.mode;
        const auto image = render (footer);
        // A footer left at its defaults fills with blue; (2, 2) lies clear of any icon.
        EXPECT_TRUE (sameRgb (image.getPixelAt (2, 2), Torvik::blue)) << "filled with its colour";
        for (const auto& p : c.drawn)
            EXPECT_TRUE (whiteNear (image, p)) << p.toString();
        for (const auto& p : c.empty)
            EXPECT_FALSE (whiteNear (image, p)) << p.toString();
    }
}

TEST_F (CurveSequencerTest, LinesZoomedBelowTheCurveAreaAreNotDrawnAndHideTheirLabels)
{
    auto sequencer = makeSequencer();
    auto& grid = *sequencer->grid;
    // The default container has seven labelled lines.
    ASSERT_EQ (grid.labels.size(), 7u);
    EXPECT_EQ (grid.labels[1]->getText(), "3/4");

    // By the comment's numbers a line L is drawn at 2L - 1, so it stays inside the area exactly
    // when L is at least 0.5, as the check below expects.
    sequencer->setAmount (0.5f); // around 1.0: 3/4 is drawn at 1/2, 1/2 at 0, everything lower below the area
    render (*sequencer);
    for (std::size_t i = 0; i < grid.lines.size(); ++i)
        EXPECT_EQ (grid.labels[i]->isVisible(), grid.lines[i].value >= 0.5f) << grid.lines[i].value;
    const int halfLine = juce::roundToInt (0.5f * curveAreaHeight (*sequencer));
    const auto image = render (grid);
    // One column at 1/32 of the width, inside step 0, over three rows around half the curve area's
    // height.
    EXPECT_TRUE (anyPaint (image, {grid.getWidth() / 32, halfLine - 1, 1, 3})) << "the line of 3/4 is drawn at 1/2";
}

TEST_F (CurveSequencerTest, NewLinesReuseTheLabelsAndStrokeAsOnePathWhenTheyShareTheirAlpha)
{
    auto sequencer = makeSequencer();
    auto& grid = *sequencer->grid;

    // The lines have different last fields (0.4 and 0.9), so they are not stroked as one. The
    // seven labels are reused: the first two take the new texts and the other five are blanked.
    sequencer->setLines ({{0.2f, "low", false, 0.4f}, {0.8f, "high", true, 0.9f}});
    EXPECT_FALSE (grid.singleStroke);
    ASSERT_EQ (grid.labels.size(), 7u);
    EXPECT_EQ (grid.labels[0]->getText(), "low");
    EXPECT_EQ (grid.labels[1]->getText(), "high");
    for (std::size_t i = 2; i < 7; ++i)
        EXPECT_TRUE (grid.labels[i]->getText().isEmpty()) << i;

    render (*sequencer);
    const float s = curveAreaHeight (*sequencer);
    const float fontHeight = grid.labels[0]->getFont().getHeight();
    EXPECT_EQ (grid.labels[0]->getY(), static_cast<int> (0.8f * s - 1.5f * fontHeight)) << "above its line";
    EXPECT_EQ (grid.labels[1]->getY(), static_cast<int> (0.2f * s)) << "below its line";

    // Fifteen product lines that all share 0.4 are stroked as one path, and the labels grow to
    // fifteen, all empty.
    configureAsProduct (*sequencer, false);
    EXPECT_TRUE (grid.singleStroke);
    EXPECT_EQ (grid.labels.size(), 15u);
    for (const auto& label : grid.labels)
        EXPECT_TRUE (label->getText().isEmpty());
}

TEST_F (CurveSequencerTest, StepsFillTheGridSideBySideUnderTheGrid)
{
    auto sequencer = makeSequencer();
    for (int length : {16, 7})
    {
        SCOPED_TRACE (length);
        sequencer->setSequencerLength (length);
        const auto grid = sequencer->grid->getBounds();
        // Step k starts at floor(k * width) and is ceil(width) wide. Columns may overlap by a
        // pixel but leave no gap, and the last one reaches the grid's right edge.
        const float width = static_cast<float> (grid.getWidth()) / static_cast<float> (length);
        for (int k = 0; k < length; ++k)
            EXPECT_EQ (sequencer->getStep (k).getBounds(),
                       juce::Rectangle<int> (grid.getX() + static_cast<int> (std::floor (static_cast<float> (k) * width)),
                                             grid.getY(), static_cast<int> (std::ceil (width)), grid.getHeight()))
                << k;
        EXPECT_GE (sequencer->getStep (length - 1).getRight(), grid.getRight());
    }
    // The grid is the last child, so it paints over the steps.
    EXPECT_EQ (sequencer->getIndexOfChildComponent (sequencer->grid.get()), sequencer->getNumChildComponents() - 1)
        << "the grid lies on top";
    const auto& step = sequencer->getStep (0);
    // The footer starts at 0.88 of the step's height, the same fraction the step tests use for the
    // curve area.
    EXPECT_EQ (step.footer->getY(), static_cast<int> (0.88f * static_cast<float> (step.getHeight())));
}

TEST_F (CurveSequencerTest, SixteenParametersGiveValueOnlyStepsWithoutFooters)
{
    // With count 16 only value parameters are passed: shapeRatio becomes 1, parameters[1] is null
    // and the footer has no height.
    auto sequencer = makeSequencer (16);
    EXPECT_FLOAT_EQ (sequencer->shapeRatio, 1.0f);
    EXPECT_FLOAT_EQ (sequencer->grid->shapeRatio, 1.0f);
    const auto& step = sequencer->getStep (3);
    EXPECT_EQ (step.parameters[1], nullptr);
    EXPECT_EQ (step.footer->getHeight(), 0);

    TestWindow window (*sequencer);
    // One pixel above the grid's bottom, which is also the curve area's bottom, so the value is
    // about 0.
    const auto bottom = at (*sequencer, 3.5f, 0.0f).translated (0.0f, -1.0f);
    window.leftClick (bottom);
    EXPECT_NEAR (plain (valueId (3)), 0.0f, 0.01f) << "the bottom of the grid is the curve area's";
    EXPECT_EQ (plain (curveId (3)), 1.0f);
    window.rightClick (bottom);
    ASSERT_EQ (recorder.calls, 1);
    EXPECT_EQ (recorder.last[0].name, "Step04Value");
}

TEST_F (CurveSequencerTest, CallsOutsideTheirRangesLeaveTheEditorUsable)
{
    auto sequencer = makeSequencer();
    // Lengths are clamped to 1..16, and the grid's length follows.
    sequencer->setSequencerLength (0);
    EXPECT_EQ (sequencer->sequencerLength, 1);
    EXPECT_EQ (sequencer->grid->length, 1);
    sequencer->setSequencerLength (40);
    EXPECT_EQ (sequencer->sequencerLength, 16);

    // Indices outside 0..15 start no blink.
    sequencer->blinkStep (-1);
    sequencer->blinkStep (16);
    for (int k = 0; k < 16; ++k)
        EXPECT_FALSE (sequencer->getStep (k).isBlinking) << k;

    // A range with equal ends leaves the full 0..1 range, and the value shows as 0.5.
    sequencer->setStepsRange (0.3f, 0.3f);
    EXPECT_FLOAT_EQ (sequencer->getStep (0).value.load(), 0.5f);
    EXPECT_FLOAT_EQ (sequencer->getStep (0).minimum.load(), 0.0f);
    EXPECT_FLOAT_EQ (sequencer->getStep (0).maximum.load(), 1.0f);
}

TEST_F (CurveSequencerTest, AStepsRangeMapsDisplayValuesOntoParameterValues)
{
    auto sequencer = makeSequencer();
    setHost (valueId (1), 0.6f);
    // Display value = (parameter - min) / (max - min), so 0.6 with range 0.5..1 shows as 0.2.
    sequencer->setStepsRange (0.5f, 1.0f);
    auto& step = sequencer->getStep (1);
    EXPECT_NEAR (step.value.load(), 0.2f, 1e-5f);
    // Display 0.5 writes 0.5 + 0.5 * 0.5 = 0.75, and the listener maps the host's value back to
    // 0.5.
    step.setValue (0.5f);
    EXPECT_NEAR (plain (valueId (1)), 0.75f, 1e-5f);
    EXPECT_NEAR (step.value.load(), 0.5f, 1e-5f) << "the host's answer maps back";
}

TEST_F (CurveSequencerTest, SheetOfTheEditorAtThreeScalesShowsEveryActiveStepsModeAndTheBlink)
{
    // Every step gets its own value and mode, so each of the five modes appears in the sheet.
    const float pattern[16] = {1.0f, 0.5f, 0.786f, 0.214f, 0.857f, 0.286f, 0.643f, 0.0f,
                               0.929f, 0.357f, 0.714f, 0.5f, 0.143f, 0.571f, 0.429f, 0.071f};
    const Mode modes[16] = {Mode::CurveFlat,     Mode::CurveLinear,   Mode::CurveSmooth, Mode::CurveRampDown,
                            Mode::CurveRampUp,   Mode::CurveFlat,     Mode::CurveSmooth, Mode::CurveLinear,
                            Mode::CurveRampDown, Mode::CurveSmooth,   Mode::CurveFlat,   Mode::CurveRampUp,
                            Mode::CurveLinear,   Mode::CurveSmooth,   Mode::CurveFlat,   Mode::CurveRampDown};
    for (int k = 0; k < 16; ++k)
    {
        setHost (valueId (k), pattern[k]);
        setHost (curveId (k), static_cast<float> (modes[k]));
    }

    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        SCOPED_TRACE (scale);
        // The window height, container size and gap scale together from 330, 700 x 230 and 10.
        setWindowHeight (330.0f * scale);
        const int width = juce::roundToInt (700.0f * scale);
        const int height = juce::roundToInt (230.0f * scale);
        const int gap = juce::roundToInt (10.0f * scale);

        struct State
        {
            const char* name;
            std::function<void (CurveSequencerContainer&)> set;
            int blinking;
        };
        // Position 2.4 puts the playhead in step 2, at value 0.786.
        const float feed[2] = {2.4f, 0.786f};
        const State states[] = {
            {"product, resolution 4, step 5 blinking",
             [] (CurveSequencerContainer& s)
             {
                 s.setResolution (4.0f);
                 s.blinkStep (5);
             },
             5},
            {"length 8, resolution 2, randomness 0.3, playhead",
             [&feed] (CurveSequencerContainer& s)
             {
                 s.setSequencerLength (8);
                 s.setResolution (2.0f);
                 s.setRandomness (0.3f);
                 s.playhead = feed;
             },
             -1},
            {"grey", [] (CurveSequencerContainer& s) { s.setIsGrey (true); }, -1},
            {"default labelled lines, zoomed by 1.25", [] (CurveSequencerContainer& s) { s.setAmount (1.25f); }, -1},
        };

        // Room for the four states stacked with a gap around each.
        juce::Image sheet (juce::Image::ARGB, width + 2 * gap, 4 * (height + gap) + gap, true);
        juce::Graphics g (sheet);
        g.fillAll (Torvik::background);
        int y = gap;
        for (const auto& state : states)
        {
            SCOPED_TRACE (state.name);
            auto sequencer = makeSequencer();
            sequencer->setBounds (0, 0, width, height);
            sequencer->setMainColor (Torvik::mauve);
            // Only the fourth state skips configureAsProduct, so that the default labelled lines
            // show. The states are compared by address.
            if (&state != &states[3])
                configureAsProduct (*sequencer, true);
            state.set (*sequencer);
            sequencer->update();
            sequencer->update();
            const auto image = render (*sequencer);
            g.drawImageAt (image, gap, y);
            y += height + gap;
            // The pointer to feed is not left in the container after it has been drawn.
            sequencer->playhead = nullptr;

            // The grey state skips the icon and blink checks.
            if (sequencer->isGrey)
                continue;
            for (int k = 0; k < sequencer->sequencerLength; ++k)
            {
                const auto& step = sequencer->getStep (k);
                // The footer is a child of its step, so adding the step's position gives container
                // coordinates to match the rendered image.
                const auto footer = step.footer->getBounds() + step.getPosition();
                bool icon = false;
                // Scans the footer, less two columns on each side, for any whitish pixel of the
                // mode icon.
                for (int py = footer.getY(); py < footer.getBottom(); ++py)
                    for (int px = footer.getX() + 2; px < footer.getRight() - 2; ++px)
                        icon = icon || whitish (image.getPixelAt (px, py));
                EXPECT_TRUE (icon) << "the mode icon of step " << k;
            }
            if (state.blinking >= 0)
            {
                // The same probe as ABlinkingStepIsCoveredInWhiteThatFades uses, moved to the
                // blinking step.
                const auto probe = at (*sequencer, static_cast<float> (state.blinking) + 0.3f, 0.9f).toInt();
                EXPECT_TRUE (whitish (image.getPixelAt (probe.x, probe.y)));
            }
        }
        // One sheet per scale, named by the scale in percent: 80, 100 and 150.
        saveScreenshot (sheet, "curve-sequencer-" + juce::String (juce::roundToInt (scale * 100.0f)));
    }
    // Restores the height that the fixture's constructor set.
    setWindowHeight (330.0f);
}
