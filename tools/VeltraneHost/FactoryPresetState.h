#pragma once

#include <juce_core/juce_core.h>

/** The state the plug-in saves for one of its factory presets, made as the plug-in's preset library loads one:
    the preset file is read from the factory archive by the preset reader over every parameter's default, and
    the state names the preset as current and unmodified. A host hands it to the plug-in as a DAW restores a
    project.

    Threads: any thread but an audio thread (it reads the archive and allocates).
*/
class FactoryPresetState
{
public:
    /** The names of the archive's presets, upper case, in archive order. */
    static juce::StringArray names (const void* archive, int archiveSize);

    /** Writes into state the state for the preset named name (compared ignoring case); false when the archive
        holds no such preset or it cannot be read. */
    static bool make (const void* archive, int archiveSize, const juce::String& name, juce::MemoryBlock& state);
};
