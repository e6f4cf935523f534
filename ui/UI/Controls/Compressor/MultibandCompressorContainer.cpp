/*
 * Builds three band containers, LOW, MID and HIGH, from a flat parameter list and forwards colour,
 * grey, solo, mute and compressor-state calls to them by index. attach shares the feed's feedback
 * block among the bands, two floats each, and update drives each band's polling. The setters only
 * store band state, so computeBandDatas must run afterwards for the views to pick up the new state
 * on their next update.
 */
#include "MultibandCompressorContainer.h"

#include "Common/Parameters/ParameterUI.h"
#include "UI/Controls/KernelFeedback.h"

namespace
{
constexpr std::size_t bandCount = 3;
// Each band publishes two levels, marker then bar, so the block needs six values.
constexpr int blockLength = 2 * static_cast<int> (bandCount);
} // namespace

MultibandCompressorContainer::MultibandCompressorContainer (ParameterUI* feed, std::vector<Parameter*> parameters,
                                                            std::string containerTitle)
    : UIContainer (feed, std::move (containerTitle))
{
    needsUpdate = true;
    const char* titles[] = {"LOW", "MID", "HIGH"};
    for (std::size_t i = 0; i < bandCount; ++i)
    {
        std::vector<Parameter*> thresholds;
        // Band i takes parameters 2i and 2i + 1. With five parameters, HIGH gets the fifth one and
        // a null upper threshold.
        for (std::size_t j = 2 * i; j < 2 * i + 2; ++j)
            thresholds.push_back (j < parameters.size() ? parameters[j] : nullptr);
        bands.push_back (std::make_unique<MultibandCompressorBandContainer> (thresholds, titles[i]));
        addAndMakeVisible (*bands.back());
    }
}

MultibandCompressorContainer::~MultibandCompressorContainer()
{
    // Each band's destructor removes its parameter listeners.
    bands.clear();
}

void MultibandCompressorContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // A feed with fewer than six values gives no block, and then every band polls nothing.
    const float* block = parameter != nullptr && parameter->valueCount >= blockLength
                             ? KernelFeedback::values (KernelFeedback::kernelOf (tree), parameter->id)
                             : nullptr;
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        bands[i]->bandFeedback = block != nullptr ? block + 2 * i : nullptr;
        bands[i]->attach (tree);
        // The delegate is copied at attach time, so a delegate set later does not reach the bands.
        bands[i]->delegate = delegate;
    }
}

void MultibandCompressorContainer::update()
{
    for (auto& b : bands)
        b->update();
}

void MultibandCompressorContainer::setMainColor (juce::Colour colour)
{
    for (auto& b : bands)
        b->setMainColor (colour);
}

void MultibandCompressorContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    for (auto& b : bands)
        b->setIsGrey (grey);
}

void MultibandCompressorContainer::resized()
{
    UIContainer::resized();
    // Widths are equal and truncated: a width of 100 gives bands at x 0, 33 and 66, each 33 wide,
    // leaving the last pixel uncovered.
    const float w = static_cast<float> (getWidth()) / static_cast<float> (bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i)
        bands[i]->setBounds (static_cast<int> (static_cast<float> (i) * w), 0, static_cast<int> (w), getHeight());
}

MultibandCompressorBandContainer* MultibandCompressorContainer::band (int index)
{
    // An out-of-range index gives null, and every per-band setter then does nothing.
    return index >= 0 && static_cast<std::size_t> (index) < bands.size() ? bands[static_cast<std::size_t> (index)].get()
                                                                         : nullptr;
}

void MultibandCompressorContainer::setBandColour (int index, juce::Colour colour)
{
    if (auto* b = band (index))
        b->setMainColor (colour);
}

void MultibandCompressorContainer::setBandGrey (int index, bool grey)
{
    if (auto* b = band (index))
        b->setIsGrey (grey);
}

void MultibandCompressorContainer::setBandTransparency (int index, bool transparent)
{
    if (auto* b = band (index))
        b->setTransparency (transparent);
}

void MultibandCompressorContainer::setBandSolo (int index, bool solo)
{
    if (band (index) == nullptr)
        return;
    // Soloing marks every other band. Unsoloing clears the mark on all bands, whichever index is
    // given.
    for (auto& b : bands)
        b->otherBandSoloed = solo;
    if (solo)
        band (index)->otherBandSoloed = false;
}

void MultibandCompressorContainer::setBandMute (int index, bool mute)
{
    if (auto* b = band (index))
        b->mute = mute;
}

void MultibandCompressorContainer::setBandCompressorState (int index, bool state)
{
    if (auto* b = band (index))
        b->compressorState = state;
}

void MultibandCompressorContainer::setupAllBandSolo (bool low, bool mid, bool high)
{
    // Only one band can be soloed: low wins over mid and mid over high. With none set, setBandSolo
    // (2, false) clears all marks.
    if (low)
        setBandSolo (0, true);
    else if (mid)
        setBandSolo (1, true);
    else
        setBandSolo (2, high);
}

void MultibandCompressorContainer::computeBandDatas()
{
    for (auto& b : bands)
        b->computeBandData();
}
