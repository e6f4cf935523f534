/*
 * Checks the FFT class's real transforms against a double-precision transform computed straight
 * from its definition. Each result layout is read through a pair of bin readers and compared bin
 * by bin within a tolerance that grows with the size: mayer_realfft keeps R[k] at k and I[k] at n
 * − k, while rdft packs each pair at 2k, 2k + 1 with R[n/2] in slot 1. Other tests pin down the
 * tables. ooura_init prepares a power-of-two size, rounding 100 down to 64, refusing anything
 * below 64 and keeping the larger tables when a smaller size is asked for. useSharedTables hands
 * out one unwritten set per size, and realfftOfZeroPadded must match the Mayer bins bit for bit.
 */
#include "Common/Math/FFT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

struct Spectrum
{
    std::vector<double> re, im; // bins 0 .. n/2
};

/** The real DFT straight from its definition, in double precision: R[k] = Σ x cos, I[k] = Σ x sin. */
Spectrum naiveDft (const std::vector<float>& x)
{
    const size_t n = x.size();
    // The angles are tabulated once per size so that every product j·k can be reduced modulo n to
    // an exact index rather than passing a large argument to cos and sin.
    std::vector<double> cosines (n), sines (n);
    for (size_t j = 0; j < n; ++j)
    {
        cosines[j] = std::cos (twoPi * static_cast<double> (j) / static_cast<double> (n));
        sines[j] = std::sin (twoPi * static_cast<double> (j) / static_cast<double> (n));
    }
    Spectrum s{std::vector<double> (n / 2 + 1), std::vector<double> (n / 2 + 1)};
    for (size_t k = 0; k <= n / 2; ++k)
        for (size_t j = 0; j < n; ++j)
        {
            // (j * k) % n reduces the angle 2πjk/n to one period: for n 8, j 3 and k 3 it looks up
            // index 9 % 8 = 1. The sine is added, not subtracted, so I[k] carries the sign the
            // transforms under test produce.
            s.re[k] += x[j] * cosines[(j * k) % n];
            s.im[k] += x[j] * sines[(j * k) % n];
        }
    return s;
}

std::vector<float> randomSignal (int n, unsigned seed)
{
    // Seeded so each size gets the same input on every run.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> x (static_cast<size_t> (n));
    for (auto& v : x)
        v = uniform (rng);
    return x;
}

/** Reads bin k of the Mayer layout: R[k] at k, I[k] at n - k (none at 0 and n/2). */
double mayerRe (const std::vector<float>& d, size_t k)
{
    return d[k];
}

double mayerIm (const std::vector<float>& d, size_t k)
{
    // Bin n/2 has no imaginary slot: index n/2 holds R[n/2], so its imaginary part reads as zero,
    // as does bin 0's.
    return (k == 0 || k == d.size() / 2) ? 0.0 : d[d.size() - k];
}

/** Reads bin k of the package's layout: R[k], I[k] at 2k, 2k + 1; R[n/2] at 1. */
double packageRe (const std::vector<float>& a, size_t k)
{
    // Bins 0 and n/2 have zero imaginary parts, so the package stores R[n/2] in slot 1, where I[0]
    // would otherwise sit.
    return k == 0 ? a[0] : (k == a.size() / 2 ? a[1] : a[2 * k]);
}

double packageIm (const std::vector<float>& a, size_t k)
{
    return (k == 0 || k == a.size() / 2) ? 0.0 : a[2 * k + 1];
}

using BinReader = double (*) (const std::vector<float>&, size_t);

/** Rounding error grows with √n and log2 n; inputs lie in -1..1. Measured: about a quarter of this. */
double tolerance (int n)
{
    // For n 1024 this gives 1e-7 · 32 · 10 = 3.2e-6.
    return 1.0e-7 * std::sqrt (static_cast<double> (n)) * std::log2 (static_cast<double> (n));
}

