/*
 * Paints a translucent veil over the whole dialog, then a darker rounded box that is 10 percent
 * larger on each side than dialogBounds. Negative sizes are clamped to zero.
 */
#include "Dialog.h"

#include "LookAndFeel/CommonLookAndFeel.h"

#include <algorithm>

void Dialog::paint (juce::Graphics& g)
{
    const auto height = static_cast<float> (getHeight());
    g.setColour (Torvik::background.withAlpha (0.5f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.015f * height);

    const auto w = std::max (dialogBounds.getWidth(), 0.0f);
    const auto h = std::max (dialogBounds.getHeight(), 0.0f);
    g.setColour (Torvik::blue.darker (2.0f));
    g.fillRoundedRectangle (dialogBounds.getX() - 0.1f * w, dialogBounds.getY() - 0.1f * h, 1.2f * w, 1.2f * h,
                            0.015f * height);
}
