#pragma once

#include "MultibandCompressorBandView.h"
#include "UI/Controls/UIContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/** One band of the three-band compressor view: its view, its solo, mute and compressor states, the polling of its
    two published levels, and exact entry of its two thresholds on a right click. Its update is driven by the
    three-band cell. Message thread, except parameterChanged. */
class MultibandCompressorBandContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** thresholds: the lower, then the upper threshold parameter; a missing one is null. */
    MultibandCompressorBandContainer (std::vector<Parameter*> thresholds, std::string containerTitle);
    ~MultibandCompressorBandContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void setIsGrey (bool grey) override;
    void update() override;
    /** Any thread: only raises needsRepaint. */
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    void setTransparency (bool transparent);
    void computeBandData();
    void computeBandPeakIsGrey();
    void computeThresholdsDisplay();
    void computeThresholdsAreGrey();

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    /** The band's marker level, then its bar level; null when there is no feedback block. */
    const float* bandFeedback = nullptr;
    bool compressorState = true;
    bool mute = false;
    bool otherBandSoloed = false;
    bool bandPeakIsGrey = false;
    bool thresholdsDisplay = true;
    bool thresholdsAreGrey = false;
    std::unique_ptr<MultibandCompressorBandView> view;
    Parameter* lowerThresholdParameter = nullptr;
    Parameter* upperThresholdParameter = nullptr;
    std::atomic<bool> needsRepaint{false};
};
