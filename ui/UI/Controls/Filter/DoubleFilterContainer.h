#pragma once

#include "DoubleFilterView.h"
#include "FilterParameterGroup.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

/** The double filter editor's cell: a DoubleFilterView below the title. It listens to the filters' parameters
    and passes their changes (on any thread) to the view, which applies them on the editor's tick. A right click
    anywhere in the cell offers the two frequencies for exact value entry, the second filter's first. */
class DoubleFilterContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    DoubleFilterContainer (FilterParameterGroup first, FilterParameterGroup second, const std::string& label);
    ~DoubleFilterContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void update() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** A product that drives the filters itself: filter 0 or 1. */
    void setCurrentState (int filter, bool on);
    void setType (int filter, BiquadFilterType type);

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    DoubleFilterView& getView() noexcept { return *view; }

private:
    std::unique_ptr<DoubleFilterView> view;
};