::testing::AssertionResult matchesDefinition (const std::vector<float>& result, BinReader re, BinReader im,
                                              const Spectrum& expected, double tolerance)
{
    // Only bins 0 .. n/2 are compared; the first bin out of tolerance is reported with both
    // values.
    for (size_t k = 0; k < expected.re.size(); ++k)
        if (std::abs (re (result, k) - expected.re[k]) > tolerance ||
            std::abs (im (result, k) - expected.im[k]) > tolerance)
            return ::testing::AssertionFailure()
                   << "bin " << k << " is (" << re (result, k) << ", " << im (result, k) << "), the definition gives ("
                   << expected.re[k] << ", " << expected.im[k] << ")";
    return ::testing::AssertionSuccess();
}

// Every power of two from 64 to 8192.
const std::vector<int> allSizes{64, 128, 256, 512, 1024, 2048, 4096, 8192};
} // namespace

TEST (FFT, MayerLayoutOfAUnitImpulseIsFlatRealAndZeroImaginary)
{
    // A fresh FFT with no ooura_init call; an impulse at 0 gives R[k] = 1 at indices 0 .. n/2 and
    // zero imaginary parts above them.
    for (int n : {64, 4096})
    {
        FFT fft;
        std::vector<float> data (static_cast<size_t> (n), 0.0f);
        data[0] = 1.0f;
        fft.mayer_realfft (n, data.data());
        for (int k = 0; k < n; ++k)
            EXPECT_FLOAT_EQ (data[static_cast<size_t> (k)], k <= n / 2 ? 1.0f : 0.0f) << "n " << n << ", index " << k;
    }
}

TEST (FFT, OneCycleOfCosineAndSineLandsInTheFirstBinWithThePackagesSign)
{
    struct Case
    {
        const char* name;
        // A phase of π/2 turns the cosine into sin (2πj/n), whose energy lands in I[1] at index n
        // − 1.
        double phase; // cos (2πj/n - phase)
        size_t index;
    };
    const int n = 1024;
    for (const auto& c : {Case{"cosine", 0.0, 1}, Case{"sine", twoPi / 4.0, n - 1}})
    {
        FFT fft;
        std::vector<float> data (n);
        for (int j = 0; j < n; ++j)
            data[static_cast<size_t> (j)] = static_cast<float> (std::cos (twoPi * j / n - c.phase));
        fft.mayer_realfft (n, data.data());
        for (size_t i = 0; i < data.size(); ++i)
            EXPECT_NEAR (data[i], i == c.index ? n / 2 : 0.0, 1.0e-3) << c.name << ", index " << i;
    }
}

TEST (FFT, MayerLayoutAgreesWithTheDefinitionAtEverySize)
{
    FFT fft;
    // Prepared once for the largest size; the loop then runs downward, so every smaller size
    // reuses tables built for 8192.
    ASSERT_TRUE (fft.ooura_init (8192));
    // Largest first: the smaller sizes then run on tables built for 8192.
    for (auto it = allSizes.rbegin(); it != allSizes.rend(); ++it)
    {
        const int n = *it;
        const auto x = randomSignal (n, 1000u + static_cast<unsigned> (n));
        auto data = x;
        fft.mayer_realfft (n, data.data());
        EXPECT_TRUE (matchesDefinition (data, mayerRe, mayerIm, naiveDft (x), tolerance (n))) << "n " << n;
    }
}

TEST (FFT, PackageLayoutAgreesWithTheDefinitionWithTablesGrownOnTheWay)
{
    FFT fft;
    ASSERT_TRUE (fft.ooura_init (8192));
    // The caller's own tables, sized as the package asks for the largest size and empty at first.
    std::vector<int> ip (2 + 64, 0);
    // w holds n/2 floats for the largest size, and ip starts zeroed so the first transform fills
    // both tables.
    std::vector<float> w (8192 / 2, 0.0f);
    // The sizes rise and fall, starting below 64, so rdft must work with whatever a previous size
    // left in the caller's tables.
    for (int n : {8, 16, 32, 64, 128, 1024, 512, 4096, 8192, 2048})
    {
        const auto x = randomSignal (n, 2000u + static_cast<unsigned> (n));
        auto a = x;
        fft.rdft (n, 1, a.data(), ip.data(), w.data());
        EXPECT_TRUE (matchesDefinition (a, packageRe, packageIm, naiveDft (x), tolerance (n))) << "n " << n;
    }
}

