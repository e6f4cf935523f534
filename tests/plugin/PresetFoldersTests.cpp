/*
 * Checks where the user folders and the properties file are placed inside a temporary home. The
 * preset folder is created when first asked for. A plain file in a folder's place yields an empty
 * File. Favourites text written by one AppProperties is read back by a fresh one. Each test gets
 * its own fixture, so the temporary home and the JUCE initialiser bracket that test alone.
 */
#include "PresetTestSupport.h"

#include "Preset/ResourcesManager.h"

#include <gtest/gtest.h>

using namespace PresetTestSupport;

namespace
{
// Members are built in declaration order and destroyed in reverse. The temporary home therefore
// exists before JUCE starts, and it outlives JUCE's shutdown.
class PresetFolders : public ::testing::Test
{
protected:
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};
} // namespace

TEST_F (PresetFolders, TheUserPresetFolderIsCreatedLevelByLevel)
{
    // The documents folder starts absent. The equality below therefore shows that getUserDirectory
    // makes every missing level itself, not just the last one.
    ASSERT_FALSE (home.documents().exists());
    EXPECT_EQ (ResourcesManager::getUserDirectory ("Presets"), home.presetFolder());
    EXPECT_TRUE (home.presetFolder().isDirectory());
    EXPECT_EQ (ResourcesManager::getUserDirectory ({}), home.productFolder());
}

TEST_F (PresetFolders, AFileInAFoldersPlaceGivesNoFolder)
{
    ASSERT_TRUE (home.documents().createDirectory());
    // A plain file takes the name the product folder would have, so no folder can be created at
    // that path under documents.
    ASSERT_TRUE (home.documents().getChildFile ("TORVIK").replaceWithText ("in the way"));
    EXPECT_EQ (ResourcesManager::getUserDirectory ("Presets"), juce::File());
    EXPECT_FALSE (ResourcesManager::checkDirectory (home.documents().getChildFile ("TORVIK")));
}

TEST_F (PresetFolders, ThePropertiesFileLivesInTheUserConfigurationFolder)
{
    AppProperties properties;
    ASSERT_NE (properties.propertiesFile, nullptr);
    const auto file = properties.propertiesFile->getFile();
    EXPECT_TRUE (file.isAChildOf (home.home.getChildFile (".config")));
    EXPECT_TRUE (file.existsAsFile()) << "the display name is stored at once";
}

TEST_F (PresetFolders, FavouritesTextRoundTripsThroughThePropertiesFile)
{
    // The empty string is included so that saving nothing is also shown to round-trip.
    for (const juce::String text : {"FACTORY/SHAKY\nUSER/MY SOUND\n", ""})
    {
        {
            // The writer lives in its own scope, so the reader is a separate instance created only
            // after the writer is destroyed.
            AppProperties writer;
            EXPECT_TRUE (writer.saveFavoritePresets (text));
        }
        AppProperties reader;
        EXPECT_EQ (reader.retrieveFavoritePresets(), text);
    }
}
