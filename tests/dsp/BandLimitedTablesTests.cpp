/*
 * Checks the shared triangle and saw wavetables against their Fourier series. Each checked row r
 * is compared sample by sample with the first r harmonics summed in double precision and
 * peak-normalised, and its spectrum is checked for nothing above harmonic r. Row 0 silence, the
 * exact peak of 1, the repetition of even triangle rows and each wave's orientation are tested as
 * well. Row r starts r * rowLength floats into its table.
 */
#include "Common/ProcessBlock/Oscillators/BandLimitedTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using TorvikDSP::BandLimitedTables;

namespace
{
constexpr int rowLength = BandLimitedTables::rowLength;
constexpr double twoPi = 6.283185307179586476925;

/** The tables every oscillator reads: the process's shared copies. */
struct SharedTables
{
    const float* row (const float* table, int r) const { return table + r * rowLength; }
    const float* tri = BandLimitedTables::tritable();
    const float* saw = BandLimitedTables::sawtable();
};

const SharedTables& tables()
{
    // Built once, so every test reads the same process-wide table pointers.
    static const SharedTables shared;
    return shared;
}

enum class Wave
{
    triangle,
    saw
};

/** Row r summed harmonic by harmonic, straight from the series, scaled to a peak of 1. */
std::vector<double> directRow (Wave wave, int r)
{
    // For each sample n, harmonic k adds sin (2πkn / rowLength). The saw takes 1/k of it; the
    // triangle takes only odd k at 1/k², with + for k = 1, 5, 9 and - for k = 3, 7, 11, so every
    // term peaks together at a quarter cycle.
    std::vector<double> s (rowLength, 0.0);
    for (int n = 0; n < rowLength; ++n)
        for (int k = 1; k <= r; ++k)
        {
            const double harmonic = std::sin (twoPi * k * n / rowLength);
            if (wave == Wave::saw)
                s[n] += harmonic / k;
            else if (k % 2 == 1)
                s[n] += (((k - 1) / 2) % 2 == 0 ? 1.0 : -1.0) * harmonic / (static_cast<double> (k) * k);
        }
    double peak = 0.0;
    for (double v : s)
        peak = std::max (peak, std::fabs (v));
    // Row 0 sums no harmonics and stays all zero, and the guard keeps it from being divided by a
    // zero peak.
    if (peak > 0.0)
        for (double& v : s)
            v /= peak;
    return s;
}

/** Magnitude of harmonic k of one cycle, by a plain DFT, as amplitude (a unit sine gives 1). */
double harmonicMagnitude (const float* cycle, int k)
{
    // Bin k of the DFT over one cycle; doubling and dividing by rowLength turns it into amplitude,
    // so a unit sine at harmonic k gives 1.
    std::complex<double> sum = 0.0;
    for (int n = 0; n < rowLength; ++n)
        sum += static_cast<double> (cycle[n]) * std::polar (1.0, -twoPi * k * n / rowLength);
    return 2.0 * std::abs (sum) / rowLength;
}

/** Writes a row's harmonic magnitudes to a file for inspection and returns its path. */
std::string writeSpectrum (const float* cycle, const std::string& name)
{
    const auto path = ::testing::TempDir() + name + ".txt";
    if (auto* file = std::fopen (path.c_str(), "w"))
    {
        for (int k = 1; k < rowLength / 2; ++k)
            std::fprintf (file, "%d %.9g\n", k, harmonicMagnitude (cycle, k));
        std::fclose (file);
    }
    return path;
}

const std::vector<int> checkedRows{1, 2, 3, 4, 7, 50, 51, 100, 255, 367, 511, 600, 733, 734};
} // namespace

TEST (BandLimitedTables, RowsMatchTheSeriesSummedDirectly)
{
    for (auto wave : {Wave::triangle, Wave::saw})
        for (int r : checkedRows)
        {
            const auto expected = directRow (wave, r);
            const float* row = tables().row (wave == Wave::saw ? tables().saw : tables().tri, r);
            for (int n = 0; n < rowLength; ++n)
                ASSERT_NEAR (row[n], expected[n], 2.0e-6)
                    << (wave == Wave::saw ? "saw" : "triangle") << " row " << r << " sample " << n;
        }
}

