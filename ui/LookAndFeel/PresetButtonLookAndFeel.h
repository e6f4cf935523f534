#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Styles the plain buttons, toggles and labels of the header, the overlays and the preset browser: rounded boxes
    in the colours set on each button (buttonColourId, buttonOnColourId, textColourOffId, textColourOnId) and light
    Oswald text sized from the component's height. Stateless; message thread only.
*/
class PresetButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont (juce::Label& label) override;
};
