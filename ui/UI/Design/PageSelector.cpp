/*
 * Builds one toggle button per page name on a shared look-and-feel and reports a click's index to
 * the delegate; resized splits the width evenly inside a 1-pixel inset.
 */
#include "PageSelector.h"

#include "LookAndFeel/CommonLookAndFeel.h"

#include <algorithm>

PageSelector::PageSelector (PageSelectorDelegate* selectorDelegate) : delegate (selectorDelegate)
{
    lookAndFeel.useCustomColours = true;
    lookAndFeel.colours = {Torvik::background, juce::Colours::white, Torvik::white, Torvik::blue};
    lookAndFeel.forceSquare = false;
    lookAndFeel.drawOutline = false;
    lookAndFeel.useGradient = true;
    lookAndFeel.useBigFont = true;
}

PageSelector::~PageSelector()
{
    // The buttons go before the look-and-feel they point at.
    buttons.clear();
}

void PageSelector::init (const std::vector<std::string>& names, int selected)
{
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        auto button = std::make_unique<juce::ToggleButton> (names[i]);
        button->setLookAndFeel (&lookAndFeel);
        // The shared radio group id makes turning one button on turn the others off.
        button->setRadioGroupId (1);
        button->setClickingTogglesState (true);
        const int index = static_cast<int> (i);
        button->onClick = [this, index] { updateState (index); };
        addAndMakeVisible (*button);
        // Set without notification so the initial selection does not call the delegate.
        if (index == selected)
            button->setToggleState (true, juce::dontSendNotification);
        buttons.push_back (std::move (button));
    }
    // Lays the new buttons out at once, in case the selector already has its size.
    resized();
}

void PageSelector::updateState (int index)
{
    if (delegate != nullptr)
        delegate->onPageSelected (index);
}

void PageSelector::resized()
{
    if (buttons.empty())
        return;
    const auto bounds = getLocalBounds();
    // Example: 302 pixels and 3 buttons give a width of 100, placed at x 1, 101 and 201.
    const float buttonWidth = static_cast<float> (std::max (bounds.getWidth() - 2, 0))
                              / static_cast<float> (buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (static_cast<int> (static_cast<float> (bounds.getX()) + 1.0f
                                                 + static_cast<float> (i) * buttonWidth),
                               bounds.getY() + 1, static_cast<int> (buttonWidth), std::max (bounds.getHeight() - 2, 0));
}
