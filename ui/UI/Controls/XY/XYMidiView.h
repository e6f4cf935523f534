#pragma once

#include "XYControlView.h"

/** The pad played continuously: crosshair and dot always shown, no tint, holding its position, centred at rest. */
class XYMidiView : public XYControlView
{
public:
    XYMidiView();
};
