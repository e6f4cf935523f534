#pragma once

#include "PresetManagerDelegate.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class DSPKernel;

/** Placeholder of the preset library until it lands: one DEFAULT preset and the start-up preset by name. */
class PresetParser
{
};

class Preset
{
public:
    explicit Preset (juce::String presetName) : name (std::move (presetName)) {}
    juce::String name;
};

class PresetManager
{
public:
    struct PresetsBinData
    {
        const char* data = nullptr;
        int size = 0;
    };

    PresetManager() = default;
    PresetManager (std::string extension, PresetsBinData, std::string initialName, PresetParser* presetParser)
        : fileExtension (std::move (extension)), initialPresetName (std::move (initialName)), parser (presetParser)
    {
    }
    virtual ~PresetManager() = default;

    void init (PresetManagerDelegate* d, DSPKernel*, juce::ValueTree state)
    {
        delegate = d;
        defaultState = state;
        presets.push_back (std::make_unique<Preset> ("DEFAULT"));
        if (! initialPresetName.empty())
            presets.push_back (std::make_unique<Preset> (juce::String (initialPresetName).toUpperCase()));
        if (! initialPresetName.empty())
            setPreset (juce::String (initialPresetName), true);
    }

    bool setPreset (const juce::String& presetName, bool load)
    {
        for (auto& p : presets)
            if (p->name == presetName.toUpperCase())
            {
                if (load)
                {
                    if (currentPreset == p.get())
                        return true;
                    delegate->replaceTreeState (defaultState.createCopy());
                    presetModified = false;
                    presetNameChanged = true;
                }
                currentPreset = requestedPreset = p.get();
                return true;
            }
        return false;
    }

    void sortPresets()
    {
        if (! needsSorting)
            return;
        delegate->retrieveFavoritePresets();
        presetListChanged = true;
        needsSorting = false;
    }
    void parameterHasChanged()
    {
        presetModified = true;
        presetNameChanged = true;
    }
    void saveFavoritePresets() { delegate->saveFavoritePresets (""); }
    void retrieveFavoritePresets (const juce::String&) {}
    void getExtraStateInformation (juce::ValueTree&) {}
    void setExtraStateInformation (const juce::XmlElement&) {}

    std::atomic<bool> presetModified{false};
    std::atomic<bool> presetNameChanged{true};
    std::atomic<bool> presetListChanged{false};
    std::atomic<bool> needsSorting{true};
    juce::String savedPresetName;
    Preset* currentPreset = nullptr;
    Preset* requestedPreset = nullptr;

private:
    std::string fileExtension;
    std::string initialPresetName;
    std::unique_ptr<PresetParser> parser;
    PresetManagerDelegate* delegate = nullptr;
    juce::ValueTree defaultState;
    std::vector<std::unique_ptr<Preset>> presets;
};
