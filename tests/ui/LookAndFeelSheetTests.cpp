/*
 * Draws the controls that the plug-in's look-and-feel classes paint onto sheets, one sheet per
 * scale in sheetScales, and saves each sheet with saveScreenshot so a person can check it by eye.
 * The sheets cover sliders, buttons, pop-up menus and preset buttons. Each test loops over the
 * scales, sets the window height to 330 times the scale, and builds a Sheet with the same factor.
 * Sheet::place sizes a component in scaled pixels, renders it alone, expects some paint, copies it
 * onto the sheet and writes its caption underneath. Sheet::draw instead hands a paint callback an
 * unscaled box at a scaled position. Every component attached to a look and feel is detached again
 * before that look and feel goes out of scope.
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
/** Sheets of controls drawn at the window scales the editor allows, saved so that a person can look at them. */
const float sheetScales[] = {0.8f, 1.0f, 1.5f};

/** Lays out cells on a sheet in design pixels, paints each control at the window's scale and checks that every
    cell shows something. */
class Sheet
{
public:
    // The image is scaled up front, so a 720 x 330 design sheet at 1.5 is 1080 x 495 pixels. It
    // starts cleared and is then filled with the theme background, so controls and captions sit on
    // the editor's colour.
    Sheet (float sheetScale, int designWidth, int designHeight)
        : scale (sheetScale), image (juce::Image::ARGB, scaled (designWidth), scaled (designHeight), true)
    {
        juce::Graphics g (image);
        g.fillAll (Torvik::background);
    }

    // Rounds to the nearest pixel, so 66 design pixels at 0.8 are 52.8, drawn as 53. Every
    // position and size on the sheet passes through here, so cells keep their design layout at
    // every scale.
    int scaled (int designPixels) const { return juce::roundToInt (scale * static_cast<float> (designPixels)); }

    /** Places component in the design box and paints it there. */
    void place (juce::Component& component, int x, int y, int width, int height, const juce::String& caption = {})
    {
        // The component is rendered at the origin rather than at x, y, so render yields an image
        // of exactly the cell's size. Only the copy onto the sheet is offset.
        component.setBounds (0, 0, scaled (width), scaled (height));
        const auto alone = render (component);
        // A fully transparent render fails the test and reports the caption, which catches a
        // control that paints nothing at this scale.
        EXPECT_TRUE (anyPaint (alone, alone.getBounds())) << "nothing drawn: " << caption;
        juce::Graphics g (image);
        g.drawImageAt (alone, scaled (x), scaled (y));
        // The caption goes in the band just under the cell, starting at y + height in design
        // pixels.
        label (caption, x, y + height, width);
    }

    /** Paints draw into a box of width x height pixels, unscaled (a pop-up menu keeps its size), at the design
        position x, y. */
    void draw (int x, int y, int width, int height, const std::function<void (juce::Graphics&, int, int)>& paint)
    {
        juce::Graphics g (image);
        // The origin is scaled but the clip and the size handed to paint are not. A 180-pixel menu
        // therefore stays 180 pixels wide at 0.8 and at 1.5, while its position still follows the
        // sheet's layout.
        g.setOrigin (scaled (x), scaled (y));
        g.reduceClipRegion (0, 0, width, height);
        paint (g, width, height);
    }

    void label (const juce::String& caption, int x, int y, int width)
    {
        // An empty caption, place's default, draws nothing.
        if (caption.isEmpty())
            return;
        juce::Graphics g (image);
        g.setColour (juce::Colours::grey);
        // The caption font is 10 pixels high at scale 1.0 and grows with the sheet. It is centred
        // in a band 13 design pixels high.
        g.setFont (Torvik::getFontLight().withHeight (10.0f * scale));
        g.drawText (caption, scaled (x), scaled (y), scaled (width), scaled (13), juce::Justification::centred);
    }

    // The scale is fixed for the sheet's whole life, and image is what the tests save.
    const float scale;
    juce::Image image;
};

// Gives the whole percent of the scale for screenshot names, so 0.8 gives 80 and 1.5 gives 150.
juce::String scaleName (float scale)
{
    return juce::String (juce::roundToInt (scale * 100.0f));
}

// Describes one slider on the sheet. Style, range and value go to the slider; the other fields go
// to its SliderLookAndFeel. A non-empty image turns useImage on and becomes imageName, and titles
// become valueTexts.
struct SliderCell
{
    juce::Slider::SliderStyle style;
    double min, max, value;
    juce::Colour colour;
    bool grey;
    float modulation; // < 0: none
    std::string image;
    std::vector<std::string> titles;
    bool centred;
    const char* caption;
};

