#pragma once

#include "UI/Controls/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** One band of the three-band compressor view: a vertical level scale with a lower and an upper threshold line that
    the mouse drags (the lower one never stays above the upper one), the zones beyond them tinted, and a bar and a
    marker for two published levels. Every level is placed by the upper threshold's range. Without both threshold
    parameters the band draws only its frame and ignores the mouse. Message thread. */
class MultibandCompressorBandView : public UIView
{
public:
    struct DraggedParameter
    {
        juce::AudioParameterFloat* parameter;
        float startValue;
    };

    MultibandCompressorBandView (const bool* peakGrey, const bool* thresholdsGrey, const bool* thresholdsShown);

    /** True: tint alphas 0.4 and 0.1; false: 1.0 and 0.4. No repaint. */
    void setBandTransparency (bool transparent);
    float normalizeDbValue (float value) const;
    float ratioToDbValue (float normalised) const;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    float markerValue = 0.0f;
    float peakValue = 0.0f;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::AudioParameterFloat* lowerThreshold = nullptr;
    juce::AudioParameterFloat* upperThreshold = nullptr;
    const bool* peakIsGrey;
    const bool* thresholdsVisible;
    const bool* thresholdsAreGrey;
    float alpha = 0.4f;
    float greyAlpha = 0.1f;
    juce::Colour peakColours[2];
    std::vector<DraggedParameter> draggedParameters;
    float pressValue = 0.0f;
    bool upperHovered = false;
    bool lowerHovered = false;

private:
    enum class Zone
    {
        upper,
        lower,
        both
    };

    bool canEdit() const;
    /** The level under the mouse, limited to the upper threshold's range. */
    float valueAt (const juce::MouseEvent& event) const;
    Zone pick (float value) const;
};
