/*
 * Tests the overlay for typing exact parameter values. Each test opens it through open(), which
 * hands setControls a list of EditableParameter pairs. Each pair is one JUCE host parameter of
 * ParameterHost and a ControlParameter that names the row and points at one of the fixture's
 * Parameter records. The test drives a row's text field or buttons, then reads the host parameter
 * back. HostEars counts host notifications, so a test can check that only real changes are
 * reported. The overlay's rows are reached through its rows vector, and findChild locates widgets
 * inside a row by type and position.
 */
#include "SilentProcessor.h"
#include "UITestSupport.h"

#include "ScopedLocale.h"

#include "Common/Parameters/Parameter.h"
#include "UI/Overlays/ControlEditorOverlay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
/** The host's side of a few parameters of every kind the processor makes: float, integer and on/off. */
class ParameterHost : public SilentProcessor
{
public:
    // addParameter hands each parameter to the processor, which owns and deletes it; the member
    // pointers only let tests read and set the values directly.
    ParameterHost()
    {
        addParameter (rate = new juce::AudioParameterFloat (juce::ParameterID ("Rate", 1), "Rate",
                                                            juce::NormalisableRange<float> (0.01f, 40.0f), 1.0f));
        addParameter (gain = new juce::AudioParameterFloat (juce::ParameterID ("Gain", 1), "Gain",
                                                            juce::NormalisableRange<float> (-60.0f, 12.0f), 0.0f));
        addParameter (amount = new juce::AudioParameterFloat (juce::ParameterID ("Amount", 1), "Amount",
                                                              juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        addParameter (steps = new juce::AudioParameterInt (juce::ParameterID ("Steps", 1), "Steps", 1, 16, 4));
        addParameter (power = new juce::AudioParameterBool (juce::ParameterID ("Power", 1), "Power", true));
    }


    // Non-owning; the processor keeps these alive as long as the fixture's host member.
    juce::AudioParameterFloat* rate = nullptr;
    juce::AudioParameterFloat* gain = nullptr;
    juce::AudioParameterFloat* amount = nullptr;
    juce::AudioParameterInt* steps = nullptr;
    juce::AudioParameterBool* power = nullptr;
};

/** Counts what the host hears. */
struct HostEars : juce::AudioProcessorListener
{
    // Every host notification counts, whatever the parameter or value, so tests compare totals
    // rather than which parameter moved.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int changes = 0;
};

// Searches only the direct children of parent, in child order, and returns the first of the
// requested type that the predicate accepts, or nullptr if none does; the default predicate
// accepts any child of the type.
template <typename Type>
Type* findChild (
    juce::Component& parent, const std::function<bool (Type&)>& matches = [] (Type&) { return true; })
{
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && matches (*typed))
            return typed;
    return nullptr;
}

class ExactValueEntryTest : public UITest
{
protected:
    // The overlay is 720 by 300 here; OneOrTwoRowsSideBySide relies on these exact numbers for its
    // expected row bounds.
    ExactValueEntryTest()
    {
        setWindowHeight (330.0f);
        host.addListener (&ears);
        overlay.setBounds (0, 0, 720, 300);
    }
    // The listener is removed before the members are destroyed, so the host keeps no pointer to
    // ears.
    ~ExactValueEntryTest() override { host.removeListener (&ears); }

    /** Opens the entry for the given values as the editor does: set the controls, then show. */
    void open (std::vector<EditableParameter> controls)
    {
        overlay.setControls (controls);
        overlay.setVisible (true);
        // Assigning to a host parameter notifies ears, so tests that set a starting value before
        // opening would otherwise begin with a nonzero count; zeroing here counts only what the
        // entry writes.
        ears.changes = 0;
    }

    juce::TextEditor& field (int row = 0)
    {
        // Dereferences without a check: a row with no TextEditor among its direct children is
        // undefined here, and row must be a valid index into rows.
        return *findChild<juce::TextEditor> (*overlay.rows[static_cast<std::size_t> (row)]);
    }

