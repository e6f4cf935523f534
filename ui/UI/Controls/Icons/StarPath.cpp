/*
 * A star centred at (height/2, height/2) with radii 0.15 and 0.35 × height; the width is not used.
 */
#include "StarPath.h"

juce::Path StarPath::path (float, float, float, float height)
{
    juce::Path p;
    p.addStar ({0.5f * height, 0.5f * height}, 5, 0.15f * height, 0.35f * height, 0.0f);
    return p;
}
