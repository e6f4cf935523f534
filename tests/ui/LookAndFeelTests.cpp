/*
 * Checks the look-and-feel classes pixel by pixel. Controls are rendered into images, and the
 * tests look for, or rule out, a colour in small regions using the support helpers
 * strongestAlphaOf, anyPaint and sameRgb. SliderRig, ButtonRig and PresetButtonRig each own a look
 * and feel and the control it draws; they attach it in the constructor and detach it in the
 * destructor. The grey cases share greyCases, where active drawing must be nearly opaque and grey
 * drawing close to greyAlpha. The tests read a negative strongestAlphaOf as the colour not being
 * found at all.
 */
#include "UITestSupport.h"

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/ButtonLookAndFeel.h"
#include "LookAndFeel/ComboBoxLookAndFeel.h"
#include "LookAndFeel/PresetButtonLookAndFeel.h"
#include "LookAndFeel/SliderLookAndFeel.h"

#include <memory>
#include <vector>

namespace
{
constexpr int greyAlpha = 102; // 0.4 of 255

/** A slider drawn by its own SliderLookAndFeel, as a slider container holds it. */
struct SliderRig
{
    // The range is set before the value because a JUCE slider clamps its value to the range.
    // NoTextBox leaves the whole bounds to the look and feel.
    SliderRig (juce::Slider::SliderStyle style, int width, int height, double min, double max, double value)
    {
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setRange (min, max);
        slider.setValue (value, juce::dontSendNotification);
        slider.setBounds (0, 0, width, height);
    }
    // Detaches in the body, before any member is destroyed. The slider is declared after
    // lookAndFeel, so it is destroyed first in any case.
    ~SliderRig() { slider.setLookAndFeel (nullptr); }

