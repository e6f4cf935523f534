#include "SignalProcessing.h"

#include "Accelerate/AccelerateBiquadState.h"
#include "BitMasks.h"
#include "ExpLog.h"
#include "Rounding.h"
#include "Random.h"
#include "VectorClones.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Results stay the same on every processor: no multiply-add contraction in the wider clones below.
NO_FP_CONTRACTION

namespace
{
using namespace BitMasks;
using ExpLog::expOne;
using ExpLog::logOne;
using Rounding::roundOne;
using Rounding::wholeNumberLimit;

constexpr std::uint32_t signBit = 0x80000000u;

ALWAYS_INLINE float truncOne (float x) noexcept
{
    const std::uint32_t inside = maskOf (std::fabs (x) < wholeNumberLimit); // not a number stays outside
    const float whole = static_cast<float> (static_cast<std::int32_t> (fromBits (toBits (x) & inside)));
    return select (inside, whole, x);
}

// sin and cos as in Cephes' single-precision routines: the argument reduced to -pi/4 .. pi/4 around an even
// multiple of pi/4 with pi/4 in three parts, then one of two polynomials; within 6e-8 of the exact value
// for |x| up to trigLimit. Beyond it (or for infinity and not a number) the C library computes the block.
constexpr float trigLimit = 8192.0f;

template <bool cosine> ALWAYS_INLINE float trigOne (float x) noexcept
{
    const float ax = std::fabs (x);
    const auto octant = static_cast<std::uint32_t> ((static_cast<std::int32_t> (ax * 1.27323954473516f) + 1) & ~1);
    const auto y = static_cast<float> (octant);
    const float r = ((ax - y * 0.78515625f) - y * 2.4187564849853515625e-4f) - y * 3.77489497744594108e-8f;
    const float z = r * r;
    const float cosPoly =
        ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z - 0.5f * z + 1.0f;
    const float sinPoly = ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * r + r;
    const std::uint32_t otherPoly = maskOf (((octant >> 1) & 1u) != 0u);
    if constexpr (cosine)
    {
        const std::uint32_t sign = ((octant << 29) ^ (octant << 30)) & signBit;
        return fromBits (toBits (select (otherPoly, sinPoly, cosPoly)) ^ sign);
    }
    else
    {
        const std::uint32_t sign = ((octant << 29) & signBit) ^ (toBits (x) & signBit);
        return fromBits (toBits (select (otherPoly, cosPoly, sinPoly)) ^ sign);
    }
}

/** Whether every value lies where the polynomial sine and cosine hold. */
VECTOR_CLONES bool insideTrigRange (const float* a, unsigned long n)
{
    int outside = 0;
    for (unsigned long i = 0; i < n; ++i)
        outside |= ! (std::fabs (a[i]) <= trigLimit);
    return outside == 0;
}

// The block functions carry vector clones: twice the vector width on AVX2 for the same results.
VECTOR_CLONES void sinBlock (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = trigOne<false> (a[i]);
}

VECTOR_CLONES void cosBlock (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = trigOne<true> (a[i]);
}

VECTOR_CLONES void expBlock (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = expOne (a[i]);
}

VECTOR_CLONES void logBlock (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = logOne (a[i]);
}

/** exp (a × before) × after, optionally of clip (a, lo, hi) × slope + offset in place of a: the passes clip,
    mul_s_add_s, mul_s, exp and mul_s in one, each step rounded as there. */
template <bool line>
ALWAYS_INLINE void expScaled (const float* a, float lo, float hi, float slope, float offset, float before, float after,
                              float* out, unsigned long n) noexcept
{
    for (unsigned long i = 0; i < n; ++i)
    {
        float x = a[i];
        if constexpr (line)
        {
            x = x < lo ? lo : x;
            x = hi < x ? hi : x;
            x = x * slope + offset;
        }
        out[i] = expOne (x * before) * after;
    }
}

VECTOR_CLONES void expScaledBlock (const float* a, float before, float after, float* out, unsigned long n)
{
    expScaled<false> (a, 0.0f, 0.0f, 0.0f, 0.0f, before, after, out, n);
}

VECTOR_CLONES void expOfLineBlock (const float* a, float lo, float hi, float slope, float offset, float before,
                                   float after, float* out, unsigned long n)
{
    expScaled<true> (a, lo, hi, slope, offset, before, after, out, n);
}

/** log (a × before) × after: the passes mul_s, log and mul_s in one. */
VECTOR_CLONES void logScaledBlock (const float* a, float before, float after, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = logOne (a[i] * before) * after;
}

VECTOR_CLONES void truncBlock (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = truncOne (a[i]);
}

VECTOR_CLONES void fracBlock (float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        a[i] = a[i] - truncOne (a[i]);
}

VECTOR_CLONES void wrapToCycleBlock (float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        const float x = a[i] - truncOne (a[i]);
        const float y = select (maskOf (x < 0.0f), x + 1.0f, x);
        a[i] = fromBits (toBits (y) & maskOf (y < 1.0f));
    }
}

