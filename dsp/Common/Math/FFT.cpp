#include "FFT.h"

#include "VectorClones.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

// The butterflies of a group write to streams at offsets the compiler cannot prove apart; telling it
// that the iterations are independent lets it vectorise them. Clang's undefined-behaviour checks keep the loops
// scalar whatever it is told, and it would warn that the hint went unheeded.
#if defined(__clang__)
#if __has_feature(undefined_behavior_sanitizer)
#define INDEPENDENT_ITERATIONS
#else
#define INDEPENDENT_ITERATIONS _Pragma ("clang loop vectorize(assume_safety)")
#endif
#elif defined(__GNUC__)
#define INDEPENDENT_ITERATIONS _Pragma ("GCC ivdep")
#else
#define INDEPENDENT_ITERATIONS
#endif

// The passes are compiled for the baseline and for AVX2 with FMA (most of the gap to vendor FFTs is vector
// width); the kernels they call are inlined into each clone.
#define KERNEL ALWAYS_INLINE

namespace
{
constexpr double pi = 3.14159265358979323846;

bool isPowerOfTwo (int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

int log2Of (int n)
{
    int bits = 0;
    while ((1 << (bits + 1)) <= n)
        ++bits;
    return bits;
}

/** The quarter-wave table cos (2πp/S), p < S/4, of size S among the complex transform's tables: the
    tables for 2·nw, nw, nw/2, ... follow each other from w[0], each half as long as the one before. */
template <typename Float> Float* levelTable (int S, int nw, Float* w)
{
    return w + nw - S / 2;
}

/** The stages that follow the first radix-4 stage of a complex transform of N >= 4 points: radix 8 as
    far as the remaining log2 N - 2 bits allow, radix 4 for a remainder of 2 bits (twice for a remainder
    of 1), and radix 2 alone when a single bit remains. Radix 8 needs fewer passes over the data. */
struct StagePlan
{
    int radix4 = 0, radix8 = 0, radix2 = 0;

    explicit StagePlan (int N)
    {
        const int remaining = log2Of (N) - 2;
        if (remaining == 1)
            radix2 = 1;
        else if (remaining % 3 == 1)
            radix4 = 2;
        else if (remaining % 3 == 2)
            radix4 = 1;
        radix8 = (remaining - 2 * radix4 - radix2) / 3;
    }

    int count() const { return 1 + radix4 + radix8 + radix2; }
};

/** One radix-4 butterfly on the split values a, b, c, d (exponent +2πi): returns the four outputs, the
    last three multiplied by the twiddles w1, w2, w3. */
struct Radix4Out
{
    float r0, i0, r1, i1, r2, i2, r3, i3;
};

KERNEL Radix4Out radix4 (float ar, float ai, float br, float bi, float cr, float ci, float dr, float di, float w1r,
                         float w1i, float w2r, float w2i, float w3r, float w3i)
{
    const float t0r = ar + cr, t0i = ai + ci;
    const float t1r = ar - cr, t1i = ai - ci;
    const float t2r = br + dr, t2i = bi + di;
    // i · (b - d)
    const float t3r = di - bi, t3i = br - dr;

    const float u1r = t1r + t3r, u1i = t1i + t3i;
    const float u2r = t0r - t2r, u2i = t0i - t2i;
    const float u3r = t1r - t3r, u3i = t1i - t3i;

    return {t0r + t2r,
            t0i + t2i,
            w1r * u1r - w1i * u1i,
            w1r * u1i + w1i * u1r,
            w2r * u2r - w2i * u2i,
            w2r * u2i + w2i * u2r,
            w3r * u3r - w3i * u3i,
            w3r * u3i + w3i * u3r};
}

// The kernels below take each stream as a restrict parameter: GCC honours restrict only there, and
// without it the stages would not vectorise.

KERNEL void storeRadix4 (float* yr, float* yi, const Radix4Out& y)
{
    yr[0] = y.r0;
    yi[0] = y.i0;
    yr[1] = y.r1;
    yi[1] = y.i1;
    yr[2] = y.r2;
    yi[2] = y.i2;
    yr[3] = y.r3;
    yi[3] = y.i3;
}

/** First radix-4 stage (stride 1): reads the source, interleaved (re, im pairs, sourceStride 2) or
    split (sourceStride 1), and writes the split output. Twiddles w^p, w^2p, w^3p with w = exp (2πi/N);
    w^p comes from the quarter-wave table of size N (cos at p, sin at N/4 - p), its square and cube are
    computed. With upperHalfZero the second half of the source is not read but taken as zeros: literal zeros,
    which the compiler folds only where IEEE arithmetic allows, so the output is bit for bit that of real ones. */
template <int sourceStride, bool upperHalfZero = false>
KERNEL void firstRadix4Stage (int N, const float* __restrict sourceRe, const float* __restrict sourceIm,
                              float* __restrict yr, float* __restrict yi, const float* __restrict table)
{
    const int m = N / 4;
    const std::ptrdiff_t ms = sourceStride * m;
    const auto upper = [&] (const float* x, std::ptrdiff_t k) { return upperHalfZero ? 0.0f : x[k]; };
    storeRadix4 (yr, yi,
                 radix4 (sourceRe[0], sourceIm[0], sourceRe[ms], sourceIm[ms], upper (sourceRe, 2 * ms),
                         upper (sourceIm, 2 * ms), upper (sourceRe, 3 * ms), upper (sourceIm, 3 * ms), 1.0f, 0.0f, 1.0f,
                         0.0f, 1.0f, 0.0f));
    for (int p = 1; p < m; ++p)
    {
        const std::ptrdiff_t k = sourceStride * p;
        const float w1r = table[p], w1i = table[m - p];
        const float w2r = w1r * w1r - w1i * w1i, w2i = 2.0f * w1r * w1i;
        const float w3r = w1r * w2r - w1i * w2i, w3i = w1r * w2i + w1i * w2r;
        storeRadix4 (yr + 4 * p, yi + 4 * p,
                     radix4 (sourceRe[k], sourceIm[k], sourceRe[k + ms], sourceIm[k + ms], upper (sourceRe, k + 2 * ms),
                             upper (sourceIm, k + 2 * ms), upper (sourceRe, k + 3 * ms), upper (sourceIm, k + 3 * ms),
                             w1r, w1i, w2r, w2i, w3r, w3i));
    }
}

/** One group of a later radix-4 stage: s butterflies sharing the twiddles (w1, w2, w3), inputs ms apart,
    each output in its own stream. A positive fixedS makes the group length a constant, so that short
    groups become straight vector code. */
template <int fixedS>
KERNEL void radix4Group (int s, std::ptrdiff_t ms, const float* __restrict xr, const float* __restrict xi,
                         float* __restrict y0r, float* __restrict y0i, float* __restrict y1r, float* __restrict y1i,
                         float* __restrict y2r, float* __restrict y2i, float* __restrict y3r, float* __restrict y3i,
                         float w1r, float w1i, float w2r, float w2i, float w3r, float w3i)
{
    const int count = fixedS > 0 ? fixedS : s;
    for (int q = 0; q < count; ++q)
    {
        const auto y = radix4 (xr[q], xi[q], xr[q + ms], xi[q + ms], xr[q + 2 * ms], xi[q + 2 * ms], xr[q + 3 * ms],
                               xi[q + 3 * ms], w1r, w1i, w2r, w2i, w3r, w3i);
        y0r[q] = y.r0;
        y0i[q] = y.i0;
        y1r[q] = y.r1;
        y1i[q] = y.i1;
        y2r[q] = y.r2;
        y2i[q] = y.i2;
        y3r[q] = y.r3;
        y3i[q] = y.i3;
    }
}

/** A radix-4 stage of stride s >= 4 (fixedS when positive) over sub-transforms of L = N/s points:
    vectorised over the s butterflies of each group, whose twiddles are scalars. */
template <int fixedS>
KERNEL void laterRadix4Stage (int N, int s, const float* xr, const float* xi, float* yr, float* yi, const float* table)
{
    if (fixedS > 0)
        s = fixedS;
    const int m = N / s / 4;
    const std::ptrdiff_t ms = static_cast<std::ptrdiff_t> (m) * s;
    for (int p = 0; p < m; ++p)
    {
        // p = 0 would read the sine one past the table: its twiddles are 1.
        const float w1r = p == 0 ? 1.0f : table[p], w1i = p == 0 ? 0.0f : table[m - p];
        const float w2r = w1r * w1r - w1i * w1i, w2i = 2.0f * w1r * w1i;
        const float w3r = w1r * w2r - w1i * w2i, w3i = w1r * w2i + w1i * w2r;
        float* y0r = yr + 4 * s * p;
        float* y0i = yi + 4 * s * p;
        radix4Group<fixedS> (s, ms, xr + s * p, xi + s * p, y0r, y0i, y0r + s, y0i + s, y0r + 2 * s, y0i + 2 * s,
                             y0r + 3 * s, y0i + 3 * s, w1r, w1i, w2r, w2i, w3r, w3i);
    }
}

/** The eight-point DFT with exponent +2πi/8 of the split values a: Y[k] = Σ a[t] exp (2πitk/8). */
struct Radix8Out
{
    float r[8], i[8];
};

KERNEL void dft4 (float a0r, float a0i, float a1r, float a1i, float a2r, float a2i, float a3r, float a3i, float* yr,
                  float* yi, int stride)
{
    const float t0r = a0r + a2r, t0i = a0i + a2i, t1r = a0r - a2r, t1i = a0i - a2i;
    const float t2r = a1r + a3r, t2i = a1i + a3i, t3r = a3i - a1i, t3i = a1r - a3r;
    yr[0] = t0r + t2r;
    yi[0] = t0i + t2i;
    yr[stride] = t1r + t3r;
    yi[stride] = t1i + t3i;
    yr[2 * stride] = t0r - t2r;
    yi[2 * stride] = t0i - t2i;
    yr[3 * stride] = t1r - t3r;
    yi[3 * stride] = t1i - t3i;
}

KERNEL Radix8Out dft8 (const float* ar, const float* ai)
{
    const float h = 0.70710678118654752f; // cos (π/4)
    float ur[4], ui[4], vr[4], vi[4];
    for (int t = 0; t < 4; ++t)
    {
        ur[t] = ar[t] + ar[t + 4];
        ui[t] = ai[t] + ai[t + 4];
        vr[t] = ar[t] - ar[t + 4];
        vi[t] = ai[t] - ai[t + 4];
    }
    // The differences turned by exp (2πit/8) give the odd outputs, the sums the even ones.
    const float v1r = h * (vr[1] - vi[1]), v1i = h * (vr[1] + vi[1]);
    const float v2r = -vi[2], v2i = vr[2];
    const float v3r = -h * (vr[3] + vi[3]), v3i = h * (vr[3] - vi[3]);
    Radix8Out y;
    dft4 (ur[0], ui[0], ur[1], ui[1], ur[2], ui[2], ur[3], ui[3], y.r, y.i, 2);
    dft4 (vr[0], vi[0], v1r, v1i, v2r, v2i, v3r, v3i, y.r + 1, y.i + 1, 2);
    return y;
}

/** One radix-8 group of a later stage: s butterflies sharing the twiddles w^k (k = 1..7 in wr, wi),
    inputs ms apart, output k at yr/yi + k·s. A positive fixedS makes the group length a constant. */
template <int fixedS>
KERNEL void radix8Group (int s, std::ptrdiff_t ms, const float* __restrict xr, const float* __restrict xi,
                         float* __restrict yr, float* __restrict yi, const float* wr, const float* wi)
{
    const int count = fixedS > 0 ? fixedS : s;
    const std::ptrdiff_t stride = count;
    float twr[8], twi[8];
    for (int k = 0; k < 8; ++k)
    {
        twr[k] = wr[k];
        twi[k] = wi[k];
    }
    INDEPENDENT_ITERATIONS
    for (int q = 0; q < count; ++q)
    {
        float ar[8], ai[8];
        for (int t = 0; t < 8; ++t)
        {
            ar[t] = xr[q + t * ms];
            ai[t] = xi[q + t * ms];
        }
        const auto y = dft8 (ar, ai);
        yr[q] = y.r[0];
        yi[q] = y.i[0];
        for (int k = 1; k < 8; ++k)
        {
            yr[q + k * stride] = twr[k] * y.r[k] - twi[k] * y.i[k];
            yi[q + k * stride] = twr[k] * y.i[k] + twi[k] * y.r[k];
        }
    }
}

/** A radix-8 stage of stride s >= 4 (fixedS when positive) over sub-transforms of L = N/s points. */
template <int fixedS>
KERNEL void laterRadix8Stage (int N, int s, const float* xr, const float* xi, float* yr, float* yi, const float* table)
{
    if (fixedS > 0)
        s = fixedS;
    const int L = N / s;
    const int m = L / 8;
    const std::ptrdiff_t ms = static_cast<std::ptrdiff_t> (m) * s;
    // w = exp (2πi/L): the quarter-wave table of size L has L/4 = 2m entries.
    for (int p = 0; p < m; ++p)
    {
        float wr[8], wi[8];
        wr[0] = 1.0f;
        wi[0] = 0.0f;
        wr[1] = p == 0 ? 1.0f : table[p];
        wi[1] = p == 0 ? 0.0f : table[2 * m - p];
        for (int k = 2; k < 8; ++k)
        {
            wr[k] = wr[k - 1] * wr[1] - wi[k - 1] * wi[1];
            wi[k] = wr[k - 1] * wi[1] + wi[k - 1] * wr[1];
        }
        radix8Group<fixedS> (s, ms, xr + s * p, xi + s * p, yr + 8 * s * p, yi + 8 * s * p, wr, wi);
    }
}

// The stages as the transform calls them (plain functions: clones cannot be templates).

VECTOR_CLONES void firstStageFromInterleaved (int N, const float* source, float* yr, float* yi, const float* table)
{
    firstRadix4Stage<2> (N, source, source + 1, yr, yi, table);
}

VECTOR_CLONES void firstStageFromInterleavedLowerHalf (int N, const float* source, float* yr, float* yi,
                                                       const float* table)
{
    firstRadix4Stage<2, true> (N, source, source + 1, yr, yi, table);
}

VECTOR_CLONES void firstStageFromSplit (int N, const float* source, float* yr, float* yi, const float* table)
{
    firstRadix4Stage<1> (N, source, source + N, yr, yi, table);
}

VECTOR_CLONES void radix4Stage (int N, int s, const float* xr, const float* xi, float* yr, float* yi,
                                const float* table)
{
    if (s == 4)
        laterRadix4Stage<4> (N, s, xr, xi, yr, yi, table);
    else
        laterRadix4Stage<0> (N, s, xr, xi, yr, yi, table);
}

VECTOR_CLONES void radix8Stage (int N, int s, const float* xr, const float* xi, float* yr, float* yi,
                                const float* table)
{
    if (s == 4)
        laterRadix8Stage<4> (N, s, xr, xi, yr, yi, table);
    else
        laterRadix8Stage<0> (N, s, xr, xi, yr, yi, table);
}

/** The last stage when log2 N is odd: radix 2 over two halves, no twiddles. */
VECTOR_CLONES void lastRadix2Stage (int s, const float* __restrict xr, const float* __restrict xi,
                                    float* __restrict y0r, float* __restrict y0i, float* __restrict y1r,
                                    float* __restrict y1i)
{
    for (int q = 0; q < s; ++q)
    {
        const float ar = xr[q], ai = xi[q], br = xr[q + s], bi = xi[q + s];
        y0r[q] = ar + br;
        y0i[q] = ai + bi;
        y1r[q] = ar - br;
        y1i[q] = ai - bi;
    }
}

/** The real pass of the forward transform for one bin pair k, N - k (0 < k < N/2), from the complex
    transform Z of the even/odd sample pairs: with E = Z[k] + conj Z[N - k], D = Z[k] - conj Z[N - k] and
    F = i · exp (2πik/n) · D, X[k] = (E - F) / 2 and X[N - k] = conj (E + F) / 2. */
struct BinPair
{
    float lowRe, lowIm, highRe, highIm;
};

KERNEL BinPair realPassPair (float c, float s, float ar, float ai, float br, float bi)
{
    const float er = ar + br, ei = ai - bi;
    const float dr = ar - br, di = ai + bi;
    const float fr = -(c * di + s * dr), fi = c * dr - s * di;
    return {0.5f * (er - fr), 0.5f * (ei - fi), 0.5f * (er + fr), -0.5f * (ei + fi)};
}

// In the passes below, with 0 < k < h = N/2, "low" streams are indexed by k and "high" ones by h - k:
// the high streams start h bins before their pair, so that no two streams share a base pointer.

/** Real pass into the Mayer layout: R[k] at k, I[k] at n - k. */
VECTOR_CLONES void realPassMayer (int h, const float* __restrict zrLow, const float* __restrict zrHigh,
                                  const float* __restrict ziLow, const float* __restrict ziHigh,
                                  const float* __restrict table, float* __restrict reLow, float* __restrict reHigh,
                                  float* __restrict imOfLow, float* __restrict imOfHigh)
{
    for (int k = 1; k < h; ++k)
    {
        const auto x = realPassPair (table[k], table[h - k], zrLow[k], ziLow[k], zrHigh[h - k], ziHigh[h - k]);
        reLow[k] = x.lowRe;
        imOfLow[h - k] = x.lowIm;
        reHigh[h - k] = x.highRe;
        imOfHigh[k] = x.highIm;
    }
}

/** Real pass into the Mayer layout in place, from the split Z held in the same buffer: every stream is
    read and written at the same positions. */
VECTOR_CLONES void realPassMayerInPlace (int h, float* __restrict reLow, float* __restrict reHigh,
                                         float* __restrict imLow, float* __restrict imHigh,
                                         const float* __restrict table)
{
    for (int k = 1; k < h; ++k)
    {
        const auto x = realPassPair (table[k], table[h - k], reLow[k], imLow[k], reHigh[h - k], imHigh[h - k]);
        reLow[k] = x.lowRe;
        reHigh[h - k] = x.highRe;
        imHigh[h - k] = x.lowIm;
        imLow[k] = x.highIm;
    }
}

/** Real pass into split arrays in bin order: R[k] in re, I[k] in im, for the low bins k and the high ones h - k. */
VECTOR_CLONES void realPassSplit (int h, const float* __restrict zrLow, const float* __restrict zrHigh,
                                  const float* __restrict ziLow, const float* __restrict ziHigh,
                                  const float* __restrict table, float* __restrict reLow, float* __restrict reHigh,
                                  float* __restrict imLow, float* __restrict imHigh)
{
    for (int k = 1; k < h; ++k)
    {
        const auto x = realPassPair (table[k], table[h - k], zrLow[k], ziLow[k], zrHigh[h - k], ziHigh[h - k]);
        reLow[k] = x.lowRe;
        imLow[k] = x.lowIm;
        reHigh[h - k] = x.highRe;
        imHigh[h - k] = x.highIm;
    }
}

/** The package's layout from the Mayer one: R[k], I[k] interleaved at 2k (R[n/2] at 1). */
VECTOR_CLONES void mayerToPackageLayout (int N, const float* __restrict re, const float* __restrict imFromTop,
                                         float* __restrict a)
{
    for (int k = 1; k < N; ++k)
    {
        a[2 * k] = re[k];
        a[2 * k + 1] = imFromTop[N - k];
    }
}

/** Inverse of the real pass for the bin pairs, from the package's layout, written conjugated (so that the forward
   complex transform computes the inverse one): Z[k] = E + iO and Z[N - k] = conj E + i conj O with E = (X[k] + conj X[N
   - k]) / 2, O = exp (-2πik/n) (X[k] - conj X[N - k]) / 2. */
VECTOR_CLONES void inverseRealPass (int h, const float* __restrict low, const float* __restrict high,
                                    const float* __restrict table, float* __restrict zrLow, float* __restrict zrHigh,
                                    float* __restrict ziLow, float* __restrict ziHigh)
{
    for (int k = 1; k < h; ++k)
    {
        const float c = table[k], s = table[h - k];
        const float ar = low[2 * k], ai = low[2 * k + 1], br = high[2 * (h - k)], bi = -high[2 * (h - k) + 1];
        const float er = 0.5f * (ar + br), ei = 0.5f * (ai + bi);
        const float dr = 0.5f * (ar - br), di = 0.5f * (ai - bi);
        const float orr = c * dr + s * di, oi = c * di - s * dr;
        zrLow[k] = er - oi;
        ziLow[k] = -(ei + orr);
        zrHigh[h - k] = er + oi;
        ziHigh[h - k] = ei - orr;
    }
}
} // namespace

FFT::~FFT()
{
    release();
}

void FFT::release()
{
    if (ownsTables)
    {
        delete[] bitReversalWork;
        delete[] trigTable;
    }
    ownsTables = true;
    delete[] work;
    bitReversalWork = nullptr;
    trigTable = nullptr;
    work = nullptr;
    bitReversalBytes = 0;
    preparedSize = 0;
}

bool FFT::ooura_init (int n)
{
    if (n < 64)
        return false;
    const int bits = log2Of (n);
    const int m = 1 << bits;
    if (preparedSize >= m)
        return true;

    release();
    const int ipCount = 2 + (1 << (bits / 2));
    bitReversalWork = new (std::nothrow) int[ipCount]();
    trigTable = new (std::nothrow) float[m / 2]();
    work = new (std::nothrow) float[m]();
    if (bitReversalWork == nullptr || trigTable == nullptr || work == nullptr)
    {
        release();
        return false;
    }
    bitReversalBytes = ipCount * static_cast<int> (sizeof (int));
    bitReversalWork[0] = 0;
    preparedSize = m;
    return true;
}

bool FFT::useSharedTables (int n)
{
    if (n < 64)
        return false;
    const int bits = log2Of (n);
    const int m = 1 << bits;
    if (preparedSize >= m)
        return true;

    struct Tables
    {
        std::unique_ptr<int[]> ip;
        std::unique_ptr<float[]> w;
    };
    static std::mutex lock;
    static Tables shared[31];

    const std::lock_guard<std::mutex> guard (lock);
    Tables& tables = shared[bits];
    if (tables.ip == nullptr)
    {
        std::unique_ptr<int[]> ip (new (std::nothrow) int[2 + (1 << (bits / 2))]());
        std::unique_ptr<float[]> w (new (std::nothrow) float[m / 2]());
        if (ip == nullptr || w == nullptr)
            return false;
        prepareTables (m, ip.get(), w.get());
        tables = {std::move (ip), std::move (w)};
    }

    release();
    work = new (std::nothrow) float[m]();
    if (work == nullptr)
        return false;
    ownsTables = false;
    bitReversalWork = tables.ip.get();
    trigTable = tables.w.get();
    bitReversalBytes = (2 + (1 << (bits / 2))) * static_cast<int> (sizeof (int));
    preparedSize = m;
    return true;
}

void FFT::makewt (int nw, int* ip, float* w)
{
    ip[0] = nw;
    const int top = 2 * nw;
    if (top < 4)
        return;
    float* topTable = w;
    const double step = 2.0 * pi / top;
    for (int p = 0; p < top / 4; ++p)
        topTable[p] = static_cast<float> (std::cos (step * p));
    // Each smaller size's table is every other entry of the one above.
    for (int S = top / 2; S >= 4; S /= 2)
    {
        const float* above = levelTable (2 * S, nw, w);
        float* table = levelTable (S, nw, w);
        for (int p = 0; p < S / 4; ++p)
            table[p] = above[2 * p];
    }
}

void FFT::makect (int nc, int* ip, float* c)
{
    ip[1] = nc;
    const double step = 2.0 * pi / (4.0 * nc);
    for (int p = 0; p < nc; ++p)
        c[p] = static_cast<float> (std::cos (step * p));
}

const float* FFT::cosineTable (int S, const int* ip, const float* w)
{
    const int nw = ip[0], nc = ip[1];
    if (S == 4 * nc)
        return w + nw;
    assert (S <= 2 * nw);
    return levelTable (S, nw, w);
}

float* FFT::cftfsub (int N, const float* source, SourceLayout layout, float* first, float* second, const float* w,
                     int nw)
{
    float* x = first;
    float* y = second;
    if (layout == SourceLayout::interleaved)
        firstStageFromInterleaved (N, source, x, x + N, levelTable (N, nw, w));
    else if (layout == SourceLayout::interleavedLowerHalf)
        firstStageFromInterleavedLowerHalf (N, source, x, x + N, levelTable (N, nw, w));
    else
        firstStageFromSplit (N, source, x, x + N, levelTable (N, nw, w));

    // Radix 8 first: at the shortest groups (s = 4) a radix-4 stage measured slower than a radix-8 one.
    StagePlan plan (N);
    int s = 4;
    for (; plan.radix8 > 0; --plan.radix8, s *= 8)
    {
        radix8Stage (N, s, x, x + N, y, y + N, levelTable (N / s, nw, w));
        std::swap (x, y);
    }
    for (; plan.radix4 > 0; --plan.radix4, s *= 4)
    {
        radix4Stage (N, s, x, x + N, y, y + N, levelTable (N / s, nw, w));
        std::swap (x, y);
    }
    if (plan.radix2 > 0)
    {
        lastRadix2Stage (N / 2, x, x + N, y, y + N, y + N / 2, y + N + N / 2);
        std::swap (x, y);
    }
    return x;
}

void FFT::rftfsub_mayer (int n, const float* z, float* out, const float* table)
{
    const int N = n / 2;
    const int h = N / 2;
    const float z0r = z[0], z0i = z[N], zhr = z[h], zhi = z[N + h];
    if (z == out)
        realPassMayerInPlace (h, out, out + N - h, out + N, out + n - h, table);
    else
        realPassMayer (h, z, z + N - h, z + N, z + n - h, table, out, out + N - h, out + n - h, out + N);
    out[0] = z0r + z0i;
    out[N] = z0r - z0i;
    out[h] = zhr;
    out[n - h] = zhi;
}

void FFT::rftfsub (int n, float* z, float* out, const float* table)
{
    const int N = n / 2;
    rftfsub_mayer (n, z, z, table);
    out[0] = z[0];
    out[1] = z[N];
    mayerToPackageLayout (N, z, z + N, out);
}

void FFT::rftbsub (int n, const float* a, float* z, const float* table)
{
    const int N = n / 2;
    const int h = N / 2;
    float* zr = z;
    float* zi = z + N;
    inverseRealPass (h, a, a + n - 2 * h, table, zr, zr + N - h, zi, zi + N - h);
    const float r0 = a[0], rN = a[1];
    zr[0] = 0.5f * (r0 + rN);
    zi[0] = -0.5f * (r0 - rN);
    zr[h] = a[2 * h];
    zi[h] = -a[2 * h + 1];
}

void FFT::prepareTables (int n, int* ip, float* w)
{
    int nw = ip[0];
    bool wtRebuilt = false;
    if (n > 4 * nw)
    {
        nw = n / 4;
        makewt (nw, ip, w);
        wtRebuilt = true;
    }
    // The real pass needs the table of size n: its own (4·nc) or one of the complex transform's (<= 2·nw).
    const int nc = ip[1];
    if (wtRebuilt || n > 4 * nc || (n != 4 * nc && n > 2 * nw))
        makect (n / 4, ip, w + nw);
}

float* FFT::forwardComplex (int n, float* source, const int* ip, const float* w)
{
    // The result must end in the work buffer: the real pass then reads it while writing the output.
    const int N = n / 2;
    float* first = work;
    float* second = source;
    if (StagePlan (N).count() % 2 == 0)
    {
        std::memcpy (work, source, sizeof (float) * static_cast<size_t> (n));
        first = second;
        second = work;
        source = work;
    }
    return cftfsub (N, source, SourceLayout::interleaved, first, second, w, ip[0]);
}

void FFT::rdft (int n, int sign, float* a, int* ip, float* w)
{
    if (n < 8 || ! isPowerOfTwo (n) || n > preparedSize || work == nullptr)
        return;

    prepareTables (n, ip, w);
    const int N = n / 2;
    const float* postTable = cosineTable (n, ip, w);
    if (sign >= 0)
    {
        float* z = forwardComplex (n, a, ip, w);
        rftfsub (n, z, a, postTable);
    }
    else
    {
        rftbsub (n, a, work, postTable);
        const float* z = cftfsub (N, work, SourceLayout::split, a, work, w, ip[0]);
        if (z == a)
        {
            std::memcpy (work, a, sizeof (float) * static_cast<size_t> (n));
            z = work;
        }
        for (int j = 0; j < N; ++j)
        {
            a[2 * j] = z[j];
            a[2 * j + 1] = -z[N + j];
        }
    }
}

void FFT::mayer_realfft (int n, float* data)
{
    if (! isPowerOfTwo (n) || ! ooura_init (n))
        return;

    int* ip = bitReversalWork;
    float* w = trigTable;
    prepareTables (n, ip, w);
    const float* z = cftfsub (n / 2, data, SourceLayout::interleaved, work, data, w, ip[0]);
    rftfsub_mayer (n, z, data, cosineTable (n, ip, w));
}

void FFT::realfftOfZeroPadded (int n, const float* samples, float* scratch, float* re, float* im)
{
    if (! isPowerOfTwo (n) || ! ooura_init (n))
        return;

    int* ip = bitReversalWork;
    float* w = trigTable;
    prepareTables (n, ip, w);
    const int N = n / 2;
    const int h = N / 2;
    const float* z = cftfsub (N, samples, SourceLayout::interleavedLowerHalf, work, scratch, w, ip[0]);
    realPassSplit (h, z, z + N - h, z + N, z + n - h, cosineTable (n, ip, w), re, re + N - h, im, im + N - h);
    re[0] = z[0] + z[N];
    im[0] = 0.0f;
    re[h] = z[h];
    im[h] = z[N + h];
}