TEST_F (UITest, SliderSheetAtEachWindowScale)
{
    // These three parameters supply the value text, and placeSlider picks one by the cell's
    // maximum.
    Parameter gain (0, "Gain", -60.0f, 12.0f, 0.0f, ParameterUnit::Decibels, {}, 1.0f);
    Parameter mix (1, "Mix", 0.0f, 100.0f, 50.0f, ParameterUnit::Percent, {}, 1.0f);
    Parameter time (2, "Time", 1.0f, 2000.0f, 250.0f, ParameterUnit::Milliseconds, {}, 1.0f);
    const auto rotary = juce::Slider::RotaryHorizontalVerticalDrag;
    const auto vertical = juce::Slider::LinearVertical;
    const auto horizontal = juce::Slider::LinearHorizontal;
    // Nine knobs sit in one row at y 10, 78 design pixels apart. The last starts at x 634 and ends
    // at 700, inside the 720-wide sheet.
    const std::vector<SliderCell> knobs = {
        {rotary, -60, 12, -6, Torvik::blue, false, -1, {}, {}, false, "gain"},
        {rotary, 0, 100, 35, Torvik::orange, false, 0.8f, {}, {}, false, "modulated"},
        {rotary, 0, 100, 70, Torvik::green, true, 0.2f, {}, {}, false, "grey"},
        {rotary, 0, 2, 1, Torvik::mauve, false, -1, {}, {"SIN", "TRI", "SAW"}, false, "titles"},
        {rotary, 0, 1, 0.4, Torvik::yellow, false, -1, "waveform|sin|tri|saw|sqr", {}, false, "waveform"},
        {rotary, 0, 1, 0.95, Torvik::yellow, false, -1, "waveform|sin|sqr|duty", {}, false, "duty"},
        {rotary, 0, 1, 0.7, Torvik::red, false, -1, "doublefilter", {}, false, "doublefilter"},
        {rotary, 0, 100, 50, Torvik::red, false, -1, "shape", {}, false, "shape"},
        {rotary, 0, 100, 60, Torvik::red, false, -1, "warmth", {}, false, "warmth"},
    };
    // Vertical bars are 34 x 150, starting at y 110 on the left of the sheet and 60 apart.
    const std::vector<SliderCell> bars = {
        {vertical, 1, 2000, 250, Torvik::blue, false, -1, {}, {}, false, "vertical"},
        {vertical, 0, 100, 97, Torvik::orange, false, -1, {}, {}, false, "near top"},
        {vertical, 0, 100, 30, Torvik::green, false, 0.75f, {}, {}, false, "modulated"},
        {vertical, 0, 100, 60, Torvik::mauve, true, -1, {}, {}, false, "grey"},
    };
    // Horizontal rows sit right of the bars at x 270, 380, 490 and 600. The two centred cells use
    // the range -1..1, which is centred on zero.
    const std::vector<SliderCell> rows = {
        {horizontal, 0, 100, 65, Torvik::blue, false, -1, {}, {}, false, "horizontal"},
        {horizontal, 0, 100, 8, Torvik::orange, false, 0.5f, {}, {}, false, "near left, modulated"},
        {horizontal, -1, 1, -0.4, Torvik::green, false, -1, {}, {}, true, "centred"},
        {horizontal, -1, 1, 0.7, Torvik::mauve, true, -1, {}, {}, true, "centred grey"},
    };

    for (const float scale : sheetScales)
    {
        SCOPED_TRACE (scale);
        // The window height follows the sheet's scale: 330 times 0.8, 1.0 or 1.5, the same factor
        // given to the Sheet built next.
        setWindowHeight (330.0f * scale);
        Sheet sheet (scale, 720, 330);
        const auto placeSlider = [&] (const SliderCell& cell, int x, int y, int w, int h)
        {
            // Each cell gets a new look and feel, so a modulated value or an image name set for
            // one cell does not carry into the next.
            SliderLookAndFeel lookAndFeel;
            juce::Slider slider (cell.style, juce::Slider::NoTextBox);
            slider.setLookAndFeel (&lookAndFeel);
            // The range is set before the value because a JUCE slider clamps its value to the
            // current range. Setting -6 first, on the default 0..10 range, would leave 0.
            slider.setRange (cell.min, cell.max);
            slider.setValue (cell.value, juce::dontSendNotification);
            lookAndFeel.mainColour = cell.colour;
            lookAndFeel.isGrey = cell.grey;
            lookAndFeel.isCentred = cell.centred;
            lookAndFeel.valueTexts = cell.titles;
            // The parameter is chosen by maximum. 12 picks gain and 2000 picks time. Any other
            // maximum picks mix, including the 0..2 title knob and the -1..1 centred rows.
            lookAndFeel.parameter = cell.max == 12 ? &gain : cell.max == 2000 ? &time : &mix;
            if (! cell.image.empty())
            {
                lookAndFeel.useImage = true;
                lookAndFeel.imageName = cell.image;
            }
            // A negative modulation in the cell means no indicator, so setModulatedValue is called
            // only for 0 or above.
            if (cell.modulation >= 0.0f)
                lookAndFeel.setModulatedValue (cell.modulation, true);
            sheet.place (slider, x, y, w, h, cell.caption);
            // The slider is detached before lookAndFeel is destroyed at the end of the lambda, so
            // nothing still refers to it then.
            slider.setLookAndFeel (nullptr);
        };

        for (std::size_t i = 0; i < knobs.size(); ++i)
            placeSlider (knobs[i], 10 + 78 * static_cast<int> (i), 10, 66, 66);
        for (std::size_t i = 0; i < bars.size(); ++i)
            placeSlider (bars[i], 10 + 60 * static_cast<int> (i), 110, 34, 150);
        for (std::size_t i = 0; i < rows.size(); ++i)
            placeSlider (rows[i], 270 + 110 * static_cast<int> (i % 4), 130, 100, 26);
        // One sheet is saved per scale, named sliders-80, sliders-100 and sliders-150.
        saveScreenshot (sheet.image, "sliders-" + scaleName (scale));
    }
}

