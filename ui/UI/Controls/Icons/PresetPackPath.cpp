/*
 * Outlines a folder with side margins of 0.18 × width and 0.25 × height above and below; the right
 * half's top sits 0.08 × height lower, leaving the left half raised as the tab.
 */
#include "PresetPackPath.h"

juce::Path PresetPackPath::path (float, float, float width, float height)
{
    const float m = 0.18f * width;
    const float t = 0.25f * height;
    const float tab = t + 0.08f * height;

    juce::Path p;
    p.startNewSubPath (m, t);
    p.lineTo (m, height - t);
    p.lineTo (width - m, height - t);
    p.lineTo (width - m, tab);
    p.lineTo (0.5f * width, tab);
    p.lineTo (0.5f * width, t);
    p.closeSubPath();
    return p;
}
