/*
 * Tests the filter pad, FilterContainer, attached to the test processor's parameter tree. Dragging
 * sets the frequency on an octave scale of 12 Hz over eleven octaves and the level linearly over
 * -24 to 24 dB. drawFilterPath builds one point per pixel column, which is checked against a
 * section built directly from BiquadCoefficients. The value line must show the limited values with
 * a decimal point whatever the locale. responsePath is cleared by update after a change and
 * rebuilt on render, and the modulated curve is drawn from feedback values the kernel stores as
 * notes.
 */
#include "PadTestSupport.h"

#include "ScopedLocale.h"

#include "UI/Controls/Filter/FilterContainer.h"

#include "Common/ProcessBlock/Filters/BiquadCoefficients.h"
#include "Common/SharedValue.h"

#include <cmath>
#include <limits>

namespace
{
// The button flag every drag here uses.
const juce::ModifierKeys::Flags leftButton = juce::ModifierKeys::leftButtonModifier;

/** The points of a path, in order. */
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    // Only subpath starts and straight segments are collected; the response path is built from
    // them, one point per column.
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator i (path); i.next();)
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (i.x1, i.y1);
    return points;
}

/** The level in dB that the pad should draw at column i for a section made directly from the biquad record. */
double expectedLevel (const FilterView& view, int column, float hertz, float value, BiquadFilterType type, int order)
{
    // A section at 44.1 kHz; calculateParams is given the test's frequency and value with 0 for
    // its third argument.
    BiquadCoefficients c;
    c.sampleRate = 44100.0f;
    c.calculateParams (hertz, value, 0.0f, type);
    // Column frequency doubles every width / 11 columns: column 0 is 12 Hz and column width / 11
    // is 24 Hz.
    const double f = 12.0 * std::pow (2.0, column / (view.getWidth() / 11.0));
    // Frequencies are capped at 44100 / 2.01, about 21940 Hz, then normalised by 22050; the dB
    // value is scaled by the order, as for that many identical sections in series, and capped at
    // 24 dB.
    return std::min (24.0,
                     20.0 * order * std::log10 (c.magnitudeForFrequency (std::min (f, 44100.0 / 2.01) / 22050.0)));
}

class FilterPadTest : public PadTest
{
protected:
    // The recorder is attached as delegate and the pad is attached to the processor's tree before
    // any test reads values.
    FilterPadTest()
    {
        pad.setBounds (0, 0, 360, 200);
        pad.delegate = &recorder;
        pad.attach (processor.treeState);
    }

    FilterView& view() { return pad.getView(); }

    /** The pixel position of a level in dB. */
    float yOf (double db) const
    {
        // Maps 48 dB onto the view's height: -24 dB is the bottom, 0 dB the middle and 24 dB the
        // top; with a height of 160, 6 dB lands at 160 - 30 * 160 / 48 = 60.
        const float h = static_cast<float> (pad.getView().getHeight());
        return h - (static_cast<float> (db) + 24.0f) * (h / 48.0f);
    }

    FilterContainer pad{&dsp.frequency, &dsp.level, "Filter"};
};
} // namespace