// configure runs after mainColour and isGrey are set, so a cell's configure lambda could override
// them. It also sets the flags that choose the button's kind.
struct ToggleCell
{
    juce::String text;
    bool on;
    bool grey;
    juce::Colour colour;
    std::function<void (ButtonLookAndFeel&)> configure;
    const char* caption;
};

TEST_F (UITest, ButtonSheetAtEachWindowScale)
{
    const auto none = [] (ButtonLookAndFeel&) {};
    // State and record buttons both set isWaveform as well as their own flag.
    const auto state = [] (ButtonLookAndFeel& l)
    {
        l.isStateButton = true;
        l.isWaveform = true;
    };
    const auto record = [] (ButtonLookAndFeel& l)
    {
        l.isRecordButton = true;
        l.isWaveform = true;
    };
    const auto square = [] (ButtonLookAndFeel& l) { l.forceSquare = true; };
    const auto cut = [] (ButtonLookAndFeel& l) { l.maxTextCharacterCount = 3; };
    // A tab turns on custom colours, a gradient and the big font, and turns the outline off.
    // colours gives the four colours it draws with.
    const auto tab = [] (ButtonLookAndFeel& l)
    {
        l.useCustomColours = true;
        l.useGradient = true;
        l.useBigFont = true;
        l.drawOutline = false;
        l.colours = {Torvik::background, juce::Colours::white, Torvik::white, Torvik::blue};
    };
    // The TRIANGLE cell is cut to three letters, and the SYNC cell is forced square.
    const std::vector<ToggleCell> toggles = {
        {"", true, false, Torvik::blue, none, "on"},
        {"", false, false, Torvik::blue, none, "off"},
        {"", true, true, Torvik::orange, none, "grey on"},
        {"TRIANGLE", true, false, Torvik::green, cut, "3 letters"},
        {"SYNC", false, false, Torvik::mauve, square, "square"},
        {"", true, false, Torvik::blue, state, "state on"},
        {"", false, false, Torvik::blue, state, "state off"},
        {"", false, false, Torvik::red, record, "record off"},
        {"", true, false, Torvik::red, record, "record on"},
    };
    const auto& icons = buttonIconNames;

    for (const float scale : sheetScales)
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        Sheet sheet (scale, 720, 330);
        for (std::size_t i = 0; i < toggles.size(); ++i)
        {
            const auto& cell = toggles[i];
            ButtonLookAndFeel lookAndFeel;
            juce::ToggleButton toggle (cell.text);
            toggle.setLookAndFeel (&lookAndFeel);
            toggle.setToggleState (cell.on, juce::dontSendNotification);
            lookAndFeel.mainColour = cell.colour;
            lookAndFeel.isGrey = cell.grey;
            cell.configure (lookAndFeel);
            // State and record buttons get a cell 40 pixels high; the others are 24 high. The
            // flags are read after configure because configure is what sets them.
            const bool round = lookAndFeel.isStateButton || lookAndFeel.isRecordButton;
            sheet.place (toggle, 10 + 76 * static_cast<int> (i), 10, 66, round ? 40 : 24, cell.caption);
            toggle.setLookAndFeel (nullptr);
        }
        // Icon toggles wrap seven to a row, 100 apart, in rows 50 apart starting at y 80. Icon 8
        // sits at x 110, y 130. Icons 0, 5, 10 and so on are on.
        for (std::size_t i = 0; i < std::size (icons); ++i)
        {
            ButtonLookAndFeel lookAndFeel;
            lookAndFeel.isWaveform = true;
            lookAndFeel.mainColour = Torvik::blue;
            juce::ToggleButton toggle (icons[i]);
            toggle.setLookAndFeel (&lookAndFeel);
            toggle.setToggleState (i % 5 == 0, juce::dontSendNotification);
            sheet.place (toggle, 10 + 100 * static_cast<int> (i % 7), 80 + 50 * static_cast<int> (i / 7), 60, 30,
                         icons[i]);
            toggle.setLookAndFeel (nullptr);
        }
        // Three page tabs, labelled PAGE 1 to PAGE 3, with the second one on.
        for (int i = 0; i < 3; ++i)
        {
            ButtonLookAndFeel lookAndFeel;
            tab (lookAndFeel);
            juce::ToggleButton toggle (juce::String ("PAGE ") + juce::String (i + 1));
            toggle.setLookAndFeel (&lookAndFeel);
            toggle.setToggleState (i == 1, juce::dontSendNotification);
            sheet.place (toggle, 10 + 100 * i, 240, 100, 25, i == 1 ? "page tab, selected" : "page tab");
            toggle.setLookAndFeel (nullptr);
        }
        // Two RESET text buttons in yellow; the second is grey.
        for (int i = 0; i < 2; ++i)
        {
            ButtonLookAndFeel lookAndFeel;
            lookAndFeel.mainColour = Torvik::yellow;
            lookAndFeel.isGrey = i == 1;
            juce::TextButton button ("RESET");
            button.setLookAndFeel (&lookAndFeel);
            sheet.place (button, 340 + 90 * i, 240, 80, 24, i == 1 ? "text, grey" : "text button");
            button.setLookAndFeel (nullptr);
        }
        saveScreenshot (sheet.image, "buttons-" + scaleName (scale));
    }
}

