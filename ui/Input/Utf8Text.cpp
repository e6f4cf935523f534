#include "Utf8Text.h"

namespace
{
/** Decodes the sequence at bytes[i]: its code point and length, or length 0 with the length of the ill-formed
    part to skip (the maximal subpart, as the standard recommends for replacement). */
struct Decoded
{
    juce::juce_wchar character = 0;
    std::size_t length = 0;
    std::size_t skip = 1;
};

Decoded decodeAt (std::string_view bytes, std::size_t i) noexcept
{
    const auto byte = [&bytes] (std::size_t at) { return static_cast<unsigned char> (bytes[at]); };
    const auto lead = byte (i);
    if (lead < 0x80)
        return {lead, 1, 1};

    std::size_t length = 0;
    juce::juce_wchar value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)
    {
        length = 2;
        value = lead & 0x1f;
    }
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        value = lead & 0x0f;
        if (lead == 0xe0)
            low = 0xa0; // overlong below U+0800
        else if (lead == 0xed)
            high = 0x9f; // surrogates
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xf0)
            low = 0x90; // overlong below U+10000
        else if (lead == 0xf4)
            high = 0x8f; // above U+10FFFF
    }
    else
        return {0, 0, 1};

    for (std::size_t k = 1; k < length; ++k)
    {
        if (i + k >= bytes.size())
            return {0, 0, k};
        const auto next = byte (i + k);
        const auto lo = k == 1 ? low : static_cast<unsigned char> (0x80);
        const auto hi = k == 1 ? high : static_cast<unsigned char> (0xbf);
        if (next < lo || next > hi)
            return {0, 0, k};
        value = (value << 6) | (next & 0x3f);
    }
    return {value, length, length};
}
} // namespace

namespace Utf8Text
{
bool isValid (std::string_view bytes) noexcept
{
    for (std::size_t i = 0; i < bytes.size();)
    {
        const auto decoded = decodeAt (bytes, i);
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
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfffe || c == 0xffff;
}

juce::String toDisplayName (std::string_view bytes)
{
    std::string name;
    name.reserve (bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
    {
        const auto decoded = decodeAt (bytes, i);
        if (decoded.length == 0 || isHiddenControl (decoded.character))
            name += "\xef\xbf\xbd"; // U+FFFD
        else
            name.append (bytes.substr (i, decoded.length));
        i += decoded.skip;
    }
    return juce::String (juce::CharPointer_UTF8 (name.data()), juce::CharPointer_UTF8 (name.data() + name.size()));
}
} // namespace Utf8Text
