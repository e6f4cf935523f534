// What a person meets when hosts set their users' locales: a Turkish one cases i to İ and I to ı, the C locale leaves
// every letter beyond ASCII as it is, an English UTF-8 one cases them. States, favourites and presets written in one
// host open the same way in any other, and so do those earlier versions wrote, which cased by the host's locale.
#include "PresetTestSupport.h"
#include "ProcessorTestSupport.h"
#include "ScopedLocale.h"
#include "WaitForMessages.h"

#include "Preset/Preset.h"
#include "Preset/ResourcesManager.h"
#include "Processors/AppProperties.h"
#include "product/Processor/VeltraneProcessor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

namespace
{
const std::initializer_list<const char*> hostLocales = {"C", "en_US.UTF-8", "tr_TR.UTF-8"};

// Texts in UTF-8, spelled with escapes so that no editor or compiler setting can change their bytes.
const char* const cafeFile = "Caf\xc3\xa9";                 // Café: a user preset file
const char* const cafeName = "CAF\xc3\x89";                 // CAFÉ: its name in the library, in any host
const char* const cafeInC = "CAF\xc3\xa9";                  // CAFé: as a host without a locale once cased it
const char* const sineInTurkish = "PURE LOWER S\xc4\xb0NE"; // as a Turkish host once cased Pure Lower Sine

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

juce::XmlElement stateXml (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    return xml != nullptr ? *xml : juce::XmlElement ("none");
}

void restore (juce::AudioProcessor& processor, const juce::XmlElement& xml)
{
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (xml, state);
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

std::set<juce::String> favouriteLines (const juce::String& text)
{
    juce::StringArray lines;
    lines.addTokens (text, "\n", {});
    lines.removeEmptyStrings();
    return {lines.begin(), lines.end()};
}

class HostLocaleProcessorTest : public ProcessorTest
{
protected:
    HostLocaleProcessorTest()
    {
        const auto folder = ResourcesManager::getUserDirectory ("Presets");
        folder.createDirectory();
        folder.getChildFile (utf8 (cafeFile) + ".vlprs")
            .replaceWithText (PresetTestSupport::presetText ({"for vocals"}, {}));
    }
};
} // namespace

TEST_F (HostLocaleProcessorTest, AStateSavedUnderOneLocaleRestoresItsPresetNamedAsBeforeAndUnmodifiedUnderAnother)
{
    struct Case
    {
        const char* select;
        juce::String name;
    };
    const Case cases[] = {{"Pure Lower Sine", "PURE LOWER SINE"}, {cafeFile, utf8 (cafeName)}};
    for (const auto& c : cases)
        for (const char* saving : hostLocales)
        {
            juce::XmlElement saved ("none");
            {
                const ScopedLocale host (saving);
                ASSERT_TRUE (host.isSet());
                VeltraneProcessor source;
                ASSERT_TRUE (source.presetManager->setPreset (utf8 (c.select), true)) << c.select;
                saved = stateXml (source);
                EXPECT_EQ (saved.getStringAttribute ("PresetName"), c.name) << saving;
            }
            for (const char* restoring : hostLocales)
            {
                SCOPED_TRACE (juce::String (c.select) + " saved under " + saving + ", restored under " + restoring);
                const ScopedLocale host (restoring);
                ASSERT_TRUE (host.isSet());
                VeltraneProcessor restored;
                restore (restored, saved);
                ASSERT_NE (restored.presetManager->currentPreset, nullptr);
                EXPECT_EQ (restored.presetManager->currentPreset->name, c.name);
                EXPECT_FALSE (restored.presetManager->presetModified);
                const auto again = stateXml (restored);
                EXPECT_EQ (again.getStringAttribute ("PresetName"), c.name);
                EXPECT_EQ (again.getStringAttribute ("HasPresetBeenModified"), "0");
            }
        }
}

TEST_F (HostLocaleProcessorTest, AStateAnEarlierVersionSavedUnderAnyLocaleFindsItsPreset)
{
    struct Case
    {
        juce::String stored;
        juce::String name;
    };
    const Case cases[] = {
        {utf8 (sineInTurkish), "PURE LOWER SINE"},
        {"PURE LOWER SINE", "PURE LOWER SINE"},
        {utf8 (cafeInC), utf8 (cafeName)},
        {utf8 (cafeName), utf8 (cafeName)},
        {"Default", "DEFAULT"},
    };
    for (const char* locale : hostLocales)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.stored + " under " + locale);
            const ScopedLocale host (locale);
            ASSERT_TRUE (host.isSet());
            juce::XmlElement old ("none");
            {
                VeltraneProcessor source;
                old = stateXml (source);
            }
            old.setAttribute ("PresetName", c.stored);
            old.setAttribute ("HasPresetBeenModified", "0");

            VeltraneProcessor restored;
            restore (restored, old);
            ASSERT_NE (restored.presetManager->currentPreset, nullptr);
            EXPECT_EQ (restored.presetManager->currentPreset->name, c.name);
            EXPECT_FALSE (restored.presetManager->presetModified);
            EXPECT_EQ (stateXml (restored).getStringAttribute ("PresetName"), c.name);
        }
}

