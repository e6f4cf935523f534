#pragma once

#include "IconPath.h"

/** An open box with an outgoing arrow: a web link. */
class WebUrlPath : public IconPath
{
public:
    juce::Path path (float x, float y, float width, float height) override;
};
