/*
 * Forwards LED settings to its LEDView and lays the view out inside the margins.
 */
#include "LEDContainer.h"

LEDContainer::LEDContainer (ParameterUI* led, const std::string& containerTitle)
    : FeedbackViewContainer (led, containerTitle)
{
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
    // Without a title the view also takes the title strip's height.
    const float t = showTitle ? titleHeight : 0.0f;
    const float l = getLeftMargin();
    const float top = getTopMargin();
    view->setBounds (static_cast<int> (l), static_cast<int> (top + t),
                     static_cast<int> (static_cast<float> (getWidth()) - (l + getRightMargin())),
                     static_cast<int> (static_cast<float> (getHeight()) - t - (top + getBottomMargin())));
}
