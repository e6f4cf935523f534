/*
 * Draws an envelope outline from four 0-to-1 positions that the container writes into its public
 * fields; the outline is rebuilt from the current size on every paint, so it follows both resizes
 * and slider moves.
 */
#include "ADSRShape.h"

#include "LookAndFeel/CommonLookAndFeel.h"

ADSRShape::ADSRShape()
{
    // Clicks pass through to the sliders underneath.
    setInterceptsMouseClicks (false, false);
}

juce::Path ADSRShape::outline() const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Attack and decay each take at most a quarter of the width and sustain a fixed quarter;
    // release scales what remains. Width 400, attack 0.5 and decay 0.5 give x1 = 50, x2 = 100, x3
    // = 200.
    const float q = w / 4.0f;
    const float x1 = attack * q;
    const float x2 = x1 + decay * q;
    // Inverted because y grows downward: sustain 1 reaches the top.
    const float y = (1.0f - sustain) * h;
    const float x3 = x2 + q;

    juce::Path path;
    path.startNewSubPath (0.0f, h);
    path.lineTo (x1, 0.0f);
    path.lineTo (x2, y);
    path.lineTo (x3, y);
    path.lineTo (x3 + (w - x3) * release, h);
    path.closeSubPath();
    return path;
}

void ADSRShape::paint (juce::Graphics& g)
{
    const auto path = outline();
    g.setColour (Torvik::white.withAlpha (0.2f));
    g.fillPath (path);
    g.setColour (Torvik::white.darker (0.3f));
    g.strokePath (path, juce::PathStrokeType (CommonLookAndFeel::getLineWidth(), juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
}
