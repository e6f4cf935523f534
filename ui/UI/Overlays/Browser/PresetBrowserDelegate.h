#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

/** Receives every user action of the preset browser; the pointers are the preset library's own objects. */
class PresetBrowserDelegate
{
public:
    virtual ~PresetBrowserDelegate() = default;

    virtual void onPresetDirectorySelected (PresetDirectory* directory) = 0;
    virtual void onPresetSelected (Preset* preset) = 0;
    /** Overwriting the current preset was confirmed. */
    virtual void onSavePreset() = 0;
    /** A non-empty name and the lower-cased categories ticked in the save-as dialog. */
    virtual void onSavePresetAs (juce::String name, std::vector<juce::String> categories) = 0;
    /** Deleting the current preset was confirmed. */
    virtual void onDeletePreset() = 0;
    /** The lower-cased texts of the selected category tags. */
    virtual void onSelectedCategoriesChanged (std::vector<juce::String> categories) = 0;
    virtual void onSearchStringChanged (juce::String text) = 0;
    /** The preset's favourite flag has just been changed by its star. */
    virtual void onPresetFav (Preset* preset) = 0;
};
