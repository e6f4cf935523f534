/*
 * Draws the floor grid in the grain scene's perspective, projecting floor points through
 * GrainsComponent::spaceToScreen; the path is built once per size and kept until resized clears
 * it.
 */
#include "GranulizerViewBackground.h"

#include "GrainsComponent.h"
#include "LookAndFeel/CommonLookAndFeel.h"

void GranulizerViewBackground::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto line = [this, width, height] (float x0, float z0, float x1, float z1)
    {
        // The floor lies 4 below the eye.
        const float from[] = {x0, -4.0f, z0};
        const float to[] = {x1, -4.0f, z1};
        gridPath.startNewSubPath (GrainsComponent::spaceToScreen (width, height, from));
        gridPath.lineTo (GrainsComponent::spaceToScreen (width, height, to));
    };

    if (gridPath.isEmpty())
    {
        // Seventeen lines run into depth at x = −24 to 24 in steps of 3, starting at z = 0.1
        // because spaceToScreen gives no point at z = 0.
        for (int i = -8; i <= 8; ++i)
            line (3.0f * static_cast<float> (i), 0.1f, 3.0f * static_cast<float> (i), 14.0f);
        // Seven cross lines at z = 2, 4 … 14 span the same width.
        for (int i = 1; i <= 7; ++i)
            line (-24.0f, 2.0f * static_cast<float> (i), 24.0f, 2.0f * static_cast<float> (i));
    }
    g.setColour (Torvik::blue.darker (0.4f));
    g.strokePath (gridPath, juce::PathStrokeType (0.5f));
}

void GranulizerViewBackground::resized()
{
    gridPath.clear();
}
