/*
 * Reads and writes the settings file. parse turns a file's bytes into ordered key and value pairs
 * through inflateAll and readText; serialise builds the count and the zero-terminated pairs and
 * compresses them behind the magic. A SettingsFile holds the pairs with two flags: readable, set
 * only by a successful reload, and needsWriting, set by setValue when a value changes or a key is
 * added. saveIfNeeded writes only when both allow it, through FileIO::writeReplacing.
 */
#include "SettingsFile.h"

#include "FileIO.h"
#include "Utf8Text.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace
{
constexpr std::string_view compressedMagic ("CPRP", 4);

/** The zlib stream at the start of compressed inflated, within maxContentBytes; nothing when the stream is
    damaged, truncated, too big, or followed by anything. */
std::optional<std::string> inflateAll (std::string_view compressed)
{
    z_stream stream{};
    if (inflateInit (&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*> (const_cast<char*> (compressed.data()));
    stream.avail_in = static_cast<uInt> (compressed.size());

    std::string content;
    char chunk[16384];
    int result = Z_OK;
    while (result == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*> (chunk);
        stream.avail_out = sizeof (chunk);
        result = inflate (&stream, Z_NO_FLUSH);
        const auto produced = sizeof (chunk) - stream.avail_out;
        // The cap is checked before appending, so content never exceeds maxContentBytes;
        // Z_MEM_ERROR only marks the stream as not complete.
        if (content.size() + produced > SettingsFile::maxContentBytes)
        {
            result = Z_MEM_ERROR;
            break;
        }
        content.append (chunk, produced);
        // Z_BUF_ERROR with no input left: the stream was cut short.
    }
    // Bytes left after the end of the stream make the file unreadable, as does any status other
    // than the stream's end.
    const bool complete = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd (&stream);
    if (! complete)
        return std::nullopt;
    return content;
}

std::uint32_t readLittleEndian (std::string_view bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char> (bytes[static_cast<std::size_t> (i)]);
    return value;
}

void appendLittleEndian (std::string& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i, value >>= 8)
        bytes += static_cast<char> (value & 0xff);
}

/** The zero-terminated text at content[at], moving at past its terminator; nothing when it has none or is not
    UTF-8. */
std::optional<juce::String> readText (std::string_view content, std::size_t& at)
{
    const auto end = content.find ('\0', at);
    if (end == std::string_view::npos)
        return std::nullopt;
    auto text = Utf8Text::toString (content.substr (at, end - at));
    at = end + 1;
    return text;
}

void setIn (SettingsFile::Values& values, const juce::String& key, const juce::String& value)
{
    for (auto& entry : values)
        if (entry.first == key)
        {
            entry.second = value;
            return;
        }
    values.emplace_back (key, value);
}
} // namespace

SettingsFile::SettingsFile (const juce::File& location)
    : file (location), path (location.getFullPathName().toStdString())
{
    reload();
}

bool SettingsFile::reload()
{
    // readable is cleared first, so a failed read leaves the file marked unreadable and
    // saveIfNeeded refuses to write it, even though the old values stay.
    readable = false;
    if (path.empty())
        return false;

    std::optional<Values> read;
    // A missing file reads as empty. A path that exists but is not a regular file, exceeds
    // maxFileBytes or cannot be read gives no bytes, and the reload fails.
    if (! juce::File (file).exists())
        read = Values{};
    else if (const auto bytes = FileIO::readRegularFile (path, maxFileBytes))
        read = parse (*bytes);
    if (! read)
        return false;

    values = std::move (*read);
    readable = true;
    // A successful reload drops changes made by setValue that were not yet saved.
    needsWriting = false;
    return true;
}

juce::String SettingsFile::getValue (const juce::String& key) const
{
    for (const auto& [k, v] : values)
        if (k == key)
            return v;
    return {};
}

bool SettingsFile::containsKey (const juce::String& key) const
{
    for (const auto& entry : values)
        if (entry.first == key)
            return true;
    return false;
}

void SettingsFile::setValue (const juce::String& key, const juce::String& value)
{
    // containsKey is checked as well because getValue returns an empty string for a missing key:
    // setting a new key to "" must still add it and mark the file for writing.
    if (key.isEmpty() || (containsKey (key) && getValue (key) == value))
        return;
    setIn (values, key, value);
    needsWriting = true;
}

bool SettingsFile::saveIfNeeded()
{
    if (! readable || path.empty())
        return false;
    if (! needsWriting)
        return true;
    const auto bytes = serialise (values);
    // serialise returns empty only on failure, since even zero pairs give the magic and a
    // compressed count.
    if (bytes.empty() || ! file.getParentDirectory().createDirectory() || ! FileIO::writeReplacing (path, bytes))
        return false;
    needsWriting = false;
    return true;
}

std::optional<SettingsFile::Values> SettingsFile::parse (std::string_view fileBytes)
{
    if (fileBytes.empty())
        return Values{};
    if (fileBytes.size() > maxFileBytes || fileBytes.substr (0, 4) != compressedMagic)
        return std::nullopt;
    const auto content = inflateAll (fileBytes.substr (4));
    if (! content || content->size() < 4)
        return std::nullopt;

    // For example, content of 10 bytes leaves 6 after the count, so a count above 3 is refused
    // before any text is read.
    const auto count = readLittleEndian (*content);
    // Each pair takes at least its two terminators.
    if (count > (content->size() - 4) / 2)
        return std::nullopt;

    Values result;
    // Where each key is in result: a repeated key replaces its value in place, in time linear in the file.
    std::unordered_map<juce::String, std::size_t> positions;
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto key = readText (*content, at);
        if (! key)
            return std::nullopt;
        const auto value = readText (*content, at);
        if (! value)
            return std::nullopt;
        // Pairs with an empty key are read past but not kept, matching setValue, which never
        // stores one.
        if (key->isEmpty())
            continue;
        if (const auto [found, added] = positions.emplace (*key, result.size()); ! added)
            result[found->second].second = *value;
        else
            result.emplace_back (*key, *value);
    }
    if (at != content->size())
        return std::nullopt;
    return result;
}

