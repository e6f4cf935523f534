#pragma once

namespace TorvikDSP
{
/** A tempo-synced length in bars: numerator / denominator. A numerator of 0 means "Off". */
struct SyncRate
{
    int numerator = 0;
    int denominator = 1;

    bool operator== (const SyncRate& other) const noexcept
    {
        return numerator == other.numerator && denominator == other.denominator;
    }
    bool operator!= (const SyncRate& other) const noexcept { return ! (*this == other); }
};
} // namespace TorvikDSP
