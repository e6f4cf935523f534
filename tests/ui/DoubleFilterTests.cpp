/*
 * Tests the DoubleFilterContainer, which shows two biquad filters as one drawn response, with a
 * draggable handle per filter, buttons for their on switches and labels of frequency and
 * resonance. The fixture builds a container from two parameter groups, attaches it to the
 * processor's tree state and ticks it. A tick is an update, which applies the parameter changes
 * raised since the last one, then a paint that computes the paths. Tests set parameters as a host
 * would, tick, and compare the drawn path with magnitudes computed here from BiquadCoefficients on
 * the same grid: column i stands for 12 Hz times 2 to the power 11·i/w, held at or below 44100 /
 * 2.01 Hz, on a vertical scale from -24 to +24 dB. Mouse input reaches the container through a
 * TestWindow.
 */
#include "GraphicEditorTestSupport.h"

#include "UI/Controls/Filter/DoubleFilterContainer.h"

#include "Common/ProcessBlock/Filters/BiquadCoefficients.h"
#include "Common/SharedValue.h"

#include "ScopedLocale.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
// The grid's top frequency, 44100 / 2.01 ≈ 21940 Hz, just under the 22050 Hz Nyquist limit of the
// 44.1 kHz rate used for the expected coefficients.
constexpr float highestResponseFrequency = static_cast<float> (44100.0 / 2.01);

// Fixture whose default container has a first filter with frequency, resonance, gain and on
// switch, and a second filter with no gain; tests may rebuild it with other groups.
class DoubleFilterTest : public GraphicEditorTest
{
protected:
    DoubleFilterTest()
    {
        build ({p ("LowFreq"), p ("LowRes"), p ("LowGain"), p ("LowOn")},
               {p ("HighFreq"), p ("HighRes"), nullptr, p ("HighOn")});
    }

    // Looks a parameter up by name in the processor; tests also use the result as the expected
    // parameter of a right-click menu entry.
    Parameter* p (const char* name) { return processor.dsp (name); }

    // Replaces any earlier container, so view() then reads the new one; parameter values live in
    // the tree state and survive a rebuild.
    void build (FilterParameterGroup first, FilterParameterGroup second)
    {
        filter = std::make_unique<DoubleFilterContainer> (first, second, "Filters");
        // At 440 by 220 the view keeps room after the margins and title; the empty-view test
        // shrinks this.
        filter->setBounds (0, 0, 440, 220);
        // The recorder receives the right-click menus that tests inspect.
        filter->delegate = &recorder;
        filter->attach (processor.treeState);
        // This first tick computes the paths and handle locations that tests read before any tick
        // of their own.
        tick();
    }

    /** One editor tick and a paint, which computes the responses. */
    juce::Image tick()
    {
        // The update must come first so that the paint computes the responses from the values it
        // has just applied.
        filter->update();
        return render (*filter);
    }

    DoubleFilterView& view() { return filter->getView(); }

    /** A point of the view in the container's coordinates. */
    juce::Point<float> at (float x, float y) { return view().getPosition().toFloat() + juce::Point<float> (x, y); }

    /** The level in decibels that the response path draws at pixel column i. */
    float drawnLevel (int i)
    {
        // Column i is read from point i + 1, so the path's first point is skipped.
        const auto points = pathPoints (view().getResponsePath());
        const auto h = static_cast<float> (view().getHeight());
        // Inverts the vertical scale, where y = h is -24 dB and y = 0 is +24 dB: with h = 160, a
        // point at y = 80 reads 48 · 80 / 160 − 24 = 0 dB.
        return 48.0f * (h - points.at (static_cast<std::size_t> (i) + 1).y) / h - 24.0f;
    }

    std::unique_ptr<DoubleFilterContainer> filter;
};

/** The level of the filters' own coefficients at pixel column i of a view w pixels wide. */
float expectedLevel (int i, int w, std::initializer_list<BiquadCoefficients> filters)
{
    // Eleven octaves span the width: in a view 400 wide, column 0 is 12 Hz and column 200 is 12 ·
    // 2^5.5 ≈ 543 Hz. Column 399 would be about 24.1 kHz, which the limit holds at 21940 Hz.
    const double f = juce::jlimit (12.0, 44100.0 / 2.01, 12.0 * std::pow (2.0, i / (w / 11.0)));
    double magnitude = 1.0;
    // Dividing by 22050 hands magnitudeForFrequency a fraction of the Nyquist frequency. Filters
    // in series multiply their magnitudes, and an empty list leaves 1, the flat 0 dB line.
    for (const auto& c : filters)
        magnitude *= c.magnitudeForFrequency (f / 22050.0);
    // Clamped like the drawing, so a level beyond the graph compares at its edge, e.g. +30 dB as
    // +24.
    return juce::jlimit (-24.0f, 24.0f, static_cast<float> (20.0 * std::log10 (magnitude)));
}

