#pragma once

#include "LEDView.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

class ParameterUI;

/** A cell with a column of LEDs over an editor-only value of the kernel, polled on every editor tick. A section
    shows its LED this way, in trigger mode. */
class LEDContainer : public UIContainer
{
public:
    LEDContainer (ParameterUI* led, const std::string& containerTitle);

    void resized() override;

    /** Takes the kernel's feedback block of the value. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void update() override;

    void setLEDCount (int n);
    /** true: a positive value lights an LED, which then fades; false: the LEDs follow the values. */
    void setTrigMode (bool trigger);

    LEDView& getView() noexcept { return *view; }

private:
    std::unique_ptr<LEDView> view;
};