    juce::String unitText (int row = 0)
    {
        auto& r = *overlay.rows[static_cast<std::size_t> (row)];
        // The unit label sits right of the text field.
        auto* unit = findChild<juce::Label> (r, [] (juce::Label& l) { return l.getX() > 0; });
        return unit != nullptr ? unit->getText() : juce::String ("<none>");
    }

    juce::String nameText (int row = 0)
    {
        auto& r = *overlay.rows[static_cast<std::size_t> (row)];
        // The name label is told apart from the unit label only by sitting at the row's left edge.
        auto* name = findChild<juce::Label> (r, [] (juce::Label& l) { return l.getX() == 0; });
        return name != nullptr ? name->getText() : juce::String ("<none>");
    }

    // Sets the text with notification, then confirms it with Return, the same steps a user takes;
    // setText alone writes nothing, as the default-button test shows.
    void type (const juce::String& text, int row = 0)
    {
        field (row).setText (text, true);
        field (row).keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // The text field reports its Return key through the message loop.
        deliverPostedMessages();
    }

    /** Clicks the row's button with text through the window, as the user does. */
    void press (TestWindow& window, const juce::String& text, int row = 0)
    {
        // ASSERT_NE in a void helper returns from press only, so the calling test continues but is
        // already marked failed.
        auto& r = *overlay.rows[static_cast<std::size_t> (row)];
        auto* button =
            findChild<juce::TextButton> (r, [&text] (juce::TextButton& b) { return b.getButtonText() == text; });
        ASSERT_NE (button, nullptr) << text;
        // Button bounds are relative to the row; adding the row's position gives the overlay
        // coordinates that leftClick takes.
        window.leftClick ((button->getBounds().getCentre() + r.getPosition()).toFloat());
    }

