/*
 * Keeps right-button gestures from reaching the slider's own mouse handling, and records the
 * tree's pending values at the start of each drag.
 */
#include "CustomSlider.h"

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

CustomSlider::CustomSlider (const juce::String& name) : juce::Slider (name) {}

void CustomSlider::mouseDown (const juce::MouseEvent& e)
{
    // The flag is taken at the press, so the drag and the release follow that press's button.
    rightGesture = isRightClick (e);
    if (! rightGesture)
        juce::Slider::mouseDown (e);
}

void CustomSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! rightGesture)
        juce::Slider::mouseDrag (e);
}

void CustomSlider::mouseUp (const juce::MouseEvent& e)
{
    const bool ignore = rightGesture;
    // Cleared before forwarding, so the next gesture starts unflagged.
    rightGesture = false;
    if (! ignore)
        juce::Slider::mouseUp (e);
}

void CustomSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isRightClick (e))
        juce::Slider::mouseDoubleClick (e);
}

void CustomSlider::startedDragging()
{
    HostParameterAssignment::recordPendingValues (parameterTree);
}