BiquadCoefficients coefficients (float frequency, float resonance, float gain, BiquadFilterType type)
{
    BiquadCoefficients c;
    // The sample rate is set before calculateParams so that the coefficients are for 44.1 kHz.
    c.sampleRate = 44100.0f;
    c.calculateParams (frequency, resonance, gain, type);
    return c;
}
} // namespace

// Each case switches the filters through their on parameters and checks six columns, from the left
// edge to the last, against the product of the biquads that are on. The defaults it relies on are
// 1000 Hz at 6 dB for the first filter and 100 Hz at 0 dB for the second.
TEST_F (DoubleFilterTest, TheDrawnResponseIsTheProductOfTheBiquadsThatAreOn)
{
    struct Case
    {
        const char* name;
        bool lowOn, highOn;
        BiquadFilterType firstType;
        float lowGain;
    };
    const Case cases[] = {
        {"both filters", true, true, BiquadFilterType::LowPass, 0.0f},
        {"the low-pass alone", true, false, BiquadFilterType::LowPass, 0.0f},
        {"the high-pass alone", false, true, BiquadFilterType::LowPass, 0.0f},
        {"a peak with its gain and the high-pass", true, true, BiquadFilterType::Peak, 12.0f},
        {"neither: the flat 0 dB line", false, false, BiquadFilterType::LowPass, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setHost ("LowOn", c.lowOn ? 1.0f : 0.0f);
        setHost ("HighOn", c.highOn ? 1.0f : 0.0f);
        setHost ("LowGain", c.lowGain);
        // Only the first filter's type changes; the second stays a high-pass.
        filter->setType (0, c.firstType);
        tick();

        const int w = view().getWidth();
        std::vector<BiquadCoefficients> on;
        if (c.lowOn)
            on.push_back (coefficients (1000.0f, 6.0f, c.lowGain, c.firstType));
        // The second group has no gain parameter, so its coefficients take a gain of 0.
        if (c.highOn)
            on.push_back (coefficients (100.0f, 0.0f, 0.0f, BiquadFilterType::HighPass));
        for (const int i : {0, w / 8, w / 3, w / 2, 2 * w / 3, w - 1})
        {
            double magnitude = 1.0;
            for (const auto& filterCoefficients : on)
                magnitude *= filterCoefficients.magnitudeForFrequency (
                    juce::jlimit (12.0, 44100.0 / 2.01, 12.0 * std::pow (2.0, i / (w / 11.0))) / 22050.0);
            const float expected = juce::jlimit (-24.0f, 24.0f, static_cast<float> (20.0 * std::log10 (magnitude)));
            EXPECT_NEAR (drawnLevel (i), expected, 0.05f) << "column " << i;
        }
        // A filter that is off draws no handle.
        EXPECT_EQ (view().getHandlePath (0).isEmpty(), ! c.lowOn);
        EXPECT_EQ (view().getHandlePath (1).isEmpty(), ! c.highOn);
    }
    filter->setType (0, BiquadFilterType::LowPass);
}

TEST_F (DoubleFilterTest, ColumnsAboveTheHighestResponseFrequencyRepeatItsLevel)
{
    // A single low-pass on WideFreq with no on-switch parameter, so setCurrentState switches it
    // on; its cutoff is then set above the grid's top.
    build ({p ("WideFreq"), p ("LowRes"), nullptr, nullptr}, {});
    filter->setCurrentState (0, true);
    setHost ("WideFreq", 30000.0f); // drawn as 44100 / 2.01 Hz
    tick();
    const int w = view().getWidth();
    const auto top = coefficients (highestResponseFrequency, 6.0f, 0.0f, BiquadFilterType::LowPass);
    // The level at the last column, where the grid frequency is already limited, for a filter
    // placed at the limited cutoff.
    const float atTop = expectedLevel (w - 1, w, {top});
    // The first column whose grid frequency reaches 21940 Hz: log2(21940 / 12) ≈ 10.84, about
    // 98.5% of the width. The loop starts one column past it and checks every third column to the
    // edge.
    const int firstAbove = static_cast<int> (std::ceil (w * std::log2 (highestResponseFrequency / 12.0f) / 11.0f));
    for (int i = firstAbove + 1; i < w; i += 3)
        EXPECT_NEAR (drawnLevel (i), atTop, 0.05f) << i;
    // The label shows the limited frequency rather than the 30000 Hz that was set, with the
    // resonance to one decimal place.
    EXPECT_EQ (view().getFirstLabel().getText(), "21940 Hz\n6.0 dB");
}

TEST_F (DoubleFilterTest, DraggingAHandleSetsFrequencyOnTheNoteScaleAndResonanceLinearly)
{
    struct Case
    {
        const char* name;
        float nx, ny; // where the drag ends, 0 to 1 of the view (ny from the top)
        float frequency, resonance;
    };
    // Frequency follows a logarithmic scale, f = 20 · 1000^nx, and resonance a linear one from +24
    // dB at the top to -24 dB at the bottom. For "a quarter up" that gives 20 · 1000^0.25 ≈ 112.5
    // Hz and 24 − 48 · 0.75 = -12 dB; ends beyond the view hold at the edges.
    const float geometricMean = std::sqrt (20.0f * 20000.0f);
    const Case cases[] = {
        {"left edge, top", 0.0f, 0.0f, 20.0f, 24.0f},
        {"right edge, bottom", 1.0f, 1.0f, 20000.0f, -24.0f},
        {"middle", 0.5f, 0.5f, geometricMean, 0.0f},
        {"beyond the view", 1.4f, -0.3f, 20000.0f, 24.0f},
        {"a quarter up", 0.25f, 0.75f, std::pow (20.0f, 0.75f) * std::pow (20000.0f, 0.25f), -12.0f},
    };
    // With the second filter off, a press anywhere drags the first handle, here one at the view's
    // centre rather than on the handle.
    setHost ("HighOn", 0.0f); // only the low-pass takes presses
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Reset for each case, because the previous drag moved both values.
        setHost ("LowFreq", 1000.0f);
        setHost ("LowRes", 6.0f);
        tick();
        TestWindow window (*filter);
        MouseEvents mouse (window);
        const auto w = static_cast<float> (view().getWidth());
        const auto h = static_cast<float> (view().getHeight());
        mouse.drag (at (w / 2.0f, h / 2.0f), {at (c.nx * w, c.ny * h)}, juce::ModifierKeys::leftButtonModifier);
        // The tolerance is 0.2% of the expected frequency, relative because the scale is
        // logarithmic.
        EXPECT_NEAR (plain ("LowFreq"), c.frequency, c.frequency * 2e-3f);
        EXPECT_NEAR (plain ("LowRes"), c.resonance, 0.01f);
    }
}

