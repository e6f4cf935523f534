/*
 * Exercises the three-band compressor cell and its per-band views through their mouse handlers,
 * rendering and meter feed. MultibandTest builds one cell bound to the dynamics tree with a null
 * feed and makes each band view 600 pixels high. That puts 0 dB at the top and gives one decibel
 * every 10 pixels. MultibandFeedbackTest instead builds cells on a lent meter block. Threshold
 * drags, hover flags, right-click offers, solo and mute greying, drawing colours and width sharing
 * are checked against plain parameter values or rendered pixels; greying flags change only when
 * computeBandDatas runs.
 */
#include "ViewFeedbackTestSupport.h"

#include "UI/Controls/Compressor/MultibandCompressorContainer.h"

#include <cmath>
#include <limits>

namespace
{
using namespace test_kernel;

/** The three-band cell on the dynamics tree; band views 600 pixels high, one decibel every 10 pixels. */
class MultibandTest : public ProcessorWidgetTest<DynamicsProcessor>
{
protected:
    // parameters is declared before cell, so its threshold list already exists when the cell is
    // built from it; the null first argument gives the cell no meter feed.
    MultibandTest() : cell (nullptr, parameters.thresholdList(), "Bands")
    {
        cell.delegate = &recorder;
        cell.setBounds (0, 0, 300, 700);
        // The views are sized after setBounds and attach, so whatever layout those calls make,
        // yOf's 10 pixels per decibel holds for every view.
        cell.attach (processor.treeState);
        for (auto& band : cell.bands)
            band->view->setSize (100, 600);
    }

    // Index 1 is the band whose thresholds are MidLower and MidUpper in the tests below.
    MultibandCompressorBandView& view (std::size_t band) { return *cell.bands[band]->view; }

    // Maps a level to a view row with 0 dB at y 0: -20 dB gives 200, -60 dB gives 600, the bottom
    // of a 600-pixel view, and +30 dB gives -300, above the top.
    static float yOf (float decibels) { return (0.0f - decibels) * 10.0f; }

    DynamicsParameters parameters;
    MultibandCompressorContainer cell;
};

class MultibandFeedbackTest : public ControlWidgetTest
{
protected:
    DynamicsParameters parameters;
};
} // namespace

TEST_F (MultibandTest, APressPicksTheNearestThresholdOrBothAndTheDragKeepsLowerBelowUpper)
{
    struct Case
    {
        const char* name;
        float press, to; // dB under the mouse
        float lowerAfter, upperAfter;
    };
    // Every case starts from lower -40 and upper -20 dB. A press near one threshold, or beyond it,
    // moves only that threshold by the drag distance: pressing at -22 and dragging to -26 moves
    // the upper by -4 to -24. A press at the midpoint -30 moves both by +5. Crossing pushes the
    // other threshold along, so lower never exceeds upper. The upper stops at 0 dB when a +50 dB
    // drag would take it to +30.
    const Case cases[] = {
        {"2 dB below the upper: the upper alone", -22, -26, -40, -24},
        {"halfway: both, keeping their distance", -30, -25, -35, -15},
        {"above the upper", -5, -8, -40, -23},
        {"below the lower", -55, -50, -35, -20},
        {"2 dB above the lower", -38, -45, -47, -20},
        {"the upper pushed down past the lower", -20, -50, -50, -50},
        {"the lower pushed up past the upper", -40, -10, -10, -10},
        {"stops at the top of the range", -20, 30, -40, 0},
    };
    auto& band = view (1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both thresholds are reset on each pass because the previous case's drag left them moved.
        setHost ("MidLower", -40.0f);
        setHost ("MidUpper", -20.0f);
        band.mouseDown (mouseEventOn (band, {50, yOf (c.press)}));
        band.mouseDrag (mouseEventOn (band, {50, yOf (c.to)}));
        // After mouseUp no parameter may remain in the drag list, and LowUpper, another band's
        // threshold, must still read -20 dB.
        band.mouseUp (mouseEventOn (band, {50, yOf (c.to)}, {}));
        EXPECT_NEAR (plain ("MidLower"), c.lowerAfter, 1e-3f);
        EXPECT_NEAR (plain ("MidUpper"), c.upperAfter, 1e-3f);
        EXPECT_TRUE (band.draggedParameters.empty());
        EXPECT_FLOAT_EQ (plain ("LowUpper"), -20.0f) << "other bands stay";
    }

    // With zero height there are no pixels per decibel, so press and drag must start nothing.
    band.setSize (100, 0);
    band.mouseDown (mouseEventOn (band, {50, 0}));
    band.mouseDrag (mouseEventOn (band, {50, 10}));
    EXPECT_TRUE (band.draggedParameters.empty()) << "a band without height has no scale to drag on";
}

