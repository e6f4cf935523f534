/*
 * Each function passes the UTF-8 bytes of a juce::String to the matching UnicodeText function and,
 * where text comes back, builds a new juce::String from those bytes.
 */
#include "UnicodeString.h"

#include "Common/Text/UnicodeText.h"

#include <string_view>

namespace
{
// The view points into text's own storage, so it is valid only while text lives unchanged.
std::string_view bytesOf (const juce::String& text)
{
    return {text.toRawUTF8(), text.getNumBytesAsUTF8()};
}

juce::String fromBytes (std::string_view bytes)
{
    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
}
} // namespace

namespace UnicodeString
{
juce::String upperCase (const juce::String& text)
{
    return fromBytes (UnicodeText::upperCase (bytesOf (text)));
}

juce::String folded (const juce::String& text)
{
    return fromBytes (UnicodeText::folded (bytesOf (text)));
}

bool equalIgnoringCase (const juce::String& a, const juce::String& b)
{
    return UnicodeText::equalIgnoringCase (bytesOf (a), bytesOf (b));
}

juce::String trimmed (const juce::String& text)
{
    return fromBytes (UnicodeText::trimmed (bytesOf (text)));
}

juce::String trimmedEnd (const juce::String& text)
{
    return fromBytes (UnicodeText::trimmedEnd (bytesOf (text)));
}
} // namespace UnicodeString
