#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

/** What the header asks of the editor window: the preset browser's requests, randomize, undo and redo. The
    pointers are the preset library's own objects. Message thread. */
class PluginHeaderDelegate
{
public:
    virtual ~PluginHeaderDelegate() = default;

    virtual void onPresetDirectorySelected (PresetDirectory* directory) = 0;
    /** Load the preset. */
    virtual void onPresetSelected (Preset* preset) = 0;
    /** Overwrite the preset with the current state. */
    virtual void savePreset (Preset* preset) = 0;
    /** Save the current state as a new user preset. */
    virtual void savePresetAs (juce::String name, std::vector<juce::String> categories) = 0;
    /** Delete this user preset. */
    virtual void deletePreset (Preset* preset) = 0;
    virtual void onSelectedCategoriesChanged (std::vector<juce::String> categories) = 0;
    virtual void onSearchStringChanged (juce::String text) = 0;
    /** The preset's favourite flag was changed. */
    virtual void onPresetFav (Preset* preset) = 0;
    virtual void onRandomize() = 0;
    virtual void onUndo() = 0;
    virtual void onRedo() = 0;
    /** The preset button closed the browser. */
    virtual void onPresetBrowserOpened() = 0;
};
