/*
 * Checks the factory presets embedded as a zip archive: its entries, that each preset parses,
 * carries only known categories and holds DSP parameter values the parameters accept, that reading
 * and rewriting a preset gives back its file's lines, and how a preset manager built on the
 * archive lists and loads them. factoryArchive copies the embedded bytes and factoryDocuments
 * parses each .vlprs entry, keyed by its path in the archive. The tests walk each document's first
 * child as key elements, each followed by its value element. factoryNames is the one list from
 * which the expected entry paths, the count and the manager's displayed names are all derived.
 */
#include "PresetTestSupport.h"

#include "Engine/VeltraneParameterList.h"
#include "Input/UnicodeString.h"
#include "VeltraneFactoryPresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace PresetTestSupport;

namespace
{
// Display names without folder or extension; the archive must hold exactly these 24 presets, and
// the manager shows them upper-cased.
const std::vector<juce::String> factoryNames = {"Snare Crusher",
                                                "Star Sequence",
                                                "Saccade",
                                                "Alien Abduction",
                                                "Metallic Sequence",
                                                "Grimy Awards",
                                                "Kick Whistler",
                                                "Tek House",
                                                "Punchy and Crunchy",
                                                "Higher Voice",
                                                "Ratio Jumper",
                                                "Chaotic Rise",
                                                "Light Stereoizer",
                                                "Wobby",
                                                "Pure Lower Sine",
                                                "Detuned Pulse",
                                                "Pew Pew",
                                                "Sophier",
                                                "Subtle Lower Voice",
                                                "Shaky",
                                                "A Bit Brighter",
                                                "Screaming Robot",
                                                "Self Destruction",
                                                "Dirty Tails"};

// The only category texts a factory preset may carry, compared exactly, so their case matters.
const std::set<juce::String> productCategories = {"for basses", "for leads", "for vocals",
                                                  "for drums",  "sequence",  "experimental"};

// Returns a copy of the embedded zip bytes; each caller keeps it as a local so that it outlives
// the stream reading it.
juce::MemoryBlock factoryArchive()
{
    return {VeltraneFactoryPresets::FactoryPresets_zip,
            static_cast<size_t> (VeltraneFactoryPresets::FactoryPresets_zipSize)};
}

/** Every preset file of the archive by entry name, as parsed documents. */
std::map<juce::String, std::unique_ptr<juce::XmlElement>> factoryDocuments()
{
    auto archiveData = factoryArchive();
    // False makes the stream read archiveData in place, so archiveData must outlive both the
    // stream and the ZipFile.
    juce::MemoryInputStream stream (archiveData, false);
    juce::ZipFile archive (stream);
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> documents;
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;
        // Folder entries such as Presets/Factory/ fail the suffix test, so the map holds preset
        // files only.
        if (name.endsWith (".vlprs"))
        {
            std::unique_ptr<juce::InputStream> entry (archive.createStreamForEntry (i));
            // An entry that cannot be opened still gets its key, with a null document, so the
            // count check passes and the null check in the test then names the entry.
            documents[name] = entry != nullptr ? PresetParser::parseStream (*entry) : nullptr;
        }
    }
    return documents;
}

// Linear search of the DSP parameters by exact name; gives nullptr when none matches, which the
// caller asserts against.
const Parameter* parameterNamed (const ParameterList& list, const juce::String& name)
{
    for (const auto* parameter : list.dspParameters)
        if (juce::String (parameter->name) == name)
            return parameter;
    return nullptr;
}

/** Whether a value element of the file is one the parameter accepts as it stands: a known text for a selector
    or a parameter saved as text, else a finite number inside the range. */
