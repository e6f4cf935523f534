#pragma once

#include "CommonLookAndFeel.h"

#include <array>

/** Draws the editor's text buttons (a pill that brightens under the mouse) and its toggles: a text toggle in a
    filled or outlined box, a power-symbol state button, a round record button, or an icon chosen by the button's
    text. Toggles are drawn from their toggle state alone. The owner writes the fields. Message thread only.
*/
class ButtonLookAndFeel : public CommonLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    /** The texts of a text toggle whose own text is empty. */
    juce::String onText = "ON";
    juce::String offText = "OFF";
    /** Use colours in place of mainColour and black. */
    bool useCustomColours = false;
    /** Content when on, content when off, box when on, box when off. */
    std::array<juce::Colour, 4> colours{juce::Colours::black, juce::Colours::black, juce::Colours::black,
                                        juce::Colours::black};
    /** The box is a centred square of the smaller side. */
    bool forceSquare = false;
    bool isStateButton = false;
    bool isRecordButton = false;
    /** Draw the icon the button's text names in place of the text. */
    bool isWaveform = false;
    /** Outline the box when off. */
    bool drawOutline = true;
    /** A faint gradient in the box when off. */
    bool useGradient = false;
    bool useBigFont = false;
    /** When positive, a toggle's text is cut to this many characters. */
    int maxTextCharacterCount = -1;

private:
    /** Adds the icon named text to path (lines) and fills its dots and arrowheads at once. */
    void drawIcon (juce::Graphics& g, juce::Path& path, const juce::String& text, float width, float height) const;
};
