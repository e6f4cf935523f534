#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ParameterList;

/** Placeholder of the preset library's interface to its processor, until the preset library lands. */
class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;
    virtual void replaceTreeState (juce::ValueTree state) = 0;
    virtual void saveFavoritePresets (juce::String text) = 0;
    virtual void retrieveFavoritePresets() = 0;
    virtual ParameterList* getParameters() = 0;
    virtual juce::ValueTree getCurrentTreeState() = 0;
};