TEST (FFT, InverseRealTransformScaledByTwoOverNRestoresTheSignal)
{
    FFT fft;
    ASSERT_TRUE (fft.ooura_init (8192));
    for (int n : {8, 64, 512, 2048, 4096, 8192})
    {
        const auto x = randomSignal (n, 3000u + static_cast<unsigned> (n));
        auto a = x;
        // The forward and inverse transforms are unscaled, so the round trip returns the signal
        // multiplied by n/2.
        fft.rdft (n, 1, a.data(), fft.bitReversalWork, fft.trigTable);
        fft.rdft (n, -1, a.data(), fft.bitReversalWork, fft.trigTable);
        for (size_t j = 0; j < x.size(); ++j)
            ASSERT_NEAR (a[j] * 2.0 / n, x[j], 1.0e-6 * std::log2 (n)) << "n " << n << ", sample " << j;
    }
}

TEST (FFT, InverseRealTransformFollowsThePackagesFormula)
{
    // a[j] = (R[0] + R[n/2] cos (πj)) / 2 + Σ R[k] cos (2πjk/n) + I[k] sin (2πjk/n), for any spectrum.
    const int n = 256;
    FFT fft;
    ASSERT_TRUE (fft.ooura_init (n));
    // Random values serve here as a packed spectrum, with spectrum[1] standing for R[n/2].
    const auto spectrum = randomSignal (n, 77u);
    auto a = spectrum;
    fft.rdft (n, -1, a.data(), fft.bitReversalWork, fft.trigTable);
    for (int j = 0; j < n; ++j)
    {
        // cos (twoPi · j / 2) is cos (πj), which alternates +1 and −1.
        double expected = 0.5 * (spectrum[0] + spectrum[1] * std::cos (twoPi * j / 2.0));
        for (int k = 1; k < n / 2; ++k)
            expected +=
                spectrum[2 * k] * std::cos (twoPi * j * k / n) + spectrum[2 * k + 1] * std::sin (twoPi * j * k / n);
        ASSERT_NEAR (a[static_cast<size_t> (j)], expected, tolerance (n)) << "sample " << j;
    }
}

TEST (FFT, SizesItCannotTransformLeaveTheDataUnchanged)
{
    struct Case
    {
        const char* name;
        int n;
    };
    FFT fft;
    ASSERT_TRUE (fft.ooura_init (8192));
    for (const auto& c : {Case{"32, below the smallest prepared size", 32}, Case{"not a power of two", 100},
                          Case{"zero", 0}, Case{"negative", -64}})
    {
        // The buffer holds 128 samples whatever n is, so a write anywhere inside it would show.
        auto data = randomSignal (128, 5u);
        const auto before = data;
        fft.mayer_realfft (c.n, data.data());
        EXPECT_EQ (data, before) << c.name;
    }

    FFT small;
    // Prepared only up to 1024, so a 2048-point rdft must leave the data untouched.
    ASSERT_TRUE (small.ooura_init (1024));
    auto data = randomSignal (2048, 6u);
    const auto before = data;
    small.rdft (2048, 1, data.data(), small.bitReversalWork, small.trigTable);
    EXPECT_EQ (data, before) << "rdft above the prepared size";
}

