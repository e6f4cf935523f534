/*
 * Tests for the sample display: the waveform summary, its drawing, channel rows, marker dragging
 * and the loop, zoom-anchor and read-head overlays. The summary tests hand a SampleWaveform a
 * GuardedSample and compare its 800 points with a brute-force Reference built from the window the
 * waveform stored. Drawing tests render a component and test chosen pixels or path bounds. Channel
 * tests drive SampleWindow and SampleView through updateSampleBuf and then update(). Marker tests
 * send mouse drags and read the calls MarkerRecorder logs as text.
 */
#include "ControlWidgetTestSupport.h"
#include "DirectMouseEvent.h"

#include "UI/Controls/Sample/SampleControlViewDelegate.h"
#include "UI/Controls/Sample/SampleView.h"
#include "UI/Controls/Sample/SampleWindow.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
/** A sample of length values between -1 and 1 with a sentinel far outside that range on each side, so a summary
    that reads a sample before the first or past the last shows it. */
class GuardedSample
{
public:
    // Outside the ±1 range of the real values, so any sentinel that reaches a maximum or minimum
    // cannot match the reference.
    static constexpr float sentinel = 1000.0f;

    // Both guards start at +sentinel; the trailing one is set to -sentinel below, so a stray read
    // before the data raises a maximum and one past it lowers a minimum.
    explicit GuardedSample (unsigned long length) : values (length + 2, sentinel)
    {
        // Seeded by the length, so two samples of the same length hold identical values on every
        // run.
        std::mt19937 random (static_cast<unsigned int> (length));
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        for (unsigned long i = 1; i <= length; ++i)
            values[i] = uniform (random);
        values[length + 1] = -sentinel;
    }

    /** A smooth sample: a sine of 0.05 radians per sample, exact enough for interpolation to be compared. */
    static GuardedSample smooth (unsigned long length)
    {
        // The random values from the constructor are all overwritten by the sine below.
        GuardedSample s (length);
        for (unsigned long i = 1; i <= length; ++i)
            s.values[i] = static_cast<float> (std::sin (0.05 * static_cast<double> (i - 1)));
        return s;
    }

    // Points past the leading guard, so the code under test sees only the length real values.
    float* data() { return values.data() + 1; }
    // Shifted by one, so at (length) returns the trailing guard; the reference never asks for it.
    float at (unsigned long i) const { return values[i + 1]; }
    // Excludes the two guards.
    unsigned long size() const { return static_cast<unsigned long> (values.size() - 2); }

private:
    std::vector<float> values;
};

/** A brute-force summary: per point, the minimum and maximum of the block of whole samples it covers, found by
    whole-number arithmetic (the window's start and width must be whole numbers of samples), or the linearly
    interpolated value at its position. */
struct Reference
{
    // For blocks, max and min hold one value per point; when interpolated, only max is filled,
    // with the interpolated value.
    std::vector<float> max, min;
    bool interpolated = false;
};

