#include "OnlineText.h"

#include <algorithm>

namespace
{
bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isLetterOrDigit (char c) noexcept
{
    return isDigit (c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHexDigit (char c) noexcept
{
    return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

/** Whether host is dot-separated labels of letters, digits and inner hyphens. */
bool isHostName (std::string_view host) noexcept
{
    // Caps on the label and host lengths; the host cap counts the dots too.
    constexpr std::size_t maxHost = 253;
    constexpr std::size_t maxLabel = 63;
    if (host.empty() || host.size() > maxHost)
        return false;
    std::size_t labelStart = 0;
    // The loop runs one past the end so the last label is checked the same way as one ended by a
    // dot; "a..b" and "a." fail on their empty label.
    for (std::size_t i = 0; i <= host.size(); ++i)
    {
        if (i < host.size() && host[i] != '.')
        {
            if (! isLetterOrDigit (host[i]) && host[i] != '-')
                return false;
            continue;
        }
        const auto label = host.substr (labelStart, i - labelStart);
        if (label.empty() || label.size() > maxLabel || label.front() == '-' || label.back() == '-')
            return false;
        labelStart = i + 1;
    }
    return true;
}

/** Whether rest (what follows the host) holds only characters an address needs no quoting for, with every "%"
    starting an escape of two hex digits; empty, or starting with "/", "?" or "#". */
bool isPathQueryAndFragment (std::string_view rest) noexcept
{
    constexpr std::string_view allowed = "-._~/?#=&+,:;@!*()";
    if (! rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#')
        return false;
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        const char c = rest[i];
        if (c == '%')
        {
            // The escape needs two more bytes: for "%4" at the end, i + 2 equals the size and the
            // link fails.
            if (i + 2 >= rest.size() || ! isHexDigit (rest[i + 1]) || ! isHexDigit (rest[i + 2]))
                return false;
            i += 2;
        }
        else if (! isLetterOrDigit (c) && allowed.find (c) == std::string_view::npos)
            return false;
    }
    return true;
}
} // namespace

namespace OnlineText
{
std::string_view trimmed (std::string_view bytes) noexcept
{
    while (! bytes.empty() && isSpace (bytes.front()))
        bytes.remove_prefix (1);
    while (! bytes.empty() && isSpace (bytes.back()))
        bytes.remove_suffix (1);
    return bytes;
}

bool isVersionText (std::string_view bytes) noexcept
{
    constexpr int maxDigits = 9;
    int groups = 1;
    int digits = 0;
    for (const char c : bytes)
    {
        if (isDigit (c))
        {
            if (++digits > maxDigits)
                return false;
        }
        else if (c == '.' && digits > 0 && groups < 3)
        {
            ++groups;
            digits = 0;
        }
        else
            return false;
    }
    return groups == 3 && digits > 0;
}

bool isHelpLink (std::string_view bytes) noexcept
{
    constexpr std::string_view scheme = "https://";
    if (bytes.size() > maxLinkLength || bytes.substr (0, scheme.size()) != scheme)
        return false;
    const auto afterScheme = bytes.substr (scheme.size());
    const auto hostEnd = std::min (afterScheme.find_first_of ("/?#"), afterScheme.size());
    return isHostName (afterScheme.substr (0, hostEnd)) && isPathQueryAndFragment (afterScheme.substr (hostEnd));
}
} // namespace OnlineText
