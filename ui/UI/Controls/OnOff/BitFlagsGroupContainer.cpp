/*
 * Shows one integer parameter as a row of bit toggles. The constructor makes one BitFlagsContainer
 * per bit of the parameter's range, all on the same parameter, each given bit mask 1 << i and its
 * own title. attach hands the tree to the base, then finds the host parameter for the optional ALL
 * button. That button writes the range's maximum, or 0 when the value already equals it.
 */
#include "BitFlagsGroupContainer.h"

#include "BitFlagsContainer.h"
#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

#include <cmath>

namespace
{
/** The bits of masks that fit an int. */
constexpr int maxBits = 30;

int bitCount (const Parameter* p)
{
    // Gives 0 for a null parameter, a negative maximum or a NaN maximum; NaN fails the >= test.
    if (p == nullptr || ! (p->maxValue >= 0.0f))
        return 0;
    // Example: maximum 7 gives log2(8) = 3 toggles. Maximum 5 gives log2(6) ≈ 2.58, truncated to
    // 2, so bit 4 gets no toggle.
    const double bits = std::log2 (static_cast<double> (p->maxValue) + 1.0);
    // The cap keeps 1 << i within int.
    return bits >= maxBits ? maxBits : static_cast<int> (bits);
}
} // namespace

BitFlagsGroupContainer::BitFlagsGroupContainer (Parameter* dspParameter, const std::string& containerTitle,
                                                std::vector<std::string> titles)
    : OnOffGroupContainerBase ({dspParameter}, containerTitle, titles)
{
    const int n = bitCount (dspParameter);
    for (int i = 0; i < n; ++i)
    {
        std::vector<std::string> texts;
        // Once the titles run out, later bits get empty text lists.
        if (static_cast<std::size_t> (i) < titles.size())
            texts.push_back (titles[static_cast<std::size_t> (i)]);
        addToggle (std::make_unique<BitFlagsContainer> (dspParameter, std::string(), texts, 1 << i));
    }
    needsUpdate = true;
}

void BitFlagsGroupContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    OnOffGroupContainerBase::attach (tree);
    hostParameter = parameter != nullptr ? tree.getParameter (parameter->name) : nullptr;
}

void BitFlagsGroupContainer::setUseSelectAllButton()
{
    // Adds the button only once.
    if (extraCell != nullptr)
        return;

    auto allButton = std::make_unique<SimpleButtonContainer> (nullptr, "ALL");
    allButton->setUseMargins (false, false);
    allButton->setMainColor (mainColour);
    addAndMakeVisible (*allButton);
    allButton->clickDelegate = this;
    extraCell = std::move (allButton);
    resized();
}

void BitFlagsGroupContainer::onButtonClicked (UIContainer*)
{
    if (hostParameter == nullptr)
        return;
    const float maximum = hostParameter->getNormalisableRange().end;
    // Compared exactly with the range end. Example: maximum 7 turns a value of 5 into 7, and a
    // value of 7 into 0.
    HostParameterAssignment::assign (*hostParameter,
                                     HostParameterAssignment::plainValue (*hostParameter) == maximum ? 0.0f : maximum);
}