// Builds the expected 800 points for a window given as fractions of the sample, choosing
// interpolation exactly as the waveform is expected to.
Reference reference (const GuardedSample& sample, float windowStart, float windowEnd, bool reverse)
{
    constexpr long long points = 800;
    const auto length = static_cast<long long> (sample.size());
    Reference r;
    const long double span = (static_cast<long double> (windowEnd) - windowStart) * length;
    // Fewer than two samples a point means interpolation: 12800 × 0.125 = 1600 gives exactly 2 and
    // stays a block summary, while 25584 × 0.0625 = 1599 gives 1.99875 and is interpolated.
    r.interpolated = span / points < 2.0L;
    if (r.interpolated)
    {
        // A reversed window is walked from its mirrored start, stepping backwards by span / 800
        // per point.
        const long double first =
            reverse ? (1.0L - windowStart) * length : static_cast<long double> (windowStart) * length;
        for (long long i = 0; i < points; ++i)
        {
            const long double position = reverse ? first - span / points * i : first + span / points * i;
            // The clamp keeps every read inside the sample, and the last index uses its own value
            // as the next one, so the reference itself never touches a guard.
            const long double p = std::clamp (position, 0.0L, static_cast<long double> (length - 1));
            const auto k = static_cast<unsigned long> (std::floor (p));
            const long double next = k + 1 < sample.size() ? sample.at (k + 1) : sample.at (k);
            r.max.push_back (static_cast<float> (sample.at (k) + (p - k) * (next - sample.at (k))));
        }
        return r;
    }

    // Truncated here and checked just below: the block arithmetic is only exact when the start and
    // width are whole numbers of samples.
    const auto skipped = static_cast<long long> (static_cast<long double> (windowStart) * length);
    const auto shown = static_cast<long long> (span);
    EXPECT_EQ (static_cast<long double> (skipped), static_cast<long double> (windowStart) * length);
    EXPECT_EQ (static_cast<long double> (shown), span);
    // Integer division drops leftover samples: 16001 samples give 20 a point, and one sample falls
    // outside every block.
    const auto count = static_cast<unsigned long> (shown / points);
    for (long long i = 0; i < points; ++i)
    {
        // Eight hundred times the block's first position; a reversed point's block ends at its position.
        const long long first800 =
            reverse ? points * (length - skipped) - (i + 1) * shown : points * skipped + i * shown;
        // Whole sample of 16000, reversed, point 0: 800 × 16000 − 16000 = 12784000, divided by 800
        // gives 15980, so it scans 15980 to 15999; forward point 0 starts at 0.
        const auto from = static_cast<unsigned long> (first800 / points);
        float hi = -std::numeric_limits<float>::infinity(), lo = std::numeric_limits<float>::infinity();
        for (unsigned long k = from; k < from + count; ++k)
        {
            hi = std::max (hi, sample.at (k));
            lo = std::min (lo, sample.at (k));
        }
        r.max.push_back (hi);
        r.min.push_back (lo);
    }
    return r;
}

// Logs each delegate callback as text with three decimals, in call order, so a test compares the
// whole sequence at once.
struct MarkerRecorder : SampleControlViewDelegate
{
    void onStartValueChanged (float v) override { calls.push_back ("start " + juce::String (v, 3).toStdString()); }
    void onEndValueChanged (float v) override { calls.push_back ("end " + juce::String (v, 3).toStdString()); }
    void onLoopStartValueChanged (float v) override
    {
        calls.push_back ("loop start " + juce::String (v, 3).toStdString());
    }
    std::vector<std::string> calls;
};

/** Whether the pixel is a clear, strong blue of the theme (not grey, not white). */
bool isBlue (juce::Colour c)
{
    return c.getAlpha() > 128 && c.getBlue() > 200 && c.getRed() < 80;
}

// Red and blue within 8 of each other and red below 200, which excludes near-white; green is not
// checked.
bool isGrey (juce::Colour c)
{
    return c.getAlpha() > 128 && std::abs (c.getRed() - c.getBlue()) < 8 && c.getRed() < 200;
}

class SampleDisplayTest : public UITest
{
protected:
    SampleDisplayTest() { setWindowHeight (330.0f); }
};
} // namespace

