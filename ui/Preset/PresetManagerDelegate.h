#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ParameterList;

/** How the preset library reaches its processor. Message thread. */
class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    /** Makes state the processor's parameter state. */
    virtual void replaceTreeState (juce::ValueTree state) = 0;
    /** Stores the favourites text. File I/O. */
    virtual void saveFavoritePresets (juce::String favourites) = 0;
    /** Reads the stored favourites text and hands it to PresetManager::retrieveFavoritePresets. File I/O. */
    virtual void retrieveFavoritePresets() = 0;
    /** The kernel's parameter list. */
    virtual ParameterList* getParameters() = 0;
    /** A copy of the processor's current parameter state. */
    virtual juce::ValueTree getCurrentTreeState() = 0;
};