TEST_F (MultibandTest, HoverHighlightsTheThresholdsAPressWouldTake)
{
    auto& band = view (0);
    struct Case
    {
        float at;
        bool upper, lower;
    };
    // -30 dB lies midway and lights both thresholds, as a press there would move both; points
    // above -30 light only the upper and points below it only the lower.
    const Case cases[] = {
        {-10, true, false}, {-21, true, false}, {-30, true, true}, {-41, false, true}, {-59, false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at);
        band.mouseMove (mouseEventOn (band, {50, yOf (c.at)}, {}));
        EXPECT_EQ (band.upperHovered, c.upper);
        EXPECT_EQ (band.lowerHovered, c.lower);
    }
    // Leaving the view, here at a point above its top edge, clears both hover flags.
    band.mouseExit (mouseEventOn (band, {50, -5}, {}));
    EXPECT_FALSE (band.upperHovered || band.lowerHovered);
}

TEST_F (MultibandTest, RightButtonMovesNothingAndOffersBothThresholdsLowerFirst)
{
    TestWindow window (cell);
    MouseEvents mouse (window);
    // The mid view's origin in window space is the band's position in the cell plus the view's
    // position in the band, since MouseEvents works in window coordinates.
    const auto mid = cell.bands[1]->getPosition().toFloat() + view (1).getPosition().toFloat();
    settleUndoHistory();
    mouse.drag (mid + juce::Point<float> (50, yOf (-20)), {mid + juce::Point<float> (50, yOf (-50))},
                juce::ModifierKeys::rightButtonModifier);
    EXPECT_FLOAT_EQ (plain ("MidUpper"), -20.0f);
    EXPECT_EQ (undoSteps(), 0);
    // A right drag offers both mid thresholds, lower first; thresholds[2] and [3] are the mid
    // band's pair in the cell's list.
    ASSERT_GE (recorder.calls, 1);
    ASSERT_EQ (recorder.last.size(), 2u);
    EXPECT_EQ (recorder.last[0].name, "MID LOWER");
    EXPECT_EQ (recorder.last[0].parameter, parameters.thresholds[2].get());
    EXPECT_EQ (recorder.last[1].name, "MID UPPER");
    EXPECT_EQ (recorder.last[1].parameter, parameters.thresholds[3].get());

    mouse.drag (mid + juce::Point<float> (50, yOf (-20)), {mid + juce::Point<float> (50, yOf (-18))},
                juce::ModifierKeys::leftButtonModifier);
    treeRecordsEveryValue();
    mouse.drag (mid + juce::Point<float> (50, yOf (-40)), {mid + juce::Point<float> (50, yOf (-42))},
                juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (undoSteps(), 2) << "each press opens a transaction";
}

TEST_F (MultibandTest, SoloMuteAndStateDecideWhatEachBandGreys)
{
    struct Flags
    {
        bool peakGrey, thresholdsShown, thresholdsGrey;
    };
    // Compares the three bands' peak greying, threshold visibility and threshold greying in band
    // order.
    const auto expectBands = [this] (std::initializer_list<Flags> expected)
    {
        std::size_t i = 0;
        for (const auto& f : expected)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (cell.bands[i]->bandPeakIsGrey, f.peakGrey);
            EXPECT_EQ (cell.bands[i]->thresholdsDisplay, f.thresholdsShown);
            EXPECT_EQ (cell.bands[i]->thresholdsAreGrey, f.thresholdsGrey);
            ++i;
        }
    };
    const Flags plainBand{false, true, false}, greyed{true, true, true};

    // setBandSolo only stores the flag: all bands still read plain until computeBandDatas applies
    // it.
    cell.setBandSolo (1, true);
    expectBands ({plainBand, plainBand, plainBand});
    cell.computeBandDatas();
    expectBands ({greyed, plainBand, greyed});
    cell.setBandSolo (1, false);
    cell.computeBandDatas();
    expectBands ({plainBand, plainBand, plainBand});

    // setupAllBandSolo takes one flag per band; each pattern is applied by computeBandDatas before
    // its expected greying is checked.
    cell.setupAllBandSolo (true, true, false);
    cell.computeBandDatas();
    expectBands ({plainBand, greyed, greyed});
    cell.setupAllBandSolo (false, false, true);
    cell.computeBandDatas();
    expectBands ({greyed, greyed, plainBand});
    cell.setupAllBandSolo (false, false, false);
    cell.computeBandDatas();
    expectBands ({plainBand, plainBand, plainBand});

    // Indexes 3, -1 and 7 lie outside the three bands and must change nothing, so band 1 stays
    // plain; band 2 with its compressor off hides its thresholds without greying its peak.
    cell.setBandMute (0, true);
    cell.setBandCompressorState (2, false);
    cell.setBandSolo (3, true);
    cell.setBandMute (-1, true);
    cell.setBandGrey (7, true);
    cell.computeBandDatas();
    expectBands ({greyed, plainBand, {false, false, false}});
}