/** Eight lanes of bits at a time, checked after every 64 samples: a block that moves mostly shows it within its
    first run. */
VECTOR_CLONES bool holdsOneValueBlock (const float* a, unsigned long n) noexcept
{
    std::uint32_t first = 0;
    std::memcpy (&first, a, sizeof first);
    unsigned long i = 0;
#if defined(__GNUC__) || defined(__clang__)
    typedef std::uint32_t Lanes __attribute__ ((vector_size (8 * sizeof (std::uint32_t))));
    const Lanes firstLanes = Lanes{} + first;
    constexpr unsigned long run = 64;
    for (; i + run <= n; i += run)
    {
        Lanes differences{};
        for (unsigned long k = 0; k < run; k += 8)
        {
            Lanes bits;
            std::memcpy (&bits, a + i + k, sizeof bits);
            differences |= bits ^ firstLanes;
        }
        std::uint32_t any = 0;
        for (int lane = 0; lane < 8; ++lane)
            any |= differences[lane];
        if (any != 0)
            return false;
    }
#endif
    std::uint32_t differences = 0;
    for (; i < n; ++i)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, a + i, sizeof bits);
        differences |= bits ^ first;
    }
    return differences == 0;
}

/** Both extremes in one pass over eight lanes each, which stay in vector registers. Not-a-number values are passed
    over as by a plain loop; only which of two zeros of opposite sign is reported may differ from one. */
VECTOR_CLONES void minMaxBlock (const float* a, float* lowest, float* highest, unsigned long n)
{
    constexpr unsigned long lanes = 8;
#if defined(__GNUC__) || defined(__clang__)
    // A vector type, since the compiler leaves an array of lanes in scalar registers; x < m ? x : m is minps (x, m).
    typedef float Lanes __attribute__ ((vector_size (lanes * sizeof (float))));
    Lanes low, high;
    for (unsigned long k = 0; k < lanes; ++k)
        low[k] = HUGE_VALF, high[k] = -HUGE_VALF;
    unsigned long i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        Lanes x;
        std::memcpy (&x, a + i, sizeof x);
        low = x < low ? x : low;
        high = x > high ? x : high;
    }
    float lo = low[0], hi = high[0];
#else
    float low[lanes], high[lanes];
    for (unsigned long k = 0; k < lanes; ++k)
        low[k] = HUGE_VALF, high[k] = -HUGE_VALF;
    unsigned long i = 0;
    for (; i + lanes <= n; i += lanes)
        for (unsigned long k = 0; k < lanes; ++k)
        {
            const float x = a[i + k];
            low[k] = x < low[k] ? x : low[k];
            high[k] = x > high[k] ? x : high[k];
        }
    float lo = low[0], hi = high[0];