    SliderLookAndFeel lookAndFeel;
    juce::Slider slider;
};

/** A toggle or text button drawn by its own ButtonLookAndFeel. */
template <typename ButtonType> struct ButtonRig
{
    // The toggle state is set without notification, so nothing reacts while the rig is built.
    ButtonRig (const juce::String& text, int width, int height, bool on = false)
    {
        button.setButtonText (text);
        button.setLookAndFeel (&lookAndFeel);
        button.setToggleState (on, juce::dontSendNotification);
        button.setBounds (0, 0, width, height);
    }
    ~ButtonRig() { button.setLookAndFeel (nullptr); }

    ButtonLookAndFeel lookAndFeel;
    ButtonType button;
};

// Gives the inclusive range allowed for the strongest alpha of the main colour in the tested
// region.
struct GreyCase
{
    const char* name;
    bool grey;
    int minimumAlpha;
    int maximumAlpha;
};

// Active allows 250 to 255. Grey allows 3 either side of greyAlpha, which is 99 to 105.
const GreyCase greyCases[] = {{"active", false, 250, 255}, {"grey", true, greyAlpha - 3, greyAlpha + 3}};

TEST_F (UITest, KnobRingIsDrawnInTheMainColourAndAtReducedAlphaWhenGrey)
{
    setWindowHeight (495.0f);
    for (const auto& c : greyCases)
    {
        SCOPED_TRACE (c.name);
        // Value 0.3 on a 90 x 90 knob; only the top 25 rows are searched.
        SliderRig knob (juce::Slider::RotaryHorizontalVerticalDrag, 90, 90, 0.0, 1.0, 0.3);
        knob.lookAndFeel.mainColour = Torvik::orange;
        knob.lookAndFeel.isGrey = c.grey;
        const auto image = render (knob.slider);
        // The ring, away from the value text in the middle third.
        const auto alpha = strongestAlphaOf (image, Torvik::orange, {0, 0, 90, 25});
        EXPECT_GE (alpha, c.minimumAlpha);
        EXPECT_LE (alpha, c.maximumAlpha);
    }
}

TEST_F (UITest, KnobGapAndDotPointAtTheValue)
{
    setWindowHeight (495.0f);
    // The framework's rotary range runs from 1.2 pi (lower left) to 2.8 pi (lower right). At 100 x 100 the ring's
    // radius is 50 less the vertical margin (about 44.5) and the dot, 8 across, sits 32.5 from the centre.
    for (const double value : {0.0, 1.0})
    {
        SCOPED_TRACE (value);
        SliderRig knob (juce::Slider::RotaryHorizontalVerticalDrag, 100, 100, 0.0, 1.0, value);
        const auto image = render (knob.slider);
        // side is -1 at the minimum, where the value sits at 1.2 pi on the lower left, and 1 at
        // the maximum, 2.8 pi on the lower right. The points are mirrored about x 50.
        const float side = value == 0.0 ? -1.0f : 1.0f;
        // Returns a square of side 2 * radius + 1 centred on the rounded point. For example,
        // around(30.9, 76.3, 5) covers x 26..36 and y 71..81.
        const auto around = [] (float x, float y, int radius)
        {
            return juce::Rectangle<int> (juce::roundToInt (x) - radius, juce::roundToInt (y) - radius, 2 * radius + 1,
                                         2 * radius + 1);
        };
        // The dot is 32.5 from the centre. For value 0 that gives x = 50 - 32.5 * sin(0.2 pi) =
        // 30.9 and y = 50 + 32.5 * cos(0.2 pi) = 76.3.
        EXPECT_GE (strongestAlphaOf (image, Torvik::blue, around (50.0f + side * 19.1f, 76.3f, 5)), 250) << "dot";
        // The gap is on the ring's radius of 44.5 at the same angle: 44.5 * sin(0.2 pi) = 26.2
        // from the centre across, and 50 + 44.5 * cos(0.2 pi) = 86.0 down. It must hold no blue,
        // while the mirrored end of the ring must be drawn.
        EXPECT_LT (strongestAlphaOf (image, Torvik::blue, around (50.0f + side * 26.2f, 86.0f, 2)), 0) << "gap";
        EXPECT_GE (strongestAlphaOf (image, Torvik::blue, around (50.0f - side * 26.2f, 86.0f, 2)), 250)
            << "the ring, opposite the gap";
    }
}

TEST_F (UITest, ModulationIndicatorShowsOnlyWhileActive)
{
    setWindowHeight (495.0f);
    // The indicator is looked for in the main colour darkened by 1.0.
    const auto darkened = Torvik::green.darker (1.0f);
    for (const auto& c : greyCases)
    {
        SCOPED_TRACE (c.name);
        SliderRig knob (juce::Slider::RotaryHorizontalVerticalDrag, 90, 90, 0.0, 1.0, 0.2);
        knob.lookAndFeel.mainColour = Torvik::green;
        knob.lookAndFeel.isGrey = c.grey;
        // Before setModulatedValue is called, no darkened green may appear.
        EXPECT_LT (strongestAlphaOf (render (knob.slider), darkened), 0);
        knob.lookAndFeel.setModulatedValue (0.9f, true);
        const auto alpha = strongestAlphaOf (render (knob.slider), darkened);
        if (c.grey)
            EXPECT_LT (alpha, 0) << "grey sliders never show the modulation";
        else
            EXPECT_GE (alpha, 250);
    }
}

TEST_F (UITest, VerticalBarIsFilledInTheMainColourAndAtReducedAlphaWhenGrey)
{
    setWindowHeight (330.0f);
    for (const auto& c : greyCases)
    {
        SCOPED_TRACE (c.name);
        // A 30 x 120 bar at 0.8 puts the thumb 24 pixels from the top, from 120 * (1 - 0.8).
        SliderRig bar (juce::Slider::LinearVertical, 30, 120, 0.0, 1.0, 0.8);
        bar.lookAndFeel.mainColour = Torvik::mauve;
        bar.lookAndFeel.isGrey = c.grey;
        const auto image = render (bar.slider);
        // Below the thumb and above the gradient's start at half height; the text sits above the thumb.
        const auto alpha = strongestAlphaOf (image, Torvik::mauve, {3, 40, 24, 18});
        EXPECT_GE (alpha, c.minimumAlpha);
        EXPECT_LE (alpha, c.maximumAlpha);
        // Nothing is drawn above the bar but its outline and the text.
        EXPECT_LT (strongestAlphaOf (image, Torvik::mauve, {3, 2, 24, 10}), 0);
    }
}

TEST_F (UITest, BarValueTextStaysInsideABarLittleTallerThanTheFont)
{
    // A bar slider in a short cell, as the mutable container's rows are: the text near the thumb must not
    // spill out of the bar at the top or the bottom.
    struct Case
    {
        const char* name;
        juce::Slider::SliderStyle style;
        int width;
        float heightInFonts;
        double value;
    };
    // A heightInFonts below 1 makes the bar shorter than the value font. The values 0.95, 0.05 and
    // 0.97 put the thumb near one end of the bar.
    const Case cases[] = {{"vertical, half full", juce::Slider::LinearVertical, 100, 1.3f, 0.5},
                          {"vertical, nearly full", juce::Slider::LinearVertical, 100, 1.3f, 0.95},
                          {"vertical, nearly empty", juce::Slider::LinearVertical, 100, 1.3f, 0.05},
                          {"vertical, shorter than the font", juce::Slider::LinearVertical, 100, 0.7f, 0.5},
                          {"horizontal, nearly full", juce::Slider::LinearHorizontal, 100, 1.3f, 0.97},
                          {"horizontal, shorter than the font", juce::Slider::LinearHorizontal, 100, 0.7f, 0.5}};
    // Each case runs at three window heights, and the bar height is worked out from the value font
    // again each round.
    for (const float windowHeight : {264.0f, 330.0f, 495.0f})
    {
        setWindowHeight (windowHeight);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (windowHeight));
            // The height is truncated: a font 20 high gives 26 pixels at 1.3 and 14 at 0.7.
            const int height = static_cast<int> (c.heightInFonts * CommonLookAndFeel::getValueFont().getHeight());
            SliderRig bar (c.style, c.width, height, 0.0, 1.0, c.value);
            bar.lookAndFeel.valueText = "50.0 %";
            const bool horizontal = c.style == juce::Slider::LinearHorizontal;
            // This is the thumb position drawLinearSlider takes. It is measured from the left for
            // horizontal bars and from the top for vertical ones, so 0.95 in a 26-high vertical
            // bar gives 1.3.
            const float thumb = horizontal ? static_cast<float> (c.width) * static_cast<float> (c.value)
                                           : static_cast<float> (height) * (1.0f - static_cast<float> (c.value));
            // Drawn unclipped in the middle of a larger image, so that whatever leaves the bar shows.
            constexpr int border = 30;
            const auto image = render (c.width + 2 * border, height + 2 * border,
                                       [&] (juce::Graphics& g)
                                       {
                                           g.setOrigin (border, border);
                                           // Called directly, with min and max positions 0 and 1,
                                           // so no component bounds clip whatever is drawn outside
                                           // the bar.
                                           bar.lookAndFeel.drawLinearSlider (g, 0, 0, c.width, height, thumb, 0.0f,
                                                                             1.0f, c.style, bar.slider);
                                       });
            // Allows one pixel of slack around the bar for antialiased edges. The paint check
            // reduces by 2, one pixel inside the bar itself.
            const auto inside = juce::Rectangle<int> (border, border, c.width, height).expanded (1);
            EXPECT_TRUE (anyPaint (image, inside.reduced (2))) << "the text and the bar";
            // Each strip from the image edge up to the slack rectangle must stay fully
            // transparent.
            EXPECT_FALSE (anyPaint (image, {0, 0, image.getWidth(), inside.getY()})) << "above";
            EXPECT_FALSE (anyPaint (image, {0, inside.getBottom(), image.getWidth(), border})) << "below";
            EXPECT_FALSE (anyPaint (image, {0, 0, inside.getX(), image.getHeight()})) << "left";
            EXPECT_FALSE (anyPaint (image, {inside.getRight(), 0, border, image.getHeight()})) << "right";
        }
    }
}