TEST_F (SampleDisplayTest, TheSummaryMatchesABruteForceScanAndNeverReadsOutsideTheSample)
{
    struct Case
    {
        const char* name;
        unsigned long length;
        float windowStart, windowEnd;
        bool reverse;
    };
    const unsigned long long24 = (1ul << 24) + 1001; // more frames than a float can count one by one
    // The last two windows span 1000 frames, 1.25 a point, so the summary near a long sample's end
    // is interpolated.
    const Case cases[] = {
        {"whole sample, 20 samples a point", 16000, 0.0f, 1.0f, false},
        {"whole sample reversed", 16000, 0.0f, 1.0f, true},
        {"a fraction of a sample a point too many", 16001, 0.0f, 1.0f, true},
        {"zoomed into the second quarter", 100000, 0.25f, 0.5f, false},
        {"zoomed into the second quarter, reversed", 100000, 0.25f, 0.5f, true},
        {"exactly 2 samples a point", 12800, 0.5f, 0.625f, true},
        {"just under 2 samples a point", 25584, 0.0f, 0.0625f, false},
        {"a long sample", long24, 0.0f, 1.0f, false},
        {"a long sample reversed", long24, 0.0f, 1.0f, true},
        {"a long sample, the last frames interpolated", long24, 0.999f, 0.999f + 1000.0f / long24, false},
        {"a long sample, the last frames interpolated in reverse", long24, 0.999f, 0.999f + 1000.0f / long24, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto sample = GuardedSample::smooth (c.length);
        // Windows wider than 0.2 of the sample get random values, compared exactly as block
        // extremes; narrower ones keep the sine, which the tolerance below suits when they are
        // interpolated.
        if (c.windowEnd - c.windowStart > 0.2f)
            sample = GuardedSample (c.length);
        SampleWaveform waveform;
        waveform.setReverse (c.reverse);
        waveform.updateWindow (c.windowStart, c.windowEnd);
        waveform.updateSampleBuf (sample.data(), sample.size());

        // The window is read back from the waveform, so the reference uses the values updateWindow
        // stored rather than the requested floats.
        const auto expected = reference (sample, waveform.windowStart, waveform.windowEnd, c.reverse);
        ASSERT_EQ (waveform.isInterpolated, expected.interpolated);
        for (std::size_t i = 0; i < 800; ++i)
        {
            if (expected.interpolated)
            {
                // Only maxima are compared here because an interpolated reference fills only max.
                ASSERT_NEAR (waveform.maxValues[i], expected.max[i], 2e-4f) << "point " << i;
                continue;
            }
            // Exact equality: each extreme is one sample's value, so a shifted block edge or a
            // guard read changes it.
            ASSERT_EQ (waveform.maxValues[i], expected.max[i]) << "point " << i;
            ASSERT_EQ (waveform.minValues[i], expected.min[i]) << "point " << i;
        }
    }
}

TEST_F (SampleDisplayTest, ReverseModeMirrorsTheForwardSummary)
{
    // 16000 is a multiple of 800; the other two lengths leave a remainder.
    for (const unsigned long length : {16000ul, 16001ul, 1234567ul})
    {
        SCOPED_TRACE (length);
        GuardedSample sample (length);
        SampleWaveform forward, reversed;
        forward.updateSampleBuf (sample.data(), sample.size());
        reversed.setReverse (true);
        reversed.updateSampleBuf (sample.data(), sample.size());
        for (std::size_t i = 0; i < 800; ++i)
        {
            // Point i of the reversed summary must equal point 799 − i of the forward one, for
            // both extremes.
            ASSERT_EQ (reversed.maxValues[i], forward.maxValues[799 - i]) << "point " << i;
            ASSERT_EQ (reversed.minValues[i], forward.minValues[799 - i]) << "point " << i;
        }
    }
}

TEST_F (SampleDisplayTest, ABandIsClosedAndFilledWhileAnInterpolatedLineStaysOpen)
{
    // True as soon as the path holds any closePath element.
    auto closes = [] (const juce::Path& path)
    {
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::closePath)
                return true;
        return false;
    };
    GuardedSample sample (16000);
    SampleWaveform waveform;
    waveform.setBounds (0, 0, 800, 100);
    waveform.updateSampleBuf (sample.data(), sample.size());
    render (waveform);
    // 16000 samples over 800 points is 20 a point, a block summary, so the band is closed.
    EXPECT_TRUE (closes (waveform.path));

    waveform.updateWindow (0.0f, 0.05f); // 800 samples: 1 a point
    render (waveform);
    EXPECT_FALSE (closes (waveform.path));
    // The line spans only the visible window: 800 points over 0.05 of the width.
    EXPECT_NEAR (waveform.path.getBounds().getWidth(), 799.0f * 0.05f, 1e-3f);
}

TEST_F (SampleDisplayTest, TheAmplitudeFactorScalesTheBandAroundTheMiddle)
{
    // A square wave of ±0.25: every block spans exactly -0.25 to 0.25.
    std::vector<float> square (16000);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = i % 2 == 0 ? 0.25f : -0.25f;
    SampleWaveform waveform;
    waveform.setBounds (0, 0, 800, 200);
    waveform.updateSampleBuf (square.data(), square.size());
    for (const float factor : {1.0f, 2.0f, 0.501187f})
    {
        SCOPED_TRACE (factor);
        waveform.setAmplitudeFactor (factor);
        render (waveform);
        const auto band = waveform.path.getBounds();
        EXPECT_NEAR (band.getCentreY(), 100.0f, 1e-3f);
        // The ±0.25 band spans 0.5 of the half-height of 100 pixels, scaled by the factor: a
        // factor of 2 gives 100 pixels, still centred at 100.
        EXPECT_NEAR (band.getHeight(), 0.5f * 100.0f * factor, 1e-3f);
    }
}

