// A settings file's bytes through the settings reader, and the favourites text it holds through the preset
// library's line reader. A file that reads must write back to the same values.

#include "FuzzBasics.h"

#include "Input/SettingsFile.h"
#include "Preset/PresetManager.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto values = SettingsFile::parse (FuzzSupport::bytesOf (data, size));
    if (! values)
        return 0;

    const auto again = SettingsFile::parse (SettingsFile::serialise (*values));
    if (! again || *again != *values)
        FuzzSupport::fail ("a settings file does not read back to the values written");

    for (const auto& [key, value] : *values)
        if (key == "favouritePresets")
            for (const auto& line : PresetManager::favouritesFromText (value))
                if (line.presetName.containsAnyOf ("/\n") || line.directoryName.containsAnyOf ("/\n"))
                    FuzzSupport::fail ("a favourites line holds a break or a slash");
    return 0;
}