TEST_F (UITest, CentredHorizontalBarGrowsFromTheMiddle)
{
    setWindowHeight (330.0f);
    for (const double value : {0.2, 0.8})
    {
        SCOPED_TRACE (value);
        // A 100 x 20 centred bar: 0.2 must fill left of the middle at 50, and 0.8 right of it.
        SliderRig bar (juce::Slider::LinearHorizontal, 100, 20, 0.0, 1.0, value);
        bar.lookAndFeel.isCentred = true;
        const auto image = render (bar.slider);
        const bool left = value < 0.5;
        // Fill is expected in a 15-wide band beside the middle, x 30..45 or 55..70. None is
        // allowed in the 40-wide band on the far side.
        EXPECT_GE (strongestAlphaOf (image, Torvik::blue,
                                     left ? juce::Rectangle<int> (30, 3, 15, 6) : juce::Rectangle<int> (55, 3, 15, 6)),
                   250);
        EXPECT_LT (strongestAlphaOf (image, Torvik::blue,
                                     left ? juce::Rectangle<int> (55, 3, 40, 6) : juce::Rectangle<int> (5, 3, 40, 6)),
                   0);
    }
}

TEST_F (UITest, SliderTextPrefersTheFixedTextThenTheTitlesThenTheParameter)
{
    Parameter gain (0, "Gain", -60.0f, 12.0f, 0.0f, ParameterUnit::Decibels, {}, 1.0f);
    SliderRig knob (juce::Slider::RotaryHorizontalVerticalDrag, 60, 60, 0.0, 2.0, 1.0);
    auto& lookAndFeel = knob.lookAndFeel;
    // With no fixed text, no titles and no parameter, the text is empty.
    EXPECT_EQ (lookAndFeel.textValue (knob.slider), "");
    lookAndFeel.parameter = &gain;
    // The parameter formats the slider's value of 1.0.
    EXPECT_EQ (lookAndFeel.textValue (knob.slider), juce::String (gain.stringFromValue (1.0f)));
    lookAndFeel.valueTexts = {"SIN", "TRI", "SAW"};
    // The value 1 indexes the titles, giving the second one.
    EXPECT_EQ (lookAndFeel.textValue (knob.slider), "TRI");
    lookAndFeel.valueText = "FIXED";
    // The fixed text wins over both the titles and the parameter.
    EXPECT_EQ (lookAndFeel.textValue (knob.slider), "FIXED");

    // Outside the titles the parameter's own text stands in.
    lookAndFeel.valueText = {};
    lookAndFeel.valueTexts = {"ONLY"};
    // Index 1 lies past the single title, so the parameter's text is used.
    EXPECT_EQ (lookAndFeel.textValue (knob.slider), juce::String (gain.stringFromValue (1.0f)));
}

