#pragma once

#include <cstdint>

/** How a parameter's value reads as text, and whether it is whole. Values not listed read as Plain. */
enum class ParameterUnit : std::int32_t
{
    Plain = 0,
    Integer = 1,
    OnOff = 2,
    Percent = 3,
    Seconds = 4,
    Milliseconds = 5,
    Degrees = 6,
    Rate = 7,
    Hertz = 8,
    Decibels = 10
};
