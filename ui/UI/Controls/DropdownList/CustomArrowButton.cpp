/*
 * Keeps a right-pointing unit triangle rotated by `direction` turns about its centre, so 0.5
 * points left. paintButton scales a copy into a square of width − 10, 5 pixels from the left and
 * centred vertically. It shifts the arrow one pixel right and down while pressed and draws a
 * shadow under it.
 */
#include "CustomArrowButton.h"

CustomArrowButton::CustomArrowButton (const juce::String& name, float direction, juce::Colour arrowColour)
    : LeftClickButton<juce::ArrowButton> (name, direction, arrowColour), colour (arrowColour)
{
    path.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    path.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * direction, 0.5f, 0.5f));
}

void CustomArrowButton::setColor (juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void CustomArrowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const float down = shouldDrawButtonAsDown ? 1.0f : 0.0f;
    // A width of 30 gives a 20-pixel square. A button 10 pixels wide or less draws nothing.
    const float side = static_cast<float> (getWidth()) - 10.0f;
    if (side <= 0.0f)
        return;

    auto arrow = path;
    arrow.applyTransform (arrow.getTransformToScaleToFit (
        5.0f + down, (static_cast<float> (getHeight()) - side) * 0.5f + down, side, side, false));

    // A smaller shadow while pressed makes the arrow look pushed in.
    juce::DropShadow (juce::Colours::black.withAlpha (0.3f), shouldDrawButtonAsDown ? 2 : 4, {}).drawForPath (g, arrow);
    g.setColour (colour);
    g.fillPath (arrow);
}