bool acceptsAsItStands (const Parameter& parameter, const juce::XmlElement& element)
{
    const auto text = element.getAllSubText();
    // A parameter with a destination group is a selector: its value must be a string element
    // naming one of the destinations exactly.
    if (parameter.destinationGroup != nullptr)
    {
        const auto& destinations = parameter.destinationGroup->destinations;
        return element.hasTagName ("string") &&
               std::any_of (destinations.begin(), destinations.end(),
                            [&text] (const auto& d) { return juce::String (d.name) == text; });
    }
    // The text is turned into a value and back, and passes only if that yields the same text, so a
    // text the parameter would rewrite is refused.
    if (parameter.hasFlag (SavedAsText))
        return element.hasTagName ("string") &&
               juce::String (parameter.stringFromValue (parameter.stringToIntValue (text.toRawUTF8()))) == text;
    const double value = text.getDoubleValue();
    // getDoubleValue reads empty or non-numeric text as 0, so the digit check keeps such text from
    // passing whenever 0 lies in range; both bounds are inclusive.
    return element.hasTagName ("real") && text.containsAnyOf ("0123456789") && std::isfinite (value) &&
           value >= parameter.minValue && value <= parameter.maxValue;
}
} // namespace

// Entry paths must match exactly: the two folder entries, then one .vlprs per factory name.
TEST (FactoryPresets, TheArchiveHoldsTheFactoryFolderWithTheTwentyFourPresets)
{
    auto archiveData = factoryArchive();
    juce::MemoryInputStream stream (archiveData, false);
    juce::ZipFile archive (stream);

    std::vector<juce::String> entries;
    for (int i = 0; i < archive.getNumEntries(); ++i)
        entries.push_back (archive.getEntry (i)->filename);
    std::vector<juce::String> expected = {"Presets/", "Presets/Factory/"};
    for (const auto& name : factoryNames)
        expected.push_back ("Presets/Factory/" + name + ".vlprs");

    // Only the entries after the first two are sorted, so the folders must come first in the
    // archive's own order, while the presets may come in any order.
    std::sort (entries.begin() + 2, entries.end());
    std::sort (expected.begin() + 2, expected.end());
    EXPECT_EQ (entries, expected);
}

TEST (FactoryPresets, EveryPresetParsesAndEveryValueLiesInItsParametersRange)
{
    VeltraneParameterList list;
    PresetParser parser;
    const auto documents = factoryDocuments();
    // One document per factory name: no preset file may be missing or extra.
    ASSERT_EQ (documents.size(), factoryNames.size());

    // Counts presets whose only absent parameters are Attack and Release.
    int withoutEnvelopeTimes = 0;
    for (const auto& [name, document] : documents)
    {
        ASSERT_NE (document, nullptr) << name;
        const auto categories = parser.categoriesFromPreset (document.get());
        EXPECT_FALSE (categories.empty()) << name;
        for (const auto& category : categories)
            EXPECT_EQ (productCategories.count (category), 1u) << name << ": " << category;

        std::set<juce::String> keys;
        juce::String key;
        // The key variable carries the last key seen on to the value element that follows it.
        for (const auto* element : document->getFirstChildElement()->getChildIterator())
        {
            if (element->hasTagName ("key"))
            {
                key = element->getAllSubText();
                continue;
            }
            // The Categories value is the category list checked above, not a parameter.
            if (key == "Categories")
                continue;
            keys.insert (key);
            const auto* parameter = parameterNamed (list, key);
            ASSERT_NE (parameter, nullptr) << name << ": " << key;
            EXPECT_TRUE (acceptsAsItStands (*parameter, *element))
                << name << ": " << key << " = " << element->toString().toStdString();
        }

        std::set<juce::String> missing;
        for (const auto* parameter : list.dspParameters)
            if (keys.count (parameter->name) == 0)
                missing.insert (parameter->name);
        // Missing exactly Attack and Release is allowed and counted; any other gap, including only
        // one of the two, fails.
        if (missing == std::set<juce::String>{"Attack", "Release"})
            ++withoutEnvelopeTimes;
        else
            EXPECT_TRUE (missing.empty()) << name << " lacks keys beyond Attack and Release";
    }
    // 18 of the 24 presets leave out both envelope times; the other 6 must hold every parameter.
    EXPECT_EQ (withoutEnvelopeTimes, 18);
}

