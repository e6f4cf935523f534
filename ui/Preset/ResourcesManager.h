#pragma once

#include <juce_core/juce_core.h>

/** The folders presets live in, created on demand: the system presets folder (for a product that reads its
    factory presets from disk) and the product's folder in the user's documents (user presets in its "Presets"
    subfolder; older versions saved them in the product folder itself). File I/O: message thread. */
class ResourcesManager
{
public:
    /** "/Library/Audio/Presets", the product's maker and name (ProductInfo), then subfolder unless it is empty; an
        empty File when a level cannot be made. */
    static juce::File getResourcesDirectory (const juce::String& subfolder);
    /** The user's documents, the product's maker and name, then subfolder unless it is empty; an empty File when a
        level cannot be made. */
    static juce::File getUserDirectory (const juce::String& subfolder);
    /** Whether folder is a folder, creating it when nothing is there. */
    static bool checkDirectory (const juce::File& folder);
};
