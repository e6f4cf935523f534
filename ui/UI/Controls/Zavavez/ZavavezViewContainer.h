#pragma once

#include "UI/Controls/UIContainer.h"
#include "ZavavezWing.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ParameterUI;

/** Two frequencies named as notes in the lower corners, and a figure of four wings that narrow and darken as two
    motion values rise. All four come from the feedback block of the cell's value, polled on every editor tick:
    float 0 the upper wings' value and float 1 the lower wings' (0 ... 1, 0 fully open), floats 2 and 3 the left
    and right frequencies in Hz. A block of fewer than four floats is not read. Message thread. */
class ZavavezViewContainer : public UIContainer
{
public:
    ZavavezViewContainer (ParameterUI* feed, std::string containerTitle);
    ~ZavavezViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void update() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    const float* frequencies = nullptr;
    std::unique_ptr<juce::Label> leftLabel;
    std::unique_ptr<juce::Label> rightLabel;
    std::vector<juce::Label*> labels;
    juce::Font font;
    const float* wingValues = nullptr;
    std::array<float, 2> lastWingValues{0.0f, 0.0f};
    std::array<float, 2> lastFrequencies{0.0f, 0.0f};
    std::vector<std::unique_ptr<ZavavezWing>> wings;

private:
    void layoutWings();
};