// Each drag starts at the centre and ends at a fraction of the view, y measured upwards.
TEST_F (FilterPadTest, DraggingPlacesTheFilterOnTheNoteScaleAndTheLevelLinearly)
{
    struct Case
    {
        juce::Point<float> to; // location, y up
        float hertz, db;
    };
    // 12 Hz to 24576 Hz is eleven octaves: each eleventh of the width is one octave.
    const Case cases[] = {
        {{0.0f, 0.5f}, 12.0f, 0.0f},
        {{1.0f / 11.0f, 0.25f}, 24.0f, -12.0f},
        {{6.0f / 11.0f, 0.75f}, 768.0f, 12.0f},
        {{10.0f / 11.0f, 1.0f}, 12288.0f, 24.0f},
        {{1.2f, -0.5f}, 24576.0f, -24.0f},
    };
    // The drag goes through a real window, so the pad receives ordinary mouse events.
    TestWindow window (pad);
    MouseEvents mouse (window);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hertz);
        // Positions beyond the view, as in the last case, clamp to 12 * 2^11 = 24576 Hz and -24
        // dB.
        mouse.drag (at (view(), 0.5f, 0.5f), {at (view(), c.to.x, c.to.y)}, leftButton);
        // The pointer lands on whole pixels: allow one pixel's share of an octave and of 48 dB.
        const float pixelOctaves = 11.0f / static_cast<float> (view().getWidth());
        // Frequency is compared in octaves, since one pixel covers a fixed share of an octave
        // rather than of hertz.
        EXPECT_NEAR (std::log2 (plain ("Frequency") / c.hertz), 0.0f, pixelOctaves + 1e-3f);
        EXPECT_NEAR (plain ("Level"), c.db, 48.0f / static_cast<float> (view().getHeight()) + 1e-3f);
    }
}

