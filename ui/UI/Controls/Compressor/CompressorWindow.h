#pragma once

#include "UI/Controls/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The static curve of a downward compressor on a 60 dB scale (unity below the knee, a quadratic knee, the slope
    above the threshold, raised by the make-up gain) over a dashed unity diagonal, shaded under the curve up to a
    level. A drag along the diagonal moves the first parameter, one across it the second. Message thread. */
class CompressorWindow : public UIView
{
public:
    /** Polls the five sources; repaints when a value changed. Nothing while there are no sources. */
    void update();
    /** The curve as drawn, before it is closed. */
    juce::Path curvePath() const;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    const float* thresholdSource = nullptr;
    const float* slopeSource = nullptr;
    const float* kneeSource = nullptr;
    const float* levelSource = nullptr;
    const float* makeupGainSource = nullptr;
    juce::AudioParameterFloat* firstParameter = nullptr;
    juce::AudioParameterFloat* secondParameter = nullptr;
    float threshold = 0.0f;
    float slope = 0.0f;
    float knee = 0.0f;
    float level = 0.0f;
    float makeupGain = 0.0f;
    juce::Point<int> dragStart;
    float firstStart = 0.0f;
    float secondStart = 0.0f;

private:
    void paintCurve (juce::Graphics& g);
};
