#include "BandLimitedTables.h"

#include <atomic>
#include <cmath>

namespace TorvikDSP
{
namespace
{
std::atomic<bool> sharedTablesGenerated{false};

constexpr int lengthMask = BandLimitedTables::rowLength - 1;

/** Writes one cycle scaled so that its largest magnitude is exactly 1; an all-zero cycle stays silent. */
void writeNormalisedRow (const double* cycle, float* row)
{
    double peak = 0.0;
    for (int n = 0; n < BandLimitedTables::rowLength; ++n)
        peak = std::fmax (peak, std::fabs (cycle[n]));
    for (int n = 0; n < BandLimitedTables::rowLength; ++n)
        row[n] = peak > 0.0 ? static_cast<float> (cycle[n] / peak) : 0.0f;
}
} // namespace

void BandLimitedTables::generate (float* tritable, float* sawtable)
{
    // Harmonic k at sample n is sin (2π k n / 1024) = sine[(k n) mod 1024]: one exact table of the
    // fundamental serves every harmonic.
    double sine[rowLength];
    constexpr double twoPi = 6.283185307179586476925;
    for (int m = 0; m < rowLength; ++m)
        sine[m] = std::sin (twoPi * m / rowLength);

    // Each row is the previous row's unscaled sum plus the one harmonic it adds.
    double saw[rowLength] = {};
    double triangle[rowLength] = {};

    for (int n = 0; n < rowLength; ++n)
        tritable[n] = sawtable[n] = 0.0f;

    for (int k = 1; k < rowCount; ++k)
    {
        const double sawGain = 1.0 / k;
        for (int n = 0; n < rowLength; ++n)
            saw[n] += sine[(k * n) & lengthMask] * sawGain;
        writeNormalisedRow (saw, sawtable + k * rowLength);

        if (k % 2 == 1)
        {
            const double sign = ((k - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
            const double triangleGain = sign / (static_cast<double> (k) * k);
            for (int n = 0; n < rowLength; ++n)
                triangle[n] += sine[(k * n) & lengthMask] * triangleGain;
        }
        writeNormalisedRow (triangle, tritable + k * rowLength);
    }
}

BandLimitedTables::BandLimitedTables() : triangleRows (tableSize), sawRows (tableSize)
{
    generate (triangleRows.data(), sawRows.data());
    sharedTablesGenerated.store (true, std::memory_order_release);
}

const BandLimitedTables& BandLimitedTables::shared()
{
    static const BandLimitedTables tables;
    return tables;
}

const float* BandLimitedTables::tritable()
{
    return shared().triangleRows.data();
}

const float* BandLimitedTables::sawtable()
{
    return shared().sawRows.data();
}

bool BandLimitedTables::areGenerated() noexcept
{
    return sharedTablesGenerated.load (std::memory_order_acquire);
}
} // namespace TorvikDSP