TEST_F (SampleDisplayTest, TheGradientHighlightCoversExactlyTheRegionBetweenStartAndEnd)
{
    std::vector<float> square (16000);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = i % 2 == 0 ? 0.5f : -0.5f;
    struct Case
    {
        float start, end;
        int x;
        bool highlighted;
    };
    // With start 0.25 and end 0.5 on 800 pixels the highlight runs from x 200 to 400; 197, 203 and
    // 403 probe about three pixels from its edges, a start after the end highlights nothing, and
    // 790 lies near the right edge of a full range.
    const Case cases[] = {
        {0.25f, 0.5f, 300, true},  {0.25f, 0.5f, 197, false}, {0.25f, 0.5f, 203, true},
        {0.25f, 0.5f, 403, false}, {0.5f, 0.25f, 300, false}, {0.0f, 1.0f, 790, true},
    };
    SampleWaveform waveform;
    waveform.setBounds (0, 0, 800, 200);
    waveform.updateSampleBuf (square.data(), square.size());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + ".." + juce::String (c.end) + " at " + juce::String (c.x));
        waveform.setStart (c.start);
        waveform.setEnd (c.end);
        // 0.2 of the height above the middle, inside the ±0.5 band: the gradient's blue.
        const auto pixel = render (waveform).getPixelAt (c.x, 60);
        // Both predicates are checked, so a pixel that is neither blue nor grey fails one of them.
        EXPECT_EQ (isBlue (pixel), c.highlighted) << pixel.toDisplayString (true);
        EXPECT_EQ (isGrey (pixel), ! c.highlighted) << pixel.toDisplayString (true);
    }
}

TEST_F (SampleDisplayTest, WithoutASampleTheWaveformIsAFlatLineAtMidHeight)
{
    SampleWaveform waveform;
    waveform.setBounds (0, 0, 400, 100);
    waveform.updateWindow (0.2f, 0.4f);
    const auto image = render (waveform);
    // With no samples the path is a flat line through the middle of the 100-pixel height.
    EXPECT_NEAR (waveform.path.getBounds().getCentreY(), 50.0f, 1e-4f);
    EXPECT_EQ (waveform.path.getBounds().getHeight(), 0.0f);
    EXPECT_TRUE (anyPaint (image, {0, 49, 400, 2}));
    // Rows 0 to 44 stay empty, so nothing is drawn above the line.
    EXPECT_FALSE (anyPaint (image, {0, 0, 400, 45}));
}

TEST_F (SampleDisplayTest, OnlyOneOrTwoChannelsAreTakenAndTheRowsFollowAtTheNextUpdate)
{
    MarkerRecorder markers;
    SampleWindow window (&markers);
    window.setBounds (0, 0, 600, 200);
    std::vector<float> left (4000, 0.5f), right (4000, -0.5f), third (4000, 0.0f);
    float* buffers[] = {left.data(), right.data(), third.data()};

    // The channel count is accepted at once, but the rows are laid out only at update(): the
    // second row stays visible until then.
    EXPECT_TRUE (window.updateSampleBuf (buffers, 1, 4000));
    EXPECT_TRUE (window.waveforms[1]->isVisible());
    window.update();
    EXPECT_FALSE (window.waveforms[1]->isVisible());
    EXPECT_EQ (window.waveforms[0]->getBounds(), juce::Rectangle<int> (0, 0, 600, 200));
    EXPECT_EQ (window.readHeadsView->numChannels, 1u);

    // A count of 0 or above two is refused without touching numChannels or channelsChanged.
    for (const unsigned int refused : {0u, 3u, 64u})
    {
        SCOPED_TRACE (refused);
        EXPECT_FALSE (window.updateSampleBuf (buffers, refused, 4000));
        EXPECT_EQ (window.numChannels, 1u);
        EXPECT_FALSE (window.channelsChanged);
    }
    EXPECT_FALSE (window.updateSampleBuf (nullptr, 2, 4000));

    EXPECT_TRUE (window.updateSampleBuf (buffers, 2, 4000));
    window.update();
    EXPECT_TRUE (window.waveforms[1]->isVisible());
    // Two channels split the 200-pixel height into rows of 100.
    EXPECT_EQ (window.waveforms[0]->getBounds(), juce::Rectangle<int> (0, 0, 600, 100));
    EXPECT_EQ (window.waveforms[1]->getBounds(), juce::Rectangle<int> (0, 100, 600, 100));
    // The row keeps the caller's buffer pointer.
    EXPECT_EQ (window.waveforms[1]->samples, right.data());
}