#endif
    for (; i < n; ++i)
    {
        lo = a[i] < lo ? a[i] : lo;
        hi = a[i] > hi ? a[i] : hi;
    }
    for (unsigned long k = 1; k < lanes; ++k)
    {
        lo = low[k] < lo ? low[k] : lo;
        hi = high[k] > hi ? high[k] : hi;
    }
    *lowest = lo;
    *highest = hi;
}

/** The largest magnitude, or 0; not-a-number values are passed over. Running maxima over eight lanes in vector
    registers give the same value as a scan in order: only larger magnitudes are taken, and fabs leaves no -0. */
VECTOR_CLONES void peakBlock (const float* a, float* out, unsigned long n)
{
    constexpr unsigned long lanes = 8;
    unsigned long i = 0;
    float m = 0.0f;
#if defined(__GNUC__) || defined(__clang__)
    typedef float Lanes __attribute__ ((vector_size (lanes * sizeof (float))));
    typedef std::uint32_t Bits __attribute__ ((vector_size (lanes * sizeof (float))));
    Lanes largest{};
    for (; i + lanes <= n; i += lanes)
    {
        Bits x;
        std::memcpy (&x, a + i, sizeof x);
        const auto v = reinterpret_cast<Lanes> (x & 0x7fffffffu);
        largest = v > largest ? v : largest;
    }
    for (unsigned long k = 0; k < lanes; ++k)
        m = largest[k] > m ? largest[k] : m;
#endif
    for (; i < n; ++i)
    {
        const float v = std::fabs (a[i]);
        m = v > m ? v : m;
    }
    *out = m;
}

/** tableRead for a table of 2 to 2^31 - 1 values, written with bit masks so that it vectorises (the table reads
    become gathers); the same values as the plain loop. The table is never the output, which lets the reads and
    the stores run in any order. */
VECTOR_CLONES void tableReadBlock (const float* a, const float* __restrict table, int tableSize, float* out,
                                   unsigned long n)
{
    const float last = static_cast<float> (tableSize - 1);
    const float first = table[0], final = table[tableSize - 1];
    for (unsigned long i = 0; i < n; ++i)
    {
        const float p = a[i];
        const std::uint32_t inside = maskOf (p >= 0.0f) & maskOf (p < last);
        const float q = fromBits (toBits (p) & inside); // +0 outside the table
        const int k = static_cast<int> (q);
        const float f = q - static_cast<float> (k);
        const float below = table[k];
        const float v = below + f * (table[k + 1] - below);
        out[i] = select (inside, v, select (maskOf (p >= last), final, first));
    }
}

VECTOR_CLONES void roundBlock (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = roundOne (a[i]);
}

VECTOR_CLONES void flushBlock (float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        a[i] = std::fabs (a[i]) < FLT_MIN ? 0.0f : a[i];
}

// A biquad section runs in two passes: the feed-forward sums, which vectorise, then the recursion alone. The sums
// keep the order of the one-pass form, ((b0 x + b1 x1) + b2 x2 - a2 y2) - a1 y1, so every output has the same bits.

/** out[k] = (b0 x[k] + b1 x[k-1]) + b2 x[k-2], where history holds x[-2], x[-1], x[0], ... */
VECTOR_CLONES void biquadFeedForward (const float* __restrict history, float b0, float b1, float b2,
                                      float* __restrict out, unsigned long n)
{
    for (unsigned long k = 0; k < n; ++k)
        out[k] = b0 * history[k + 2] + b1 * history[k + 1] + b2 * history[k];
}

/** y[k] = (f[k] - a2 y[k-2]) - a1 y[k-1] in place over the feed-forward sums; y2, y1 carry the outputs across calls.
    Two samples a step leave the history in place; pairing their stores into vectors would only add work. The clone
    gains the three-operand encoding. */
VECTOR_CLONES NO_SLP_VECTORIZE void biquadFeedback (float* f, float a1, float a2, float& y2, float& y1, unsigned long n)
{
    float p2 = y2, p1 = y1;
    unsigned long k = 0;
    for (; k + 2 <= n; k += 2)
    {
        p2 = (f[k] - a2 * p2) - a1 * p1;
        f[k] = p2;
        p1 = (f[k + 1] - a2 * p1) - a1 * p2;
        f[k + 1] = p1;
    }
    if (k < n)
    {
        const float y = (f[k] - a2 * p2) - a1 * p1;
        f[k] = y;
        p2 = p1;
        p1 = y;
    }
    y2 = p2;
    y1 = p1;
}

