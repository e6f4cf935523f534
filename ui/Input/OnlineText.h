#pragma once

#include <cstddef>
#include <string_view>

/** Strict checks of the two texts the maker's web service answers, made on the answer's bytes before any of them
    becomes a string. Both accept plain ASCII only.

    A help link is "https://", a host, then optionally a path, query and fragment:
    - the host is one or more dot-separated labels of letters, digits and hyphens (no label empty, none starting
      or ending with a hyphen), at most 253 characters; no user part, no port;
    - after the host only the characters of an address that need no quoting (letters, digits and "-._~/?#=&+,:;@!*()%"
      with "%" followed by two hex digits). The characters a shell treats specially inside double quotes
      ("$", "`", "\\", "\"") and the apostrophe never pass: on Linux the framework opens links through a shell.
    A version is three groups of 1 to 9 digits separated by dots.

    Any thread; no allocation.
*/
namespace OnlineText
{
/** bytes without the ASCII white space at either end. */
std::string_view trimmed (std::string_view bytes) noexcept;

bool isVersionText (std::string_view bytes) noexcept;
bool isHelpLink (std::string_view bytes) noexcept;

/** The longest help link accepted. */
constexpr std::size_t maxLinkLength = 256;
} // namespace OnlineText
