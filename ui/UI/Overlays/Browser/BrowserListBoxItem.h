#pragma once

#include "BrowserItemButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Preset;
class PresetObject;

/** Hears a preset's star. */
class BrowserListBoxItemDelegate
{
public:
    virtual ~BrowserListBoxItemDelegate() = default;

    /** The preset's favourite flag has just been changed. */
    virtual void onPresetFav (Preset* preset) = 0;
};

/** One row of a browser list: the object's icon or star at the left, then its name. A click on the name falls
    through to the list's row and selects it; a click on a preset's star flips its favourite flag. Message thread
    only. */
class BrowserListBoxItem : public juce::Component
{
public:
    BrowserListBoxItem();

    /** Null shows nothing. Called again whenever the list reuses the row for another object. */
    void setObject (PresetObject* newObject);
    /** The star's click: a preset takes the button's state as its favourite flag and is reported. */
    void updateToggleState (PresetObject* target, BrowserItemButton* source);

    void paint (juce::Graphics& g) override;
    void resized() override;

    BrowserListBoxItemDelegate* delegate = nullptr;
    PresetObject* object = nullptr;
    BrowserItemButton button;
};