    ParameterHost host;
    HostEars ears;
    ControlEditorOverlay overlay;
    // rate and rateInHertz differ only in the RateInHertz flag, which switches the displayed unit
    // from a period in ms to Hz.
    Parameter rate{0, "Rate", 0.01f, 40.0f, 1.0f, ParameterUnit::Rate, {}, 1.0f};
    Parameter rateInHertz{0, "Rate", 0.01f, 40.0f, 1.0f, ParameterUnit::Rate, {RateInHertz}, 1.0f};
    Parameter gain{1, "Gain", -60.0f, 12.0f, 0.0f, ParameterUnit::Decibels, {}, 1.0f};
    Parameter amount{2, "Amount", 0.0f, 1.0f, 0.5f, ParameterUnit::Plain, {}, 1.0f};
    Parameter steps{3, "Steps", 1.0f, 16.0f, 4.0f, ParameterUnit::Integer, {}, 1.0f};
    // The on/off record is the only one carrying NotRamped.
    Parameter power{4, "Power", 0.0f, 1.0f, 1.0f, ParameterUnit::OnOff, {NotRamped}, 1.0f};
};

// Without RateInHertz a rate is shown as its period: 4 Hz reads as 1000 / 4 = 250 ms, and typing
// 500 ms writes 1000 / 500 = 2 Hz.
TEST_F (ExactValueEntryTest, ARateKeptInHertzIsEditedAsAPeriod)
{
    *host.rate = 4.0f;
    open ({EditableParameter (host.rate, ControlParameter ("LFO RATE", &rate))});
    EXPECT_FLOAT_EQ (field().getText().getFloatValue(), 250.0f) << field().getText();
    EXPECT_EQ (unitText(), "ms");
    EXPECT_EQ (nameText(), "LFO RATE");

    // A confirmed value writes exactly one notification and hides the overlay.
    type ("500");
    EXPECT_FLOAT_EQ (host.rate->get(), 2.0f);
    EXPECT_EQ (ears.changes, 1);
    EXPECT_FALSE (overlay.isVisible()) << "a confirmed value closes the entry";

    *host.rate = 4.0f;
    // With the flag the same 4 Hz is shown and typed as hertz, with no conversion.
    open ({EditableParameter (host.rate, ControlParameter ("LFO RATE", &rateInHertz))});
    EXPECT_FLOAT_EQ (field().getText().getFloatValue(), 4.0f);
    EXPECT_EQ (unitText(), "Hz");
    type ("0.5");
    EXPECT_FLOAT_EQ (host.rate->get(), 0.5f);
}

// Gain runs from -60 to 12 dB; each case starts from -30 so every expected result differs from the
// starting value.
TEST_F (ExactValueEntryTest, TypedValuesOutsideTheRangeAreClamped)
{
    struct Case
    {
        const char* typed;
        float gain;
    };
    // Text that reads as no number, "abc", writes 0, which is in range; overflowing and infinite
    // inputs clamp to the nearest end just like 100 and -1000.
    for (const auto& c : {Case{"100", 12.0f}, Case{"-1000", -60.0f}, Case{"-12.5", -12.5f}, Case{"abc", 0.0f},
                          Case{"1e30", 12.0f}, Case{"-inf", -60.0f}})
    {
        SCOPED_TRACE (c.typed);
        *host.gain = -30.0f;
        open ({EditableParameter (host.gain, ControlParameter ("GAIN", &gain))});
        EXPECT_EQ (unitText(), "dB");
        type (c.typed);
        EXPECT_FLOAT_EQ (host.gain->get(), c.gain);
    }

    // A period of 5 ms is 200 Hz, beyond the rate's 40; a period of 0 is no rate at all and reads as the fastest.
    for (const auto* typed : {"5", "0"})
    {
        SCOPED_TRACE (typed);
        *host.rate = 1.0f;
        // Rate is only 0.01 to 40 Hz, so any period shorter than 25 ms clamps to 40.
        open ({EditableParameter (host.rate, ControlParameter ("RATE", &rate))});
        type (typed);
        EXPECT_FLOAT_EQ (host.rate->get(), 40.0f);
    }
}

// The same inputs are read under three C locales; de_DE writes decimals with a comma, so a parser
// that followed the process locale would read "2.5" differently there.
TEST_F (ExactValueEntryTest, TypedNumbersReadAlikeWhateverTheHostsLocale)
{
    struct Case
    {
        const char* typed;
        float gain;
    };
    // Parsing stops at the first character that is not part of a number, so a trailing unit is
    // ignored and "1,5" reads as 1.
    const Case cases[] = {
        {"2.5 dB", 2.5f},          {"1,5", 1.0f}, // a comma is never a decimal point
        {"\xe2\x80\x83-3", -3.0f},                // after an em space
        {"1e3940429688", 12.0f},                  // exponents of more digits than an int holds
        {"-1e3940429688", -60.0f}, {"1e-3940429688", 0.0f}, {"INF", 12.0f},
        {"nan", -30.0f}, // no value at all: nothing is written
    };
    // forEach runs the body once per locale; each case reopens the entry from -30 dB.
    ScopedLocale::forEach ({"C", "de_DE.UTF-8", "tr_TR.UTF-8"},
                           [&]
                           {
                               for (const auto& c : cases)
                               {
                                   SCOPED_TRACE (c.typed);
                                   *host.gain = -30.0f;
                                   open ({EditableParameter (host.gain, ControlParameter ("GAIN", &gain))});
                                   // The byte strings are UTF-8, so they are converted explicitly
                                   // rather than through the default char conversion.
                                   type (juce::String::fromUTF8 (c.typed));
                                   EXPECT_FLOAT_EQ (host.gain->get(), c.gain);
                               }
                           });
}

// Confirming a value equal to the host's current one still closes the entry but sends no
// notification.
TEST_F (ExactValueEntryTest, TheSameValueAgainTellsTheHostNothing)
{
    *host.gain = -6.0f;
    open ({EditableParameter (host.gain, ControlParameter ("GAIN", &gain))});
    type ("-6");
    EXPECT_EQ (ears.changes, 0);
    EXPECT_FALSE (overlay.isVisible());
}

// Both buttons are clicked through the window, so hit-testing and focus behave as for a real user.
TEST_F (ExactValueEntryTest, SetToDefaultWritesTheDefaultAndOkTheTypedValue)
{
    *host.gain = -20.0f;
    TestWindow window (overlay);
    open ({EditableParameter (host.gain, ControlParameter ("GAIN", &gain))});
    // The text is set but never confirmed with Return, so only the button decides what is written.
    field().setText ("-3", true);
    // Writes the Parameter record's default of 0 dB, discarding the typed -3.
    press (window, "Set to default value");
    EXPECT_FLOAT_EQ (host.gain->get(), 0.0f) << "the default, not the typed value";
    EXPECT_EQ (ears.changes, 1);
    EXPECT_FALSE (overlay.isVisible());

    open ({EditableParameter (host.gain, ControlParameter ("GAIN", &gain))});
    field().setText ("-3", true);
    // OK confirms the typed text the same way Return does.
    press (window, "OK");
    EXPECT_FLOAT_EQ (host.gain->get(), -3.0f);
    EXPECT_FALSE (overlay.isVisible());
}

// (10, 10) lies well outside the one-row panel, which starts at (288, 105) in this overlay.
TEST_F (ExactValueEntryTest, AClickOutsideThePanelClosesWithoutWriting)
{
    *host.gain = -20.0f;
    TestWindow window (overlay);
    open ({EditableParameter (host.gain, ControlParameter ("GAIN", &gain))});
    field().setText ("5", true);
    // The pending "5" is discarded: no write and no notification.
    window.leftClick ({10.0f, 10.0f});
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FLOAT_EQ (host.gain->get(), -20.0f);
    EXPECT_EQ (ears.changes, 0);

    // A click on the panel between the controls leaves it open.
    open ({EditableParameter (host.gain, ControlParameter ("GAIN", &gain))});
    const auto row = overlay.rows[0]->getBounds();
    // Two pixels in from the row's left edge and a third of the way down, a spot on the panel that
    // holds no control, so the click must not close the entry.
    window.leftClick ({static_cast<float> (row.getX() + 2), static_cast<float> (row.getY() + row.getHeight() / 3 + 1)});
    EXPECT_TRUE (overlay.isVisible());
}

// Steps is an integer parameter from 1 to 16; fractional input is rounded, with 2.5 going up to 3,
// and out-of-range input is clamped.
TEST_F (ExactValueEntryTest, IntegerParametersAreWrittenAsWholeNumbers)
{
    *host.steps = 4;
    open ({EditableParameter (host.steps, ControlParameter ("STEPS", &steps))});
    EXPECT_EQ (field().getText().getIntValue(), 4);
    EXPECT_EQ (unitText(), "");
    struct Case
    {
        const char* typed;
        int steps;
    };
    for (const auto& c : {Case{"7", 7}, Case{"7.6", 8}, Case{"2.5", 3}, Case{"99", 16}, Case{"-3", 1}})
    {
        SCOPED_TRACE (c.typed);
        open ({EditableParameter (host.steps, ControlParameter ("STEPS", &steps))});
        type (c.typed);
        EXPECT_EQ (host.steps->get(), c.steps);
    }
    *host.steps = 9;
    // Calls onClick directly instead of clicking, to test the default value alone: the Parameter
    // record's default is 4.
    open ({EditableParameter (host.steps, ControlParameter ("STEPS", &steps))});
    findChild<juce::TextButton> (*overlay.rows[0],
                                 [] (juce::TextButton& b) { return b.getButtonText() == "Set to default value"; })
        ->onClick();
    EXPECT_EQ (host.steps->get(), 4);
}

// The field shows 1 for the default on state; typed numbers split into off and on with 0.2 reading
// as off and 0.7 as on, and 5 and -1 clamp to on and off.
TEST_F (ExactValueEntryTest, OnOffParametersAreWrittenAsOnOrOff)
{
    open ({EditableParameter (host.power, ControlParameter ("POWER", &power))});
    EXPECT_EQ (field().getText().getFloatValue(), 1.0f);
    struct Case
    {
        const char* typed;
        bool on;
    };
    for (const auto& c :
         {Case{"0", false}, Case{"1", true}, Case{"0.2", false}, Case{"0.7", true}, Case{"5", true}, Case{"-1", false}})
    {
        SCOPED_TRACE (c.typed);
        open ({EditableParameter (host.power, ControlParameter ("POWER", &power))});
        type (c.typed);
        EXPECT_EQ (host.power->get(), c.on);
    }
}

// Converter used by the custom-range test; works in place on count values and ignores the two
// leading floats.
void doubled (float, float, float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        values[i] *= 2.0f;
}

void halved (float, float, float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        values[i] *= 0.5f;
}

// A custom range of 0 to 100 maps the parameter's 0 to 1 proportionally: 0.25 shows as 25, and
// typing 50 writes 0.5.
TEST_F (ExactValueEntryTest, ACustomRangeShowsItsOwnNumbers)
{
    *host.amount = 0.25f;
    // The third argument is the custom default, 0.75, then the unit text and the displayed range.
    open ({EditableParameter (host.amount,
                              ControlParameter ("AMOUNT", &amount, 0.75f, "%", 0.0f, 100.0f, nullptr, nullptr))});
    EXPECT_FLOAT_EQ (field().getText().getFloatValue(), 25.0f);
    EXPECT_EQ (unitText(), "%");
    type ("50");
    EXPECT_FLOAT_EQ (host.amount->get(), 0.5f);

    // The custom default is written as it stands.
    open ({EditableParameter (host.amount,
                              ControlParameter ("AMOUNT", &amount, 0.75f, "", 0.0f, 100.0f, nullptr, nullptr))});
    EXPECT_EQ (unitText(), "") << "an empty custom unit falls back to the parameter's";
    // Calls the row's default action directly; 0.75 is written as a parameter value, not scaled
    // through the 0 to 100 display range.
    overlay.rows[0]->onSetToDefault();
    EXPECT_FLOAT_EQ (host.amount->get(), 0.75f);

    // With conversions of its own: shown doubled, typed halved.
    *host.amount = 0.3f;
    // halved converts typed values and doubled converts shown ones: 0.3 shows as 0.6, and typing
    // 1.6 writes 0.8.
    open ({EditableParameter (host.amount,
                              ControlParameter ("AMOUNT", &amount, 0.5f, "x", 0.0f, 2.0f, halved, doubled))});
    EXPECT_FLOAT_EQ (field().getText().getFloatValue(), 0.6f);
    type ("1.6");
    EXPECT_FLOAT_EQ (host.amount->get(), 0.8f);
}

// Expected bounds follow from the 720 by 300 overlay: one row is 720 / 5 = 144 wide at x = (720 -
// 144) / 2 = 288, and 300 * 0.3 = 90 high at y = 300 * 0.35 = 105.
TEST_F (ExactValueEntryTest, OneOrTwoRowsSideBySide)
{
    open ({EditableParameter (host.gain, ControlParameter ("GAIN", &gain))});
    EXPECT_TRUE (overlay.rows[0]->isVisible());
    EXPECT_FALSE (overlay.rows[1]->isVisible());
    // One row: a panel a fifth of the width, centred; 0.35 of the height above and below.
    EXPECT_EQ (overlay.rows[0]->getBounds(), juce::Rectangle<int> (288, 105, 144, 90));

    // With two rows each is 0.3 * 720 = 216 wide, starting at 0.2 * 720 = 144, so the second
    // starts at 144 + 216 = 360.
    open ({EditableParameter (host.gain, ControlParameter ("LOW", &gain)),
           EditableParameter (host.rate, ControlParameter ("HIGH", &rate))});
    EXPECT_TRUE (overlay.rows[0]->isVisible());
    EXPECT_TRUE (overlay.rows[1]->isVisible());
    EXPECT_EQ (overlay.rows[0]->getBounds(), juce::Rectangle<int> (144, 105, 216, 90));
    EXPECT_EQ (overlay.rows[1]->getBounds(), juce::Rectangle<int> (360, 105, 216, 90));
    EXPECT_EQ (nameText (0), "LOW");
    EXPECT_EQ (nameText (1), "HIGH");
    EXPECT_EQ (unitText (1), "ms");

    // Each row writes its own parameter.
    type ("-9", 0);
    // The rate row is untouched and still holds its earlier 1 Hz.
    EXPECT_FLOAT_EQ (host.gain->get(), -9.0f);
    EXPECT_FLOAT_EQ (host.rate->get(), 1.0f);

    // An empty list hides the overlay instead of showing an empty panel.
    overlay.setControls ({});
    EXPECT_FALSE (overlay.isVisible()) << "nothing to edit";
}

// Each case builds a fresh Parameter with only the unit and flags varied, and checks the unit
// label text alone.
TEST_F (ExactValueEntryTest, UnitTextsFollowTheParameterUnit)
{
    struct Case
    {
        ParameterUnit unit;
        std::uint32_t flags;
        const char* text;
    };
    // Rate is the only unit whose label depends on a flag.
    const Case cases[] = {{ParameterUnit::Plain, 0, ""},
                          {ParameterUnit::Integer, 0, ""},
                          {ParameterUnit::OnOff, 0, ""},
                          {ParameterUnit::Percent, 0, "%"},
                          {ParameterUnit::Seconds, 0, "s"},
                          {ParameterUnit::Milliseconds, 0, "ms"},
                          {ParameterUnit::Degrees, 0, "\xc2\xb0"},
                          {ParameterUnit::Rate, 0, "ms"},
                          {ParameterUnit::Rate, RateInHertz, "Hz"},
                          {ParameterUnit::Hertz, 0, "Hz"},
                          {static_cast<ParameterUnit> (9), 0, "st"},
                          {ParameterUnit::Decibels, 0, "dB"},
                          {static_cast<ParameterUnit> (11), 0, "\xc2\xb0"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.unit));
        // Every case edits host.amount; only the record's unit matters for the label, so the host
        // parameter's range is irrelevant.
        Parameter p (0, "P", 0.0f, 1.0f, 0.0f, c.unit, {}, 1.0f);
        // Flags are set after construction so each case can choose them independently of the
        // constructor's flag list.
        p.flags = c.flags;
        open ({EditableParameter (host.amount, ControlParameter ("P", &p))});
        EXPECT_EQ (unitText(), juce::String::fromUTF8 (c.text));
    }
}

