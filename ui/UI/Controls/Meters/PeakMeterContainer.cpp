#include "PeakMeterContainer.h"

#include "UI/Controls/KernelFeedback.h"

#include "Common/Parameters/ParameterUI.h"

PeakMeterContainer::PeakMeterContainer (ParameterUI* meter, const std::string& containerTitle)
    : UIContainer (meter, containerTitle)
{
    view = std::make_unique<PeakMeterView>();
    needsUpdate = true;
    addAndMakeVisible (*view);
}

void PeakMeterContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    if (parameter == nullptr)
        return;
    view->setValues (KernelFeedback::values (KernelFeedback::kernelOf (tree), parameter->id), parameter->valueCount);
}

void PeakMeterContainer::update()
{
    view->update();
}

void PeakMeterContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    view->mainColour = mainColour;
}

void PeakMeterContainer::setIsStereo (bool stereo)
{
    view->isStereo = stereo;
}

void PeakMeterContainer::setForceAdapt (bool shouldAdapt)
{
    view->forceAdapt = shouldAdapt;
}

void PeakMeterContainer::setIsSymmetric (bool symmetric)
{
    view->isSymmetric = symmetric;
}

void PeakMeterContainer::setIsDecibel (bool decibel)
{
    view->isDecibel = decibel;
}

void PeakMeterContainer::setIsUp (bool up)
{
    view->isUp = up;
}

void PeakMeterContainer::setIsHorizontal (bool horizontal)
{
    view->isHorizontal = horizontal;
}

void PeakMeterContainer::setIsWaiting (bool waiting)
{
    view->setIsWaiting (waiting);
}

void PeakMeterContainer::resized()
{
    UIContainer::resized();
    const float t = showTitle ? titleHeight : 0.0f;
    const float l = getLeftMargin();
    const float top = getTopMargin();
    view->setBounds (static_cast<int> (l), static_cast<int> (top + t),
                     static_cast<int> (static_cast<float> (getWidth()) - (l + getRightMargin())),
                     static_cast<int> (static_cast<float> (getHeight()) - t - (top + getBottomMargin())));
}