TEST_F (UITest, TextToggleAndTextButtonDrawTheirBoxInTheMainColour)
{
    setWindowHeight (330.0f);
    for (const auto& c : greyCases)
    {
        SCOPED_TRACE (c.name);
        ButtonRig<juce::ToggleButton> toggle ("", 60, 24, true);
        toggle.lookAndFeel.mainColour = Torvik::red;
        toggle.lookAndFeel.isGrey = c.grey;
        // The toggle is on, so the box's left edge at x 1..11 carries the fill in the main colour.
        auto alpha = strongestAlphaOf (render (toggle.button), Torvik::red, {1, 1, 10, 22});
        EXPECT_GE (alpha, c.minimumAlpha);
        EXPECT_LE (alpha, c.maximumAlpha);

        ButtonRig<juce::TextButton> text ("GO", 80, 24);
        text.lookAndFeel.mainColour = Torvik::yellow;
        text.lookAndFeel.isGrey = c.grey;
        // The text button is off, yet its box is still expected in the main colour at the same
        // alphas as the toggle.
        alpha = strongestAlphaOf (render (text.button), Torvik::yellow, {12, 4, 16, 16});
        EXPECT_GE (alpha, c.minimumAlpha);
        EXPECT_LE (alpha, c.maximumAlpha);
    }
}

TEST_F (UITest, ToggleTextShrinksToStayInsideASmallButton)
{
    // Buttons smaller than the text at the value font: the MIDI pad's HOLD corner (a tenth of the pad wide) and
    // the table view's symmetry button (short and wide), at the gallery's metrics at 0.8, 1.0 and 1.5.
    struct Case
    {
        const char* text;
        int width, height;
        float windowHeight;
    };
    const Case cases[] = {{"HOLD", 18, 43, 432.0f}, {"HOLD", 22, 54, 540.0f}, {"HOLD", 34, 81, 810.0f},
                          {"Sym", 37, 10, 432.0f},  {"Asym", 46, 23, 540.0f}, {"Sym", 69, 34, 810.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " at " + juce::String (c.windowHeight));
        setWindowHeight (c.windowHeight, 540.0f);
        ButtonRig<juce::ToggleButton> toggle (c.text, c.width, c.height, true);
        toggle.lookAndFeel.mainColour = Torvik::orange;
        const auto image = render (toggle.button);
        // On, the box is filled in the main colour and the text is drawn over it in black.
        juce::Rectangle<int> ink;
        // ink becomes the bounding box of every pixel that sameRgb does not match to orange within
        // 60.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (! sameRgb (image.getPixelAt (x, y), Torvik::orange, 60))
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                        : ink.getUnion (juce::Rectangle<int> (x, y, 1, 1));
        ASSERT_FALSE (ink.isEmpty());
        // Whole: no stroke runs into the button's edge, where the button cuts it off.
        EXPECT_TRUE (image.getBounds().reduced (1).contains (ink)) << ink.toString();
        // Still legible: shrunk no further than the tighter side needs.
        EXPECT_GE (
            std::max (ink.getWidth() / static_cast<float> (c.width), ink.getHeight() / static_cast<float> (c.height)),
            0.6f)
            << ink.toString();
    }
}

