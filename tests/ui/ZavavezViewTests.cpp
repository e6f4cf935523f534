/*
 * Tests the pitch view fed from a lent block. Slots 0 and 1 hold the upper and lower wing values,
 * and slots 2 and 3 hold the frequencies shown by labels 0 and 1. `Bound` builds the feed and a
 * view at 400 × 200 inside a row and attaches it; each test writes slots, calls `update()`, and
 * reads labels, wing bounds or repaint counts. The `NoteNames` test covers the note-name helper on
 * its own.
 */
#include "ViewFeedbackTestSupport.h"

#include "UI/Controls/Zavavez/MusicUtils.h"
#include "UI/Controls/Zavavez/ZavavezViewContainer.h"

#include "Common/SharedValue.h"

#include <cmath>
#include <limits>

namespace
{
using namespace test_kernel;

class ZavavezViewTest : public ControlWidgetTest
{
protected:
    /** The view bound to a lent block, at 400 x 200 inside a row of the same height. */
    struct Bound
    {
        Bound (ZavavezViewTest& test, std::size_t length)
            : feed (test.kernel(), meterId, length), view (feed.parameter(), "Pitch")
        {
            row.setSize (400, 200);
            row.addAndMakeVisible (view);
            view.setBounds (0, 0, 400, 200);
            view.attach (test.processor.treeState);
        }
        // Takes the view out of the row before the members are destroyed, view first, then row.
        ~Bound() { row.removeChildComponent (&view); }

        juce::String label (std::size_t k) { return view.labels[k]->getText(); }

        LentViewFeed feed;
        juce::Component row;
        ZavavezViewContainer view;
    };
};

} // namespace

TEST (NoteNames, NamesNoteNumbersWithTheirOctaveDownToTheLowestInt)
{
    struct Case
    {
        int note;
        const char* name;
    };
    // As the negative cases show, the octave is the note divided by 12, truncated toward zero,
    // minus one. So -241 gives -20 - 1 = -21 with pitch class B, while -12 gives -2 with C. The
    // int minimum still yields a name.
    const Case cases[] = {{60, "C4"},
                          {69, "A4"},
                          {0, "C-1"},
                          {-1, "B-1"},
                          {-12, "C-2"},
                          {-1500, "C-126"},
                          {-241, "B-21"},
                          {-250, "D-21"},
                          {127, "G9"},
                          {70, "A#4"},
                          {std::numeric_limits<int>::min(), "E-178956971"}};
    for (const auto& c : cases)
        EXPECT_EQ (MusicUtils::noteNumberToNoteName (c.note), juce::String (c.name)) << c.note;
}

TEST_F (ZavavezViewTest, LabelsNameEachFrequencyWithItsDeviationAndHertz)
{
    struct Case
    {
        float hertz;
        const char* text;
    };
    // Each text is the note, the deviation in semitones to two places, and the frequency. 445 Hz
    // lies 12 log2 (445 / 440) ≈ 0.20 above A4, while 454 Hz is nearer A#4 and 0.46 below it. NaN
    // and infinity show as C-126, 0.00 and 0.0Hz.
    const Case cases[] = {{445.0f, "A4\n+0.20\n445.0Hz"},
                          {452.0f, "A4\n+0.47\n452.0Hz"},
                          {454.0f, "A#4\n-0.46\n454.0Hz"},
                          {261.0f, "C4\n-0.04\n261.0Hz"},
                          {-5.0f, "C-126\n0.00\n-5.0Hz"},
                          {1.0e-30f, "E-103\n-0.27\n0.0Hz"},
                          {std::numeric_limits<float>::quiet_NaN(), "C-126\n0.00\n0.0Hz"},
                          {std::numeric_limits<float>::infinity(), "C-126\n0.00\n0.0Hz"}};
    Bound bound (*this, 4);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hertz);
        bound.feed[2] = 1.0f; // a different frequency before each case, so every case is a change
        bound.feed[3] = 1.0f;
        bound.view.update();
        bound.feed[2] = c.hertz;
        bound.feed[3] = c.hertz;
        bound.view.update();
        EXPECT_EQ (bound.label (0), juce::String (c.text));
        EXPECT_EQ (bound.label (1), juce::String (c.text));
    }
}

TEST_F (ZavavezViewTest, LabelsStayEmptyUntilAFrequencyLeavesZero)
{
    Bound bound (*this, 4);
    // With every slot at zero, both labels stay blank.
    bound.view.update();
    EXPECT_TRUE (bound.label (0).isEmpty());
    // A frequency in slot 3 fills label 1 only.
    bound.feed[3] = 220.0f;
    bound.view.update();
    EXPECT_TRUE (bound.label (0).isEmpty());
    EXPECT_TRUE (bound.label (1).startsWith ("A3\n"));
    EXPECT_TRUE (bound.label (1).endsWith ("\n220.0Hz"));
}

