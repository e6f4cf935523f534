#pragma once

#include <juce_core/juce_core.h>

/** Placeholder of the favourites store until the preset library lands. */
class AppProperties
{
public:
    void saveFavoritePresets (const juce::String& text) { favourites = text; }
    juce::String retrieveFavoritePresets() { return favourites; }

private:
    juce::String favourites;
};
