#pragma once

#include "BitMasks.h"
#include "VectorClones.h"

#include <cmath>
#include <cstdint>

/** One float rounded to the nearest whole number (ties to even), branch-free, to be inlined into the vector loops
    that chain it with other steps: SignalProcessing::roundToInt's bits. */
namespace Rounding
{
// 2^23: from here on every float is already a whole number.
constexpr float wholeNumberLimit = 8388608.0f;

ALWAYS_INLINE float roundOne (float x) noexcept
{
    using namespace BitMasks;
    // Adding and removing 2^23 rounds to nearest-even in the default rounding mode.
    const float m = std::fabs (x);
    const float r = (m + wholeNumberLimit) - wholeNumberLimit;
    return select (maskOf (m < wholeNumberLimit), fromBits (toBits (r) | (toBits (x) & 0x80000000u)), x);
}
} // namespace Rounding
