#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <string_view>

/** Text from outside (file contents, file names, network answers) becomes a juce::String only through here: the
    framework's string code trusts its bytes to be valid UTF-8 and reads past the end of a truncated sequence.

    Valid means the well-formed sequences of the Unicode standard: no overlong forms, no surrogates, nothing above
    U+10FFFF. Any thread; allocates only when a string is made.
*/
namespace Utf8Text
{
/** Whether bytes are well-formed UTF-8. */
bool isValid (std::string_view bytes) noexcept;

/** The string of bytes, or nothing when they are not well-formed UTF-8 or hold a zero byte. */
std::optional<juce::String> toString (std::string_view bytes);

/** Whether c is a character a name shown to the user must not hold: C0 and C1 controls, DEL, the bidirectional
    controls (which reorder what is shown around them) and the replacement character's neighbours that are no
    characters at all (U+FFFE, U+FFFF). */
bool isHiddenControl (juce::juce_wchar c) noexcept;

/** A name for display made from bytes that may be anything a file system allows: each ill-formed part and each
    hidden control character (see isHiddenControl) becomes U+FFFD. */
juce::String toDisplayName (std::string_view bytes);
} // namespace Utf8Text
