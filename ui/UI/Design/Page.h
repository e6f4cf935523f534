#pragma once

#include "PluginDesign.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

/** One page of the editor: tiles its sections in rows by their width and height weights. The sections belong to
    the design. Message thread only. */
class Page : public juce::Component
{
public:
    Page (std::vector<UISection> pageSections, std::string pageName);

    void resized() override;

    std::vector<UISection> sections;
    std::string name;
    /** The largest row's sum of width weights. */
    float totalWidthWeight = 0.0f;
    /** The sum over rows of each row's smallest height weight. */
    float totalHeightWeight = 0.0f;
};