TEST (BandLimitedTables, NoRowHoldsAHarmonicAboveItsLimit)
{
    for (auto wave : {Wave::triangle, Wave::saw})
        for (int r : {1, 2, 5, 10, 50, 200, 510})
        {
            const float* row = tables().row (wave == Wave::saw ? tables().saw : tables().tri, r);
            const std::string name =
                std::string (wave == Wave::saw ? "saw" : "triangle") + "_row_" + std::to_string (r);
            // The triangle has no even harmonics, so an even row's highest present one is r - 1. A
            // triangle row 10 tops out at 9, while a saw row 10 holds harmonic 10.
            const int highestPresent = wave == Wave::saw || r % 2 == 1 ? r : r - 1;
            bool clean = harmonicMagnitude (row, highestPresent) > 1.0e-6;
            // The scan stops at the first harmonic above r that reaches 1e-7, and it is skipped
            // altogether when the top harmonic is missing.
            for (int k = r + 1; k < rowLength / 2 && clean; ++k)
                clean = harmonicMagnitude (row, k) < 1.0e-7;
            // gtest evaluates the streamed message only when the check fails, so the spectrum file
            // is written only for a failing row.
            EXPECT_TRUE (clean) << name << " has harmonics above its limit or lacks its top one; spectrum in "
                                << writeSpectrum (row, name);
        }
}

TEST (BandLimitedTables, RowZeroIsSilentAndEveryOtherRowPeaksAtExactlyOne)
{
    for (const float* table : {tables().tri, tables().saw})
    {
        for (int n = 0; n < rowLength; ++n)
            ASSERT_EQ (table[n], 0.0f);
        for (int r = 1; r < BandLimitedTables::rowCount; ++r)
        {
            const float* row = tables().row (table, r);
            float peak = 0.0f;
            for (int n = 0; n < rowLength; ++n)
                peak = std::max (peak, std::fabs (row[n]));
            // An exact comparison: normalisation has to land some sample on 1.0f itself, not
            // merely near it.
            ASSERT_EQ (peak, 1.0f) << "row " << r;
        }
    }
}

TEST (BandLimitedTables, EvenTriangleRowsRepeatTheRowBelow)
{
    // Harmonic r adds nothing to an even triangle row, so that row has to equal row r - 1 byte for
    // byte.
    for (int r = 2; r < BandLimitedTables::rowCount; r += 2)
        ASSERT_EQ (0, std::memcmp (tables().row (tables().tri, r), tables().row (tables().tri, r - 1),
                                   rowLength * sizeof (float)))
            << "row " << r;
}

TEST (BandLimitedTables, RowsHaveTheOrientationOfTheirWaves)
{
    for (int r : {1, 9, 99, 733})
    {
        const float* triangle = tables().row (tables().tri, r);
        EXPECT_EQ (triangle[0], 0.0f);
        // At n = rowLength / 4 each odd sine term is ±1 with the same sign as its coefficient, so
        // the triangle reaches 1 there and -1 at three quarters.
        EXPECT_NEAR (triangle[rowLength / 4], 1.0f, 1.0e-6) << "triangle row " << r << " peaks at a quarter cycle";
        EXPECT_NEAR (triangle[3 * rowLength / 4], -1.0f, 1.0e-6);

        const float* saw = tables().row (tables().saw, r);
        EXPECT_EQ (saw[0], 0.0f);
        // Every saw term sin (2πkn / rowLength) / k is positive just after n = 0 and negative just
        // before the cycle ends.
        EXPECT_GT (saw[1], 0.0f) << "saw row " << r << " rises at the start of the cycle";
        EXPECT_LT (saw[rowLength - 1], 0.0f) << "saw row " << r << " ends below zero";
    }
}
