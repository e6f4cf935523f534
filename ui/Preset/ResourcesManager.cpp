/*
 * Builds the preset folder paths one level at a time from a root, creating each missing folder on
 * the way. The walk ends with an empty File at the first level, root included, that is not a
 * folder and cannot be made.
 */
#include "ResourcesManager.h"

#include "Processors/ProductInfo.h"

namespace
{
juce::File walkDown (juce::File folder, const juce::StringArray& levels)
{
    if (! ResourcesManager::checkDirectory (folder))
        return {};
    for (const auto& level : levels)
    {
        // Empty levels are skipped, so an empty subfolder ends the walk at the product's folder.
        if (level.isEmpty())
            continue;
        folder = folder.getChildFile (level);
        if (! ResourcesManager::checkDirectory (folder))
            return {};
    }
    return folder;
}
} // namespace

juce::File ResourcesManager::getResourcesDirectory (const juce::String& subfolder)
{
    return walkDown (juce::File ("/Library"), {"Audio", "Presets", ProductInfo::maker, ProductInfo::name, subfolder});
}

juce::File ResourcesManager::getUserDirectory (const juce::String& subfolder)
{
    return walkDown (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                     {ProductInfo::maker, ProductInfo::name, subfolder});
}

bool ResourcesManager::checkDirectory (const juce::File& folder)
{
    // A file in the folder's place is no folder: creating it fails, and so does the check.
    return folder.isDirectory() || folder.createDirectory().wasOk();
}
