#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/** The user's settings file, read and written in the framework's compressed properties format (the format of
    juce::PropertiesFile with storeAsCompressedBinary, so files written by earlier versions keep loading): the four
    bytes "CPRP", then a zlib stream holding a little-endian 32-bit count and that many key and value pairs, each a
    zero-terminated UTF-8 text.

    The file is outside input and is read here rather than by the framework, which has no limits: the file is
    capped before it is read, the inflated content is capped while it is inflated, and a damaged file (a bad
    checksum, a truncated stream, a count that does not match, text that is not UTF-8) is unreadable as a whole.
    An unreadable file is never written over, so whatever it holds survives until someone repairs or removes it;
    a missing or empty file reads as empty.

    Message thread (file I/O); one object per file.
*/
class SettingsFile
{
public:
    using Values = std::vector<std::pair<juce::String, juce::String>>;

    static constexpr std::size_t maxFileBytes = 1 << 20;
    static constexpr std::size_t maxContentBytes = 8 << 20;

    /** Reads the file at location. */
    explicit SettingsFile (const juce::File& location);

    const juce::File& getFile() const noexcept { return file; }

    /** Reads the file again; false, with the values left as they were, when it is unreadable. */
    bool reload();
    /** Whether the last read succeeded. */
    bool isValidFile() const noexcept { return readable; }

    juce::String getValue (const juce::String& key) const;
    bool containsKey (const juce::String& key) const;
    /** Sets the value in memory; saveIfNeeded writes it. */
    void setValue (const juce::String& key, const juce::String& value);

    /** Writes the values when they changed since the last read or write. false when the file was unreadable
        (it is left alone) or the write failed (the older file stays). */
    bool saveIfNeeded();

    /** The values in a file's bytes, or nothing when they are not a readable settings file. */
    static std::optional<Values> parse (std::string_view fileBytes);
    /** The bytes of a settings file holding values; empty when they cannot be compressed. */
    static std::string serialise (const Values& values);
    /** Whether name is a temporary file the framework's writer left next to a settings file of this file name
        ("<name>_temp<hex>.<suffix>"), as earlier versions saved through it. */
    static bool isFrameworkTemporary (std::string_view name, std::string_view settingsFileName);

private:
    juce::File file;
    std::string path;
    Values values;
    bool readable = false;
    bool needsWriting = false;
};
