#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A panel floating over the editor window: it covers the window, paints one translucent rounded panel and hides
    itself when the user clicks outside that panel. Subclasses may set a smaller panel after the base resized.
    Message thread only. */
class Overlay : public juce::Component
{
public:
    Overlay() = default;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

protected:
    /** In the overlay's own coordinates; the whole overlay after the base resized. */
    juce::Rectangle<int> panelBounds;
    /** Opacity of the panel's fill. */
    float panelAlpha = 0.85f;
};
