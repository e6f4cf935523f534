#pragma once

class UIContainer;

/** Receives the clicks of a momentary button container. */
class SimpleButtonContainerDelegate
{
public:
    virtual ~SimpleButtonContainerDelegate() = default;
    virtual void onButtonClicked (UIContainer* container) = 0;
};
