#pragma once

#include <juce_core/juce_core.h>

/** What a preset directory is and how the browser describes it. Copyable. */
struct PackInfo
{
    enum DirectoryType : int
    {
        allPresets = 0,
        userPresets = 1,
        favourites = 2,
        folder = 3
    };

    DirectoryType directoryType = folder;
    juce::String packName;
    juce::String packDescription;
    juce::URL webUrl;
};
