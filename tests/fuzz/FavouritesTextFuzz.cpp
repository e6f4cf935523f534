// The favourites text as the settings file holds it, through the preset library's line reader and writer. The
// bytes are read twice: as a favourites text (its lines read, written and read again must be the same lines), and
// as a list of names parted by zero bytes, pairs of directory and preset (every pair whose names a preset folder
// can show, that is without "/" or a line break, must come back from a written text, in order).

#include "FuzzSupport.h"

#include "Input/Utf8Text.h"
#include "Preset/PresetManager.h"

#include <set>
#include <utility>
#include <vector>

namespace
{
using Line = PresetManager::FavoritePresetData;

std::vector<std::pair<juce::String, juce::String>> pairsOf (const std::vector<Line>& lines)
{
    std::vector<std::pair<juce::String, juce::String>> pairs;
    for (const auto& line : lines)
        pairs.emplace_back (line.directoryName, line.presetName);
    return pairs;
}

bool showable (const juce::String& name)
{
    return ! name.containsAnyOf ("/\n");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto bytes = FuzzSupport::bytesOf (data, size);

    if (const auto text = Utf8Text::toString (bytes))
    {
        const auto lines = PresetManager::favouritesFromText (*text);
        for (const auto& line : lines)
            if (! showable (line.directoryName) || ! showable (line.presetName))
                FuzzSupport::fail ("a favourites line holds a break or a slash");
        if (pairsOf (PresetManager::favouritesFromText (PresetManager::favouritesToText (lines))) != pairsOf (lines))
            FuzzSupport::fail ("favourites lines do not read back from the text written");
    }

    std::vector<juce::String> names;
    for (std::size_t start = 0; start <= bytes.size();)
    {
        auto end = bytes.find ('\0', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        names.push_back (Utf8Text::toDisplayName (bytes.substr (start, end - start)));
        start = end + 1;
    }
    std::vector<Line> written;
    std::set<std::pair<juce::String, juce::String>> seen;
    for (std::size_t i = 0; i + 1 < names.size(); i += 2)
        if (showable (names[i]) && showable (names[i + 1]) && seen.emplace (names[i], names[i + 1]).second)
            written.push_back ({names[i], names[i + 1]});
    if (pairsOf (PresetManager::favouritesFromText (PresetManager::favouritesToText (written))) != pairsOf (written))
        FuzzSupport::fail ("a favourite a preset folder can show does not survive a write and a read");
    return 0;
}
