#pragma once

#include "Input/SettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The user properties file: the favourite presets, one line "DIRECTORY/PRESET" each. File I/O: message thread.

    The file keeps the framework's compressed properties format but is read and written by SettingsFile, which
    is made for a file anyone may have changed: a damaged or unreadable file yields no favourites and is never
    written over, so favourites stored there survive a run that could not read them. Temporary files that an
    interrupted save left next to it are removed when the object is made.
*/
class AppProperties
{
public:
    /** Opens the file and stores the display name in it when it was readable. */
    AppProperties();

    /** Stores the text and saves the file when it changed. false when the file is unreadable or cannot be
        written; the file is then left as it is. */
    bool saveFavoritePresets (const juce::String& favourites);
    /** Reloads the file and returns the favourites text; empty when there is none or the file is unreadable. */
    juce::String retrieveFavoritePresets();

    /** Null when no properties file could be made. */
    std::unique_ptr<SettingsFile> propertiesFile;
};
