#pragma once

#include "OnOffGroupContainerBase.h"
#include "UI/Controls/Button/SimpleButtonContainerDelegate.h"

/** One integer parameter shown as bit flags: a toggle per bit of its range (log2 of maximum + 1 bits), and
    optionally an "ALL" button that sets every bit, or none when all are set. */
class BitFlagsGroupContainer : public OnOffGroupContainerBase, private SimpleButtonContainerDelegate
{
public:
    /** titles: one per bit. */
    BitFlagsGroupContainer (Parameter* dspParameter, const std::string& containerTitle,
                            std::vector<std::string> titles);

    /** Attaches the bit toggles and finds the host parameter. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    /** Adds the "ALL" button once. */
    void setUseSelectAllButton();

    UIContainer* getSelectAllButton() noexcept { return extraCell.get(); }

private:
    void onButtonClicked (UIContainer* container) override;

    juce::RangedAudioParameter* hostParameter = nullptr;
};