TEST_F (MultibandTest, ABandDrawsTintsLinesBarAndMarkerAsItsStatesSay)
{
    auto& band = view (0);
    cell.setBandColour (0, Torvik::red);
    band.peakValue = -10.0f;
    band.markerValue = -5.0f;
    // Column 50 samples the bar and marker, column 10 the tints. Through yOf, row 300 is -30 dB,
    // under the -10 dB peak; row 50 is the -5 dB marker; row 500 is -50 dB and row 100 is -10 dB.
    const auto pixel = [&band] (int y) { return render (band).getPixelAt (50, y); };
    const auto tint = [&band] (int y) { return render (band).getPixelAt (10, y); };

    EXPECT_TRUE (sameRgb (pixel (300), Torvik::green)) << "the bar up to -10 dB";
    EXPECT_TRUE (sameRgb (pixel (50), Torvik::orange)) << "the marker at -5 dB";
    EXPECT_NEAR (tint (500).getFloatAlpha(), 0.4f, 0.02f) << "the lower tint";
    EXPECT_NEAR (tint (100).getFloatAlpha(), 0.4f, 0.02f) << "the upper tint";
    EXPECT_EQ (tint (300).getAlpha(), 0) << "nothing between the thresholds";

    // Muting greys the bar and drops the tint alpha from 0.4 to 0.1. setBandTransparency (0,
    // false) restores 0.4 without another computeBandDatas, and is set back before the next step.
    cell.setBandMute (0, true);
    cell.computeBandDatas();
    EXPECT_TRUE (sameRgb (pixel (300), Torvik::white.darker (0.4f))) << "a muted band's bar is grey";
    EXPECT_NEAR (tint (500).getFloatAlpha(), 0.1f, 0.02f);
    cell.setBandTransparency (0, false);
    EXPECT_NEAR (tint (500).getFloatAlpha(), 0.4f, 0.02f);
    cell.setBandTransparency (0, true);

    // With the compressor off, row 400 (-40 dB) shows neither a threshold line nor a tint, yet the
    // bar still draws green.
    cell.setBandMute (0, false);
    cell.setBandCompressorState (0, false);
    cell.computeBandDatas();
    EXPECT_EQ (tint (500).getAlpha(), 0) << "no tints while the compressor is off";
    EXPECT_EQ (tint (400).getAlpha(), 0) << "nor lines";
    EXPECT_TRUE (sameRgb (pixel (300), Torvik::green)) << "but the bar";

    // setIsGrey acts at once, with no computeBandDatas, and removes the bar entirely.
    cell.setIsGrey (true);
    EXPECT_FALSE (render (band).getPixelAt (50, 300).getAlpha() > 0) << "a grey band has no bar";
}

TEST_F (MultibandTest, LevelsOutsideTheRangeDrawTheBarFullOrNotAtAll)
{
    struct Case
    {
        float level;
        bool barAtBottom, barAtTop;
    };
    // Row 590 is -59 dB and row 10 is -1 dB. A level at or below the -60 dB floor, or NaN, draws
    // no bar; +12 dB fills both rows; -30 dB reaches only the bottom one.
    const Case cases[] = {{-60.0f, false, false},
                          {-90.0f, false, false},
                          {12.0f, true, true},
                          {std::numeric_limits<float>::quiet_NaN(), false, false},
                          {-30.0f, true, false}};
    auto& band = view (2);
    // Band 2's compressor is off so tints and threshold lines stay out of the sampled pixels; the
    // marker at -100 dB is kept off the view too.
    cell.setBandCompressorState (2, false);
    cell.computeBandDatas();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        band.peakValue = c.level;
        band.markerValue = -100.0f;
        const auto image = render (band);
        EXPECT_EQ (sameRgb (image.getPixelAt (50, 590), Torvik::green), c.barAtBottom);
        EXPECT_EQ (sameRgb (image.getPixelAt (50, 10), Torvik::green), c.barAtTop);
    }
}