TEST_F (UITest, PopupMenuSheetAtEachWindowScale)
{
    for (const float scale : sheetScales)
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        Sheet sheet (scale, 450, 280);
        ComboBoxLookAndFeel lookAndFeel;
        lookAndFeel.menuColour = Torvik::orange;
        // A pop-up's items keep their fixed sizes: the menu font does not scale with the window.
        const int itemHeight = 26;
        // The menu box is 180 x 182 pixels at every scale: one header row and six item rows, each
        // 26 high.
        sheet.draw (10, 10, 180, 7 * itemHeight,
                    [&] (juce::Graphics& g, int w, int h)
                    {
                        lookAndFeel.drawPopupMenuBackground (g, w, h);
                        lookAndFeel.drawPopupMenuSectionHeader (g, {0, 0, w, itemHeight}, "DESTINATIONS");
                        const char* texts[] = {"None", "Amount", "Cutoff", "Mix", "Ratio", "Fine"};
                        const juce::Colour own[] = {Torvik::background, Torvik::blue, Torvik::green,
                                                    Torvik::mauve,      Torvik::red,  Torvik::yellow};
                        for (int i = 0; i < 6; ++i)
                        {
                            const juce::Rectangle<int> area (0, (i + 1) * itemHeight, w, itemHeight);
                            // The arguments follow juce::LookAndFeel::drawPopupMenuItem: not a
                            // separator, active, highlighted for Mix (i 3), ticked for Amount (i
                            // 1), no submenu and no shortcut or icon. Only Ratio and Fine (i 4 and
                            // 5) get a text colour of their own.
                            lookAndFeel.drawPopupMenuItem (g, area, false, true, i == 3, i == 1, false, texts[i], {},
                                                           nullptr, i >= 4 ? &own[i] : nullptr);
                        }
                    });
        // The menu is drawn unscaled while label scales its position, so the menu's height is
        // divided by the scale first. At 1.0 the caption lands at y 192, just under the menu's
        // bottom at 10 + 182.
        sheet.label ("menu: ticked, highlighted, own colours", 10, 10 + juce::roundToInt (7 * itemHeight / scale), 180);

        // A second look and feel with withImages set draws the menu whose items are pictures.
        ComboBoxLookAndFeel pictures;
        pictures.withImages = true;
        juce::DrawablePath wave;
        juce::Path sine;
        sine.startNewSubPath (0, 20);
        // Forty segments, 2 pixels apart, run from x 0 to 80. The phase steps by 0.157 each time,
        // close to one full period in all, and y swings 15 either side of 20.
        for (int i = 1; i <= 40; ++i)
            sine.lineTo (static_cast<float> (i * 2), 20.0f - 15.0f * std::sin (static_cast<float> (i) * 0.157f));
        wave.setPath (sine);
        // The fill is transparent and the stroke is 2-pixel white, so only the line shows.
        wave.setFill (juce::FillType (juce::Colours::transparentBlack));
        wave.setStrokeFill (juce::FillType (juce::Colours::white));
        wave.setStrokeType (juce::PathStrokeType (2.0f));
        const int pictureHeight = 50;
        sheet.draw (240, 10, 180, 3 * pictureHeight,
                    [&] (juce::Graphics& g, int w, int h)
                    {
                        pictures.drawPopupMenuBackground (g, w, h);
                        // Three rows 50 high, each with the wave as its icon and no text; the
                        // first row is ticked.
                        for (int i = 0; i < 3; ++i)
                            pictures.drawPopupMenuItem (g, {0, i * pictureHeight, w, pictureHeight}, false, true, false,
                                                        i == 0, false, "", {}, &wave, nullptr);
                    });
        // This label is placed like the first menu's: the pictures' height is divided by the
        // scale.
        sheet.label ("menu with pictures", 240, 10 + juce::roundToInt (3 * pictureHeight / scale), 180);
        saveScreenshot (sheet.image, "popup-menu-" + scaleName (scale));
    }
}

