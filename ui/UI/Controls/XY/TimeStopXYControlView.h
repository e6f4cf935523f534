#pragma once

#include "XYControlView.h"

/** The pad played like a button: a press engages the trigger parameter and places X and Y, the release
    disengages it and leaves X and Y where the gesture ended. While the trigger is on, the pad shows the time that
    Y stands for (50 to 2000 ms), a box with the curve that X stands for, and a larger centre square; a pulsing
    veil with "HOLDING..." shows a held trigger, and a spiral icon revealed like a clock hand shows the speed. */
class TimeStopXYControlView : public XYControlView
{
public:
    TimeStopXYControlView();
    ~TimeStopXYControlView() override;

    /** Repaints when asked to, and on every tick while holding (the veil's pulse moves on by one frame). */
    void update() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The share of the icon shown, clockwise from twelve o'clock; negative shows it whole. A value that is no
        finite number is ignored. */
    void setSpeed (float newSpeed);
    void setIsTriggerHolding (bool holding);

    /** The curve in the box as a path (the box's outline, then the curve of X), empty unless the trigger is 1. */
    juce::Path curveIndicatorPath (float triggerValue) const;
    /** The spiral band in a 100 × 100 box. */
    static juce::Path makeSpeedIcon();

    /** Owned by the container. */
    ParameterSettings* triggerSettings = nullptr;
    juce::RangedAudioParameter* triggerParameter = nullptr;
    Parameter* triggerDSPParameter = nullptr;
    float speed = -1.0f;
    bool isTriggerHolding = false;
    int holdingFrame = 0;
    juce::Label timeLabel;
    juce::Label holdingLabel;
    juce::Path speedIcon;
    float boxHeight = 0.0f;
    float boxWidth = 0.0f;
    float boxMargin = 0.0f;

private:
    /** The trigger's current value in its own units; 0 without a trigger. */
    float triggerValue() const;
};