TEST (FFT, TablesGrowForALargerSizeAndAreReusedForSmallerOnes)
{
    FFT fft;
    // 63 lies below the smallest size of 64, so the call fails and nothing is prepared.
    EXPECT_FALSE (fft.ooura_init (63));
    EXPECT_EQ (fft.preparedSize, 0);

    ASSERT_TRUE (fft.ooura_init (100));
    // 100 is rounded down to the power of two 64.
    EXPECT_EQ (fft.preparedSize, 64);

    ASSERT_TRUE (fft.ooura_init (4096));
    EXPECT_EQ (fft.preparedSize, 4096);
    EXPECT_EQ (fft.bitReversalBytes, static_cast<int> ((2 + 64) * sizeof (int)));
    EXPECT_EQ (fft.bitReversalWork[0], 0) << "new tables wait to be filled by the next transform";

    auto data = randomSignal (4096, 9u);
    fft.mayer_realfft (4096, data.data());
    // ip[0] holds n/4 once a transform has filled the tables: 4096 / 4 = 1024.
    EXPECT_EQ (fft.bitReversalWork[0], 4096 / 4) << "the transform filled the tables";

    ASSERT_TRUE (fft.ooura_init (8192));
    EXPECT_EQ (fft.preparedSize, 8192);
    // Growing replaces the tables, so ip[0] is back to 0 until the next transform fills them.
    EXPECT_EQ (fft.bitReversalWork[0], 0) << "grown tables are filled afresh";
    const int* ip = fft.bitReversalWork;
    const float* w = fft.trigTable;

    // A smaller request keeps the 8192 tables, at the same addresses.
    ASSERT_TRUE (fft.ooura_init (2048));
    EXPECT_EQ (fft.preparedSize, 8192);
    EXPECT_EQ (fft.bitReversalWork, ip);
    EXPECT_EQ (fft.trigTable, w);
}

TEST (FFT, SharedTablesGiveTheSameSpectraAsTablesOfItsOwnAtEverySizeAndStayUnwritten)
{
    FFT shared;
    ASSERT_TRUE (shared.useSharedTables (8192));
    EXPECT_EQ (shared.preparedSize, 8192);
    // Snapshots of the shared ip (2 + 64 ints) and w (8192 / 2 floats), compared after all the
    // transforms to show that none of them wrote to the tables.
    const std::vector<int> ipBefore (shared.bitReversalWork, shared.bitReversalWork + 2 + 64);
    const std::vector<float> wBefore (shared.trigTable, shared.trigTable + 4096);

    // Another size in between has tables of its own and must leave these alone.
    FFT other;
    ASSERT_TRUE (other.useSharedTables (1024));
    EXPECT_NE (other.trigTable, shared.trigTable);

    // Each size is compared exactly, in both layouts, with an FFT using tables of its own.
    for (int n = 64; n <= 8192; n *= 2)
    {
        FFT own;
        ASSERT_TRUE (own.ooura_init (n));
        auto expected = randomSignal (n, static_cast<unsigned> (n));
        auto data = expected;
        own.mayer_realfft (n, expected.data());
        shared.mayer_realfft (n, data.data());
        EXPECT_EQ (data, expected) << n << " points (Mayer layout)";

        // other is prepared only up to 1024, so larger sizes are skipped for it.
        if (n <= 1024)
        {
            auto viaOther = randomSignal (n, static_cast<unsigned> (n));
            other.mayer_realfft (n, viaOther.data());
            EXPECT_EQ (viaOther, expected) << n << " points through the smaller shared tables";
        }

        auto packed = randomSignal (n, static_cast<unsigned> (n) + 1u);
        auto packedExpected = packed;
        own.rdft (n, 1, packedExpected.data(), own.bitReversalWork, own.trigTable);
        shared.rdft (n, 1, packed.data(), shared.bitReversalWork, shared.trigTable);
        EXPECT_EQ (packed, packedExpected) << n << " points (package layout)";
    }

    EXPECT_EQ (std::vector<int> (shared.bitReversalWork, shared.bitReversalWork + 2 + 64), ipBefore);
    EXPECT_EQ (std::vector<float> (shared.trigTable, shared.trigTable + 4096), wBefore);

    FFT second;
    ASSERT_TRUE (second.useSharedTables (8192));
    EXPECT_EQ (second.trigTable, shared.trigTable) << "one set of tables per size in the process";
    EXPECT_NE (second.bitReversalWork, nullptr);

    // Growing past the shared size takes tables of its own, filled by the next transform.
    ASSERT_TRUE (second.ooura_init (16384));
    EXPECT_NE (second.trigTable, shared.trigTable);
    auto grown = randomSignal (16384, 3u);
    second.mayer_realfft (16384, grown.data());
    // Transforming on the grown private tables must still leave the shared 8192 tables as they
    // were.
    EXPECT_EQ (std::vector<float> (shared.trigTable, shared.trigTable + 4096), wBefore);
}

