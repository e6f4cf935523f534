#pragma once

#include "UI/Controls/Slider/SliderContainer.h"

class ParameterUI;

/** A slider container in rotary style. With an activity parameter it also shows a dot in the knob's upper right
    corner that lights up at every positive feedback value of that parameter and fades within seven ticks. */
class KnobContainer : public SliderContainer
{
public:
    /** A cell without parameter; nothing in the system uses it. */
    explicit KnobContainer (const std::string& containerTitle);
    KnobContainer (Parameter* dspParameter, const std::string& containerTitle, bool reversed,
                   const std::vector<std::string>& titles);
    KnobContainer (Parameter* dspParameter, ParameterUI* activity, const std::string& containerTitle, bool reversed,
                   const std::vector<std::string>& titles);

    void paint (juce::Graphics& g) override;
    /** Also finds the activity parameter's feedback value, which the dot consumes. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    /** The modulated value, then the activity dot: a positive feedback value lights it and is reset to 0 (the
        knob consumes the event); otherwise it decays. */
    void update() override;

    /** The dot's brightness, 0 to 1. */
    float getActivityLevel() const noexcept { return activityLevel; }

protected:
    ParameterUI* activityParameter = nullptr;
    float* activityValue = nullptr;
    float activityLevel = 0.0f;
};