TEST_F (ZavavezViewTest, WingsNarrowTowardsTheCentreAsTheirValueRises)
{
    struct Case
    {
        float value;
        int leftX, leftWidth, rightX, rightWidth;
    };
    // W = 400: a quarter is 100, the centre line at 200.
    const Case cases[] = {{0.0f, 100, 99, 200, 100}, {0.5f, 150, 49, 200, 50},
                          {1.0f, 199, 1, 200, 0},    {std::numeric_limits<float>::quiet_NaN(), 100, 99, 200, 100},
                          {7.0f, 199, 1, 200, 0},    {-3.0f, 100, 99, 200, 100}};
    Bound bound (*this, 4);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // Each wing spans a quarter of the width, 100 pixels, shortened by its value. 0.5 moves
        // the left wing's start to 150 and halves the right wing to 50, and the left wing ends one
        // pixel short, at 199. NaN and negatives act as 0, values above 1 as 1.
        bound.feed[0] = 0.25f;
        bound.feed[1] = c.value;
        bound.view.update();
        (void)render (bound.view);
        // The wings are laid out when painted, hence the render before their bounds are read.
        const auto& wings = bound.view.wings;
        EXPECT_EQ (wings[2]->getBounds(), juce::Rectangle<int> (c.leftX, 0, c.leftWidth, 200));
        EXPECT_EQ (wings[3]->getBounds(), juce::Rectangle<int> (c.rightX, 0, c.rightWidth, 200));
        EXPECT_EQ (wings[0]->getBounds(), juce::Rectangle<int> (125, 0, 74, 200)) << "the upper pair keeps its value";
        EXPECT_EQ (wings[1]->getBounds(), juce::Rectangle<int> (200, 0, 75, 200));
    }
}

TEST_F (ZavavezViewTest, AWingValueChangeRepaintsTheCellAndAFrequencyChangeOnlyItsLabel)
{
    Bound bound (*this, 4);
    auto& repaints = RepaintRecorder::install (bound.view);
    // Slot 2 changes only label 0.
    bound.feed[2] = 330.0f;
    bound.view.update();
    EXPECT_EQ (repaints.repaints, 0) << "a label repaints itself";
    EXPECT_FALSE (bound.label (0).isEmpty());
    // A wing value change asks for exactly one repaint of the cell.
    bound.feed[0] = 0.8f;
    bound.view.update();
    EXPECT_EQ (repaints.repaints, 1);
    bound.view.update();
    EXPECT_EQ (repaints.repaints, 1) << "an unchanged value asks for nothing";
    bound.view.setCachedComponentImage (nullptr);
    bound.feed[1] = 1.0f;
    bound.view.update();
    (void)render (bound.view);
    EXPECT_EQ (bound.view.wings[3]->getWidth(), 0) << "the next paint lays the wings out again";
}

TEST_F (ZavavezViewTest, DarkerWingsAtHigherValues)
{
    ZavavezWing upper (1);
    upper.value = 0.0f;
    EXPECT_EQ (upper.fillColour(), Torvik::blue);
    upper.value = 1.0f;
    // At value 1 the colour is blue darkened by 1 - cos (1), about 0.46.
    EXPECT_NEAR (upper.fillColour().getBrightness(), Torvik::blue.darker (1.0f - std::cos (1.0f)).getBrightness(),
                 1e-3f);
    EXPECT_LT (upper.fillColour().getBrightness(), Torvik::blue.getBrightness() * 0.75f);
}

TEST_F (ZavavezViewTest, AShortBlockIsNotRead)
{
    // The block is too short for the view, so despite a wing value and 440 Hz in it, nothing is
    // read: no wing values and blank labels.
    LentViewFeed feed (kernel(), meterId, 4, 2);
    feed[0] = 1.0f;
    feed[2] = 440.0f;
    ZavavezViewContainer view (feed.parameter(), "Pitch");
    view.setBounds (0, 0, 400, 200);
    view.attach (processor.treeState);
    view.update();
    EXPECT_EQ (view.wingValues, nullptr);
    EXPECT_TRUE (view.labels[0]->getText().isEmpty());
}

TEST_F (ZavavezViewTest, ACellWithoutParentPlacesItsLabelsByItsOwnHeight)
{
    ZavavezViewContainer view (nullptr, "Pitch");
    view.setBounds (0, 0, 400, 200);
    view.attach (processor.treeState); // no feed: nothing to read
    view.update();
    // Without a parent, the labels take the bottom 0.18 of the view's own 200 pixels, which is 36
    // pixels at y 164, each a quarter of the width.
    EXPECT_EQ (view.leftLabel->getBounds(), juce::Rectangle<int> (0, 164, 100, 36));
    EXPECT_EQ (view.rightLabel->getBounds(), juce::Rectangle<int> (300, 164, 100, 36));

    juce::Component row;
    row.setSize (400, 300);
    row.addAndMakeVisible (view);
    view.setBounds (0, 0, 400, 200);
    view.resized();
    EXPECT_EQ (view.leftLabel->getBounds(), juce::Rectangle<int> (0, 146, 100, 54)) << "0.18 of the row's height";
    row.removeChildComponent (&view);
}
