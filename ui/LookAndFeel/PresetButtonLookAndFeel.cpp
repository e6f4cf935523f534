/*
 * Paints header and browser buttons from colours set on each button rather than from shared
 * fields, so one instance can serve many buttons. Text buttons get a rounded fill with an outline
 * that darkens when disabled. Toggles get a pill inset by two pixels on each side and one pixel
 * top and bottom, with white text in the window-scaled value font, capped to the pill's height.
 */
#include "PresetButtonLookAndFeel.h"

#include "CommonLookAndFeel.h"

#include <algorithm>

void PresetButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // When down, the button takes buttonOnColourId outright; a highlight only brightens the normal
    // colour slightly.
    auto colour = button.findColour (juce::TextButton::buttonColourId);
    if (shouldDrawButtonAsDown)
        colour = button.findColour (juce::TextButton::buttonOnColourId);
    else if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (0.08f);

    const auto bounds = button.getLocalBounds().toFloat();
    // The corner uses integer division: a 30-high button gets a corner of 7, not 7.5.
    const auto corner = static_cast<float> (button.getHeight() / 4);
    g.setColour (colour);
    g.fillRoundedRectangle (bounds, corner);

    // The outline uses the on-state text colour, 2 pixels wide.
    auto outline = button.findColour (juce::TextButton::textColourOnId);
    if (! button.isEnabled())
        outline = outline.darker (0.4f);
    g.setColour (outline);
    g.drawRoundedRectangle (bounds, corner, 2.0f);
}

juce::Font PresetButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return Torvik::getFontLight().withHeight (0.7f * static_cast<float> (buttonHeight));
}

void PresetButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                             : juce::TextButton::buttonColourId);
    if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (0.08f);

    // The inset keeps the outline inside the bounds, and max with 0 keeps tiny buttons from
    // negative sizes. Example: 20 high gives an 18-high box with a corner of 9, a pill.
    const juce::Rectangle<int> box (2, 1, std::max (button.getWidth() - 4, 0), std::max (button.getHeight() - 2, 0));
    const auto boxF = box.toFloat();
    const auto corner = static_cast<float> (box.getHeight() / 2);
    g.setColour (colour);
    g.fillRoundedRectangle (boxF, corner);

    const auto outline = button.findColour (juce::TextButton::textColourOffId);
    // A transparent textColourOffId means no outline; otherwise the outline is 4% of the box
    // height wide.
    if (outline != juce::Colours::transparentBlack)
    {
        g.setColour (outline);
        g.drawRoundedRectangle (boxF, corner, 0.04f * boxF.getHeight());
    }

    const auto valueFont = CommonLookAndFeel::getValueFont();
    // The value font scales with the window but never exceeds 80% of the box height.
    g.setFont (valueFont.withHeight (std::min (valueFont.getHeight(), 0.8f * boxF.getHeight())));
    g.setColour (juce::Colours::white);
    g.drawFittedText (button.getButtonText(), box, juce::Justification::centred, 2);
}

juce::Font PresetButtonLookAndFeel::getLabelFont (juce::Label& label)
{
    // Label text is 0.8 of the label's height, independent of window scaling.
    return Torvik::getFontLight().withHeight (0.8f * static_cast<float> (label.getHeight()));
}
