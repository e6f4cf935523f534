#pragma once

#include "../Overlay.h"
#include "PresetBrowserDelegate.h"

#include <vector>

/** The overlay in which the user picks, searches, filters, saves and deletes presets.

    So far only the overlay itself, its categories, its pack-information switch and its delegate: the lists,
    the search bar, the buttons and the dialogs come with the preset browser's own work. */
class PresetBrowser : public Overlay
{
public:
    PresetBrowser (std::vector<juce::String> categoryTexts, bool showPackInformation);

    /** Without a delegate every user action is dropped. */
    void setDelegate (PresetBrowserDelegate* newDelegate);

protected:
    PresetBrowserDelegate* delegate = nullptr;
    bool showPackInfo = true;
    std::vector<juce::String> categories;
};
