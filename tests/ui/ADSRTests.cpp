/*
 * Tests for ADSRContainer, the envelope display built from an attack parameter and a list of
 * further parameters. The fixture lays out a 360 by 200 envelope over Attack, Decay, Sustain and
 * Release. It attaches the envelope to the processor's tree state and routes its delegate calls to
 * the fixture's recorder. The tests change values from the host and deliver posted messages before
 * checking the outline, or drive the envelope through a test window and check parameter values and
 * recorded calls. A last case gives fewer parameters, including a null and one not in the
 * processor.
 */
#include "GraphicEditorTestSupport.h"

#include "UI/Controls/ADSR/ADSRContainer.h"

namespace
{
class ADSRTest : public GraphicEditorTest
{
protected:
    ADSRTest()
    {
        envelope.setBounds (0, 0, 360, 200);
        envelope.delegate = &recorder;
        envelope.attach (processor.treeState);
    }

    // Looks up each name through processor.dsp and returns the parameters in the order given.
    std::vector<Parameter*> extras (std::initializer_list<const char*> names)
    {
        std::vector<Parameter*> list;
        for (const auto* name : names)
            list.push_back (processor.dsp (name));
        return list;
    }

    // A default member initialiser, so the envelope exists before the constructor body sizes it,
    // sets its delegate and attaches it.
    ADSRContainer envelope{processor.dsp ("Attack"), extras ({"Decay", "Sustain", "Release"}), "Envelope"};
};
} // namespace

TEST_F (ADSRTest, TheOutlineFollowsTheFourSliders)
{
    struct Case
    {
        const char* name;
        float attack, decay, sustain, release;
        // The corners after the start at the bottom-left, as shares of the width and height.
        std::vector<juce::Point<float>> corners;
    };
    // The x values follow from the cases: attack and decay each take up to a quarter of the width
    // in proportion to their values, sustain always takes a quarter and release the last quarter.
    // For "no sustain", attack 0.2 ends at 0.05 and decay 0.4 adds 0.1 to reach 0.15. y is 0 at
    // full level and h at silence.
    const Case cases[] = {
        {"instant, full sustain", 0.0f, 0.0f, 1.0f, 0.0f, {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.0f}, {0.25f, 1.0f}}},
        {"all at their maximum", 1.0f, 1.0f, 1.0f, 1.0f, {{0.25f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.0f}, {1.0f, 1.0f}}},
        {"halfway", 0.5f, 0.5f, 0.5f, 0.5f, {{0.125f, 0.0f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 1.0f}}},
        {"no sustain", 0.2f, 0.4f, 0.0f, 0.0f, {{0.05f, 0.0f}, {0.15f, 1.0f}, {0.4f, 1.0f}, {0.4f, 1.0f}}},
    };
    const auto& shape = envelope.getShape();
    const auto w = static_cast<float> (shape.getWidth());
    const auto h = static_cast<float> (shape.getHeight());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setHost ("Attack", c.attack);
        setHost ("Decay", c.decay);
        setHost ("Sustain", c.sustain);
        setHost ("Release", c.release);
        deliverPostedMessages(); // whatever follows host changes asynchronously has followed them
        const auto points = pathPoints (shape.outline());
        // Five points: the bottom-left start, then the four corners of the case.
        ASSERT_EQ (points.size(), 5u);
        EXPECT_EQ (points[0], juce::Point<float> (0.0f, h));
        for (std::size_t i = 0; i < c.corners.size(); ++i)
        {
            EXPECT_NEAR (points[i + 1].x, c.corners[i].x * w, 0.01f) << i;
            EXPECT_NEAR (points[i + 1].y, c.corners[i].y * h, 0.01f) << i;
        }
        EXPECT_NEAR (points[3].x - points[2].x, 0.25f * w, 0.01f) << "the sustain is always a quarter";
    }
}

