#pragma once

#include "ControlParameter.h"

#include <vector>

/** Receives a right click on a widget container, with the values the container offers for exact entry. */
class UIContainerDelegate
{
public:
    virtual ~UIContainerDelegate() = default;
    virtual void onRightClickOnControl (std::vector<ControlParameter> parameters) = 0;
};