TEST_F (UITest, OffToggleIsOutlinedOnly)
{
    setWindowHeight (495.0f);
    ButtonRig<juce::ToggleButton> toggle ("", 60, 24, false);
    const auto image = render (toggle.button);
    // An outline must show in the top row and no fill inside the box.
    EXPECT_GE (strongestAlphaOf (image, Torvik::blue, {0, 0, 60, 1}), 128) << "outline";
    EXPECT_LT (strongestAlphaOf (image, Torvik::blue, {3, 3, 8, 18}), 0) << "no fill";
}

TEST_F (UITest, StateButtonShowsItsStateByAlphaWhateverTheGreyState)
{
    setWindowHeight (495.0f);
    struct Case
    {
        bool on;
        bool grey;
        int alpha;
    };
    // Off shows greyAlpha. On stays at 255 even when grey, so isGrey does not dim a state button.
    for (const auto& c : {Case{true, false, 255}, Case{false, false, greyAlpha}, Case{true, true, 255}})
    {
        SCOPED_TRACE (juce::String (c.on ? "on" : "off") + (c.grey ? " grey" : ""));
        ButtonRig<juce::ToggleButton> state ("", 40, 40, c.on);
        state.lookAndFeel.isStateButton = true;
        state.lookAndFeel.isWaveform = true;
        state.lookAndFeel.isGrey = c.grey;
        // Allows 3 either way of the expected alpha.
        EXPECT_NEAR (strongestAlphaOf (render (state.button), Torvik::blue), c.alpha, 3);
    }
}

TEST_F (UITest, IconTogglesDrawTheirIconInWhite)
{
    setWindowHeight (495.0f);
    for (const auto* name : buttonIconNames)
    {
        SCOPED_TRACE (name);
        ButtonRig<juce::ToggleButton> icon (name, 60, 40, false);
        icon.lookAndFeel.isWaveform = true;
        const auto image = render (icon.button);
        // The icon keeps inside 0.15 .. 0.85 of the width.
        EXPECT_GE (strongestAlphaOf (image, juce::Colours::white, {9, 2, 42, 36}), 200);
        EXPECT_LT (strongestAlphaOf (image, juce::Colours::white, {0, 2, 6, 36}), 0);
        EXPECT_LT (strongestAlphaOf (image, juce::Colours::white, {54, 2, 6, 36}), 0);
    }

    // A name with no matching icon draws no white at all.
    ButtonRig<juce::ToggleButton> unknown ("nothing", 60, 40, false);
    unknown.lookAndFeel.isWaveform = true;
    EXPECT_LT (strongestAlphaOf (render (unknown.button), juce::Colours::white), 0);
}

