/*
 * Tests the phaser display: notch bars per half by count and spread, bar width from feedback,
 * skipped off-axis or NaN notes, capped counts and clamped depth, grid-line brightness, and
 * dragging that changes the frequency. It also covers ignored presses and the note/frequency
 * conversions. Notch geometry is read back from the path built by addNotches, with barCentres
 * taking each sub-path's x extent.
 */
#include "ShaperViewTestSupport.h"

#include "UI/Controls/Phaser/PhaserViewContainer.h"

#include <cmath>
#include <limits>

namespace
{
/** The centre x of each bar in path, in the order added. */
std::vector<float> barCentres (const juce::Path& path)
{
    // Each sub-path is taken as a bar whose first four points are its corners, and the centre is
    // the midpoint of their smallest and largest x.
    std::vector<float> centres;
    const auto points = pathPoints (path);
    for (const auto start : subPathStarts (path))
    {
        float left = points[start].x;
        float right = left;
        for (std::size_t corner = start + 1; corner < start + 4; ++corner)
        {
            left = std::min (left, points[corner].x);
            right = std::max (right, points[corner].x);
        }
        centres.push_back ((left + right) / 2.0f);
    }
    return centres;
}

/** The x of note on the axis of a view 1250 pixels wide: 10 pixels per semitone from note 13. */
float xOfNote (float note)
{
    return (note - 13.0f) * 10.0f;
}
} // namespace

TEST_F (ShaperViewTest, NotchesGatherAroundEachHalfsCentreNoteBySpread)
{
    struct Case
    {
        int count;
        float spread;
        std::vector<float> offsets; // semitones from the centre note, in the order drawn
    };
    // b is 1.3 x atanh(2/3), about 1.046 semitones.
    const float a = 1.3f * std::atanh (0.5f); // 0.714
    const float b = 1.3f * std::atanh (2.0f / 3.0f);
    const Case cases[] = {
        {1, 24.0f, {0.0f}},        {1, 80.0f, {0.0f}}, {2, 24.0f, {a, -a}}, {2, 49.0f, {a / 10.0f, -a / 10.0f}},
        {3, 24.0f, {b, 0.0f, -b}}, {0, 24.0f, {}},     {-5, 24.0f, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.count << " notches, spread " << c.spread);
        PhaserViewContainer cell (&parameters.shape, &parameters.frequency, "Phaser");
        // Note 69 is the upper half's centre and note 40 the lower half's. On the 1250-pixel axis
        // they sit at x 560 and x 270.
        const float notes[] = {69.0f, 40.0f};
        const float spreads[] = {c.spread, c.spread};
        cell.setValues (notes, spreads);
        cell.setNotchesCount (c.count);
        cell.setFeedback (0.0f);

        juce::Path bars;
        cell.addNotches (bars, 1250.0f, 200.0f);
        const auto centres = barCentres (bars);
        // Two halves each draw one bar per offset. Counts of 0 or below draw none.
        ASSERT_EQ (centres.size(), 2 * c.offsets.size());
        // Bars come half by half, so half h's notches start at index h x offsets.size().
        for (std::size_t h = 0; h < 2; ++h)
            for (std::size_t i = 0; i < c.offsets.size(); ++i)
                EXPECT_NEAR (centres[h * c.offsets.size() + i], xOfNote (notes[h] + c.offsets[i]), 0.01f)
                    << "half " << h << " notch " << i;
        if (! c.offsets.empty())
        {
            const auto upper = bars.getBounds();
            EXPECT_EQ (upper.getY(), 0.0f);
            EXPECT_EQ (upper.getBottom(), 200.0f) << "the upper bars fill the top half, the lower the bottom";
        }
    }
}