TEST_F (ADSRTest, DraggingASliderWritesItsParameterAndMovesTheOutline)
{
    setHost ("Sustain", 0.0f);
    deliverPostedMessages();
    auto& sustain = envelope.getSlider (2);
    // The slider's track is moved into the envelope's coordinates by adding the slider component's
    // own position.
    const auto track = sustain.getSlider().getBoundsInParent().translated (sustain.getX(), sustain.getY()).toFloat();
    TestWindow window (envelope);
    MouseEvents mouse (window);
    // The drag starts 2 px above the track's bottom and ends 20 px above its top, past the track,
    // so sustain is held at its maximum of 1.
    mouse.drag ({track.getCentreX(), track.getBottom() - 2.0f}, {{track.getCentreX(), track.getY() - 20.0f}},
                juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (plain ("Sustain"), 1.0f);
    EXPECT_EQ (envelope.getShape().sustain, 1.0f);
    EXPECT_FLOAT_EQ (envelope.getValueForParameter (2), 1.0f);
    // An index past the four parameters gives 0.
    EXPECT_EQ (envelope.getValueForParameter (7), 0.0f);
}

TEST_F (ADSRTest, FurtherSlidersAreNarrowerAndNamedVelocityWhenTheirNameSaysSo)
{
    ADSRContainer six (processor.dsp ("Attack"), extras ({"Decay", "Sustain", "Release", "AttackVelocity", "Curve"}),
                       "Envelope");
    six.setBounds (0, 0, 600, 200);
    const float left = six.getLeftMargin();
    // Each of the six columns gets an equal share of the width left between the two side margins.
    const float column = (600.0f - 2.0f * left) / 6.0f;
    // The sliders after the first four are shifted right by e/2 and narrowed by e/2; here e is
    // 0.15 × 600 / 6 = 15, so by 7.5 px.
    const float e = 0.15f * 600.0f / 6.0f;
    for (std::size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (i);
        const auto bounds = six.getSlider (i).getBounds();
        if (i < 4)
        {
            EXPECT_EQ (bounds.getX(), static_cast<int> (left + static_cast<float> (i) * column));
            EXPECT_EQ (bounds.getWidth(), static_cast<int> (column));
            EXPECT_EQ (bounds.getY(), static_cast<int> (six.getTopMargin()));
        }
        else
        {
            EXPECT_EQ (bounds.getX(), static_cast<int> (left + static_cast<float> (i) * column + e / 2.0f));
            EXPECT_EQ (bounds.getWidth(), static_cast<int> (column - e / 2.0f));
        }
        EXPECT_EQ (bounds.getBottom() - bounds.getY(),
                   static_cast<int> (200.0f - six.getBottomMargin() - six.getTopMargin()));
    }
    // The fifth slider, AttackVelocity, is titled VELOCITY and shows it; Curve's slider has an
    // empty title, and the first slider shows none.
    EXPECT_EQ (six.getSlider (4).title, "VELOCITY");
    EXPECT_TRUE (six.getSlider (4).showTitle);
    EXPECT_EQ (six.getSlider (5).title, "");
    EXPECT_FALSE (six.getSlider (0).showTitle);
    // The outline spans only the first four columns.
    EXPECT_EQ (six.getShape().getWidth(), static_cast<int> (4.0f * column));
}

TEST_F (ADSRTest, ARightClickOffersTheParameterOfTheColumnUnderTheMouse)
{
    TestWindow window (envelope);
    const char* names[] = {"Attack", "Decay", "Sustain", "Release"};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        // Clicks the centre of each quarter of the 360 px width: x = 45, 135, 225 and 315.
        window.rightClick ({(static_cast<float> (i) + 0.5f) * 360.0f / 4.0f, 100.0f});
        ASSERT_EQ (recorder.last.size(), 1u);
        EXPECT_EQ (recorder.last[0].name, names[i]);
        EXPECT_EQ (recorder.last[0].parameter, processor.dsp (names[i]));
    }
    // Right-clicking must leave Sustain at its starting value.
    EXPECT_EQ (plain ("Sustain"), 0.6f);
}

TEST_F (ADSRTest, FewerThanFourParametersOrAMissingOneBreakNothing)
{
    // A parameter that the processor's tree does not hold.
    Parameter missing{99, "Elsewhere", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f};
    ADSRContainer partial (processor.dsp ("Attack"), {nullptr, &missing}, "Short");
    partial.setBounds (0, 0, 200, 120);
    partial.delegate = &recorder;
    partial.attach (processor.treeState);
    setHost ("Attack", 1.0f);
    deliverPostedMessages();
    partial.update();
    EXPECT_EQ (partial.getShape().attack, 1.0f);
    render (partial);
    TestWindow window (partial);
    // A right click on the middle column, which has the null entry, must not reach the delegate,
    // while one on the first column, which holds Attack, must reach it once.
    window.rightClick ({100.0f, 60.0f});
    EXPECT_EQ (recorder.calls, 0) << "the middle column has no parameter";
    window.rightClick ({10.0f, 60.0f});
    EXPECT_EQ (recorder.calls, 1);
}