/** Two recursions with the same coefficients side by side in vector lanes, their outputs written with subnormal
    values as zero; y holds each channel's y[-2], y[-1] and carries them across calls. */
VECTOR_CLONES void biquadFeedbackPairFlushed (const float* f0, const float* f1, float a1, float a2, float* y0,
                                              float* y1, float* out0, float* out1, unsigned long n)
{
#if defined(__SSE2__)
    const __m128 a1v = _mm_set1_ps (a1), a2v = _mm_set1_ps (a2);
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const __m128 smallestNormal = _mm_set1_ps (FLT_MIN);
    const auto step = [&] (__m128 f, __m128 before, __m128 last) {
        return _mm_sub_ps (_mm_sub_ps (f, _mm_mul_ps (a2v, before)), _mm_mul_ps (a1v, last));
    };
    const auto flush = [&] (__m128 y) {
        return _mm_andnot_ps (_mm_cmplt_ps (_mm_and_ps (y, magnitude), smallestNormal), y);
    };
    __m128 p2 = _mm_unpacklo_ps (_mm_load_ss (y0), _mm_load_ss (y1));
    __m128 p1 = _mm_unpacklo_ps (_mm_load_ss (y0 + 1), _mm_load_ss (y1 + 1));
    unsigned long k = 0;
    // Four frames a step: the recursion uses the low two lanes; the sums come in, and the flushed outputs go out,
    // as one vector per channel. The high lanes carry a neighbouring frame's values, which are never stored.
    for (; k + 4 <= n; k += 4)
    {
        const __m128 g0 = _mm_loadu_ps (f0 + k), g1 = _mm_loadu_ps (f1 + k);
        const __m128 early = _mm_unpacklo_ps (g0, g1), late = _mm_unpackhi_ps (g0, g1);
        const __m128 ya = step (early, p2, p1);
        const __m128 yb = step (_mm_movehl_ps (early, early), p1, ya);
        p2 = step (late, ya, yb);
        p1 = step (_mm_movehl_ps (late, late), yb, p2);
        const __m128 first = flush (_mm_movelh_ps (ya, yb)), second = flush (_mm_movelh_ps (p2, p1));
        _mm_storeu_ps (out0 + k, _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)));
        _mm_storeu_ps (out1 + k, _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)));
    }
    for (; k < n; ++k)
    {
        const __m128 y = step (_mm_unpacklo_ps (_mm_load_ss (f0 + k), _mm_load_ss (f1 + k)), p2, p1);
        p2 = p1;
        p1 = y;
        const __m128 flushed = flush (y);
        _mm_store_ss (out0 + k, flushed);
        _mm_store_ss (out1 + k, _mm_shuffle_ps (flushed, flushed, 1));
    }
    _mm_store_ss (y0, p2);
    _mm_store_ss (y1, _mm_shuffle_ps (p2, p2, 1));
    _mm_store_ss (y0 + 1, p1);
    _mm_store_ss (y1 + 1, _mm_shuffle_ps (p1, p1, 1));
#else
    for (unsigned long k = 0; k < n; ++k)
        out0[k] = f0[k], out1[k] = f1[k];
    biquadFeedback (out0, a1, a2, y0[0], y0[1], n);
    biquadFeedback (out1, a1, a2, y1[0], y1[1], n);
    flushBlock (out0, n);
    flushBlock (out1, n);
#endif
}
} // namespace

void SignalProcessing::init()
{
    Random::seedThreadDefault (static_cast<unsigned int> (std::time (nullptr)));
}

