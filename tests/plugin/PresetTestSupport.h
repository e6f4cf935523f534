#pragma once

#include "Common/Parameters/ModulationDestinationGroup.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/ParameterTemplate.h"
#include "Preset/PresetManager.h"
#include "Preset/PresetManagerDelegate.h"
#include "Processors/AppProperties.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PresetTestSupport
{
/** Points HOME and XDG_CONFIG_HOME at a fresh temporary folder while it lives, so that the documents folder,
    the preset folders and the properties file all land inside it. */
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    juce::File home;
    juce::File documents() const { return home.getChildFile ("Documents"); }
    juce::File productFolder() const { return documents().getChildFile ("TORVIK").getChildFile ("TORVIK Veltrane"); }
    juce::File presetFolder() const { return productFolder().getChildFile ("Presets"); }

    /** Every file and folder under home with its size, as "path size" lines relative to home. */
    juce::StringArray listTree() const;

private:
    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfig;
};

/** A small stand-in for the effect's list: a percent, a ratio saved as text, a frequency, a destination
    selector and a bipolar angle. */
class TestParameterList : public ParameterList
{
public:
    TestParameterList();
    std::vector<std::int64_t> getFavourites() override { return {}; }

    ModulationDestinationGroup destinations;
};

/** A processor stand-in: keeps a parameter state, stores favourites in the real properties file. */
class TestProcessor : public PresetManagerDelegate
{
public:
    /** Owns list; the small test list by default. */
    explicit TestProcessor (std::unique_ptr<ParameterList> list = std::make_unique<TestParameterList>());

    void replaceTreeState (juce::ValueTree newState) override;
    void saveFavoritePresets (juce::String favourites) override;
    void retrieveFavoritePresets() override;
    ParameterList* getParameters() override { return &parameters; }
    juce::ValueTree getCurrentTreeState() override { return state.createCopy(); }

    float value (const juce::String& id) const;
    /** Sets a parameter as a host change would, telling the manager. */
    void setValue (const juce::String& id, float newValue);

    std::unique_ptr<ParameterList> ownedParameters;
    ParameterList& parameters;
    juce::ValueTree state;
    std::unique_ptr<AppProperties> properties;
    PresetManager* manager = nullptr;
    int favouriteReads = 0;
    int replacements = 0;
};

/** A preset file's text: the categories, then the key and value element pairs given. */
juce::String presetText (const std::vector<juce::String>& categories,
                         const std::vector<std::pair<juce::String, juce::String>>& values);

/** A ZIP archive in memory from (entry name, content) pairs in order; a name ending in "/" is a folder. */
juce::MemoryBlock makeArchive (const std::vector<std::pair<juce::String, juce::String>>& entries);

/** The small factory archive the library tests use: folder Factory with four presets and a pack description,
    and folder Extra with one preset. */
const juce::MemoryBlock& testFactoryArchive();

/** A manager over archive (extension "vlprs", start-up preset "Subtle Lower Voice") for processor, initialised. */
std::unique_ptr<PresetManager> makeManager (TestProcessor& processor, const juce::MemoryBlock& archive,
                                            const std::string& initialPreset = "Subtle Lower Voice");
/** makeManager over testFactoryArchive. */
std::unique_ptr<PresetManager> makeManager (TestProcessor& processor);

std::vector<juce::String> namesOf (const std::vector<Preset*>& presets);
std::vector<juce::String> namesOf (const std::vector<PresetDirectory*>& directories);
Preset* findPreset (PresetManager& manager, const juce::String& name);

/** A preset's categories, read under the list lock, since the category scan may still be writing them. */
std::vector<juce::String> categoriesOf (PresetManager& manager, const Preset& preset);
} // namespace PresetTestSupport
