// Keys and values of the settings file made from the bytes (texts parted by zero bytes, alternately key and
// value), written by the settings writer and read back: every key reads back once, in the order of its first
// appearance, with the last value given for it; an empty key is never stored.

#include "FuzzSupport.h"

#include "Input/SettingsFile.h"
#include "Input/Utf8Text.h"

#include <unordered_map>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto bytes = FuzzSupport::bytesOf (data, size);
    SettingsFile::Values given;
    for (std::size_t start = 0; start <= bytes.size();)
    {
        auto end = bytes.find ('\0', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const auto text = Utf8Text::toString (bytes.substr (start, end - start));
        if (! text)
            return 0;
        given.emplace_back (*text, juce::String());
        start = end + 1;
    }
    // Alternate texts are keys and values; repeats are written as they are, as a damaged file might hold them.
    SettingsFile::Values pairs;
    for (std::size_t i = 0; i + 1 < given.size(); i += 2)
        pairs.emplace_back (given[i].first, given[i + 1].first);

    SettingsFile::Values expected;
    std::unordered_map<juce::String, std::size_t> positions;
    for (const auto& [key, value] : pairs)
    {
        if (key.isEmpty())
            continue;
        if (const auto [found, added] = positions.emplace (key, expected.size()); ! added)
            expected[found->second].second = value;
        else
            expected.emplace_back (key, value);
    }

    const auto file = SettingsFile::serialise (pairs);
    if (file.size() > SettingsFile::maxFileBytes)
        return 0;
    const auto read = SettingsFile::parse (file);
    if (! read)
        FuzzSupport::fail ("a settings file the writer made does not read");
    if (*read != expected)
        FuzzSupport::fail ("settings keys do not read back once each with their last value");
    return 0;
}