VECTOR_CLONES void SignalProcessing::add (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

VECTOR_CLONES void SignalProcessing::add_s (const float* a, float s, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + s;
}

void SignalProcessing::add_s_D (const double* a, double s, double* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + s;
}

VECTOR_CLONES void SignalProcessing::sub (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] - b[i];
}

VECTOR_CLONES void SignalProcessing::mul (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

VECTOR_CLONES void SignalProcessing::mul_s (const float* a, float s, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s;
}

VECTOR_CLONES void SignalProcessing::add_mul (const float* a, const float* b, const float* c, float* out,
                                              unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) * c[i];
}

VECTOR_CLONES void SignalProcessing::mul_add (const float* a, const float* b, const float* c, float* out,
                                              unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

VECTOR_CLONES void SignalProcessing::mul_add_s (const float* a, const float* b, float s, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + s;
}

VECTOR_CLONES void SignalProcessing::mul_s_add (const float* a, float s, const float* c, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s + c[i];
}

VECTOR_CLONES void SignalProcessing::mul_s_add_s (const float* a, float s1, float s2, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s1 + s2;
}

VECTOR_CLONES void SignalProcessing::mul_mul_add (const float* a, const float* b, const float* c, const float* d,
                                                  float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i] * d[i];
}

VECTOR_CLONES void SignalProcessing::div (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] / b[i];
}

VECTOR_CLONES void SignalProcessing::s_div (float s, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = s / b[i];
}

VECTOR_CLONES void SignalProcessing::div_s (const float* a, float s, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] / s;
}

void SignalProcessing::truncToInt (const float* a, float* out, unsigned long n)
{
    truncBlock (a, out, n);
}

void SignalProcessing::roundToInt (const float* a, float* out, unsigned long n)
{
    roundBlock (a, out, n);
}

VECTOR_CLONES void SignalProcessing::squareRoot (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::sqrt (a[i]);
}

VECTOR_CLONES void SignalProcessing::powTwo (float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        a[i] = a[i] * a[i];
}

void SignalProcessing::pow_s (float* out, float s, const float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::pow (a[i], s);
}

void SignalProcessing::pow (float* out, const float* b, const float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::pow (a[i], b[i]);
}

VECTOR_CLONES void SignalProcessing::clip (const float* a, float lo, float hi, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        const float x = a[i] < lo ? lo : a[i];
        out[i] = hi < x ? hi : x;
    }
}

VECTOR_CLONES void SignalProcessing::ramp (float start, float step, float* out, unsigned long n)
{
    // A 32-bit index converts to float in vector registers; blocks never come near 2^31.
    const auto count = static_cast<int> (n);
    for (int i = 0; i < count; ++i)
        out[i] = start + static_cast<float> (i) * step;
}

void SignalProcessing::ramp (double start, double step, double* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = start + static_cast<double> (i) * step;
}

void SignalProcessing::frac (float* a, unsigned long n)
{
    fracBlock (a, n);
}

void SignalProcessing::wrapToCycle (float* a, unsigned long n)
{
    wrapToCycleBlock (a, n);
}

VECTOR_CLONES void SignalProcessing::abs (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fabs (a[i]);
}

void SignalProcessing::fill (float* out, float s, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = s;
}

void SignalProcessing::fill (double* out, double s, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = s;
}

void SignalProcessing::clear (float* out, unsigned long n)
{
    fill (out, 0.0f, n);
}

void SignalProcessing::clear (double* out, unsigned long n)
{
    fill (out, 0.0, n);
}

void SignalProcessing::flushDenormals (float* a, unsigned long n)
{
    flushBlock (a, n);
}

void SignalProcessing::tableRead (const float* a, const float* table, unsigned long tableSize, float* out,
                                  unsigned long n)
{
    if (tableSize == 0)
        return clear (out, n);

    if (tableSize >= 2 && tableSize <= static_cast<unsigned long> (std::numeric_limits<int>::max()))
        return tableReadBlock (a, table, static_cast<int> (tableSize), out, n);

    const float last = static_cast<float> (tableSize - 1);
    for (unsigned long i = 0; i < n; ++i)
    {
        const float p = a[i];
        if (! (p >= 0.0f)) // below the table, or not a number
        {
            out[i] = table[0];
        }
        else if (p >= last)
        {
            out[i] = table[tableSize - 1];
        }
        else
        {
            const auto k = static_cast<unsigned long> (p);
            const float f = p - static_cast<float> (k);
            out[i] = table[k] + f * (table[k + 1] - table[k]);
        }
    }
}

