#include "NumberText.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace
{
bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

std::size_t digitsFrom (std::string_view text, std::size_t at) noexcept
{
    auto end = at;
    while (end < text.size() && isDigit (text[end]))
        ++end;
    return end - at;
}
} // namespace

namespace NumberText
{
std::size_t numberLength (std::string_view text) noexcept
{
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    const auto whole = digitsFrom (text, end);
    end += whole;
    std::size_t fraction = 0;
    if (end < text.size() && text[end] == '.')
    {
        fraction = digitsFrom (text, end + 1);
        end += 1 + fraction;
    }
    if (whole + fraction == 0)
        return 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E'))
    {
        auto exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (const auto digits = digitsFrom (text, exponent); digits > 0)
            end = exponent + digits;
    }
    return end;
}

std::optional<double> leadingNumber (std::string_view text)
{
    const auto length = numberLength (text);
    if (length == 0)
        return std::nullopt;
    std::istringstream stream (std::string (text.substr (0, length)));
    stream.imbue (std::locale::classic());
    double value = 0.0;
    stream >> value;
    // The text is a number, so a failure means it lies beyond the range: the stream then gives the largest double
    // (or infinity) of its sign, which is read as infinity. A number too small reads as it rounds, to 0 at least.
    if (stream.fail() && std::abs (value) >= std::numeric_limits<double>::max())
        return std::copysign (std::numeric_limits<double>::infinity(), value);
    return value;
}
} // namespace NumberText
