#include "LEDContainer.h"

#include "UI/Controls/KernelFeedback.h"

#include "Common/Parameters/ParameterUI.h"

LEDContainer::LEDContainer (ParameterUI* led, const std::string& containerTitle) : UIContainer (led, containerTitle)
{
    view = std::make_unique<LEDView>();
    needsUpdate = true;
    addAndMakeVisible (*view);
}

void LEDContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    if (parameter == nullptr)
        return;
    view->setValues (KernelFeedback::values (KernelFeedback::kernelOf (tree), parameter->id), parameter->valueCount);
}

void LEDContainer::update()
{
    view->update();
}

void LEDContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    view->mainColour = mainColour;
}

void LEDContainer::setLEDCount (int n)
{
    view->setLEDCount (n);
}

void LEDContainer::setTrigMode (bool trigger)
{
    view->trigMode = trigger;
}

void LEDContainer::resized()
{
    UIContainer::resized();
    const float t = showTitle ? titleHeight : 0.0f;
    const float l = getLeftMargin();
    const float top = getTopMargin();
    view->setBounds (static_cast<int> (l), static_cast<int> (top + t),
                     static_cast<int> (static_cast<float> (getWidth()) - (l + getRightMargin())),
                     static_cast<int> (static_cast<float> (getHeight()) - t - (top + getBottomMargin())));
}