TEST_F (UITest, PopupMenuItemsAreTintedWithTheListColour)
{
    ComboBoxLookAndFeel lookAndFeel;
    lookAndFeel.menuColour = Torvik::green;
    struct Case
    {
        const char* name;
        bool ticked;
        bool highlighted;
        juce::Colour expected;
    };
    // A ticked item takes the list colour, an unticked item takes it darkened by 1.0, and the
    // highlighted item takes it brightened by 0.2.
    for (const auto& c :
         {Case{"current", true, false, Torvik::green}, Case{"other", false, false, Torvik::green.darker (1.0f)},
          Case{"under the mouse", false, true, Torvik::green.brighter (0.2f)}})
    {
        SCOPED_TRACE (c.name);
        const auto image = render (120, 22,
                                   [&] (juce::Graphics& g)
                                   {
                                       lookAndFeel.drawPopupMenuItem (g, {0, 0, 120, 22}, false, true, c.highlighted,
                                                                      c.ticked, false, "X", {}, nullptr, nullptr);
                                   });
        const auto pixel = image.getPixelAt (3, 3);
        // The expected alpha of about 178 is roughly 0.7 of 255.
        EXPECT_NEAR (pixel.getAlpha(), 178, 2);
        EXPECT_TRUE (sameRgb (pixel, c.expected)) << pixel.toString();
    }

    // An item's own colour (a destination's) wins over the list's.
    const auto own = Torvik::orange;
    const auto image = render (
        120, 22,
        [&] (juce::Graphics& g) {
            // A ticked item with its own orange colour shows orange instead of the list's green.
            lookAndFeel.drawPopupMenuItem (g, {0, 0, 120, 22}, false, true, false, true, false, "X", {}, nullptr, &own);
        });
    EXPECT_TRUE (sameRgb (image.getPixelAt (3, 3), Torvik::orange));

    // The font is 22 high for text lists and 46 high with withImages set.
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 22.0f);
    lookAndFeel.withImages = true;
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 46.0f);
}

TEST_F (UITest, PopupMenuAddsAColumnForEveryTwentyItems)
{
    ComboBoxLookAndFeel lookAndFeel;
    juce::ComboBox box;
    juce::Label label;
    struct Case
    {
        int items;
        int columns;
    };
    // One more column for every full twenty items.
    for (const auto& c : {Case{1, 1}, Case{19, 1}, Case{20, 2}, Case{21, 2}, Case{39, 2}, Case{40, 3}, Case{41, 3}})
    {
        SCOPED_TRACE (c.items);
        // The box is reused, so it is cleared before each case. Items need non-zero ids, hence i +
        // 1.
        box.clear (juce::dontSendNotification);
        for (int i = 0; i < c.items; ++i)
            box.addItem (juce::String (i), i + 1);
        // The column count is 1 + items / 20, so 19 items give 1, 20 give 2 and 40 give 3.
        EXPECT_EQ (lookAndFeel.getOptionsForComboBoxPopupMenu (box, label).getMinimumNumColumns(), c.columns);
    }
}

TEST_F (UITest, PopupMenuBackgroundIsTheThemeTintedWithTheListColour)
{
    ComboBoxLookAndFeel lookAndFeel;
    lookAndFeel.menuColour = Torvik::blue;
    const auto image = render (50, 200, [&] (juce::Graphics& g) { lookAndFeel.drawPopupMenuBackground (g, 50, 200); });
    const auto top = image.getPixelAt (25, 0);
    const auto bottom = image.getPixelAt (25, 199);
    EXPECT_EQ (top.getAlpha(), 255);
    // The tint fades from 0.25 of the list colour at the top to 0.05 at the bottom, within 4 per
    // channel. The top row must be opaque.
    EXPECT_TRUE (sameRgb (top, Torvik::background.interpolatedWith (Torvik::blue, 0.25f), 4)) << top.toString();
    EXPECT_TRUE (sameRgb (bottom, Torvik::background.interpolatedWith (Torvik::blue, 0.05f), 4)) << bottom.toString();
}

/** A text button and a toggle drawn by a PresetButtonLookAndFeel, with the colours the value entry sets. */
struct PresetButtonRig
{
    PresetButtonRig()
    {
        // Both buttons get the same colours: the box fill, blue as the outline colour and orange
        // as the on fill.
        for (juce::Button* b : {static_cast<juce::Button*> (&text), static_cast<juce::Button*> (&toggle)})
        {
            b->setLookAndFeel (&lookAndFeel);
            b->setColour (juce::TextButton::buttonColourId, Torvik::background.brighter (0.04f));
            b->setColour (juce::TextButton::textColourOnId, Torvik::blue);
            b->setColour (juce::TextButton::buttonOnColourId, Torvik::orange);
        }
        text.setButtonText ("OK");
        text.setBounds (0, 0, 80, 24);
        toggle.setButtonText ("TAG");
        toggle.setBounds (0, 0, 80, 24);
    }
    ~PresetButtonRig()
    {
        text.setLookAndFeel (nullptr);
        toggle.setLookAndFeel (nullptr);
    }

    PresetButtonLookAndFeel lookAndFeel;
    juce::TextButton text;
    juce::ToggleButton toggle;
};

