#pragma once

#include "VectorClones.h"

#include <cstdint>
#include <cstring>

/** Choosing between floats with bit masks instead of branches, so that loops over them stay free of control flow
    and the compiler vectorises them. */
namespace BitMasks
{
ALWAYS_INLINE float fromBits (std::uint32_t u) noexcept
{
    float f;
    std::memcpy (&f, &u, sizeof f);
    return f;
}

ALWAYS_INLINE std::uint32_t toBits (float f) noexcept
{
    std::uint32_t u;
    std::memcpy (&u, &f, sizeof u);
    return u;
}

/** All ones where the condition holds, else zero. */
ALWAYS_INLINE std::uint32_t maskOf (bool condition) noexcept
{
    return 0u - static_cast<std::uint32_t> (condition);
}

ALWAYS_INLINE float select (std::uint32_t mask, float whenSet, float otherwise) noexcept
{
    return fromBits ((toBits (whenSet) & mask) | (toBits (otherwise) & ~mask));
}
} // namespace BitMasks
