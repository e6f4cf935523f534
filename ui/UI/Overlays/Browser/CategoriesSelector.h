#pragma once

#include "LookAndFeel/PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Hears the tags the user switches. */
class CategoriesSelectorDelegate
{
public:
    virtual ~CategoriesSelectorDelegate() = default;

    /** The lower-cased texts now selected, in the order they were switched on. */
    virtual void onSelectedCategoriesChanged (std::vector<juce::String> categories) = 0;
};

/** The preset categories as a block of toggle tags, shown upper-cased; the lists it reports and accepts hold the
    lower-cased texts that preset files store. It also outlines the categories of the selected preset. Message
    thread only. */
class CategoriesSelector : public juce::Component
{
public:
    struct TagButton
    {
        juce::ToggleButton* button = nullptr;
        float x = 0.0f;
        float row = 0.0f;
        float width = 0.0f;
    };
    using TagButtonRow = std::vector<TagButton>;

    CategoriesSelector();
    ~CategoriesSelector() override;

    /** One tag per text, appended; owners call it once. */
    void setCategories (const std::vector<juce::String>& categories);
    /** Sets the tags from the list without reporting; the list becomes the selection as it stands. */
    void selectCategories (const std::vector<juce::String>& categories);
    /** Outlines exactly the tags named in the list. */
    void highlightCategories (const std::vector<juce::String>& categories);
    /** A tag's click: adds or removes its text and reports the selection. */
    void updateToggleState (const juce::String& category, juce::ToggleButton* button);

    void resized() override;

    CategoriesSelectorDelegate* delegate = nullptr;
    std::vector<juce::String> selectedCategories;
    /** All tags in one row filling the width, rather than centred rows sized by their texts. */
    bool singleRow = false;
    PresetButtonLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    juce::Rectangle<int> bounds;
};