TEST (FFT, AZeroPaddedTransformGivesTheMayerBinsBitForBitInBinOrderAndReadsOnlyItsSamples)
{
    // Compares bit patterns, so +0 and −0 differ and any NaN fails a match.
    const auto bits = [] (float x)
    {
        std::uint32_t b = 0;
        std::memcpy (&b, &x, sizeof b);
        return b;
    };
    FFT fft;
    ASSERT_TRUE (fft.useSharedTables (8192));
    // Signed and exact zeros too: a zero taken for granted could flip the sign of a bin that comes out zero.
    enum class Signal
    {
        noiseWithZeros,
        negativeZeros,
        impulseAmongNegativeZeros
    };
    const Signal signals[]{Signal::noiseWithZeros, Signal::negativeZeros, Signal::impulseAmongNegativeZeros};
    // run / 8 selects the signal and run % 8 the size: 64 << 0 .. 7 covers 64 to 8192.
    for (int run = 0; run < 3 * 8; ++run)
    {
        const Signal signal = signals[run / 8];
        const int n = 64 << (run % 8);
        const size_t half = static_cast<size_t> (n / 2);
        // Only n/2 samples are given; the upper half of the transform input is taken as zero.
        auto samples = randomSignal (n / 2, static_cast<unsigned> (n) + 7u);
        for (size_t i = 0; i < half; ++i)
            if (signal != Signal::noiseWithZeros || i % 5 == 0)
                samples[i] = i % 10 == 0 && signal == Signal::noiseWithZeros ? 0.0f : -0.0f;
        // A huge value at index 1, or −0 for the all-negative-zero signal.
        samples[1] = signal == Signal::negativeZeros ? -0.0f : 1.0e30f;
        samples[3] = signal == Signal::noiseWithZeros ? -1.0e-30f : samples[3];

        // The reference pads the samples with +0 up to n and runs them through mayer_realfft.
        std::vector<float> expected (static_cast<size_t> (n), 0.0f);
        std::copy (samples.begin(), samples.end(), expected.begin());
        fft.mayer_realfft (n, expected.data());

        // Past the samples, the scratch and past the outputs lie values the transform must neither read nor write.
        const float guard = std::numeric_limits<float>::quiet_NaN();
        std::vector<float> input (samples);
        // NaN guards fill the upper half of the input and the whole scratch buffer, so any read of
        // them would turn the bins to NaN.
        input.resize (static_cast<size_t> (n), guard);
        std::vector<float> scratch (static_cast<size_t> (n), guard);
        // The outputs have room for n/2 + 1 bins, but only 0 .. n/2 − 1 may be written: slot half
        // must still hold its NaN afterwards.
        std::vector<float> re (half + 1, guard), im (half + 1, guard);
        fft.realfftOfZeroPadded (n, input.data(), scratch.data(), re.data(), im.data());

        EXPECT_TRUE (std::equal (samples.begin(), samples.end(), input.begin())) << n << " points";
        // I[0] must come out as +0, not −0.
        EXPECT_EQ (bits (im[0]), bits (0.0f)) << n << " points";
        for (size_t k = 0; k < half; ++k)
        {
            ASSERT_EQ (bits (re[k]), bits (expected[k]))
                << n << " points, R[" << k << "], signal " << static_cast<int> (signal);
            if (k > 0)
            {
                // I[k] is read from index n − k of the Mayer layout.
                ASSERT_EQ (bits (im[k]), bits (expected[static_cast<size_t> (n) - k]))
                    << n << " points, I[" << k << "], signal " << static_cast<int> (signal);
            }
        }
        EXPECT_TRUE (std::isnan (re[half]) && std::isnan (im[half])) << n << " points";
    }
}