TEST_F (SampleDisplayTest, AMonoSampleAfterAStereoOneLeavesTheHiddenRowReferringToNothing)
{
    SampleView view (nullptr);
    view.setBounds (0, 0, 600, 200);
    auto left = std::make_unique<std::vector<float>> (4000, 0.5f);
    auto right = std::make_unique<std::vector<float>> (4000, -0.5f);
    float* stereo[] = {left->data(), right->data()};
    // The view is built with a null delegate, so this drives it directly rather than through a
    // sampler.
    view.updateSampleBuf (stereo, 2, 4000);
    view.update();
    ASSERT_EQ (view.sampleWindow->waveforms[1]->samples, right->data());

    std::vector<float> mono (3000, 0.25f);
    float* oneChannel[] = {mono.data()};
    view.updateSampleBuf (oneChannel, 1, 3000);
    // The sampler frees the stereo sample once the mono one is handed over.
    left.reset();
    right.reset();
    const auto& hidden = *view.sampleWindow->waveforms[1];
    // Cleared by updateSampleBuf itself, before any update(), so freeing the stereo buffers right
    // after the hand-over leaves no row reading them.
    EXPECT_EQ (hidden.samples, nullptr);
    EXPECT_EQ (hidden.numSamples, 0u);

    // The next tick resets the zoom, which gives every row the new window; then the direction and the gain change.
    // Each of them would read the freed buffer through a row that still referred to it.
    view.update();
    view.setReverse (true);
    view.setAmplitudeFactor (2.0f);
    view.update();
    EXPECT_FALSE (hidden.isVisible());
    EXPECT_EQ (hidden.samples, nullptr);
    const auto& shown = *view.sampleWindow->waveforms[0];
    EXPECT_EQ (shown.samples, mono.data());
    EXPECT_EQ (shown.numSamples, 3000u);
    // The mono sample is constant, so every point's maximum is 0.25.
    EXPECT_FLOAT_EQ (shown.maxValues[400], 0.25f);
}

