#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/** Decimal numbers read from text with one result on every machine and in every host: the classic locale's point,
    whatever locale the process or the program has set, and an exponent of any length. Any thread; allocates. */
namespace NumberText
{
/** The length of the decimal number text starts with: an optional sign, digits with an optional point and
    fraction (at least one digit in all), then an exponent e or E with optional sign and at least one digit when
    there is one; 0 when text starts with no such number. No "inf", "nan" or hexadecimal form. */
std::size_t numberLength (std::string_view text) noexcept;

/** The number text starts with (see numberLength): its value, ±infinity beyond a double's range (and 0 or a
    subnormal below it); nothing when text starts with no number. */
std::optional<double> leadingNumber (std::string_view text);
} // namespace NumberText
