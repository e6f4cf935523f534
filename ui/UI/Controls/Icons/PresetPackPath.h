#pragma once

#include "IconPath.h"

/** A folder with its tab on the left half: a preset pack. */
class PresetPackPath : public IconPath
{
public:
    juce::Path path (float x, float y, float width, float height) override;
};