// Renders the entry at three window scales, with one and two rows, and saves each picture.
TEST_F (ExactValueEntryTest, PictureOfTheEntryAtEachWindowScale)
{
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        // Window size scales from 720 by 330; the overlay fills the window below the header.
        const int width = juce::roundToInt (720.0f * scale);
        const int height = juce::roundToInt (330.0f * scale);
        const int header = juce::roundToInt (CommonLookAndFeel::getHeaderHeight());
        overlay.setBounds (0, 0, width, height - header);
        *host.rate = 4.0f;
        for (const int rows : {1, 2})
        {
            std::vector<EditableParameter> controls{
                EditableParameter (host.rate, ControlParameter ("LFO RATE", &rate))};
            // With two rows the gain row is inserted first, so rows[0] is always the first row in
            // the picture.
            if (rows == 2)
                controls.insert (controls.begin(), EditableParameter (host.gain, ControlParameter ("GAIN", &gain)));
            open (controls);
            const auto image = render (width, height,
                                       [&] (juce::Graphics& g)
                                       {
                                           g.fillAll (Torvik::background);
                                           // Moves drawing below the header, matching where the
                                           // overlay sits in the window.
                                           g.setOrigin (0, header);
                                           overlay.paintEntireComponent (g, false);
                                       });
            // The dark-blue panel, and the OK button's blue outline.
            const auto panel = overlay.rows[0]->getBounds().translated (0, header);
            // Two pixels inside the first row's corner, the pixel should be the panel colour,
            // whatever the scale.
            EXPECT_TRUE (sameRgb (image.getPixelAt (panel.getX() + 2, panel.getY() + 2), Torvik::blue.darker (2.0f)));
            // Some pixel in the panel must be nearly opaque blue, from the OK button's outline.
            EXPECT_GE (strongestAlphaOf (image, Torvik::blue, panel), 250);
            // File names combine the row count and the scale in percent.
            saveScreenshot (image,
                            "value-entry-" + juce::String (rows) + "-" + juce::String (juce::roundToInt (scale * 100)));
        }
    }
}
} // namespace