TEST_F (SampleDisplayTest, DraggingAMarkerReportsItsPlaceInTheWholeSampleClampedToIt)
{
    MarkerRecorder markers;
    SampleWindow display (&markers);
    display.setBounds (0, 0, 800, 200);
    display.setStart (0.0f);
    display.setEnd (1.0f);
    display.setLoopStart (0.75f);
    TestWindow window (display);
    MouseEvents events (window);

    // The markers' width; a press half of it from a marker's edge lands in its middle.
    const float marker = 7.0f * CommonLookAndFeel::getLineWidth();
    struct Case
    {
        const char* name;
        juce::Point<float> press, to;
        const char* call;
    };
    // The start's left edge lies at 0 and the end's right edge at 800, so the presses sit inside
    // each; the loop start at 0.75 is pressed right of x 600, in the lower half. Drags past either
    // border are clamped to 0.000 and 1.000.
    const Case cases[] = {
        {"start to the middle", {marker * 0.5f, 100}, {400, 100}, "start 0.500"},
        {"end beyond the left", {800 - marker * 0.5f, 100}, {-50, 100}, "end 0.000"},
        {"loop start beyond the right", {600 + marker * 0.5f, 150}, {900, 150}, "loop start 1.000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        markers.calls.clear();
        events.drag (c.press, {c.to}, juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ (markers.calls, std::vector<std::string> ({c.call}));
    }
    // The markers are laid out where they were dragged: the start marker's left edge at the middle.
    EXPECT_EQ (display.controlView->cursors[0]->getX(), 400);
    // The two truncated casts cancel, so the end marker, dragged to 0, must end at the left
    // border.
    EXPECT_EQ (display.controlView->cursors[1]->getRight(), static_cast<int> (-marker) + static_cast<int> (marker));

    markers.calls.clear();
    // A right-button drag from the start marker's middle, now at x 400, reports nothing.
    events.drag ({400 + marker * 0.5f, 100}, {{200, 100}}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (markers.calls.empty());
}

TEST_F (SampleDisplayTest, WhereTheStartAndEndMarkersOverlapTheStartIsDrawnOnTopAndTakesThePress)
{
    MarkerRecorder markers;
    SampleWindow display (&markers);
    display.setBounds (0, 0, 800, 200);
    display.setIsLooping (false);
    auto& controls = *display.controlView;
    TestWindow window (display);
    MouseEvents events (window);

    // The start marker's left edge and the end marker's right edge lie at their positions, each marker m wide.
    const float m = 7.0f * CommonLookAndFeel::getLineWidth();
    struct Case
    {
        const char* name;
        float start, end;
    };
    // End values are chosen by its right edge: (400 + m) / 800 puts the end marker on 400 to 400 +
    // m, exactly over the start marker.
    const Case cases[] = {
        {"one on the other", 0.5f, (400.0f + m) / 800.0f},
        {"the end reaching half way into the start", 0.5f, (400.0f + 0.5f * m) / 800.0f},
        {"the end's left half over the start's right half", 0.5f, (400.0f + 1.5f * m) / 800.0f},
        {"one on the other at the sample's beginning", 0.0f, m / 800.0f},
    };
    const auto isStartRed = [] (juce::Colour c) { return c.getAlpha() == 255 && sameRgb (c, Torvik::red); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        display.setStart (c.start);
        display.setEnd (c.end);
        const auto start = controls.cursors[0]->getBounds();
        const auto end = controls.cursors[1]->getBounds();
        const auto overlap = start.getIntersection (end);
        ASSERT_FALSE (overlap.isEmpty());

        // Drawn: where they overlap, the start's bracket (top and bottom edges, in red) covers the end's (in
        // yellow), and where its left edge runs through the end's opaque half, that edge shows whole.
        const auto image = render (controls);
        // Rows 0 and bottom − 1 carry the brackets' top and bottom edges; every pixel of the
        // overlap there must be opaque start red.
        for (const int y : {0, overlap.getBottom() - 1})
        {
            int notStart = 0;
            for (int x = overlap.getX(); x < overlap.getRight(); ++x)
                notStart += isStartRed (image.getPixelAt (x, y)) ? 0 : 1;
            EXPECT_EQ (notStart, 0) << "pixels not in the start marker's red, of the " << overlap.getWidth()
                                    << " of row " << y;
        }
        // Holds when the start's left edge falls in the end's right half, as in the half-way case,
        // where the end's centre sits at 400.
        if (start.getX() >= end.getCentreX())
        {
            EXPECT_TRUE (isStartRed (image.getPixelAt (start.getX(), 100)))
                << image.getPixelAt (start.getX(), 100).toString();
        }

        // Picked: a press there drags the start marker, and the end stays where it was.
        markers.calls.clear();
        const auto press = overlap.toFloat().getCentre();
        events.drag (press, {{300.0f, 100.0f}, {200.0f, 100.0f}}, juce::ModifierKeys::leftButtonModifier);
        // One call per move: 300 / 800 = 0.375 and 200 / 800 = 0.25; the end marker receives none.
        EXPECT_EQ (markers.calls, std::vector<std::string> ({"start 0.375", "start 0.250"}));
        EXPECT_EQ (controls.cursors[0]->value, 0.25f);
        EXPECT_EQ (controls.cursors[1]->value, c.end);
    }
}

TEST_F (SampleDisplayTest, AMarkerInADisplayWithoutWidthReportsNothing)
{
    MarkerRecorder markers;
    // No bounds are set, so the view has zero width and a drag has no scale to turn into a value.
    SampleControlView view (&markers);
    auto& start = *view.cursors[0];
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    start.mouseDown (directMouseEvent (start, {0, 0}, left));
    start.mouseDrag (directMouseEvent (start, {30, 0}, left));
    start.mouseUp (directMouseEvent (start, {30, 0}, left));
    EXPECT_TRUE (markers.calls.empty());
    EXPECT_EQ (start.value, 0.0f);
    EXPECT_FALSE (start.isDragging);
}

TEST_F (SampleDisplayTest, TheLoopAppearsOnlyWhileLoopingAndTheCrossfadeSlantsItsSides)
{
    MarkerRecorder markers;
    SampleControlView view (&markers);
    view.setBounds (0, 0, 400, 100);
    view.setLoopStart (0.25f);
    view.setEnd (0.75f);
    auto paintOnly = [&view] { return render (400, 100, [&view] (juce::Graphics& g) { view.paint (g); }); };

    // Looping is on before any setIsLooping call here, so the loop-start marker shows.
    EXPECT_TRUE (view.cursors[2]->isVisible());
    view.setIsLooping (false);
    EXPECT_FALSE (view.cursors[2]->isVisible());
    // With looping off, paint draws nothing over the whole view.
    EXPECT_FALSE (anyPaint (paintOnly(), view.getLocalBounds()));

    view.setIsLooping (true);
    EXPECT_TRUE (view.cursors[2]->isVisible());
    view.setCrossfade (0.0f);
    auto image = paintOnly();
    // The loop spans x 100 to 300; with no crossfade its sides are upright, so paint shows just
    // inside both top corners and not left of x 95.
    EXPECT_TRUE (anyPaint (image, {105, 1, 2, 2}));
    EXPECT_TRUE (anyPaint (image, {293, 1, 2, 2}));
    EXPECT_FALSE (anyPaint (image, {90, 1, 5, 98}));

    // A full crossfade: a triangle on the loop's width whose apex lies midway.
    view.setCrossfade (1.0f);
    image = paintOnly();
    // A full crossfade puts the apex at the top near x 200, leaves the top between 120 and 180
    // empty and keeps both bottom corners.
    EXPECT_TRUE (anyPaint (image, {199, 1, 2, 2}));
    EXPECT_FALSE (anyPaint (image, {120, 1, 60, 5}));
    EXPECT_TRUE (anyPaint (image, {105, 96, 2, 2}));
    EXPECT_TRUE (anyPaint (image, {293, 96, 2, 2}));
}

TEST_F (SampleDisplayTest, TheZoomAnchorLineShowsOnlyWhileInteracting)
{
    MarkerRecorder markers;
    SampleControlView view (&markers);
    view.setBounds (0, 0, 400, 100);
    // 120.5 of 400 pixels is the centre of pixel column 120.
    view.setTouchPosition (120.5f / 400.0f);
    auto paintOnly = [&view] { return render (400, 100, [&view] (juce::Graphics& g) { view.paint (g); }); };
    EXPECT_FALSE (anyPaint (paintOnly(), view.getLocalBounds()));
    view.setIsInteracting (true);
    const auto image = paintOnly();
    // Once interacting, column 120 holds strong orange while the columns left of 115 stay empty.
    EXPECT_GT (strongestAlphaOf (image, Torvik::orange, {120, 0, 1, 100}), 200);
    EXPECT_FALSE (anyPaint (image, {0, 0, 115, 100}));
}

TEST_F (SampleDisplayTest, ReadHeadsAreLinesAndGrainsAreDotsInTheirChannelRows)
{
    SampleReadHeadsView view;
    view.setBounds (0, 0, 400, 200);
    // A read head at 0.5 and a grain in channel 0 at 0.25 with offset 0.
    view.updateReadHeads ({{0.5f, 1.0f}}, {{0, 0.25f, 0.0f, 1.0f}});
    auto image = render (view);
    // The read head is a line at x 200 running from the top to the bottom row.
    EXPECT_TRUE (anyPaint (image, {199, 0, 2, 2}));
    EXPECT_TRUE (anyPaint (image, {199, 198, 2, 2}));
    // Two rows of 100: the grain sits at the first row's centre.
    EXPECT_TRUE (anyPaint (image, {99, 49, 2, 2}));
    EXPECT_FALSE (anyPaint (image, {99, 99, 2, 2}));

    // With one channel the single row is 200 high, so the grain moves to its centre at y 100.
    view.numChannels = 1;
    image = render (view);
    EXPECT_TRUE (anyPaint (image, {99, 99, 2, 2}));
    EXPECT_FALSE (anyPaint (image, {99, 49, 2, 2}));

    // A grain 0.5 rows below its row's centre: 0.4 × 0.5 × 200 = 40 pixels lower.
    view.updateReadHeads ({}, {{0, 0.25f, 0.5f, 1.0f}});
    image = render (view);
    EXPECT_TRUE (anyPaint (image, {99, 139, 2, 2}));
    // An empty list of read heads leaves no line at x 200.
    EXPECT_FALSE (anyPaint (image, {199, 0, 2, 2}));
}

TEST_F (SampleDisplayTest, PositionsThatAreNoNumbersAreLeftOut)
{
    SampleReadHeadsView view;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Only the finite read position 0.5 survives; one grain has a NaN position and the other an
    // infinite offset, so both are dropped.
    view.updateReadHeads ({{nan, 1.0f}, {0.5f, 1.0f}, {inf, 1.0f}}, {{0, nan, 0.0f, 1.0f}, {1, 0.5f, -inf, 1.0f}});
    ASSERT_EQ (view.readPositions.size(), 1u);
    EXPECT_EQ (view.readPositions[0].position, 0.5f);
    EXPECT_TRUE (view.grainPositions.empty());
}
