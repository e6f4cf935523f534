/*
 * Builds the face of a five: a rounded square with a side of 0.64 × height centred in the box,
 * four pips a quarter side diagonally from the centre and one at the centre.
 */
#include "DicePath.h"

juce::Path DicePath::path (float, float, float width, float height)
{
    const float side = 0.64f * height;
    const float pip = 0.02f * height;
    const float offset = 0.25f * side;
    const float cx = 0.5f * width;
    const float cy = 0.5f * height;

    juce::Path p;
    p.addRoundedRectangle (0.5f * (width - side), 0.5f * (height - side), side, side, 0.1f * side);
    // With height 50: side 32, pip offset 8, pip radius 1.
    const juce::Point<float> pips[] = {{cx, cy},
                                       {cx - offset, cy - offset},
                                       {cx + offset, cy - offset},
                                       {cx - offset, cy + offset},
                                       {cx + offset, cy + offset}};
    for (const auto& centre : pips)
    {
        // Each pip starts its own subpath, so it is not joined to the square or the previous pip.
        p.startNewSubPath (centre);
        p.addCentredArc (centre.x, centre.y, pip, pip, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, false);
    }
    return p;
}
