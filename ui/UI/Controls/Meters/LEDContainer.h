#pragma once

#include "FeedbackViewContainer.h"
#include "LEDView.h"

#include <string>

/** A cell with a column of LEDs over an editor-only value of the kernel, polled on every editor tick. A section
    shows its LED this way, in trigger mode. */
class LEDContainer : public FeedbackViewContainer<LEDView>
{
public:
    LEDContainer (ParameterUI* led, const std::string& containerTitle);

    void resized() override;

    void setLEDCount (int n);
    /** true: a positive value lights an LED, which then fades; false: the LEDs follow the values. */
    void setTrigMode (bool trigger);
};
