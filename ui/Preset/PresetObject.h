#pragma once

#include <juce_core/juce_core.h>

/** What the preset browser lists: a preset or a directory of presets. */
class PresetObject
{
public:
    static constexpr int presetKind = 0;
    static constexpr int directoryKind = 1;

    PresetObject() = default;
    virtual ~PresetObject() = default;

    PresetObject (const PresetObject&) = delete;
    PresetObject& operator= (const PresetObject&) = delete;

    /** Presets read from files and factory folders have upper-case names. */
    juce::String name;
    int objectKind = presetKind;
    /** The preset file or the directory's folder; empty when there is none. */
    juce::File file;
};