TEST (FactoryPresets, EveryPresetReadsBackToTheValuesItsFileHolds)
{
    VeltraneParameterList list;
    PresetParser parser;
    // The default state supplies the values for the keys a file leaves out, such as Attack and
    // Release.
    const auto defaults = PresetParser::defaultStateOf (list);
    for (const auto& [name, document] : factoryDocuments())
    {
        const auto state = parser.valueTreeFromPreset (defaults, document.get(), list).state;
        // Writing what was read must give the file back: nothing was dropped or clamped on the way.
        auto rewritten = parser.presetFromValueTree (state, list, parser.categoriesFromPreset (document.get()));
        // Each top-level element, key or value, is compared as single-line XML without a header,
        // so the file's line breaks and indentation do not matter.
        juce::StringArray fileKeys, rewrittenKeys;
        for (const auto* element : document->getFirstChildElement()->getChildIterator())
            fileKeys.add (element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        for (const auto* element : rewritten->getFirstChildElement()->getChildIterator())
            rewrittenKeys.add (element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        // The check goes one way only: each line of the file must appear in the rewritten preset,
        // while extra lines there pass.
        for (const auto& line : fileKeys)
            EXPECT_TRUE (rewrittenKeys.contains (line)) << name << ": " << line;
    }
}

namespace
{
// Members are built in declaration order and destroyed in reverse, so the temporary home and JUCE
// exist for the processor's whole life.
class FactoryLibrary : public ::testing::Test
{
protected:
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    TestProcessor processor{std::make_unique<VeltraneParameterList>()};
};
} // namespace

TEST_F (FactoryLibrary, ListsDefaultThenTheFactoryPresetsByUpperCaseName)
{
    auto manager = makeManager (processor, factoryArchive());

    std::vector<juce::String> expected;
    for (const auto& name : factoryNames)
        expected.push_back (UnicodeString::upperCase (name));
    // Sorted with String::compare; DEFAULT is then put first, wherever it would sort.
    std::sort (expected.begin(), expected.end(), [] (const auto& a, const auto& b) { return a.compare (b) < 0; });
    expected.insert (expected.begin(), "DEFAULT");

    EXPECT_EQ (namesOf (manager->presets), expected);
    // Directories come in this fixed order, with FACTORY last.
    EXPECT_EQ (namesOf (manager->directories), (std::vector<juce::String>{"ALL", "USER", "FAVOURITES", "FACTORY"}));
}

TEST_F (FactoryLibrary, StartsWithSubtleLowerVoiceAGentleVoiceAnOctaveBelow)
{
    auto manager = makeManager (processor, factoryArchive());
    // With the archive present, the manager starts on this factory preset, unmodified.
    ASSERT_NE (manager->currentPreset, nullptr);
    EXPECT_EQ (manager->currentPreset->name, "SUBTLE LOWER VOICE");
    EXPECT_FALSE (manager->presetModified);
    EXPECT_EQ (categoriesOf (*manager, *manager->currentPreset), (std::vector<juce::String>{"for vocals"}));

    EXPECT_FLOAT_EQ (processor.value ("Algorithm"), 0.0f);
    EXPECT_EQ (
        processor.parameters.getDSPParameter (VeltraneParameterId::Ratio)->stringFromValue (processor.value ("Ratio")),
        "1:2");
    EXPECT_FLOAT_EQ (processor.value ("Intensity"), 1.0f);
    // Amount is only bounded, between 10 and 60, not pinned to an exact value.
    EXPECT_GT (processor.value ("Amount"), 10.0f);
    EXPECT_LT (processor.value ("Amount"), 60.0f);
    EXPECT_FLOAT_EQ (processor.value ("Attack"), 5.0f) << "keys the file leaves out load their defaults";
}