TEST_F (ShaperViewTest, NotchWidthFollowsFeedbackBothWaysAndOffAxisNotchesAreSkipped)
{
    PhaserViewContainer cell (&parameters.shape, &parameters.frequency, "Phaser");
    const float notes[] = {69.0f, 200.0f}; // the lower half's note lies beyond the axis
    const float spreads[] = {24.0f, 24.0f};
    cell.setValues (notes, spreads);

    struct Case
    {
        float feedback;
        // 1250 x 0.0022 = 2.75 pixels per unit. Feedback 0 gives 8.25, 100 gives 13.75, and -50
        // and 50 both give 11, so only the size of feedback matters.
        float width; // of a bar, 1250 pixels across: width factor x 1250 x 0.0022
    };
    for (const auto& c :
         {Case{0.0f, 3.0f * 2.75f}, Case{100.0f, 5.0f * 2.75f}, Case{-50.0f, 4.0f * 2.75f}, Case{50.0f, 4.0f * 2.75f}})
    {
        SCOPED_TRACE (c.feedback);
        cell.setFeedback (c.feedback);
        juce::Path bars;
        cell.addNotches (bars, 1250.0f, 200.0f);
        EXPECT_NEAR (bars.getBounds().getWidth(), c.width, 1.0e-3);
        EXPECT_EQ (bars.getBounds().getBottom(), 100.0f) << "only the upper half's notch lies on the axis";
    }
    // A NaN feedback falls back to a width factor of 4, the same as a feedback of 50.
    cell.setFeedback (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (cell.notchWidth, 4.0f);

    // Only the lower half's note is valid, so every bar lies below y 100.
    const float nanNotes[] = {std::numeric_limits<float>::quiet_NaN(), 69.0f};
    cell.setValues (nanNotes, spreads);
    juce::Path bars;
    cell.addNotches (bars, 1250.0f, 200.0f);
    EXPECT_EQ (bars.getBounds().getY(), 100.0f) << "a note that is no number draws nothing";
}

TEST_F (ShaperViewTest, CountsAreCappedAndDepthsKeptInRange)
{
    PhaserViewContainer cell (&parameters.shape, &parameters.frequency, "Phaser");
    // An absurd count is cut to the maximum, and the bars drawn stay within two halves of that
    // many.
    cell.setNotchesCount (1 << 30);
    EXPECT_EQ (cell.notchesCount, PhaserViewContainer::maxNotchesCount);
    const float notes[] = {75.0f, 75.0f};
    const float spreads[] = {24.0f, 24.0f};
    cell.setValues (notes, spreads);
    juce::Path bars;
    cell.addNotches (bars, 1250.0f, 200.0f);
    EXPECT_LE (subPathStarts (bars).size(), 2u * PhaserViewContainer::maxNotchesCount);

    struct Case
    {
        float percent;
        float depth;
    };
    // Depth is the percentage divided by 100 and held to 0..1: 250 gives 1, -20 gives 0, and NaN
    // also gives 0.
    for (const auto& c : {Case{50.0f, 0.5f}, Case{250.0f, 1.0f}, Case{-20.0f, 0.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}})
    {
        SCOPED_TRACE (c.percent);
        cell.setDepth (c.percent);
        EXPECT_EQ (cell.depth, c.depth);
    }
}

TEST_F (ShaperViewTest, GridHasBrightLinesAtTheDecadesAndNoneAtSeventy)
{
    PhaserViewContainer cell (&parameters.shape, &parameters.frequency, "Phaser");
    cell.setDisplayTitle (false);
    cell.setBounds (0, 0, 1250, 200);
    const auto image = render (cell);
    const int y = 100 - 30; // inside the bowed shape, clear of the centre line
    const auto alphaAt = [&] (float hertz)
    {
        // Converts hertz to a note, subtracts 13, and multiplies by 10 pixels per semitone. 1000
        // Hz is note 83.21 and lands at x 702.
        const float x = 1250.0f * (12.0f * std::log2 (hertz / 440.0f) + 69.0f - 13.0f) / 125.0f;
        int strongest = 0;
        // Takes the strongest of three adjacent columns, so rounding x down cannot miss a
        // one-pixel line.
        for (int dx = -1; dx <= 1; ++dx)
            strongest =
                std::max (strongest, static_cast<int> (image.getPixelAt (static_cast<int> (x) + dx, y).getAlpha()));
        return strongest;
    };
    // Decades are bright, other 1-2-5 steps and the range ends are faint, and values starting with
    // 7 have no line.
    for (const float major : {100.0f, 1000.0f, 10000.0f})
        EXPECT_GT (alphaAt (major), 40) << major;
    for (const float minor : {20.0f, 50.0f, 900.0f, 20000.0f})
    {
        EXPECT_GT (alphaAt (minor), 5) << minor;
        EXPECT_LT (alphaAt (minor), 45) << minor;
    }
    for (const float none : {70.0f, 700.0f, 7000.0f})
        EXPECT_EQ (alphaAt (none), 0) << none;
}

TEST_F (ShaperViewTest, DraggingAcrossMovesTheFrequencyBySemitonesPerWidth)
{
    PhaserViewContainer cell (&parameters.shape, &parameters.frequency, "Phaser");
    cell.setBounds (0, 0, 254, 120);
    cell.attach (processor.treeState);
    setHost ("Frequency", 100.0f);
    // Clears the undo history, so the count below sees only the drag's step.
    settleUndoHistory();
    TestWindow window (cell);
    MouseEvents mouse (window);

    // Half the width: 63.5 semitones up, a factor of about 39.1; vertical motion is ignored.
    mouse.drag ({50.0f, 60.0f}, {{90.0f, 10.0f}, {177.0f, 100.0f}}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_NEAR (plain ("Frequency") / 100.0f, std::pow (2.0f, 63.5f / 12.0f), 0.01f);
    EXPECT_EQ (undoSteps(), 1);

    setHost ("Frequency", 440.0f);
    mouse.drag ({150.0f, 60.0f}, {{150.0f - 24.0f, 60.0f}}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_NEAR (plain ("Frequency"), 440.0f * std::pow (2.0f, -12.0f / 12.0f), 0.05f) << "an octave per 24 pixels";

    // The frequency scales by a factor, so 0 Hz stays 0 Hz whatever the drag distance.
    setHost ("Frequency", 0.0f);
    mouse.drag ({150.0f, 60.0f}, {{20.0f, 60.0f}}, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (plain ("Frequency"), 0.0f) << "from 0 Hz a drag to the left keeps 0 Hz";

    setHost ("Frequency", 440.0f);
    mouse.drag ({50.0f, 60.0f}, {{200.0f, 60.0f}}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (plain ("Frequency"), 440.0f) << "the right button drags nothing";
}

TEST_F (ShaperViewTest, PhaserWithoutItsHostParameterOrWidthIgnoresPresses)
{
    for (const bool zeroWidth : {false, true})
    {
        SCOPED_TRACE (zeroWidth);
        setHost ("Frequency", 440.0f);
        // Fails one way in each pass: the first uses a parameter absent from the tree at normal
        // width, the second a real parameter at zero width.
        PhaserViewContainer cell (&parameters.shape, zeroWidth ? &parameters.frequency : &parameters.missing, "Phaser");
        cell.attach (processor.treeState);
        cell.setBounds (0, 0, zeroWidth ? 0 : 200, 100);
        // The events go straight to mouseDown and mouseDrag, not through a window, so only the
        // cell's own checks can refuse them.
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                      juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &cell,
                                      &cell, juce::Time(), {5.0f, 5.0f}, juce::Time(), 1, false);
        cell.mouseDown (press);
        const juce::MouseEvent drag (juce::Desktop::getInstance().getMainMouseSource(), {80.0f, 5.0f},
                                     juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &cell, &cell,
                                     juce::Time(), {5.0f, 5.0f}, juce::Time(), 1, true);
        cell.mouseDrag (drag);
        EXPECT_EQ (plain ("Frequency"), 440.0f);
    }
}

TEST (PhaserViewContainer, NoteAndFrequencyConversionsMeetAt440Hz)
{
    EXPECT_NEAR (PhaserViewContainer::noteOfFrequency (440.0f), 69.0f, 1.0e-3);
    EXPECT_NEAR (PhaserViewContainer::frequencyOfNote (69.0f), 440.0f, 1.0e-2);
    // Zero and negative frequencies map to a floor of -1500, and that floor maps back to 0 Hz.
    EXPECT_EQ (PhaserViewContainer::noteOfFrequency (0.0f), -1500.0f);
    EXPECT_EQ (PhaserViewContainer::noteOfFrequency (-3.0f), -1500.0f);
    EXPECT_EQ (PhaserViewContainer::frequencyOfNote (-1500.0f), 0.0f);
    // A very high note still gives a finite float just below the largest float value.
    EXPECT_EQ (PhaserViewContainer::frequencyOfNote (2000.0f), 3.2824080e38f);
}
