#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether a mouse event belongs to a right click: the gesture that opens exact
    value entry through the enclosing container, and that no control of a container may act on. */
inline bool isRightClick (const juce::MouseEvent& e) noexcept
{
    return e.mods.isRightButtonDown();
}

/** A framework button that only a left press clicks. The framework's buttons click on any mouse button; here a
    right press, its drag and its release reach only the enclosing container (which listens to its children's
    mouse), so a right click never toggles, selects, steps or fires anything. */
template <typename ButtonType> class LeftClickButton : public ButtonType
{
public:
    using ButtonType::ButtonType;

    void mouseDown (const juce::MouseEvent& e) override
    {
        rightGesture = isRightClick (e);
        if (! rightGesture)
            ButtonType::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! rightGesture)
            ButtonType::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        const bool ignore = rightGesture;
        rightGesture = false;
        if (! ignore)
            ButtonType::mouseUp (e);
    }

private:
    bool rightGesture = false;
};