void SignalProcessing::cos (const float* a, float* out, unsigned long n)
{
    if (insideTrigRange (a, n))
        return cosBlock (a, out, n);
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::cos (a[i]);
}

void SignalProcessing::sin (const float* a, float* out, unsigned long n)
{
    if (insideTrigRange (a, n))
        return sinBlock (a, out, n);
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::sin (a[i]);
}

void SignalProcessing::tanh (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::tanh (a[i]);
}

void SignalProcessing::atan (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::atan (a[i]);
}

void SignalProcessing::exp (const float* a, float* out, unsigned long n)
{
    expBlock (a, out, n);
}

void SignalProcessing::log (const float* a, float* out, unsigned long n)
{
    logBlock (a, out, n);
}

void SignalProcessing::exp_scaled (const float* a, float before, float after, float* out, unsigned long n)
{
    expScaledBlock (a, before, after, out, n);
}

void SignalProcessing::clip_line_exp_scaled (const float* a, float lo, float hi, float slope, float offset,
                                             float before, float after, float* out, unsigned long n)
{
    expOfLineBlock (a, lo, hi, slope, offset, before, after, out, n);
}

void SignalProcessing::log_scaled (const float* a, float before, float after, float* out, unsigned long n)
{
    logScaledBlock (a, before, after, out, n);
}

void SignalProcessing::log_ten (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::log10 (a[i]);
}

void SignalProcessing::peak (const float* a, float* out, unsigned long n)
{
    peakBlock (a, out, n);
}

void SignalProcessing::minMax (const float* a, float* min, float* max, unsigned long n)
{
    minMaxBlock (a, min, max, n);
}

bool SignalProcessing::holdsOneValue (const float* a, unsigned long n) noexcept
{
    return holdsOneValueBlock (a, n);
}

void SignalProcessing::max (const float* a, float* out, unsigned long n)
{
    float m = -HUGE_VALF;
    for (unsigned long i = 0; i < n; ++i)
        m = a[i] > m ? a[i] : m;
    *out = m;
}

void SignalProcessing::min (const float* a, float* out, unsigned long n)
{
    float m = HUGE_VALF;
    for (unsigned long i = 0; i < n; ++i)
        m = a[i] < m ? a[i] : m;
    *out = m;
}

void SignalProcessing::max_index (const float* a, float* value, unsigned long* index, unsigned long n)
{
    float m = -HUGE_VALF;
    unsigned long at = 0;
    for (unsigned long i = 0; i < n; ++i)
    {
        if (a[i] > m)
        {
            m = a[i];
            at = i;
        }
    }
    *value = m;
    *index = at;
}

void SignalProcessing::min_index (const float* a, float* value, unsigned long* index, unsigned long n)
{
    float m = HUGE_VALF;
    unsigned long at = 0;
    for (unsigned long i = 0; i < n; ++i)
    {
        if (a[i] < m)
        {
            m = a[i];
            at = i;
        }
    }
    *value = m;
    *index = at;
}

VECTOR_CLONES void SignalProcessing::min_compare (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = b[i] < a[i] ? b[i] : a[i];
}

VECTOR_CLONES void SignalProcessing::max_compare (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = b[i] > a[i] ? b[i] : a[i];
}

void SignalProcessing::zero_crossings_index (const float* a, unsigned long maxCrossings, unsigned long* lastIndex,
                                             unsigned long* count, unsigned long n)
{
    unsigned long found = 0;
    unsigned long last = 0;
    for (unsigned long i = 1; i < n && found < maxCrossings; ++i)
    {
        if (std::signbit (a[i]) != std::signbit (a[i - 1]))
        {
            ++found;
            last = i;
        }
    }
    *count = found;
    *lastIndex = last;
}

