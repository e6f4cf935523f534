#pragma once

#include "UI/Controls/UIView.h"

/** The larger of a and b. */
float clipHigh (float a, float b);
/** The smaller of a and b. */
float clipLow (float a, float b);

/** The static curve of a two-threshold dynamics processor on a 60 dB scale: its own slope below the lower threshold
    and above the upper one, unity between, joined by two quadratic knees of one width, over a dashed unity
    diagonal; shaded under the curve up to the peak level while the owner's flag shows it. Message thread. */
class DoubleCompressorWindow : public UIView
{
public:
    explicit DoubleCompressorWindow (const bool* showPeak);

    /** Takes over the setters' values and the peak; repaints when anything changed. */
    void update();
    /** The curve as drawn, before it is closed. */
    juce::Path curvePath() const;

    void paint (juce::Graphics& g) override;

    const float* peakBuffer = nullptr;
    float aboveThreshold = 0.0f;
    float aboveSlope = 0.5f;
    float belowThreshold = 0.0f;
    float belowSlope = 2.0f;
    float currentAboveThreshold = 0.0f;
    float currentAboveSlope = 0.5f;
    float currentBelowThreshold = 0.0f;
    float currentBelowSlope = 2.0f;
    const bool* peakVisible;
    float currentKnee = 4.0f;
    float kneeValue = 4.0f;
    float currentPeak = 0.0f;

private:
    void paintCurve (juce::Graphics& g);
};