std::string SettingsFile::serialise (const Values& values)
{
    std::string content;
    appendLittleEndian (content, static_cast<std::uint32_t> (values.size()));
    for (const auto& [key, value] : values)
    {
        content.append (key.toRawUTF8(), key.getNumBytesAsUTF8());
        content += '\0';
        content.append (value.toRawUTF8(), value.getNumBytesAsUTF8());
        content += '\0';
    }

    // compressBound gives the most that compress2 can write. bound then becomes the size actually
    // written, and the string is cut to it.
    auto bound = compressBound (static_cast<uLong> (content.size()));
    std::string bytes (compressedMagic);
    bytes.resize (4 + bound);
    if (compress2 (reinterpret_cast<Bytef*> (bytes.data() + 4), &bound, reinterpret_cast<const Bytef*> (content.data()),
                   static_cast<uLong> (content.size()), 9) != Z_OK)
        return {};
    bytes.resize (4 + bound);
    return bytes;
}

bool SettingsFile::isFrameworkTemporary (std::string_view name, std::string_view settingsFileName)
{
    // For "Plugin.settings" the stem is "Plugin", the suffix ".settings" and the prefix
    // "Plugin_temp", so "Plugin_temp1a2b.settings" passes and "Plugin_tempABCD.settings" fails.
    // With no dot, the whole name is the stem and the suffix is empty.
    const auto dot = settingsFileName.find_last_of ('.');
    const auto stem = settingsFileName.substr (0, dot);
    const auto suffix = dot == std::string_view::npos ? std::string_view() : settingsFileName.substr (dot);
    const std::string prefix = std::string (stem) + "_temp";
    // The length test leaves at least one character between prefix and suffix, which also keeps
    // the suffix substring in range.
    if (name.size() <= prefix.size() + suffix.size() || name.substr (0, prefix.size()) != prefix ||
        name.substr (name.size() - suffix.size()) != suffix)
        return false;
    const auto hex = name.substr (prefix.size(), name.size() - prefix.size() - suffix.size());
    return hex.size() <= 8 && hex.find_first_not_of ("0123456789abcdef") == std::string_view::npos;
}
