#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetObject;

/** The square at a row's left: a directory's icon, or a preset's favourite star (filled for a favourite). A click
    flips the toggle state before the row's action runs. Message thread only. */
class BrowserItemButton : public juce::ToggleButton
{
public:
    BrowserItemButton();

    void paint (juce::Graphics& g) override;

    /** Not owned; null draws nothing. */
    PresetObject* object = nullptr;
};
