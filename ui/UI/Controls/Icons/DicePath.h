#pragma once

#include "IconPath.h"

/** The face of a five: randomize. */
class DicePath : public IconPath
{
public:
    juce::Path path (float x, float y, float width, float height) override;
};
