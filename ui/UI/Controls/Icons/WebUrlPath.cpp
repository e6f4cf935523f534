/*
 * Draws a box with 0.15 margins, open at its top-right quarter, and an arrow from the box centre
 * out to that corner.
 */
#include "WebUrlPath.h"

juce::Path WebUrlPath::path (float, float, float width, float height)
{
    const float m = 0.15f * width;
    const float n = 0.15f * height;

    juce::Path p;
    p.startNewSubPath (0.5f * width, n);
    p.lineTo (m, n);
    p.lineTo (m, height - n);
    p.lineTo (width - m, height - n);
    p.lineTo (width - m, 0.5f * height);

    // The arrowhead's two strokes run 1.5 margins from the corner, along the top and down the
    // right edge.
    p.startNewSubPath (0.5f * width, 0.5f * height);
    p.lineTo (width - m, n);
    p.lineTo (width - 2.5f * m, n);
    p.lineTo (width - m, n);
    p.lineTo (width - m, 2.5f * n);
    return p;
}