TEST_F (UITest, PresetButtonSheetAtEachWindowScale)
{
    for (const float scale : sheetScales)
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        Sheet sheet (scale, 540, 120);
        // One look and feel per scale is shared by every preset control. The components are
        // declared after it, so they are destroyed before it.
        PresetButtonLookAndFeel lookAndFeel;
        // The outline colour is passed as textColourOnId. buttonColourId fills the box and
        // buttonOnColourId fills it when on.
        const auto style = [&] (juce::Button& b, juce::Colour outline)
        {
            b.setLookAndFeel (&lookAndFeel);
            b.setColour (juce::TextButton::buttonColourId, Torvik::background.brighter (0.04f));
            b.setColour (juce::TextButton::textColourOnId, outline);
            b.setColour (juce::TextButton::buttonOnColourId, Torvik::background);
        };
        juce::TextButton ok ("OK");
        style (ok, Torvik::blue);
        sheet.place (ok, 10, 10, 80, 26, "OK");
        juce::TextButton reset ("Set to default value");
        style (reset, juce::Colour (128, 128, 128));
        sheet.place (reset, 100, 10, 180, 26, "default");
        juce::TextButton disabled ("DELETE");
        style (disabled, Torvik::red);
        disabled.setEnabled (false);
        sheet.place (disabled, 290, 10, 100, 26, "disabled");

        juce::ToggleButton tagOn ("FOR BASSES");
        style (tagOn, Torvik::blue);
        // The on tag's half-transparent blue fill replaces the background that style set.
        tagOn.setColour (juce::TextButton::buttonOnColourId, Torvik::blue.withAlpha (0.5f));
        tagOn.setToggleState (true, juce::dontSendNotification);
        sheet.place (tagOn, 10, 60, 110, 24, "tag on");
        juce::ToggleButton tagOff ("EXPERIMENTAL");
        style (tagOff, Torvik::blue);
        tagOff.setColour (juce::TextButton::textColourOffId, Torvik::white);
        sheet.place (tagOff, 130, 60, 110, 24, "tag off");
        juce::ToggleButton plain ("SEQUENCE");
        style (plain, Torvik::blue);
        // Transparent black as the off text colour leaves this tag with no outline.
        plain.setColour (juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
        sheet.place (plain, 250, 60, 110, 24, "no outline");

        juce::Label label ({}, "Preset name");
        label.setLookAndFeel (&lookAndFeel);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        sheet.place (label, 380, 60, 140, 24, "label");

        // Every control here was attached in style or just above, and each one is detached before
        // the look and feel goes.
        for (juce::Component* c :
             std::initializer_list<juce::Component*>{&ok, &reset, &disabled, &tagOn, &tagOff, &plain, &label})
            c->setLookAndFeel (nullptr);
        saveScreenshot (sheet.image, "preset-buttons-" + scaleName (scale));
    }
}
} // namespace
