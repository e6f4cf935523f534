#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/** Casing, comparing and trimming UTF-8 text with one result on every machine and in every host.

    The C library's and the framework's case functions follow the process's locale, which a host sets from its
    user's environment: a Turkish one upper-cases i to İ and lower-cases I to ı, and the C locale leaves every letter
    beyond ASCII as it is. Names that are stored (preset names in host states and favourites, categories in preset
    files) and names that are looked up must case alike wherever they were written, so every letter here cases by
    the Unicode Character Database's simple one-to-one mappings, as English does for ASCII, whatever the locale.

    Bytes that are not well-formed UTF-8 pass through unchanged. Pure functions; any thread; the ones that return a
    string allocate.
*/
namespace UnicodeText
{
/** A UTF-8 sequence read at a position: its code point and length, or length 0 when it is ill-formed, with the
    length of the ill-formed part to skip (the maximal subpart, as the standard recommends for replacement). */
struct Decoded
{
    char32_t character = 0;
    std::size_t length = 0;
    std::size_t skip = 1;
};

/** Reads the sequence at bytes[at]; at must lie inside bytes. Well-formed means the standard's sequences: no
    overlong forms, no surrogates, nothing above U+10FFFF. */
Decoded decodeAt (std::string_view bytes, std::size_t at) noexcept;

/** Appends the UTF-8 form of a code point up to U+10FFFF. */
void append (std::string& text, char32_t c);

/** The simple upper-case, lower-case and folded forms of a code point. The folded form (lower case of the upper
    case) is the one compared when case is ignored: it also reads the dotless ı and the dotted İ as i, and final ς
    as σ, so that names once cased by a Turkish or Greek locale still match. */
char32_t toUpper (char32_t c) noexcept;
char32_t toLower (char32_t c) noexcept;
char32_t toFolded (char32_t c) noexcept;

std::string upperCase (std::string_view text);
std::string lowerCase (std::string_view text);
/** Lower case for comparing: every character's folded form (see toFolded). */
std::string folded (std::string_view text);

/** Whether two texts are the same but for case (their folded forms are equal). */
bool equalIgnoringCase (std::string_view a, std::string_view b);

/** Whether c is white space by the Unicode property White_Space. */
bool isBlank (char32_t c) noexcept;

/** text without the white space at either end. */
std::string_view trimmed (std::string_view text) noexcept;
/** text without the white space at its end. */
std::string_view trimmedEnd (std::string_view text) noexcept;
} // namespace UnicodeText
