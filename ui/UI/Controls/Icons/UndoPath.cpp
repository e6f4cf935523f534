/*
 * Draws an undo arrow: a head pointing left at the top of a circle of radius 0.2 × height, then a
 * stroke right along the top, round the right side and back left along the bottom.
 */
#include "UndoPath.h"

juce::Path UndoPath::path (float, float, float width, float height)
{
    const float centre = 0.5f * width;
    const float radius = 0.2f * height;
    const float left = centre - radius;
    const float top = 0.5f * height - radius;
    const float head = 0.12f * height;
    const float halfHead = 0.5f * head;

    juce::Path p;
    p.addTriangle (left, top, left + head, top - halfHead, left + head, top + halfHead);
    p.startNewSubPath (left, top);
    p.lineTo (centre, top);
    p.addCentredArc (centre, 0.5f * height, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::pi, false);
    p.lineTo (left + halfHead, 0.5f * height + radius);
    return p;
}