// Each case sets the pad's type and order, draws a path and compares sample columns with
// expectedLevel.
TEST_F (FilterPadTest, TheResponseFollowsTheBiquadsOwnMagnitude)
{
    struct Case
    {
        const char* name;
        BiquadFilterType type;
        float hertz, value;
        int order;
    };
    const Case cases[] = {
        {"low-pass", BiquadFilterType::LowPass, 1000.0f, 0.0f, 1},
        {"resonant low-pass, second order", BiquadFilterType::LowPass, 2000.0f, 6.0f, 2},
        {"high-pass", BiquadFilterType::HighPass, 300.0f, -3.0f, 1},
        {"notch", BiquadFilterType::Notch, 500.0f, 3.0f, 1},
        {"low shelf", BiquadFilterType::LowShelf, 200.0f, -12.0f, 1},
        {"high shelf", BiquadFilterType::HighShelf, 4000.0f, 9.0f, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pad.setType (c.type);
        pad.setOrder (c.order);
        const auto points = pointsOf (view().drawFilterPath (c.hertz, c.value));
        // One point per column plus the starting point.
        ASSERT_GE (points.size(), static_cast<std::size_t> (view().getWidth()) + 1);
        // The path starts at the bottom-left corner.
        EXPECT_EQ (points[0], juce::Point<float> (0.0f, static_cast<float> (view().getHeight())));
        for (const int column : {0, 40, 100, 170, 250, view().getWidth() - 1})
        {
            // Column c is the point after the start, hence the + 1.
            const auto& p = points[static_cast<std::size_t> (column) + 1];
            EXPECT_EQ (p.x, static_cast<float> (column));
            EXPECT_NEAR (p.y, yOf (expectedLevel (view(), column, c.hertz, c.value, c.type, c.order)), 0.01f) << column;
        }
    }
}

// Walks every type value from 0 to 7 and checks how each path closes.
TEST_F (FilterPadTest, ALowPassEndsAtTheBottomRightCornerAndEveryOtherTypeThroughTheMiddleOfTheRightEdge)
{
    const float w = static_cast<float> (view().getWidth());
    const float h = static_cast<float> (view().getHeight());
    for (int type = 0; type < 8; ++type)
    {
        SCOPED_TRACE (type);
        pad.setType (static_cast<BiquadFilterType> (type));
        const auto points = pointsOf (view().drawFilterPath (1000.0f, 0.0f));
        // Every path ends in the bottom-right corner.
        EXPECT_EQ (points.back(), juce::Point<float> (w, h));
        const auto beforeLast = points[points.size() - 2];
        // Type 0 is the low-pass: its last column runs straight down to the corner.
        if (type == 0)
        {
            EXPECT_EQ (beforeLast.x, w - 1.0f);
        }
        else
        {
            // Every other type first goes to the middle of the right edge, the 0 dB level, and
            // only then drops to the corner.
            EXPECT_EQ (beforeLast, juce::Point<float> (w, 0.5f * h));
        }
    }
}

// A value of 24 on the low-pass would rise above the top, so the cap at 24 dB must keep every y at
// or below the top edge.
TEST_F (FilterPadTest, LevelsAreCappedAtTheTopAndDeepCutsAndSilenceStayFinite)
{
    pad.setType (BiquadFilterType::LowPass);
    for (const auto& p : pointsOf (view().drawFilterPath (1000.0f, 24.0f)))
        EXPECT_GE (p.y, 0.0f);

    // A type outside the list leaves the coefficients at zero: a magnitude of 0.
    pad.setType (static_cast<BiquadFilterType> (9));
    // A magnitude of 0 is minus infinity in dB; the drawn y must still be a finite number.
    const auto silent = pointsOf (view().drawFilterPath (1000.0f, 0.0f));
    for (const auto& p : silent)
        EXPECT_TRUE (std::isfinite (p.y));
    // Point 1 is the first column, drawn below the view's bottom edge.
    EXPECT_GT (silent[1].y, static_cast<float> (view().getHeight())) << "drawn below the pad";

    // Every column must sit at the middle height, whatever value is given.
    pad.setType (BiquadFilterType::Peak);
    const auto peak = pointsOf (view().drawFilterPath (1000.0f, 18.0f));
    for (std::size_t i = 1; i <= static_cast<std::size_t> (view().getWidth()); ++i) // the columns
        EXPECT_NEAR (peak[i].y, 0.5f * static_cast<float> (view().getHeight()), 0.01f) << "a peak of 0 dB gain is flat";

    // A frequency or a value that is not finite gives an empty path rather than a broken one.
    EXPECT_TRUE (view().drawFilterPath (std::numeric_limits<float>::quiet_NaN(), 0.0f).isEmpty());
    EXPECT_TRUE (view().drawFilterPath (1000.0f, std::numeric_limits<float>::infinity()).isEmpty());
}

// A second pad over the wide frequency parameter, so values above the normal range can reach the
// display limit.
TEST_F (FilterPadTest, TheValueLineShowsTheLimitedValuesWithAPointWhateverTheHostsLocale)
{
    FilterContainer wide (&dsp.wideFrequency, &dsp.level, "Filter");
    wide.setBounds (0, 0, 360, 200);
    wide.attach (processor.treeState);
    struct Case
    {
        float hertz, db;
        const char* text;
    };
    // Frequencies below 12 Hz show as 12 and above the cap as 21940; levels show two decimals, so
    // 0.126 reads 0.13.
    const Case cases[] = {
        {1000.0f, 3.0f, "F: 1000Hz / Q: 3.00dB"},
        {5.0f, -24.0f, "F: 12Hz / Q: -24.00dB"},
        {30000.0f, 0.126f, "F: 21940Hz / Q: 0.13dB"},
        {440.0f, -1.5f, "F: 440Hz / Q: -1.50dB"},
    };
    // The program's own locale, then a host's that writes numbers with a comma.
    for (const char* locale : {"C", "de_DE.UTF-8"})
    {
        SCOPED_TRACE (locale);
        // The locale is set for the whole inner loop; the test stops if the system cannot set it.
        const ScopedLocale host (locale);
        ASSERT_TRUE (host.isSet());
        for (const auto& c : cases)
        {
            setHost ("WideFrequency", c.hertz);
            setHost ("Level", c.db);
            // update picks up the host values before render draws the line.
            wide.update();
            render (wide);
            EXPECT_EQ (wide.getView().descriptionLabel.getText(), c.text);
        }
    }
}

// Drags to 0.3 across and 0.7 up: the level becomes (0.7 - 0.5) * 48 = 9.6 dB, and the frequency
// moves away from its 1000 Hz starting value.
TEST_F (FilterPadTest, ReleasingLeavesBothValuesAndAPressOnTheValueLineMovesNothing)
{
    TestWindow window (pad);
    MouseEvents mouse (window);
    mouse.drag (at (view(), 0.5f, 0.5f), {at (view(), 0.3f, 0.7f)}, leftButton);
    const float hertz = plain ("Frequency");
    const float db = plain ("Level");
    EXPECT_NE (hertz, 1000.0f);
    EXPECT_NEAR (db, 0.4f * 24.0f, 0.3f);

    const auto line = view().descriptionLabel.getBounds() + view().getPosition();
    // A press on the value line is not a drag on the pad, so neither parameter moves.
    window.leftClick (line.getCentre().toFloat());
    EXPECT_EQ (plain ("Frequency"), hertz);
    EXPECT_EQ (plain ("Level"), db);
}

// responsePath works as a cache: render fills it, and update empties it only when something
// changed.
TEST_F (FilterPadTest, CurvesAreRebuiltOnlyAfterAChange)
{
    pad.update();
    render (pad);
    EXPECT_FALSE (view().responsePath.isEmpty());
    // A second update with nothing new keeps the existing path.
    pad.update();
    EXPECT_FALSE (view().responsePath.isEmpty()) << "nothing changed";
    setHost ("Level", 6.0f);
    pad.update();
    // A host change is seen by the next update, which empties the path so the next render redraws
    // it.
    EXPECT_TRUE (view().responsePath.isEmpty());
    render (pad);
    EXPECT_EQ (view().descriptionLabel.getText(), "F: 1000Hz / Q: 6.00dB");
    // Changing the order counts as a change just like a parameter value.
    pad.setOrder (2);
    pad.update();
    EXPECT_TRUE (view().responsePath.isEmpty());
}

// The pad's parameter is absent and it has no level parameter, so it must still draw and write
// nothing.
TEST_F (FilterPadTest, APadWithoutHostParametersDrawsAtTheLowestFrequencyAndWritesNothing)
{
    const float hertz = plain ("Frequency");
    FilterContainer orphan (&dsp.absent, nullptr, "Filter");
    orphan.setBounds (0, 0, 360, 200);
    orphan.attach (processor.treeState);
    TestWindow window (orphan);
    MouseEvents mouse (window);
    // A full drag across the pad reaches no host parameter.
    mouse.drag (at (orphan.getView(), 0.2f, 0.2f), {at (orphan.getView(), 0.8f, 0.6f)}, leftButton);
    render (orphan);
    // The pad falls back to the lowest frequency and 0 dB for display.
    EXPECT_EQ (orphan.getView().descriptionLabel.getText(), "F: 12Hz / Q: 0.00dB");
    EXPECT_FALSE (orphan.getView().responsePath.isEmpty());
    EXPECT_EQ (plain ("Frequency"), hertz);
    EXPECT_EQ (plain ("Level"), 0.0f);
}

namespace
{
/** The pad over the test kernel's cutoff and gain, which have feedback blocks. */
class ModulatedFilterPadTest : public ControlWidgetTest
{
protected:
    // Colour and attachment are set up before each test; the pad sits over the kernel's cutoff and
    // gain.
    ModulatedFilterPadTest()
    {
        pad.setBounds (0, 0, 360, 200);
        pad.setMainColor (Torvik::green);
        pad.attach (processor.treeState);
    }

    // Both parameters come from the test kernel, so the view gets feedback values for both axes.
    FilterContainer pad{dspParameter (test_kernel::cutoffId), dspParameter (test_kernel::gainId), "Filter"};
};
} // namespace

// A cutoff feedback value draws a second, modulated curve matching drawFilterPath at that
// frequency, with the gain feedback as its value.
TEST_F (ModulatedFilterPadTest, TheKernelsValuesDrawTheModulatedCurveUnlessGrey)
{
    auto& view = pad.getView();
    ASSERT_NE (view.xFeedback, nullptr);
    SharedValue::store (feedback (test_kernel::cutoffId)[0], 81.0f); // a note: 880 Hz
    SharedValue::store (feedback (test_kernel::gainId)[0], 0.0f);
    pad.update();
    // update copies the stored feedback into shownXFeedback.
    EXPECT_EQ (view.shownXFeedback, 81.0f);
    render (pad);
    EXPECT_FALSE (view.modulatedPath.isEmpty());
    const auto expected = pointsOf (view.drawFilterPath (880.0f, 0.0f));
    const auto drawn = pointsOf (view.modulatedPath);
    ASSERT_EQ (drawn.size(), expected.size());
    // One column in the middle range is compared within a small tolerance.
    EXPECT_NEAR (drawn[150].y, expected[150].y, 0.05f);

    const auto normal = render (view);
    // Greying is applied through update, then needsRepaint is forced and update runs again so the
    // grey state reaches the view before rendering.
    pad.setIsGrey (true);
    pad.update();
    view.needsRepaint = true;
    pad.update();
    const auto grey = render (view);
    EXPECT_TRUE (view.modulatedPath.isEmpty()) << "no modulated curve when grey";
    // The grey render's strongest green must be paler by more than 40 alpha steps.
    EXPECT_GT (strongestAlphaOf (normal, Torvik::green), strongestAlphaOf (grey, Torvik::green) + 40) << "a paler fill";
}

TEST_F (ModulatedFilterPadTest, AFeedbackValueThatIsNoNumberDrawsNoModulatedCurve)
{
    auto& view = pad.getView();
    // A feedback value that is not a number must leave only the main curve.
    SharedValue::store (feedback (test_kernel::cutoffId)[0], std::numeric_limits<float>::quiet_NaN());
    pad.update();
    render (pad);
    EXPECT_TRUE (view.modulatedPath.isEmpty());
    EXPECT_FALSE (view.responsePath.isEmpty());
    // A valid value afterwards brings the modulated curve back on the next update.
    SharedValue::store (feedback (test_kernel::cutoffId)[0], 60.0f);
    pad.update();
    render (pad);
    EXPECT_FALSE (view.modulatedPath.isEmpty());
}

// The steps parameter has no feedback, so only the frequency is modulated.
TEST_F (ModulatedFilterPadTest, WithFeedbackForTheFrequencyOnlyTheModulatedCurveHasASecondValueOfZero)
{
    // A pad whose second parameter is steps, which has no feedback.
    FilterContainer frequencyOnly (dspParameter (test_kernel::cutoffId), dspParameter (test_kernel::stepsId), "Filter");
    frequencyOnly.setBounds (0, 0, 360, 200);
    frequencyOnly.attach (processor.treeState);
    auto& view = frequencyOnly.getView();
    // No feedback for the vertical axis.
    ASSERT_EQ (view.yFeedback, nullptr);
    // The host's steps value is 9, yet the modulated curve must be drawn with 0 as its second
    // value.
    setHost ("Steps", 9.0f);
    SharedValue::store (feedback (test_kernel::cutoffId)[0], 69.0f); // 440 Hz
    frequencyOnly.update();
    render (frequencyOnly);
    // Three columns are compared with a curve drawn at 440 Hz and 0.
    const auto drawn = pointsOf (view.modulatedPath);
    const auto expected = pointsOf (view.drawFilterPath (440.0f, 0.0f));
    ASSERT_EQ (drawn.size(), expected.size());
    for (const std::size_t i : {std::size_t{60}, std::size_t{180}, std::size_t{300}})
        EXPECT_NEAR (drawn[i].y, expected[i].y, 0.05f);
    // The value line keeps the host's own second value, not the 0 used for the modulated curve.
    EXPECT_TRUE (view.descriptionLabel.getText().endsWith ("/ Q: 9.00dB")) << "the line shows the host value";
}
