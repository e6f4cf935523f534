/*
 * Provides the fixtures the preset tests build on. TemporaryHome points HOME and XDG_CONFIG_HOME
 * at a fresh temporary folder for its lifetime and restores them when destroyed. TestParameterList
 * defines five parameters: a percentage, a text-saved ratio, a frequency, a destination selector
 * and an angle. TestProcessor holds a state tree and passes changes to a PresetManager once
 * makeManager has linked the two. presetText and makeArchive build preset files and zip archives
 * from strings, and the remaining functions read names, presets and categories back out of a
 * manager.
 */
#include "PresetTestSupport.h"

#include <stdexcept>
#include <stdlib.h>

namespace PresetTestSupport
{
namespace
{
// Copies the value into a std::string so it survives later setenv calls. A missing variable is
// kept as nullopt so it can be unset again rather than set to empty.
std::optional<std::string> environment (const char* name)
{
    if (const char* value = std::getenv (name))
        return std::string (value);
    return std::nullopt;
}

// A saved value is written back, overwriting the current one, while nullopt removes the variable.
void restore (const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv (name, value->c_str(), 1);
    else
        unsetenv (name);
}
} // namespace

TemporaryHome::TemporaryHome() : savedHome (environment ("HOME")), savedConfig (environment ("XDG_CONFIG_HOME"))
{
    // mkdtemp makes the folder atomically: tests run in parallel processes.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("veltrane-presets-home-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    // mkdtemp replaces the trailing X characters in place, which is why the pattern is a mutable
    // std::string. A failure throws before either variable has been changed.
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot make a temporary home");
    home = juce::File (juce::String (pattern));
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    // Both variables point inside the temporary folder, so a lookup through either one ends up
    // there.
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
}

// Restores the variables first, then deletes the whole folder with everything the tests wrote into
// it.
TemporaryHome::~TemporaryHome()
{
    restore ("HOME", savedHome);
    restore ("XDG_CONFIG_HOME", savedConfig);
    home.deleteRecursively();
}

// Lists every file and folder under home, recursively, as its relative path plus its size, with -1
// for folders. The list is sorted case-sensitively so two snapshots can be compared directly.
juce::StringArray TemporaryHome::listTree() const
{
    juce::StringArray lines;
    for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
        lines.add (entry.getFile().getRelativePathFrom (home) + " " +
                   juce::String (entry.isDirectory() ? -1 : entry.getFileSize()));
    lines.sort (false);
    return lines;
}

TestParameterList::TestParameterList() : ParameterList (5)
{
    // Three destinations give the selector indices 0 to 2, so None is 0, Amount is 1 and Ratio is
    // 2.
    for (const char* name : {"None", "Amount", "Ratio"})
        destinations.add (name, 1.0f, false, false, 0.0f, 1.0f);

    add (0, "Amount", 0.0f, 100.0f, 0.0f, ParameterUnit::Percent, {}, 0.01f);

    // maxValue 14 matches the fifteen ratio texts, so each index from 0 to 14 has a text. The
    // default of 7 given to addTemplate is the text 1:1.
    ParameterTemplate ratio;
    ratio.maxValue = 14.0f;
    ratio.unit = ParameterUnit::Integer;
    ratio.flags = SavedAsText;
    ratio.textFunction = [] (int index)
    {
        static const char* const texts[] = {"1:8", "1:7", "1:6", "1:5", "1:4", "1:3", "1:2", "1:1",
                                            "2:1", "3:1", "4:1", "5:1", "6:1", "7:1", "8:1"};
        return std::string (texts[index]);
    };
    addTemplate (1, "Ratio", ratio, 7.0f, 1);
    add (2, "Cutoff", 20.0f, 20000.0f, 6000.0f, ParameterUnit::Hertz, {}, 1.0f);
    // The selector takes its range from destinations, and its default 0 is None.
    addTemplate (3, "Lfo1Destination1", ParameterTemplate (&destinations), 0.0f, 0);
    add (4, "Stereo", -180.0f, 180.0f, 0.0f, ParameterUnit::Degrees, {}, 1.0f / 360.0f);
}

// state is built from parameters, which refers to the list that ownedParameters now owns.
TestProcessor::TestProcessor (std::unique_ptr<ParameterList> list)
    : ownedParameters (std::move (list)), parameters (*ownedParameters),
      state (PresetParser::defaultStateOf (parameters)), properties (std::make_unique<AppProperties>())
{
}

void TestProcessor::replaceTreeState (juce::ValueTree newState)
{
    // Equivalence has to be checked before the assignment, because afterwards the two trees are
    // the same.
    const bool changed = ! newState.isEquivalentTo (state);
    // Every call is counted, even one that changes nothing. The manager hears about it only when
    // the values differ and a manager is linked.
    ++replacements;
    state = newState;
    if (changed && manager != nullptr)
        manager->parameterHasChanged();
}

void TestProcessor::saveFavoritePresets (juce::String favourites)
{
    properties->saveFavoritePresets (favourites);
}

void TestProcessor::retrieveFavoritePresets()
{
    // Every read is counted. An empty stored string is not passed on, and nothing is passed on
    // before a manager is linked.
    ++favouriteReads;
    const auto favourites = properties->retrieveFavoritePresets();
    if (favourites.isNotEmpty() && manager != nullptr)
        manager->retrieveFavoritePresets (favourites);
}

float TestProcessor::value (const juce::String& id) const
{
    return static_cast<float> (state.getChildWithProperty ("id", id).getProperty ("value"));
}

// Changes one value in place and tells any linked manager, even when the value is the same as
// before.
void TestProcessor::setValue (const juce::String& id, float newValue)
{
    state.getChildWithProperty ("id", id).setProperty ("value", newValue, nullptr);
    if (manager != nullptr)
        manager->parameterHasChanged();
}

// Builds a minimal preset file with LF line ends. The Categories array is added only when
// categories are given, followed by each key and its element text inserted raw, so callers can
// pass malformed elements.
juce::String presetText (const std::vector<juce::String>& categories,
                         const std::vector<std::pair<juce::String, juce::String>>& values)
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    if (! categories.empty())
    {
        text << "<key>Categories</key><array>";
        for (const auto& category : categories)
            text << "<string>" << category << "</string>";
        text << "</array>";
    }
    for (const auto& [key, element] : values)
        text << "<key>" << key << "</key>" << element;
    return text + "</dict></plist>\n";
}

