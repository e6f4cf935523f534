#pragma once

#include "LookAndFeel/ButtonLookAndFeel.h"
#include "PageSelectorDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

/** A row of radio buttons, one per page, between the header and the pages. Message thread only. */
class PageSelector : public juce::Component
{
public:
    explicit PageSelector (PageSelectorDelegate* selectorDelegate);
    ~PageSelector() override;

    /** One button per name; the button at selected is on. */
    void init (const std::vector<std::string>& names, int selected);
    /** Reports index to the delegate. */
    void updateState (int index);

    void resized() override;

    PageSelectorDelegate* delegate;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    ButtonLookAndFeel lookAndFeel;
};
