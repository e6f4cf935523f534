#pragma once

#include "MultibandCompressorBandContainer.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterUI;

/** The bands LOW, MID and HIGH of a multiband dynamics processor side by side. Band i takes the thresholds 2i
    (lower) and 2i + 1 (upper) of the parameters, and its marker and bar levels from floats 2i and 2i + 1 of the feed's
    feedback block (a block of fewer than six floats is not read). The solo, mute and state operations only store;
    computeBandDatas shows them. Band indexes outside 0 ... 2 are ignored. Message thread. */
class MultibandCompressorContainer : public UIContainer
{
public:
    MultibandCompressorContainer (ParameterUI* feed, std::vector<Parameter*> parameters, std::string containerTitle);
    ~MultibandCompressorContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void setIsGrey (bool grey) override;
    void update() override;
    void resized() override;

    void setBandColour (int band, juce::Colour colour);
    void setBandGrey (int band, bool grey);
    void setBandTransparency (int band, bool transparent);
    void setBandSolo (int band, bool solo);
    void setBandMute (int band, bool mute);
    void setBandCompressorState (int band, bool state);
    void setupAllBandSolo (bool low, bool mid, bool high);
    void computeBandDatas();

    std::vector<std::unique_ptr<MultibandCompressorBandContainer>> bands;

private:
    MultibandCompressorBandContainer* band (int index);
};