TEST_F (DoubleFilterTest, APressDragsTheNearerHandleAndATiePicksTheSecondFilter)
{
    setHost ("LowFreq", 2000.0f);
    setHost ("HighFreq", 100.0f);
    tick();
    const auto first = view().getHandleLocation (0).toFloat();
    const auto second = view().getHandleLocation (1).toFloat();
    // A handle's x uses the response grid, w · log2(f / 12) / 11.
    EXPECT_NEAR (first.x, view().getWidth() * std::log2 (2000.0f / 12.0f) / 11.0f, 1.0f);
    // Its y stands at the 6 dB resonance: (6 + 24) / 48 = 30/48 of the height up from the bottom.
    EXPECT_NEAR (first.y, view().getHeight() * (1.0f - 30.0f / 48.0f), 1.0f);

    struct Case
    {
        const char* name;
        juce::Point<float> press;
        const char* moves;
        const char* staysAt;
        float stays;
    };
    // Half way between the handles the distances tie, and the second filter wins.
    const Case cases[] = {
        {"near the first", first + juce::Point<float> (3.0f, 0.0f), "LowFreq", "HighFreq", 100.0f},
        {"near the second", second + juce::Point<float> (-3.0f, 0.0f), "HighFreq", "LowFreq", 2000.0f},
        {"half way", (first + second) / 2.0f, "HighFreq", "LowFreq", 2000.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from the same values, since the previous drag moved one of them.
        setHost ("LowFreq", 2000.0f);
        setHost ("HighFreq", 100.0f);
        tick();
        TestWindow window (*filter);
        MouseEvents mouse (window);
        mouse.drag (at (c.press.x, c.press.y), {at (c.press.x + 20.0f, c.press.y)},
                    juce::ModifierKeys::leftButtonModifier);
        // The other filter's frequency is compared exactly, because it must not be written at all.
        EXPECT_EQ (plain (c.staysAt), c.stays);
        // The dragged filter's frequency only has to differ from where it started.
        EXPECT_NE (plain (c.moves), std::string (c.moves) == "LowFreq" ? 2000.0f : 100.0f);
    }
}

TEST_F (DoubleFilterTest, AHandleFarOffTheViewLosesBothHoverAndPressToTheNearerOne)
{
    // A frequency of 0 Hz puts its handle a million pixels left of the view: its squared distance from any point
    // of the view is about 10^12.
    struct Case
    {
        const char* name;
        // Index of the filter whose frequency slot holds WideFreq.
        int farFilter;
        float nearFrequency;
        /** The press, relative to the nearer handle. */
        juce::Point<float> fromNearHandle;
    };
    const Case cases[] = {
        {"the first far, a press on the second handle", 0, 100.0f, {0.0f, 0.0f}},
        {"the first far, a press at the left edge", 0, 100.0f, {-120.0f, 20.0f}},
        {"the first far, the second at the lowest frequency", 0, 20.0f, {-20.0f, 60.0f}},
        {"the second far, a press on the first handle", 1, 1000.0f, {2.0f, -3.0f}},
        {"the second far, a press at the left edge", 1, 1000.0f, {-250.0f, 30.0f}},
        {"the second far, a press half way to the left edge", 1, 300.0f, {-100.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool farFirst = c.farFilter == 0;
        const char* nearFrequency = farFirst ? "HighFreq" : "LowFreq";
        // WideFreq fills the far filter's frequency slot; otherwise the groups match the fixture's
        // defaults.
        if (farFirst)
            build ({p ("WideFreq"), p ("LowRes"), p ("LowGain"), p ("LowOn")},
                   {p ("HighFreq"), p ("HighRes"), nullptr, p ("HighOn")});
        else
            build ({p ("LowFreq"), p ("LowRes"), p ("LowGain"), p ("LowOn")},
                   {p ("WideFreq"), p ("HighRes"), nullptr, p ("HighOn")});
        setHost ("WideFreq", 0.0f);
        setHost (nearFrequency, c.nearFrequency);
        setHost ("LowRes", 6.0f);
        setHost ("HighRes", 0.0f);
        tick();
        const int nearFilter = 1 - c.farFilter;
        // Makes sure the far handle really lies off the view before its distance is put to the
        // test.
        ASSERT_LE (view().getHandleLocation (c.farFilter).x, -999999);
        const auto press = view().getHandleLocation (nearFilter).toFloat() + c.fromNearHandle;
        // The press must land inside the view, which the chosen offsets keep it doing.
        ASSERT_TRUE (view().getLocalBounds().toFloat().contains (press));

        TestWindow window (*filter);
        MouseEvents mouse (window);
        // A move with no buttons to the press point, which gives the hover.
        mouse.send (at (press.x, press.y), {}, 1000);
        tick();
        // Hover shows in the paint as a wider handle path.
        EXPECT_GT (view().getHandlePath (nearFilter).getBounds().getWidth(),
                   view().getHandlePath (c.farFilter).getBounds().getWidth())
            << "the hover enlarges the nearer handle";

        mouse.drag (at (press.x, press.y), {at (press.x + 15.0f, press.y)}, juce::ModifierKeys::leftButtonModifier);
        // The far filter keeps exactly 0 Hz while the nearer one's frequency changes.
        EXPECT_EQ (plain ("WideFreq"), 0.0f);
        EXPECT_NE (plain (nearFrequency), c.nearFrequency);
    }
}

TEST_F (DoubleFilterTest, APeakFilterDragsItsGainVertically)
{
    // As a peak, the first filter's vertical drag writes its gain rather than its resonance.
    filter->setType (0, BiquadFilterType::Peak);
    setHost ("HighOn", 0.0f);
    tick();
    TestWindow window (*filter);
    MouseEvents mouse (window);
    const auto h = static_cast<float> (view().getHeight());
    // The gain is set by where the drag ends, not by how far it moves: a quarter of the height
    // from the top is 24 − 48 · 1/4 = 12 dB.
    mouse.drag (at (50.0f, h / 2.0f), {at (50.0f, h / 4.0f)}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_NEAR (plain ("LowGain"), 12.0f, 0.01f);
    EXPECT_EQ (plain ("LowRes"), 6.0f);
}

TEST_F (DoubleFilterTest, APeaksHandleStandsAtItsLimitedGainAndEveryOtherTypesAtItsResonance)
{
    // The first filter's gain reaches ±48 dB, beyond the graph's ±24 dB; the second filter is off.
    build ({p ("LowFreq"), p ("LowRes"), p ("WideGain"), p ("LowOn")},
           {p ("HighFreq"), p ("HighRes"), nullptr, p ("HighOn")});
    // With the second filter off, only the first handle is drawn.
    setHost ("HighOn", 0.0f);
    struct Case
    {
        const char* name;
        BiquadFilterType type;
        float resonance, gain;
        float level; // the height of the handle's centre on the graph's decibel axis
    };
    const Case cases[] = {
        {"peak, gain 12 dB", BiquadFilterType::Peak, 6.0f, 12.0f, 12.0f},
        {"peak, gain -18 dB", BiquadFilterType::Peak, 6.0f, -18.0f, -18.0f},
        {"peak, gain 0 dB under a high resonance", BiquadFilterType::Peak, 20.0f, 0.0f, 0.0f},
        {"peak, gain 24 dB: the top", BiquadFilterType::Peak, -6.0f, 24.0f, 24.0f},
        {"peak, gain 30 dB: held at the top", BiquadFilterType::Peak, -6.0f, 30.0f, 24.0f},
        {"peak, gain 48 dB: held at the top", BiquadFilterType::Peak, 0.0f, 48.0f, 24.0f},
        {"peak, gain -40 dB: held at the bottom", BiquadFilterType::Peak, 12.0f, -40.0f, -24.0f},
        {"low-pass", BiquadFilterType::LowPass, 6.0f, 18.0f, 6.0f},
        {"low-pass at the top", BiquadFilterType::LowPass, 24.0f, -30.0f, 24.0f},
        {"high-pass", BiquadFilterType::HighPass, -12.0f, 18.0f, -12.0f},
        {"band-pass", BiquadFilterType::BandPass, 9.0f, -20.0f, 9.0f},
        {"notch", BiquadFilterType::Notch, -3.0f, 30.0f, -3.0f},
        {"low shelf", BiquadFilterType::LowShelf, 15.0f, -9.0f, 15.0f},
        {"high shelf", BiquadFilterType::HighShelf, -20.0f, 10.0f, -20.0f},
        {"all-pass", BiquadFilterType::AllPass, 0.0f, 40.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setHost ("LowFreq", 1000.0f);
        setHost ("LowRes", c.resonance);
        setHost ("WideGain", c.gain);
        // Shows that the parameter holds the gain unclamped, so any limit in the handle's height
        // comes from the view.
        ASSERT_EQ (plain ("WideGain"), c.gain);
        filter->setType (0, c.type);
        tick();
        const auto w = static_cast<float> (view().getWidth());
        const auto h = static_cast<float> (view().getHeight());
        ASSERT_FALSE (view().getHandlePath (0).isEmpty());
        const auto centre = view().getHandlePath (0).getBounds().getCentre();
        EXPECT_NEAR (centre.x, w * std::log2 (1000.0f / 12.0f) / 11.0f, 0.01f);
        // y = h − (level + 24) · h / 48. For a peak the level is its gain held to ±24 dB, so 30 dB
        // draws at the top, y = 0. For every other type the level is the resonance, whatever the
        // gain.
        EXPECT_NEAR (centre.y, h - (c.level + 24.0f) * h / 48.0f, 0.01f);
    }
    filter->setType (0, BiquadFilterType::LowPass);
}

TEST_F (DoubleFilterTest, WithNeitherFilterOnAPressChangesNothingAndEachDragIsOneUndoStep)
{
    setHost ("LowOn", 0.0f);
    setHost ("HighOn", 0.0f);
    tick();
    // Settles the history so that the setHost changes are not counted together with the later
    // mouse input.
    settleUndoHistory();
    {
        TestWindow window (*filter);
        // With both filters off, a click must write neither frequency.
        window.leftClick (at (30.0f, 30.0f));
    }
    EXPECT_EQ (plain ("LowFreq"), 1000.0f);
    EXPECT_EQ (plain ("HighFreq"), 100.0f);

    setHost ("LowOn", 1.0f);
    tick();
    settleUndoHistory();
    {
        TestWindow window (*filter);
        MouseEvents mouse (window);
        // Two moves in one drag are expected to form a single undo step, not one per move.
        mouse.drag (at (30.0f, 30.0f), {at (60.0f, 40.0f), at (90.0f, 50.0f)}, juce::ModifierKeys::leftButtonModifier);
    }
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_EQ (plain ("LowFreq"), 1000.0f);
}

TEST_F (DoubleFilterTest, TheSwitchesFollowTheirParametersAndAWholeNumberSwitchWorks)
{
    // Both buttons exist because both groups have an on-switch parameter.
    ASSERT_NE (view().getFirstButton(), nullptr);
    ASSERT_NE (view().getSecondButton(), nullptr);
    EXPECT_TRUE (view().isOn (0));
    EXPECT_TRUE (view().isOn (1));
    // The view follows an integer switch parameter at once, without a tick.
    setHost ("HighOn", 0.0f); // an integer parameter
    EXPECT_FALSE (view().isOn (1));

    TestWindow window (*filter);
    // The button's centre in the view's coordinates, which at() moves into the container's.
    const auto button = view().getSecondButton()->getBoundsInParent().toFloat().getCentre();
    window.leftClick (at (button.x, button.y));
    EXPECT_EQ (plain ("HighOn"), 1.0f);
    EXPECT_TRUE (view().isOn (1));

    // setCurrentState sets a filter's state directly, bypassing the click.
    filter->setCurrentState (1, false);
    EXPECT_FALSE (view().isOn (1));
    // Indices 2 and -1 name no filter and change neither state.
    filter->setCurrentState (2, true);
    filter->setCurrentState (-1, true);
    EXPECT_FALSE (view().isOn (1));
    EXPECT_TRUE (view().isOn (0));
}

TEST_F (DoubleFilterTest, TheLabelsWriteAPointUnderAHostLocaleThatWritesAComma)
{
    // Under this locale the C library writes 2.5 as 2,5, yet the labels must still write a point.
    const ScopedLocale host ("de_DE.UTF-8");
    // Without the locale installed the test would prove nothing, so it stops here.
    ASSERT_TRUE (host.isSet());
    setHost ("LowFreq", 440.0f);
    setHost ("LowRes", -2.5f);
    tick();
    EXPECT_EQ (view().getFirstLabel().getText(), "440 Hz\n-2.5 dB");
    // The second label shows the fixture's defaults for the second filter.
    EXPECT_EQ (view().getSecondLabel().getText(), "100 Hz\n0.0 dB");
}

TEST_F (DoubleFilterTest, HostChangesMoveHandlesAndLabelsAtTheNextTick)
{
    setHost ("LowFreq", 440.0f);
    setHost ("LowRes", 3.0f);
    const auto before = view().getHandleLocation (0);
    // setHost updates the view's atomic positions at once: the frequency as a linear fraction of
    // 20 to 20000 Hz, (440 − 20) / 19980 ≈ 0.021, and the vertical as (3 + 24) / 48.
    EXPECT_NEAR (view().firstFrequencyPosition.load(), (440.0f - 20.0f) / 19980.0f, 1e-5f);
    EXPECT_NEAR (view().firstVerticalPosition.load(), 27.0f / 48.0f, 1e-5f);
    // The handles and labels follow only at the tick.
    tick();
    EXPECT_NE (view().getHandleLocation (0), before);
    // The handle's x is the grid position truncated to an int.
    EXPECT_EQ (view().getHandleLocation (0).x,
               static_cast<int> (view().getWidth() * std::log2 (440.0f / 12.0f) / 11.0f));
    EXPECT_EQ (view().getFirstLabel().getText(), "440 Hz\n3.0 dB");
    EXPECT_EQ (view().getSecondLabel().getText(), "100 Hz\n0.0 dB");
    // A label is white while its filter is on and grey once it is off.
    EXPECT_EQ (view().getFirstLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    setHost ("HighOn", 0.0f);
    tick();
    EXPECT_EQ (view().getSecondLabel().findColour (juce::Label::textColourId), juce::Colours::grey);
}

TEST_F (DoubleFilterTest, ARightClickAnywhereOffersBothFrequenciesTheSecondFirst)
{
    TestWindow window (*filter);
    // The first point is in the container's own coordinates near its top edge; the second lies in
    // the view.
    for (const auto& where : {juce::Point<float> (200.0f, 5.0f), at (100.0f, 100.0f)})
    {
        window.rightClick (where);
        // The menu lists the second filter's frequency before the first's, under upper-case names.
        ASSERT_EQ (recorder.last.size(), 2u);
        EXPECT_EQ (recorder.last[0].name, "HIGH FREQ");
        EXPECT_EQ (recorder.last[0].parameter, p ("HighFreq"));
        EXPECT_EQ (recorder.last[1].name, "LOW FREQ");
        EXPECT_EQ (recorder.last[1].parameter, p ("LowFreq"));
    }
    // One delegate call per right click, and neither frequency changes.
    EXPECT_EQ (recorder.calls, 2);
    EXPECT_EQ (plain ("LowFreq"), 1000.0f);
    EXPECT_EQ (plain ("HighFreq"), 100.0f);
}

TEST_F (DoubleFilterTest, AFilterWithoutItsFrequencyOrResonanceDrawsNothingAndTakesNoPress)
{
    // A parameter whose name is absent from the tree state, used as a frequency that cannot
    // attach.
    Parameter missing{99, "NotInTheTree", 20.0f, 20000.0f, 500.0f, ParameterUnit::Hertz, {}, 1.0f};
    struct Case
    {
        const char* name;
        FilterParameterGroup second;
    };
    const Case cases[] = {
        {"no resonance", {p ("HighFreq"), nullptr, nullptr, nullptr}},
        {"no frequency", {nullptr, p ("HighRes"), nullptr, nullptr}},
        {"a frequency missing from the tree", {&missing, p ("HighRes"), nullptr, nullptr}},
        {"nothing at all", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setHost ("LowFreq", 1000.0f);
        setHost ("LowRes", 6.0f);
        // Rebuilt after setHost; the values set before it persist in the tree.
        build ({p ("LowFreq"), p ("LowRes"), nullptr, nullptr}, c.second);
        // Neither group has an on switch, so both filters are switched on directly. The incomplete
        // second group still draws no handle.
        filter->setCurrentState (0, true);
        filter->setCurrentState (1, true);
        tick();
        EXPECT_FALSE (view().getHandlePath (0).isEmpty());
        EXPECT_TRUE (view().getHandlePath (1).isEmpty());
        const int w = view().getWidth();
        const auto low = coefficients (1000.0f, 6.0f, 0.0f, BiquadFilterType::LowPass);
        // The drawn response must match the first filter alone.
        for (const int i : {w / 4, w / 2, 3 * w / 4})
            EXPECT_NEAR (drawnLevel (i), expectedLevel (i, w, {low}), 0.05f);

        TestWindow window (*filter);
        MouseEvents mouse (window);
        mouse.drag (at (10.0f, 10.0f), {at (40.0f, 20.0f)}, juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ (plain ("HighFreq"), 100.0f);
        EXPECT_EQ (plain ("HighRes"), 0.0f);
        // The one complete filter takes the drag wherever it starts.
        EXPECT_NE (plain ("LowFreq"), 1000.0f) << "the one filter that takes part follows any press";
        window.rightClick (at (10.0f, 10.0f));
    }
}

TEST_F (DoubleFilterTest, ValuesWithoutAPixelStayFiniteAndUnknownTypesLieOnTheFloor)
{
    build ({p ("WideFreq"), p ("LowRes"), nullptr, nullptr}, {p ("HighFreq"), p ("HighRes"), nullptr, nullptr});
    filter->setCurrentState (0, true);
    // An unknown type for the first filter, whose response is expected to lie on the -24 dB floor
    // at every column.
    filter->setType (0, static_cast<BiquadFilterType> (9));
    // Index 5 names no filter, so the second filter's type stays high-pass.
    filter->setType (5, BiquadFilterType::Peak); // no such filter
    tick();
    EXPECT_EQ (view().types[1], BiquadFilterType::HighPass);
    EXPECT_LT (view().getHandleLocation (0).x, 0); // 0 Hz lies far left of 12 Hz
    const auto h = static_cast<float> (view().getHeight());
    // The second filter has no on switch and is never switched on, so only the first contributes,
    // and every point sits at y = h.
    for (const auto& point : pathPoints (view().getResponsePath()))
    {
        ASSERT_TRUE (std::isfinite (point.x) && std::isfinite (point.y));
        EXPECT_EQ (point.y, h);
    }
}

TEST_F (DoubleFilterTest, AnEmptyViewWritesNothingWhenDragged)
{
    filter->setBounds (0, 0, 40, 20); // margins and title leave the view no room
    tick();
    // The view must have no height; otherwise the drag would land on a real graph.
    ASSERT_LE (view().getHeight(), 0);
    TestWindow window (*filter);
    MouseEvents mouse (window);
    // The points are in the container's coordinates, since the view has no area to press in.
    mouse.drag ({5.0f, 5.0f}, {{30.0f, 15.0f}}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (plain ("LowFreq"), 1000.0f);
    EXPECT_EQ (plain ("LowRes"), 6.0f);
}

/** The kernel's feedback of the test effect: the cutoff (read as a note number) and the gain (read as decibels). */
class DoubleFilterFeedbackTest : public ControlWidgetTest
{
};

TEST_F (DoubleFilterFeedbackTest, TheModulatedResponseAndLabelsFollowTheKernelAndIgnoreValuesWithoutNumber)
{
    using namespace test_kernel;
    // The gain feedback parameter fills the resonance slot, so the kernel's fed-back gain appears
    // as the filter's resonance and as the label's decibels.
    DoubleFilterContainer filter ({dspParameter (cutoffId), dspParameter (gainId), nullptr, nullptr}, {}, "Filter");
    filter.setBounds (0, 0, 400, 200);
    filter.attach (processor.treeState);
    filter.setCurrentState (0, true);
    auto& view = filter.getView();

    // Read as a MIDI note number, 69 is 440 Hz.
    SharedValue::store (feedback (cutoffId)[0], 69.0f);
    SharedValue::store (feedback (gainId)[0], 3.0f);
    // Update then render, as the fixture's tick does, since this test builds its own container.
    filter.update();
    render (filter);
    EXPECT_FALSE (view.getModulatedResponsePath().isEmpty());
    EXPECT_EQ (view.getFirstLabel().getText(), "440 Hz\n3.0 dB");
    const int w = view.getWidth();
    // The expected filter is a low-pass at 440 Hz with resonance 3, read at the middle column
    // only.
    const auto expected = coefficients (440.0f, 3.0f, 0.0f, BiquadFilterType::LowPass);
    const auto points = pathPoints (view.getModulatedResponsePath());
    const auto h = static_cast<float> (view.getHeight());
    const int i = w / 2;
    EXPECT_NEAR (48.0f * (h - points.at (static_cast<std::size_t> (i) + 1).y) / h - 24.0f,
                 expectedLevel (i, w, {expected}), 0.05f);

    // NaN, infinity and a huge negative value must each leave every point of the modulated path
    // finite.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e30f})
    {
        SharedValue::store (feedback (cutoffId)[0], bad);
        SharedValue::store (feedback (gainId)[0], bad);
        filter.update();
        render (filter);
        for (const auto& point : pathPoints (view.getModulatedResponsePath()))
            ASSERT_TRUE (std::isfinite (point.x) && std::isfinite (point.y)) << bad;
    }
}

TEST_F (DoubleFilterTest, HostAutomationOnAnotherThreadOnlyRaisesFlagsThatTheTickApplies)
{
    std::atomic<bool> done{false};
    // This thread plays the host's audio thread, writing parameters while the test thread keeps
    // ticking.
    std::thread audio (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                setHost ("LowFreq", 200.0f + static_cast<float> (i));
                setHost ("HighRes", static_cast<float> (i % 24));
                setHost ("HighOn", static_cast<float> (i % 2));
            }
            done = true;
        });
    // Ticks run during the writes, so updates overlap with the flags being raised.
    while (! done)
        tick();
    audio.join();
    // One more tick after the join applies the final values: LowFreq 200 + 1999 = 2199 Hz and
    // HighOn 1999 % 2 = 1.
    tick();
    EXPECT_TRUE (view().isOn (1)); // 1999 % 2
    EXPECT_EQ (view().getHandleLocation (0).x,
               static_cast<int> (view().getWidth() * std::log2 (2199.0f / 12.0f) / 11.0f));
    // LowRes is never written, so the label keeps 6.0 dB.
    EXPECT_EQ (view().getFirstLabel().getText(), "2199 Hz\n6.0 dB");
}

TEST_F (DoubleFilterTest, ButtonsAndLabelsSitInTheTopCornersOfTheGraph)
{
    // fh is the value font's height; each button is 2.5 fh wide and one fh tall.
    const float fh = CommonLookAndFeel::getValueFont().getHeight();
    const float bw = 2.5f * fh;
    const float mx = 2.0f * CommonLookAndFeel::getHorizontalMargin();
    const float my = CommonLookAndFeel::getVerticalMargin();
    const auto w = static_cast<float> (view().getWidth());
    // Truncates each float to an int, because the layout is compared in whole pixels.
    const auto box = [] (float x, float y, float width, float height)
    {
        return juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), static_cast<int> (width),
                                     static_cast<int> (height));
    };
    // The view fills the container minus its four margins and the title.
    EXPECT_EQ (view().getBounds(),
               box (filter->getLeftMargin(), filter->getTopMargin() + filter->titleHeight,
                    440.0f - filter->getLeftMargin() - filter->getRightMargin(),
                    220.0f - filter->getTopMargin() - filter->getBottomMargin() - filter->titleHeight));
    // The second filter sits in the top-left corner: its button at the margins, and below it a
    // label two button widths wide and two lines tall.
    EXPECT_EQ (view().getSecondButton()->getBounds(), box (mx, my, bw, fh));
    EXPECT_EQ (view().getSecondLabel().getBounds(), box (mx, my + fh, 2.0f * bw, 2.0f * fh));
    // The first filter mirrors this in the top-right corner.
    EXPECT_EQ (view().getFirstButton()->getBounds(), box (w - bw - mx, my, bw, fh));
    EXPECT_EQ (view().getFirstLabel().getBounds(), box (w - 2.0f * bw - mx, my + fh, 2.0f * bw, 2.0f * fh));

    // Without on-switch parameters there are no buttons, and each label takes its button's place
    // and size.
    build ({p ("LowFreq"), p ("LowRes"), nullptr, nullptr}, {p ("HighFreq"), p ("HighRes"), nullptr, nullptr});
    EXPECT_EQ (view().getFirstButton(), nullptr);
    EXPECT_EQ (view().getSecondLabel().getBounds(), box (mx, my, bw, fh));
    EXPECT_EQ (view().getFirstLabel().getBounds(), box (w - bw - mx, my, bw, fh));
}