TEST_F (UITest, PresetButtonsUseTheirOwnColourSettings)
{
    setWindowHeight (330.0f);
    PresetButtonRig rig;
    auto image = render (rig.text);
    // Pixel (8, 12) is inside the box and shows its fill. The top two rows from x 30 to 50 carry
    // the blue outline.
    EXPECT_TRUE (sameRgb (image.getPixelAt (8, 12), Torvik::background.brighter (0.04f)));
    EXPECT_GE (strongestAlphaOf (image, Torvik::blue, {30, 0, 20, 2}), 128) << "outline";

    // Disabled, the outline darkens by 0.4 and plain blue disappears, while the box fill stays the
    // same.
    rig.text.setEnabled (false);
    image = render (rig.text);
    EXPECT_LT (strongestAlphaOf (image, Torvik::blue, {30, 0, 20, 2}), 0);
    EXPECT_GE (strongestAlphaOf (image, Torvik::blue.darker (0.4f), {30, 0, 20, 2}), 128) << "darkened outline";
    EXPECT_TRUE (sameRgb (image.getPixelAt (8, 12), Torvik::background.brighter (0.04f))) << "box unchanged";

    rig.toggle.setToggleState (true, juce::dontSendNotification);
    image = render (rig.toggle);
    // On, the toggle is filled with buttonOnColourId, and its top row is painted.
    EXPECT_TRUE (sameRgb (image.getPixelAt (8, 12), Torvik::orange));
    EXPECT_TRUE (anyPaint (image, {0, 0, 80, 1}));
    // Without an outline colour of its own the framework's text colour outlines it; transparent black: none.
    rig.toggle.setColour (juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
    image = render (rig.toggle);
    EXPECT_FALSE (anyPaint (image, {0, 0, 80, 1}));
    // A text button 30 high gets a font 21 high, which is 0.7 of its height.
    EXPECT_EQ (rig.lookAndFeel.getTextButtonFont (rig.text, 30).getHeight(), 21.0f);

    // At 3 pixels wide the toggle draws nothing.
    rig.toggle.setBounds (0, 0, 3, 24);
    EXPECT_FALSE (anyPaint (render (rig.toggle), {0, 0, 3, 24})) << "narrower than 4 pixels: empty";
}
} // namespace

TEST_F (UITest, AWaveformMorphHalfwayBetweenTwoWavesDrawsTheirAverage)
{
    // In a 200-pixel square the wave spans x 68..132; a quarter period in (x = 84) the sine peaks at y = 68 and the
    // saw is at y = 84, so the morph halfway passes through y = 76.
    CommonLookAndFeel::initialWindowHeight = CommonLookAndFeel::currentWindowHeight = 1.0f;
    CommonLookAndFeel::initialPluginRatio = 1.0f;
    CommonLookAndFeel::initialLineWidth = 1.0f;
    struct Case
    {
        double value;
        int drawnY;
        std::vector<int> emptyYs;
    };
    for (const auto& c : {Case{0.0, 68, {76, 84}}, Case{0.5, 76, {68, 84}}, Case{1.0, 84, {68, 76}}})
    {
        SliderRig rig (juce::Slider::RotaryHorizontalVerticalDrag, 200, 200, 0.0, 1.0, c.value);
        // The two shapes after the waveform tag are the ends of the morph, and the slider's 0..1
        // value moves between them.
        rig.lookAndFeel.imageName = "waveform|sin|saw";
        // The wave is drawn in white into a cleared image of its own, so any alpha at x 84 comes
        // from it.
        juce::Image image (juce::Image::ARGB, 200, 200, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            rig.lookAndFeel.drawImage (g, 0, 0, 200, 200, rig.slider);
        }
        // Values 0, 0.5 and 1 put the line at y 68, 76 and 84. At each value the other two heights
        // must stay fully transparent.
        EXPECT_GT (image.getPixelAt (84, c.drawnY).getAlpha(), 100) << "at " << c.value;
        for (const int y : c.emptyYs)
            EXPECT_EQ (image.getPixelAt (84, y).getAlpha(), 0) << "y " << y << " at " << c.value;
    }
    // Ends on the 330 window height used by the other tests here, after the statics were written
    // directly above.
    setWindowHeight (330.0f);
}
