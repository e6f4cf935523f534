/*
 * Finds the per-user settings file, removes temporary files left beside it, and wraps it in a
 * SettingsFile through which the favourites text is saved and reloaded. The constructor decides
 * whether propertiesFile exists, and both favourites calls check it before touching the file.
 */
#include "AppProperties.h"

#include "Input/FileIO.h"
#include "Processors/ProductInfo.h"

namespace
{
const juce::String applicationName (ProductInfo::name);
const juce::String displayNameKey ("displayName");
const juce::String favouritesKey ("favouritePresets");
const juce::String filenameSuffix ("settings");
const juce::String folderName (ProductInfo::maker);

juce::File propertiesFileLocation()
{
#if JUCE_LINUX || JUCE_BSD
    // The framework would put a folder straight into the home folder; the user's configuration folder is the place.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (folderName)
        .getChildFile (applicationName + "." + filenameSuffix);
#else
    // Where the framework's properties file with these options lives.
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = filenameSuffix;
    options.folderName = folderName;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    return options.getDefaultFile();
#endif
}
} // namespace

AppProperties::AppProperties()
{
    const auto location = propertiesFileLocation();
    // With no location, propertiesFile stays null; saving then returns false and retrieving
    // returns empty.
    if (location == juce::File())
        return;

    const auto fileName = location.getFileName().toStdString();
    // The predicate picks names in the settings folder that are temporaries of a save or of this
    // settings file; FileIO::staleAge is passed along with it.
    FileIO::removeStaleFiles (
        location.getParentDirectory().getFullPathName().toStdString(),
        [&fileName] (std::string_view name)
        { return FileIO::isSavingTemporary (name) || SettingsFile::isFrameworkTemporary (name, fileName); },
        FileIO::staleAge);

    propertiesFile = std::make_unique<SettingsFile> (location);
    // The name is written only when the file was readable and holds a different name, so an
    // unreadable file is not written over.
    if (propertiesFile->isValidFile() && propertiesFile->getValue (displayNameKey) != applicationName)
    {
        propertiesFile->setValue (displayNameKey, applicationName);
        propertiesFile->saveIfNeeded();
    }
}

bool AppProperties::saveFavoritePresets (const juce::String& favourites)
{
    if (propertiesFile == nullptr || ! propertiesFile->isValidFile())
        return false;
    // getValue gives empty for a missing key, so the containsKey test is needed. Without it,
    // saving an empty text when no key exists would be treated as unchanged and never stored.
    if (propertiesFile->getValue (favouritesKey) == favourites && propertiesFile->containsKey (favouritesKey))
        return true;
    propertiesFile->setValue (favouritesKey, favourites);
    return propertiesFile->saveIfNeeded();
}

juce::String AppProperties::retrieveFavoritePresets()
{
    // Reads the file again on each call, so the result follows the file on disk rather than the
    // copy loaded at construction. A failed reload gives empty.
    if (propertiesFile == nullptr || ! propertiesFile->reload())
        return {};
    return propertiesFile->getValue (favouritesKey);
}