TEST_F (MultibandTest, BandsShareTheWidthInThirds)
{
    // Integer division gives each band 301 / 3 = 100 pixels, so the cell's last pixel column
    // belongs to no band.
    cell.setBounds (0, 0, 301, 200);
    EXPECT_EQ (cell.bands[0]->getBounds(), juce::Rectangle<int> (0, 0, 100, 200));
    EXPECT_EQ (cell.bands[1]->getBounds(), juce::Rectangle<int> (100, 0, 100, 200));
    EXPECT_EQ (cell.bands[2]->getBounds(), juce::Rectangle<int> (200, 0, 100, 200));
    EXPECT_EQ (cell.bands[0]->title, "LOW");
}

TEST_F (MultibandFeedbackTest, BandsReadTwoLevelsEachFromASixValueBlockAndNothingFromAShorterOne)
{
    // Each pass lends a six-slot block but declares 6 or 5 values.
    for (const int declared : {6, 5})
    {
        SCOPED_TRACE (declared);
        LentViewFeed feed (kernel(), meterId, 6, declared);
        MultibandCompressorContainer cell (feed.parameter(), parameters.thresholdList(), "Bands");
        cell.setBounds (0, 0, 300, 300);
        cell.attach (processor.treeState);
        // Slot i holds -10 (i + 1) dB. Band b reads slot 2b as its marker and slot 2b + 1 as its
        // peak, so band 1 gets marker -30 and peak -40. With 5 declared, every value stays 0.
        for (std::size_t i = 0; i < 6; ++i)
            feed[i] = -10.0f * static_cast<float> (i + 1);
        // Slot 5 is band 2's peak; the band must not end up holding NaN, though its exact value is
        // left unchecked.
        feed[5] = std::numeric_limits<float>::quiet_NaN();
        cell.update();
        for (std::size_t b = 0; b < 3; ++b)
        {
            const auto& v = *cell.bands[b]->view;
            EXPECT_EQ (v.markerValue, declared == 6 ? -10.0f * static_cast<float> (2 * b + 1) : 0.0f);
            if (b < 2)
            {
                EXPECT_EQ (v.peakValue, declared == 6 ? -10.0f * static_cast<float> (2 * b + 2) : 0.0f);
            }
        }
        EXPECT_FALSE (std::isnan (cell.bands[2]->view->peakValue));

        // This tree has no threshold parameters: the band draws its frame and ignores the mouse.
        auto& v = *cell.bands[0]->view;
        // Without thresholds, hover, press and drag start nothing, yet rendering still paints
        // within the view.
        EXPECT_EQ (v.upperThreshold, nullptr);
        v.mouseMove (mouseEventOn (v, {10, 10}));
        v.mouseDown (mouseEventOn (v, {10, 10}));
        v.mouseDrag (mouseEventOn (v, {10, 40}));
        EXPECT_TRUE (v.draggedParameters.empty());
        EXPECT_TRUE (anyPaint (render (v), v.getLocalBounds()));
    }
}

TEST_F (MultibandTest, FewerThanSixParametersLeaveTheLastBandsWithoutThresholds)
{
    auto list = parameters.thresholdList();
    // Three parameters fill band 0's pair and only band 1's lower slot.
    list.resize (3);
    MultibandCompressorContainer shortCell (nullptr, list, "Bands");
    shortCell.setBounds (0, 0, 300, 300);
    shortCell.attach (processor.treeState);
    EXPECT_NE (shortCell.bands[1]->view->lowerThreshold, nullptr);
    EXPECT_EQ (shortCell.bands[1]->view->upperThreshold, nullptr);
    EXPECT_EQ (shortCell.bands[2]->view->lowerThreshold, nullptr);
    auto& v = *shortCell.bands[1]->view;
    // A press on a band missing its upper threshold starts no drag; the cell still renders with
    // the partial list.
    v.mouseDown (mouseEventOn (v, {10, 10}));
    EXPECT_TRUE (v.draggedParameters.empty());
    (void)render (shortCell);
}