// Each entry's text is copied into its own stream, which is handed to the builder. Every entry
// gets compression level 6 and the same fixed time stamp.
juce::MemoryBlock makeArchive (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, content] : entries)
    {
        auto* stream = new juce::MemoryInputStream (content.toRawUTF8(), content.getNumBytesAsUTF8(), true);
        builder.addEntry (stream, 6, name, juce::Time (2024, 0, 1, 0, 0));
    }
    juce::MemoryOutputStream output;
    builder.writeToStream (output, nullptr);
    return output.getMemoryBlock();
}

// Built once on first use and shared by every caller. Besides the Factory folder with its
// packInfo.plist and the Extra folder, it holds bare folder entries, a file that is not a preset
// and a preset lying directly under Presets.
const juce::MemoryBlock& testFactoryArchive()
{
    static const juce::MemoryBlock archive = makeArchive ({
        {"Presets/", ""},
        {"Presets/.DS_Store", "not a preset"},
        {"Presets/Orphan.vlprs", presetText ({}, {{"Amount", "<real>99</real>"}})},
        {"Presets/Factory/", ""},
        {"Presets/Factory/Subtle Lower Voice.vlprs",
         presetText ({"for vocals"}, {{"Amount", "<real>40</real>"}, {"Ratio", "<string>1:2</string>"}})},
        {"Presets/Factory/Shaky.vlprs", presetText ({"for leads", "experimental"}, {{"Amount", "<real>70</real>"}})},
        {"Presets/Factory/Star Sequence.vlprs", presetText ({"sequence"}, {{"Stereo", "<real>90</real>"}})},
        {"Presets/Factory/Pure Lower Sine.vlprs", presetText ({"for basses"}, {{"Cutoff", "<real>800</real>"}})},
        {"Presets/Factory/packInfo.plist",
         "<plist version=\"1.0\"><dict><key>PackName</key><string>Factory Pack</string></dict></plist>"},
        {"Presets/Extra/", ""},
        {"Presets/Extra/Alpha.vlprs", presetText ({"for drums"}, {{"Amount", "<real>5</real>"}})},
    });
    return archive;
}

std::unique_ptr<PresetManager> makeManager (TestProcessor& processor)
{
    return makeManager (processor, testFactoryArchive());
}

// The archive is passed as its pointer and its size cast to int. The manager starts from the
// default state of the processor's parameters.
std::unique_ptr<PresetManager> makeManager (TestProcessor& processor, const juce::MemoryBlock& archive,
                                            const std::string& initialPreset)
{
    auto manager = std::make_unique<PresetManager> (
        "vlprs", PresetManager::PresetsBinData{archive.getData(), static_cast<int> (archive.getSize())}, initialPreset,
        new PresetParser());
    processor.manager = manager.get();
    manager->init (&processor, nullptr, PresetParser::defaultStateOf (processor.parameters));
    return manager;
}

std::vector<juce::String> namesOf (const std::vector<Preset*>& presets)
{
    std::vector<juce::String> names;
    for (const auto* preset : presets)
        names.push_back (preset->name);
    return names;
}

std::vector<juce::String> namesOf (const std::vector<PresetDirectory*>& directories)
{
    std::vector<juce::String> names;
    for (const auto* directory : directories)
        names.push_back (directory->name);
    return names;
}

// Returns the first preset with exactly that name, or null when none matches.
Preset* findPreset (PresetManager& manager, const juce::String& name)
{
    for (auto* preset : manager.presets)
        if (preset->name == name)
            return preset;
    return nullptr;
}
// Copies the categories while holding the manager's listLock, so the copy is not made in the
// middle of a change made under that lock.
std::vector<juce::String> categoriesOf (PresetManager& manager, const Preset& preset)
{
    const juce::ScopedLock lock (manager.listLock);
    return preset.categories;
}
} // namespace PresetTestSupport
