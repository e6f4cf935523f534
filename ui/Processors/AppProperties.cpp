#include "AppProperties.h"

#include "Processors/ProductInfo.h"

namespace
{
const juce::String applicationName (ProductInfo::name);
const juce::String displayNameKey ("displayName");
const juce::String favouritesKey ("favouritePresets");

juce::PropertiesFile::Options makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = "settings";
    options.folderName = ProductInfo::maker;
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    options.commonToAllUsers = false;
    return options;
}

juce::File propertiesFileLocation (const juce::PropertiesFile::Options& options)
{
#if JUCE_LINUX || JUCE_BSD
    // The framework would put a folder straight into the home folder; the user's configuration folder is the place.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + "." + options.filenameSuffix);
#else
    return options.getDefaultFile();
#endif
}
} // namespace

AppProperties::AppProperties()
{
    const auto options = makeOptions();
    const auto location = propertiesFileLocation (options);
    if (location == juce::File())
        return;

    propertiesFile = std::make_unique<juce::PropertiesFile> (location, options);
    readable = propertiesFile->isValidFile();
    if (readable && propertiesFile->getValue (displayNameKey) != applicationName)
    {
        propertiesFile->setValue (displayNameKey, applicationName);
        propertiesFile->saveIfNeeded();
    }
}

bool AppProperties::saveFavoritePresets (const juce::String& favourites)
{
    if (propertiesFile == nullptr || ! readable)
        return false;
    if (propertiesFile->getValue (favouritesKey) == favourites && propertiesFile->containsKey (favouritesKey))
        return true;
    propertiesFile->setValue (favouritesKey, favourites);
    return propertiesFile->saveIfNeeded();
}

juce::String AppProperties::retrieveFavoritePresets()
{
    if (propertiesFile == nullptr)
        return {};
    readable = propertiesFile->reload();
    if (! readable)
        return {};
    return propertiesFile->getValue (favouritesKey);
}
