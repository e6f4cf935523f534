#pragma once

#include "PeakMeterView.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

class ParameterUI;

/** A cell with the level bars of an editor-only value of the kernel, polled on every editor tick. */
class PeakMeterContainer : public UIContainer
{
public:
    PeakMeterContainer (ParameterUI* meter, const std::string& containerTitle);

    void resized() override;

    /** Takes the kernel's feedback block of the meter. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void update() override;

    /** Two bars from two feedback floats; shown at the next update. */
    void setIsStereo (bool stereo);
    /** The bars take 0.6 of the width unless horizontal. */
    void setForceAdapt (bool shouldAdapt);
    /** Bipolar values from the middle. */
    void setIsSymmetric (bool symmetric);
    void setIsDecibel (bool decibel);
    /** Anchored at the bottom: a level of 0 fills the whole height. */
    void setIsUp (bool up);
    void setIsHorizontal (bool horizontal);
    void setIsWaiting (bool waiting);

    PeakMeterView& getView() noexcept { return *view; }

private:
    std::unique_ptr<PeakMeterView> view;
};
