#pragma once

#include <cmath>
#include <cstdint>

/** A whole-valued double (from floor, trunc or round) as a 64-bit integer, saturated to ±2^62, NaN giving 0.

    Beat and sample positions derived from a host's tempo can be infinite (tempo 0) or far beyond the integer
    range; a plain conversion of those is undefined behaviour.
*/
inline std::int64_t saturatingInt64 (double wholeValue) noexcept
{
    constexpr double limit = 4611686018427387904.0; // 2^62
    if (! (wholeValue == wholeValue))
        return 0;
    if (wholeValue >= limit)
        return static_cast<std::int64_t> (limit);
    if (wholeValue <= -limit)
        return -static_cast<std::int64_t> (limit);
    return static_cast<std::int64_t> (wholeValue);
}

/** The remainder of a by b (b > 0) in 0 .. b - 1, also for negative a. */
inline std::int64_t floorModulo (std::int64_t a, std::int64_t b) noexcept
{
    const std::int64_t r = a % b;
    return r < 0 ? r + b : r;
}

/** floor (a / b) for b > 0, also for negative a. */
inline std::int64_t floorDivide (std::int64_t a, std::int64_t b) noexcept
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