void SignalProcessing::rms (const float* a, float* out, unsigned long n)
{
    if (n == 0)
    {
        *out = 0.0f;
        return;
    }
    float sum = 0.0f;
    for (unsigned long i = 0; i < n; ++i)
        sum += a[i] * a[i];
    *out = std::sqrt (sum / static_cast<float> (n));
}

VECTOR_CLONES void SignalProcessing::limit (const float* a, float t, float c, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? c : -c;
}

VECTOR_CLONES void SignalProcessing::threshold (const float* a, float t, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? a[i] : 0.0f;
}

void SignalProcessing::mod (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fmod (a[i], b[i]);
}

void SignalProcessing::interleaveStereo (const float* left, const float* right, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
}

void SignalProcessing::doubleToFloat (const double* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = static_cast<float> (a[i]);
}

void SignalProcessing::reverse (float* a, unsigned long n)
{
    for (unsigned long i = 0, j = n; i + 1 < j; ++i)
    {
        --j;
        const float t = a[i];
        a[i] = a[j];
        a[j] = t;
    }
}

void SignalProcessing::biquad (const float* in, const float* coefficients, float* out, unsigned long n,
                               BiquadState* state)
{
    auto* s = static_cast<AccelerateBiquadState*> (state);
    float* x = s->inputs;
    // Direct form I. The inputs go behind their history first, so that in and out may be the same buffer; a block
    // longer than the history's room goes through it in parts.
    for (unsigned long done = 0; done < n;)
    {
        const unsigned long part = std::min (n - done, AccelerateBiquadState::maxBlock);
        std::memmove (x + 2, in + done, part * sizeof (float));
        biquadFeedForward (x, coefficients[0], coefficients[1], coefficients[2], out + done, part);
        biquadFeedback (out + done, coefficients[3], coefficients[4], s->outputs[0], s->outputs[1], part);
        x[0] = x[part];
        x[1] = x[part + 1];
        done += part;
    }
}

void SignalProcessing::biquadFlushed (const float* in, const float* coefficients, float* out, unsigned long n,
                                      BiquadState* state)
{
    biquad (in, coefficients, out, n, state);
    flushBlock (out, n);
}

void SignalProcessing::biquadPairFlushed (const float* in0, const float* in1, const float* coefficients, float* out0,
                                          float* out1, unsigned long n, BiquadState* state0, BiquadState* state1)
{
    auto* s0 = static_cast<AccelerateBiquadState*> (state0);
    auto* s1 = static_cast<AccelerateBiquadState*> (state1);
    float* x0 = s0->inputs;
    float* x1 = s1->inputs;
    // The sums wait in the output histories' room.
    float* f0 = s0->outputs + 2;
    float* f1 = s1->outputs + 2;
    for (unsigned long done = 0; done < n;)
    {
        const unsigned long part = std::min (n - done, AccelerateBiquadState::maxBlock);
        std::memmove (x0 + 2, in0 + done, part * sizeof (float));
        std::memmove (x1 + 2, in1 + done, part * sizeof (float));
        biquadFeedForward (x0, coefficients[0], coefficients[1], coefficients[2], f0, part);
        biquadFeedForward (x1, coefficients[0], coefficients[1], coefficients[2], f1, part);
        biquadFeedbackPairFlushed (f0, f1, coefficients[3], coefficients[4], s0->outputs, s1->outputs, out0 + done,
                                   out1 + done, part);
        x0[0] = x0[part];
        x0[1] = x0[part + 1];
        x1[0] = x1[part];
        x1[1] = x1[part + 1];
        done += part;
    }
}

BiquadState* SignalProcessing::biquad_createState()
{
    return new AccelerateBiquadState();
}

void SignalProcessing::biquad_destroyState (BiquadState* state)
{
    delete state;
}
