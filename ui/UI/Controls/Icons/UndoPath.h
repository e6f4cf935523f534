#pragma once

#include "IconPath.h"

/** An anticlockwise arrow: undo, and mirrored, redo. */
class UndoPath : public IconPath
{
public:
    juce::Path path (float x, float y, float width, float height) override;
};
