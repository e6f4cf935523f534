/*
 * Forwards meter settings to its PeakMeterView and lays the view out inside the margins, below the
 * title only when it is shown. Most flags show at the view's next repaint; a stereo change is
 * caught and repainted by the next update.
 */
#include "PeakMeterContainer.h"

PeakMeterContainer::PeakMeterContainer (ParameterUI* meter, const std::string& containerTitle)
    : FeedbackViewContainer (meter, containerTitle)
{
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
    // Goes through the view so the waiting pulse restarts from its first frame.
    view->setIsWaiting (waiting);
}

void PeakMeterContainer::resized()
{
    UIContainer::resized();
    // Without a title the view also takes the title strip's height.
    const float t = showTitle ? titleHeight : 0.0f;
    const float l = getLeftMargin();
    const float top = getTopMargin();
    view->setBounds (static_cast<int> (l), static_cast<int> (top + t),
                     static_cast<int> (static_cast<float> (getWidth()) - (l + getRightMargin())),
                     static_cast<int> (static_cast<float> (getHeight()) - t - (top + getBottomMargin())));
}
