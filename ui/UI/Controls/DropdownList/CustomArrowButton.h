#pragma once

#include "UI/Controls/Button/LeftClickButton.h"

/** The drop-down list's step arrow: a filled triangle with a soft shadow, in a colour of its own, that moves one
    pixel right and down while pressed. Only a left click steps. */
class CustomArrowButton : public LeftClickButton<juce::ArrowButton>
{
public:
    /** direction: in turns, 0 pointing right. */
    CustomArrowButton (const juce::String& name, float direction, juce::Colour arrowColour);

    void setColor (juce::Colour newColour);
    juce::Colour getColor() const noexcept { return colour; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Colour colour;
    juce::Path path;
};
