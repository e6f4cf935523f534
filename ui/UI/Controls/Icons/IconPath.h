#pragma once

#include <juce_graphics/juce_graphics.h>

/** A small vector icon built from proportions of its box, so that it scales with the interface. The caller strokes
    or fills the path in its own colour and width. */
class IconPath
{
public:
    virtual ~IconPath() = default;

    /** The icon in the box (0, 0, width, height); x and y are not used, so callers translate the result. */
    virtual juce::Path path (float x, float y, float width, float height) = 0;
};
