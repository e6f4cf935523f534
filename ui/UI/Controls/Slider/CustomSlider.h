#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The slider of every slider and knob container. A right press is left to the enclosing container, which opens
    exact value entry; the press, its drag, its release and a right double-click never move the slider. (The
    framework's slider keeps its drag flag from the last left press, so a right drag would otherwise move it
    without a change gesture.) */
class CustomSlider : public juce::Slider
{
public:
    CustomSlider() = default;
    explicit CustomSlider (const juce::String& name);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    /** Set from a right press to its release. */
    bool rightGesture = false;
};
