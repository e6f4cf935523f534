#pragma once

#include "DoubleCompressorWindow.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

class ParameterUI;

/** A two-threshold dynamics curve fed by setters, with the peak level polled from the feed's first feedback float
    (or from a buffer given later). Switching the view state off or muting hides the peak shading. The setters take
    levels in dB and ratios; a NaN is ignored, and values are limited to what the 60 dB scale can draw (a ratio of 0
    draws the steepest slope). */
class DoubleCompressorViewContainer : public UIContainer
{
public:
    DoubleCompressorViewContainer (ParameterUI* feed, std::string containerTitle);
    ~DoubleCompressorViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void update() override;
    void resized() override;

    void setAboveThreshold (float decibels);
    void setBelowThreshold (float decibels);
    void setAboveRatio (float ratio);
    void setBelowRatio (float ratio);
    void setKneeValue (float decibels);
    /** Not owned; its first float is the peak level in dB. */
    void setPeakBuffer (float* buffer);
    void setCompressorViewState (bool state);
    void setCompressorViewMute (bool mute);
    void computePeakViewState();
    void computeGreyState();

    float* feedbackBlock = nullptr;
    std::unique_ptr<DoubleCompressorWindow> window;
    bool compressorViewState = true;
    bool compressorViewMute = false;
    bool peakViewState = true;
};
