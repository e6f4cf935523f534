#pragma once

#include "IconPath.h"

/** A five-pointed star in the square at the box's left: a favourite. It uses the height only. */
class StarPath : public IconPath
{
public:
    juce::Path path (float x, float y, float width, float height) override;
};
