#pragma once

#include "DoubleSliderView.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/** The frequency range cell: a DoubleSliderView over a low and a high frequency parameter. It listens to both:
    a change (on any thread) only moves the handle's stored location and raises a flag that update applies. A right
    click anywhere in the cell offers both frequencies for exact value entry. */
class DoubleSliderContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** colours: the low zone, the band and the high zone; missing ones keep green, blue and red. */
    DoubleSliderContainer (Parameter* low, Parameter* high, const std::string& label,
                           const std::vector<juce::Colour>& colours);
    ~DoubleSliderContainer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setIsGrey (bool grey) override;
    /** Dims the zones whose flags are set (low zone, band, high zone). */
    void setIsGrey (const std::vector<bool>& zones);
    void update() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    DoubleSliderView& getView() noexcept { return *view; }

private:
    std::unique_ptr<DoubleSliderView> view;
    juce::AudioProcessorValueTreeState* tree = nullptr;
};
