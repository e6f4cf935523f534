/*
 * Validates and converts UTF-8 bytes through UnicodeText::decodeAt, which reports an ill-formed
 * sequence as length zero.
 */
#include "Utf8Text.h"

#include "Common/Text/UnicodeText.h"

namespace Utf8Text
{
bool isValid (std::string_view bytes) noexcept
{
    for (std::size_t i = 0; i < bytes.size();)
    {
        const auto decoded = UnicodeText::decodeAt (bytes, i);
        if (decoded.length == 0)
            return false;
        i += decoded.length;
    }
    return true;
}

std::optional<juce::String> toString (std::string_view bytes)
{
    if (! isValid (bytes) || bytes.find ('\0') != std::string_view::npos)
        return std::nullopt;
    // The framework's range constructor reads the first byte even of an empty range, which may lie past the bytes.
    if (bytes.empty())
        return juce::String();
    return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}

bool isHiddenControl (juce::juce_wchar c) noexcept
{
    // c < 0x20 includes the zero character, so a display name never holds a zero byte.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfffe || c == 0xffff;
}

juce::String toDisplayName (std::string_view bytes)
{
    std::string name;
    name.reserve (bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
    {
        // The loop advances by decoded.skip in both cases, so an ill-formed part, whose length is
        // zero, still moves it on. A hidden control is replaced whole: "a\x01b" becomes "a",
        // U+FFFD, "b".
        const auto decoded = UnicodeText::decodeAt (bytes, i);
        if (decoded.length == 0 || isHiddenControl (static_cast<juce::juce_wchar> (decoded.character)))
            name += "\xef\xbf\xbd"; // U+FFFD
        else
            name.append (bytes.substr (i, decoded.length));
        i += decoded.skip;
    }
    return juce::String (juce::CharPointer_UTF8 (name.data()), juce::CharPointer_UTF8 (name.data() + name.size()));
}
} // namespace Utf8Text