TEST_F (HostLocaleProcessorTest, FavouritesStoredUnderAnyLocaleKeepTheirStarsAndAreWrittenBackAsTheListNamesThem)
{
    ScopedLocale::forEach (
        hostLocales,
        [&]
        {
            // A Turkish host's line, a line of a host without a locale, one as this version writes it, and one whose
            // preset is gone (kept, as it always was).
            AppProperties().saveFavoritePresets ("FACTORY/" + utf8 (sineInTurkish) + "\nUSER/" + utf8 (cafeInC) +
                                                 "\nFACTORY/SHAKY\nFACTORY/GONE\n");
            VeltraneProcessor processor;
            std::set<juce::String> starred;
            for (const auto* preset : processor.presetManager->presets)
                if (preset->isFavourite)
                    starred.insert (preset->name);
            EXPECT_EQ (starred, (std::set<juce::String>{"PURE LOWER SINE", utf8 (cafeName), "SHAKY"}));

            processor.presetManager->saveFavoritePresets();
            EXPECT_EQ (favouriteLines (AppProperties().retrieveFavoritePresets()),
                       (std::set<juce::String>{"FACTORY/PURE LOWER SINE", "USER/" + utf8 (cafeName), "FACTORY/SHAKY",
                                               "FACTORY/GONE"}));
        });
}

namespace
{
class HostLocaleLibraryTest : public ::testing::Test
{
protected:
    PresetTestSupport::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    PresetTestSupport::TestProcessor processor;
};
} // namespace

TEST_F (HostLocaleLibraryTest, SearchingFindsANameInWhateverCaseItIsTyped)
{
    auto manager = PresetTestSupport::makeManager (processor);
    struct Case
    {
        const char* typed;
        std::vector<juce::String> found;
    };
    const Case cases[] = {
        {"VOICE", {"SUBTLE LOWER VOICE"}},
        {"voice", {"SUBTLE LOWER VOICE"}},
        {"S\xc4\xb0NE", {"PURE LOWER SINE"}}, // SİNE, as a Turkish user capitalises sine
        {"s\xc4\xb1ne", {"PURE LOWER SINE"}}, // sıne, as a Turkish user writes SINE in small letters
        {"I", {"PURE LOWER SINE", "SUBTLE LOWER VOICE"}},
        {"Low", {"PURE LOWER SINE", "SUBTLE LOWER VOICE"}},
        {"\xc3\xa9", {}},
    };
    ScopedLocale::forEach (hostLocales,
                           [&]
                           {
                               for (const auto& c : cases)
                               {
                                   manager->searchText = utf8 (c.typed);
                                   EXPECT_EQ (PresetTestSupport::namesOf (manager->filterPresets()), c.found)
                                       << c.typed;
                               }
                           });
}

TEST_F (HostLocaleLibraryTest, ACategoryKeepsItsNameWhenThePresetIsSavedAgain)
{
    // Written by a Turkish host, which lower-cased Intense to ıntense, and by hand in capitals.
    const auto file = home.presetFolder().getChildFile ("Warm.vlprs");
    ASSERT_TRUE (home.presetFolder().createDirectory());
    ASSERT_TRUE (file.replaceWithText (
        PresetTestSupport::presetText ({utf8 ("\xc4\xb1ntense"), "FOR LEADS"}, {{"Amount", "<real>20</real>"}})));
    const std::vector<juce::String> stored{"intense", "for leads"};

    ScopedLocale::forEach (
        hostLocales,
        [&]
        {
            auto manager = PresetTestSupport::makeManager (processor);
            auto* warm = PresetTestSupport::findPreset (*manager, "WARM");
            ASSERT_NE (warm, nullptr);
            ASSERT_TRUE (
                WaitFor::messagesUntil ([&] { return ! PresetTestSupport::categoriesOf (*manager, *warm).empty(); }));
            EXPECT_EQ (PresetTestSupport::categoriesOf (*manager, *warm), stored);
            manager->selectedCategories = {"intense"};
            EXPECT_EQ (PresetTestSupport::namesOf (manager->filterPresets()), (std::vector<juce::String>{"WARM"}));

            ASSERT_TRUE (manager->setPreset (warm));
            ASSERT_TRUE (manager->savePresetAs ("Warm", PresetTestSupport::categoriesOf (*manager, *warm)));
            const auto text = file.loadFileAsString();
            EXPECT_TRUE (text.contains ("<string>intense</string>")) << text;
            EXPECT_TRUE (text.contains ("<string>for leads</string>")) << text;
            warm = PresetTestSupport::findPreset (*manager, "WARM");
            ASSERT_NE (warm, nullptr);
            EXPECT_EQ (PresetTestSupport::categoriesOf (*manager, *warm), stored);
        });
}

TEST_F (HostLocaleLibraryTest, ANameDiffersFromAnotherOnlyByCaseWhateverTheLocale)
{
    // Names are shown in capitals: a save under a name that differs only in case keeps the preset's file, whatever
    // letters differ.
    ScopedLocale::forEach (
        hostLocales,
        [&]
        {
            auto manager = PresetTestSupport::makeManager (processor);
            ASSERT_TRUE (manager->savePresetAs (utf8 ("Istanbul \xc3\xa9t\xc3\xa9"), {}));
            ASSERT_TRUE (manager->savePresetAs (utf8 ("ISTANBUL \xc3\x89T\xc3\x89"), {}));
            ASSERT_TRUE (manager->savePresetAs (utf8 ("\xc4\xb0stanbul \xc3\xa9t\xc3\xa9"), {}));
            const auto files = home.presetFolder().findChildFiles (juce::File::findFiles, false, "*");
            ASSERT_EQ (files.size(), 1);
            EXPECT_EQ (files[0].getFileName(), utf8 ("Istanbul \xc3\xa9t\xc3\xa9.vlprs"));
            EXPECT_NE (PresetTestSupport::findPreset (*manager, utf8 ("ISTANBUL \xc3\x89T\xc3\x89")), nullptr);
            ASSERT_TRUE (files[0].deleteFile());
        });
}
