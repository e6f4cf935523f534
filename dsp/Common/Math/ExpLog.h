#pragma once

#include "BitMasks.h"
#include "VectorClones.h"

#include <cfloat>
#include <cstdint>

/** The exponential and the natural logarithm of one float, branch-free, to be inlined into the vector loops that
    chain them with other steps. A file that uses them in a cloned loop is compiled without contraction
    (-ffp-contract=off), so that every clone gives SignalProcessing::exp's and log's bits. */
namespace ExpLog
{
using namespace BitMasks;

constexpr std::uint32_t signBit = 0x80000000u;
constexpr std::uint32_t infinityBits = 0x7f800000u;
constexpr std::uint32_t quietNaNBits = 0x7fc00000u;

// exp and log follow the single-precision routines of the Cephes Mathematical Library (S. L. Moshier):
// the same argument reduction and polynomial coefficients; both stay within one unit in the last place.
constexpr float expHighest = 88.72283905f;  // above: infinity
constexpr float expLowest = -103.97208405f; // below: zero

ALWAYS_INLINE float expOne (float x) noexcept
{
    const std::uint32_t inside = maskOf (x >= expLowest) & maskOf (x <= expHighest);
    const float c = fromBits (toBits (x) & inside);
    // x = k ln 2 + r, |r| <= ln 2 / 2, with ln 2 in two parts; k rounded by the 1.5 × 2^23 shift.
    const float k = (c * 1.44269504088896341f + 12582912.0f) - 12582912.0f;
    const float r = (c - k * 0.693359375f) - k * -2.12194440e-4f;
    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    float y = p * (r * r) + r + 1.0f;
    // 2^k in two factors, so that results below the smallest normal float come out as subnormals.
    const auto whole = static_cast<std::int32_t> (k);
    const std::int32_t half = whole >> 1;
    y = y * fromBits (static_cast<std::uint32_t> (half + 127) << 23);
    y = y * fromBits (static_cast<std::uint32_t> (whole - half + 127) << 23);
    const float outside =
        select (maskOf (x > expHighest), fromBits (infinityBits), select (maskOf (x < expLowest), 0.0f, x));
    return select (inside, y, outside);
}

ALWAYS_INLINE float logOne (float x) noexcept
{
    // Subnormals are scaled by 2^23 first.
    const std::uint32_t tiny = maskOf (x < FLT_MIN);
    const float scaled = select (tiny, x * 8388608.0f, x);
    // x = m 2^e with m in sqrt(1/2) .. sqrt(2), taken from the bits relative to those of sqrt(1/2).
    const std::uint32_t offset = toBits (scaled) - 0x3f3504f3u;
    const float e = static_cast<float> (static_cast<std::int32_t> (offset) >> 23) - fromBits (toBits (23.0f) & tiny);
    const float m = fromBits ((offset & 0x007fffffu) + 0x3f3504f3u) - 1.0f;
    const float z = m * m;
    float p = 7.0376836292e-2f;
    p = p * m - 1.1514610310e-1f;
    p = p * m + 1.1676998740e-1f;
    p = p * m - 1.2420140846e-1f;
    p = p * m + 1.4249322787e-1f;
    p = p * m - 1.6668057665e-1f;
    p = p * m + 2.0000714765e-1f;
    p = p * m - 2.4999993993e-1f;
    p = p * m + 3.3333331174e-1f;
    float y = p * m * z;
    y = y + -2.12194440e-4f * e;
    y = y - 0.5f * z;
    const float r = (m + y) + 0.693359375f * e;
    const std::uint32_t finitePositive = maskOf (x > 0.0f) & maskOf (x < fromBits (infinityBits));
    const float special = select (maskOf (x == 0.0f), fromBits (infinityBits | signBit),
                                  select (maskOf (x < 0.0f), fromBits (quietNaNBits), x));
    return select (finitePositive, r, special);
}
} // namespace ExpLog
