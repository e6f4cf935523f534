/*
 * Paints a translucent rounded panel over the whole overlay and hides the overlay when a mouse
 * press lands outside that panel; subclasses narrow the panel by changing panelBounds after this
 * resized.
 */
#include "Overlay.h"

#include "LookAndFeel/CommonLookAndFeel.h"

void Overlay::paint (juce::Graphics& g)
{
    const auto panel = panelBounds.toFloat();
    g.setColour (Torvik::background.withAlpha (panelAlpha));
    // The corner radius is 1.5% of the panel height, e.g. 6 px for a 400 px panel.
    g.fillRoundedRectangle (panel, 0.015f * panel.getHeight());
}

void Overlay::resized()
{
    panelBounds = getLocalBounds();
}

void Overlay::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getEventRelativeTo (this).position;
    const auto left = static_cast<float> (panelBounds.getX());
    const auto top = static_cast<float> (panelBounds.getY());
    // The panel's left and top edges are inside, its right and bottom edges outside.
    const bool inside = position.x >= left && position.y >= top &&
                        position.x < left + static_cast<float> (panelBounds.getWidth()) &&
                        position.y < top + static_cast<float> (panelBounds.getHeight());
    if (! inside)
        setVisible (false);
}
