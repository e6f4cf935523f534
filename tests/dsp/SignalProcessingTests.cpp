/*
 * Tests SignalProcessing's block operations with small hand-worked vectors and randomised sweeps:
 * argument order, table reads, rounding and cycle wrapping, reductions, bit-level comparisons and
 * the biquad sections. The biquad tests cast the state returned by biquad_createState to
 * AccelerateBiquadState and seed its history. They then compare each output block, and the history
 * left behind, bit for bit with oneBiquadPass, which advances its own copy of the history in step.
 * The fused exp, log and clip-line functions are checked against chains of the single passes.
 */
#include "Common/Math/Accelerate/AccelerateBiquadState.h"
#include "Common/Math/SignalProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// sub gives a - b and div gives a / b element by element: 6 - 2 = 4 and 6 / 2 = 3.
TEST (SignalProcessing, SubtractionAndDivisionTakeTheFirstOperandFirst)
{
    const std::vector<float> a{6.0f, 9.0f}, b{2.0f, 3.0f};
    std::vector<float> out (2);
    SignalProcessing::sub (a.data(), b.data(), out.data(), 2);
    EXPECT_EQ (out, (std::vector<float>{4.0f, 6.0f}));
    SignalProcessing::div (a.data(), b.data(), out.data(), 2);
    EXPECT_EQ (out, (std::vector<float>{3.0f, 3.0f}));
}

TEST (SignalProcessing, PowerFunctionsWorkInPlaceWithTheResultFirst)
{
    // -1.5 cubed must come out as -3.375, because a negative base with an odd integral exponent
    // keeps its sign. Input and output share one buffer.
    std::vector<float> x{2.0f, -1.5f, 4.0f};
    const std::vector<float> three (3, 3.0f);
    SignalProcessing::pow (x.data(), three.data(), x.data(), 3);
    EXPECT_FLOAT_EQ (x[0], 8.0f);
    EXPECT_FLOAT_EQ (x[1], -3.375f);
    EXPECT_FLOAT_EQ (x[2], 64.0f);

    std::vector<float> y{4.0f, 9.0f};
    // pow_s takes one exponent for the whole block; 0.5 gives square roots.
    SignalProcessing::pow_s (y.data(), 0.5f, y.data(), 2);
    EXPECT_FLOAT_EQ (y[0], 2.0f);
    EXPECT_FLOAT_EQ (y[1], 3.0f);
}

TEST (SignalProcessing, TableReadInterpolatesAndClampsToTheTable)
{
    const std::vector<float> table{0.0f, 10.0f, 20.0f};
    // Traced against the table 0, 10, 20: -1 clamps to 0 and 0.5 gives 5. 1.25 gives 10 + 0.25 ×
    // 10 = 12.5. Both 5 and the last index 2 give 20, and not a number falls to the first entry,
    // 0.
    const std::vector<float> positions{-1.0f, 0.5f, 1.25f, 5.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> out (positions.size());
    SignalProcessing::tableRead (positions.data(), table.data(), 3, out.data(), out.size());
    EXPECT_EQ (out, (std::vector<float>{0.0f, 5.0f, 12.5f, 20.0f, 20.0f, 0.0f}));
}

TEST (SignalProcessing, TableReadOfALongBlockMatchesTheInterpolationSampleBySample)
{
    // Long enough for the vector path, with positions at and around both ends and values that are not numbers.
    std::mt19937 random (11);
    // A table of one entry has last index 0, so every position reads table[0].
    for (const unsigned long size : {1ul, 2ul, 5ul, 2449ul})
    {
        std::vector<float> table (size);
        for (auto& v : table)
            v = std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
        const float last = static_cast<float> (size - 1);
        // -0, 0 and a position just below 0 sit at the lower end. last, the float just below it
        // and last + 0.5 sit at the upper end. The infinities and not a number test the clamps.
        std::vector<float> positions{-0.0f,
                                     0.0f,
                                     -1e-7f,
                                     last,
                                     std::nextafter (last, 0.0f),
                                     last + 0.5f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
        // Random positions reach 2 past each end, so clamping happens throughout the block.
        std::uniform_real_distribution<float> inside (-2.0f, last + 2.0f);
        while (positions.size() < 1000)
            positions.push_back (inside (random));
        std::vector<float> out (positions.size());
        SignalProcessing::tableRead (positions.data(), table.data(), size, out.data(), out.size());
        // In place and from an unaligned start, as the same values.
        std::vector<float> inPlace (positions);
        // Reading and writing the same buffer from one float in must give each sample the bits it
        // gets in separate buffers. Sample 0 of inPlace is outside the call and the comparison.
        SignalProcessing::tableRead (inPlace.data() + 1, table.data(), size, inPlace.data() + 1, inPlace.size() - 1);
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            if (i > 0)
            {
                ASSERT_EQ (std::memcmp (&inPlace[i], &out[i], sizeof (float)), 0) << "in place, position " << i;
            }
            const float p = positions[i];
            // In this reference, negative positions and not a number fail both comparisons and
            // keep table[0]. Anything at or past last takes the last entry, and -0 passes p >= 0
            // with k = 0.
            float expected = table[0];
            if (p >= last)
                expected = table[size - 1];
            else if (p >= 0.0f)
            {
                const auto k = static_cast<std::size_t> (p);
                const float f = p - static_cast<float> (k);
                // With size 5, position 2.75 gives k = 2, f = 0.75 and table[2] + 0.75 × (table[3]
                // - table[2]). The output must equal this float expression exactly.
                expected = table[k] + f * (table[k + 1] - table[k]);
            }
            ASSERT_EQ (out[i], expected) << "table of " << size << ", position " << p;
        }
    }
}

TEST (SignalProcessing, InterleaveStereoAlternatesLeftAndRight)
{
    const float l[]{1.0f, 2.0f}, r[]{3.0f, 4.0f};
    float out[4];
    SignalProcessing::interleaveStereo (l, r, out, 2);
    // The output order is left 0, right 0, left 1, right 1.
    EXPECT_EQ (std::vector<float> (out, out + 4), (std::vector<float>{1.0f, 3.0f, 2.0f, 4.0f}));
}

TEST (SignalProcessing, LimitAndThresholdSplitAtTheThreshold)
{
    const std::vector<float> a{-0.5f, 0.0f, 0.25f, -2.0f};
    std::vector<float> out (4);
    // With 0 and 1 as arguments, values at or above 0 come out as 1 and values below as -1, so 0
    // itself gives 1.
    SignalProcessing::limit (a.data(), 0.0f, 1.0f, out.data(), 4);
    EXPECT_EQ (out, (std::vector<float>{-1.0f, 1.0f, 1.0f, -1.0f}));
    // With threshold 0, the negatives come out as 0, while 0 and 0.25 pass unchanged.
    SignalProcessing::threshold (a.data(), 0.0f, out.data(), 4);
    EXPECT_EQ (out, (std::vector<float>{0.0f, 0.0f, 0.25f, 0.0f}));
}

TEST (SignalProcessing, RoundingAndTruncationCoverNegativeAndHugeValues)
{
    // Ties round to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 1e10 lies past the 32-bit
    // integer range and must come back unchanged.
    const std::vector<float> a{1.4f, -1.4f, 1.6f, -1.6f, 2.5f, 3.5f, -2.5f, 1.0e10f, -7.0f};
    std::vector<float> out (a.size());
    SignalProcessing::roundToInt (a.data(), out.data(), a.size());
    EXPECT_EQ (out, (std::vector<float>{1.0f, -1.0f, 2.0f, -2.0f, 2.0f, 4.0f, -2.0f, 1.0e10f, -7.0f}));
    // Truncation goes toward zero, so -1.6 gives -1.
    SignalProcessing::truncToInt (a.data(), out.data(), a.size());
    EXPECT_EQ (out, (std::vector<float>{1.0f, -1.0f, 1.0f, -1.0f, 2.0f, 3.0f, -2.0f, 1.0e10f, -7.0f}));

    std::vector<float> f{1.25f, -1.25f, 3.0f};
    // frac works in place and keeps the sign: -1.25 gives -0.25.
    SignalProcessing::frac (f.data(), 3);
    EXPECT_EQ (f, (std::vector<float>{0.25f, -0.25f, 0.0f}));
}

TEST (SignalProcessing, WrapToCycleBringsEveryValueIntoOneCycleFromZeroUpToOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    // Negatives wrap upward, so -0.25 becomes 0.75. -1e-9 gives +0 rather than a sum that would
    // round up to 1, and the largest float below 1 stays as it is. Huge values, infinities and not
    // a number give 0, and -0 keeps its sign.
    const struct
    {
        float value, wrapped;
    } cases[]{{1.25f, 0.25f},  {-0.25f, 0.75f},       {-3.5f, 0.5f},       {3.0f, 0.0f},
              {-1e-9f, 0.0f},  {0.99999994f, 0.99999994f}, {1.0e10f, 0.0f}, {-1.0e10f, 0.0f},
              {nan, 0.0f},     {infinity, 0.0f},      {-infinity, 0.0f},   {-0.0f, -0.0f}};
    // Every case at every place of a block long enough for the vector path, and an odd length.
    for (const unsigned long n : {1ul, 13ul, 67ul})
        for (const auto& c : cases)
        {
            // Filling the whole block with one case puts that case at every position.
            std::vector<float> a (n, c.value);
            SignalProcessing::wrapToCycle (a.data(), n);
            // memcmp compares bits, so a -0 result where +0 is expected fails, and the reverse
            // too.
            for (unsigned long i = 0; i < n; ++i)
                ASSERT_EQ (std::memcmp (&a[i], &c.wrapped, sizeof (float)), 0)
                    << c.value << " gives " << a[i] << " at " << i << " of " << n;
        }
}

TEST (SignalProcessing, MinMaxFindsTheExtremesWhereverTheyLieAndPassesOverNotANumber)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f);
    for (const unsigned long n : {1ul, 7ul, 8ul, 9ul, 63ul, 4096ul})
        for (const unsigned long at : {0ul, n / 2, n - 1})
            for (const bool withNaN : {false, true})
            {
                std::vector<float> a (n);
                for (auto& v : a)
                    v = values (random);
                a[at] = 5.0f;
                // The -5 goes about half a block after the +5. With n = 7 and at = 6 it lands at
                // (6 + 3 + 1) % 7 = 3, and the not-a-number lands at (6 + 1) % 7 = 0, the first
                // sample. With n = 1 both indices are 0, so -5 overwrites 5 and hi is expected to
                // be -5.
                const unsigned long lowAt = (at + n / 2 + 1) % n;
                a[lowAt] = -5.0f;
                const unsigned long gap = (at + 1) % n;
                // The not-a-number is skipped where it would overwrite either extreme.
                if (withNaN && gap != at && gap != lowAt)
                    a[gap] = std::numeric_limits<float>::quiet_NaN();
                float lo = 0.0f, hi = 0.0f;
                SignalProcessing::minMax (a.data(), &lo, &hi, n);
                const std::string name = std::to_string (n) + " values, extreme at " + std::to_string (at);
                EXPECT_EQ (lo, -5.0f) << name;
                EXPECT_EQ (hi, n == 1 ? -5.0f : 5.0f) << name;
            }
}

TEST (SignalProcessing, PeakFindsTheLargestMagnitudeWhereverItLiesAndPassesOverNotANumber)
{
    std::mt19937 random (9);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f);
    for (const unsigned long n : {1ul, 7ul, 8ul, 9ul, 63ul, 4096ul})
        for (const unsigned long at : {0ul, n / 2, n - 1})
            for (const float largest : {-5.0f, 5.0f})
                for (const bool withNaN : {false, true})
                {
                    std::vector<float> a (n);
                    for (auto& v : a)
                        v = values (random);
                    a[at] = largest;
                    // With n = 1 the gap falls on the extreme itself, so no not-a-number is
                    // written.
                    const unsigned long gap = (at + 1) % n;
                    if (withNaN && gap != at)
                        a[gap] = std::numeric_limits<float>::quiet_NaN();
                    // Starting from -1 shows whether peak wrote its result at all.
                    float peak = -1.0f;
                    SignalProcessing::peak (a.data(), &peak, n);
                    // Both +5 and -5 must report a magnitude of 5.
                    EXPECT_EQ (peak, 5.0f) << n << " values, " << largest << " at " << at;
                }
    // Silence and a block of not-a-number values give 0, never -0.
    for (const float only : {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        const std::vector<float> a (37, only);
        float peak = -1.0f;
        SignalProcessing::peak (a.data(), &peak, a.size());
        EXPECT_FALSE (std::signbit (peak));
        EXPECT_EQ (peak, 0.0f);
    }
}

TEST (SignalProcessing, ReductionsFindExtremesAndTheirIndex)
{
    // In these worked values the largest magnitude is 3, from -3.0. max_index must report the
    // first of the two 2.0 values, index 2.
    const std::vector<float> a{0.5f, -3.0f, 2.0f, 2.0f, -1.0f};
    float v = 0.0f, lo = 0.0f, hi = 0.0f;
    unsigned long index = 99;
    SignalProcessing::peak (a.data(), &v, a.size());
    EXPECT_EQ (v, 3.0f);
    SignalProcessing::minMax (a.data(), &lo, &hi, a.size());
    EXPECT_EQ (lo, -3.0f);
    EXPECT_EQ (hi, 2.0f);
    SignalProcessing::max_index (a.data(), &v, &index, a.size());
    EXPECT_EQ (v, 2.0f);
    EXPECT_EQ (index, 2u);
    SignalProcessing::min_index (a.data(), &v, &index, a.size());
    EXPECT_EQ (index, 1u);
    // With no samples rms must write 0; v still held -3 from min_index.
    SignalProcessing::rms (a.data(), &v, 0);
    EXPECT_EQ (v, 0.0f);

    unsigned long last = 0, count = 0;
    // Signs change between 0.5 and -3 (index 1), -3 and 2 (index 2), and 2 and -1 (index 4); the
    // equal pair 2, 2 is no crossing. With up to 10 allowed, all three count and the last is 4.
    SignalProcessing::zero_crossings_index (a.data(), 10, &last, &count, a.size());
    EXPECT_EQ (count, 3u);
    EXPECT_EQ (last, 4u);
    // Allowing only 1 stops at the first crossing, index 1.
    SignalProcessing::zero_crossings_index (a.data(), 1, &last, &count, a.size());
    EXPECT_EQ (count, 1u);
    EXPECT_EQ (last, 1u);
}

TEST (SignalProcessing, ReverseHandlesOddAndEvenLengths)
{
    std::vector<float> a{1, 2, 3, 4, 5}, b{1, 2, 3, 4};
    // The odd length leaves the middle 3 in place.
    SignalProcessing::reverse (a.data(), 5);
    SignalProcessing::reverse (b.data(), 4);
    EXPECT_EQ (a, (std::vector<float>{5, 4, 3, 2, 1}));
    EXPECT_EQ (b, (std::vector<float>{4, 3, 2, 1}));
}

TEST (SignalProcessing, BiquadIdentityCopiesItsInput)
{
    // Each state from biquad_createState is handed back to biquad_destroyState at the end.
    auto* state = SignalProcessing::biquad_createState();
    // The coefficients follow oneBiquadPass's order, y = c0 x + c1 x[-1] + c2 x[-2] - c3 y[-1] -
    // c4 y[-2], so c0 = 1 alone passes the input through.
    const float identity[]{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<float> x{1.0f, -2.0f, 3.0f}, y (3);
    SignalProcessing::biquad (x.data(), identity, y.data(), 3, state);
    EXPECT_EQ (y, x);
    SignalProcessing::biquad_destroyState (state);
    // Destroying a null state is accepted.
    SignalProcessing::biquad_destroyState (nullptr);
}

TEST (SignalProcessing, BiquadDelayCarriesTheLastInputAcrossBlocks)
{
    auto* state = SignalProcessing::biquad_createState();
    // c1 = 1 alone gives y = x[-1], one sample of delay starting from empty history.
    const float delay[]{0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<float> block{1.0f, 2.0f, 3.0f};
    SignalProcessing::biquad (block.data(), delay, block.data(), 3, state); // in place
    EXPECT_EQ (block, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    std::vector<float> next{4.0f, 5.0f};
    SignalProcessing::biquad (next.data(), delay, next.data(), 2, state);
    // The 3 held from the end of the first block comes out first.
    EXPECT_EQ (next, (std::vector<float>{3.0f, 4.0f}));
    // clear empties the history, so the first output is 0 rather than the held 5.
    state->clear();
    SignalProcessing::biquad (next.data(), delay, next.data(), 2, state);
    EXPECT_EQ (next[0], 0.0f);
    SignalProcessing::biquad_destroyState (state);
}

TEST (SignalProcessing, BiquadFeedbackUsesPastOutputs)
{
    // y = x - 0.5 y[-1]: an impulse gives 1, -0.5, 0.25, -0.125.
    auto* state = SignalProcessing::biquad_createState();
    const float onePole[]{1.0f, 0.0f, 0.0f, 0.5f, 0.0f};
    std::vector<float> x{1.0f, 0.0f}, y (2);
    SignalProcessing::biquad (x.data(), onePole, y.data(), 2, state);
    x = {0.0f, 0.0f};
    std::vector<float> z (2);
    // The second block continues from y[-1] = -0.5: 0 - 0.5 × -0.5 = 0.25.
    SignalProcessing::biquad (x.data(), onePole, z.data(), 2, state);
    EXPECT_EQ (y, (std::vector<float>{1.0f, -0.5f}));
    EXPECT_EQ (z, (std::vector<float>{0.25f, -0.125f}));
    SignalProcessing::biquad_destroyState (state);
}

namespace
{
/** The one-pass direct form I with its history x[-2], x[-1], y[-2], y[-1] in h: what the biquad computes. */
void oneBiquadPass (const float* in, const float* c, float* out, size_t n, float* h, bool flushOutput)
{
    for (size_t k = 0; k < n; ++k)
    {
        const float x = in[k];
        // The brackets fix the rounding order: the feedforward terms and the y[-2] term first,
        // then y[-1] last. Regrouping changes low bits, and the bit-for-bit tests compare against
        // exactly this order.
        const float y = (c[0] * x + c[1] * h[1] + c[2] * h[0] - c[4] * h[2]) - c[3] * h[3];
        // The history shifts one step and stores y before any flush, so flushing touches only the
        // output.
        h[0] = h[1], h[1] = x, h[2] = h[3], h[3] = y;
        // Outputs with a magnitude below the smallest normal float become +0, and -0 becomes +0
        // too; not a number passes through.
        out[k] = flushOutput && std::fabs (y) < std::numeric_limits<float>::min() ? 0.0f : y;
    }
}

std::vector<std::uint32_t> bitsOf (const float* x, size_t n)
{
    std::vector<std::uint32_t> bits (n);
    // The data pointer of an empty vector may be null, which memcpy does not accept even for zero
    // bytes.
    if (n > 0)
        std::memcpy (bits.data(), x, n * sizeof (float));
    return bits;
}

std::vector<std::uint32_t> historyBits (const BiquadState* state)
{
    // The cast assumes biquad_createState returns an AccelerateBiquadState. The history comes out
    // in oneBiquadPass's order x[-2], x[-1], y[-2], y[-1].
    const auto* s = static_cast<const AccelerateBiquadState*> (state);
    const float h[4]{s->inputs[0], s->inputs[1], s->outputs[0], s->outputs[1]};
    return bitsOf (h, 4);
}

void setHistory (BiquadState* state, const float* h)
{
    auto* s = static_cast<AccelerateBiquadState*> (state);
    // This uses the same mapping as historyBits, so a history set here reads back unchanged.
    s->inputs[0] = h[0], s->inputs[1] = h[1], s->outputs[0] = h[2], s->outputs[1] = h[3];
}

struct BiquadCase
{
    const char* name;
    float coefficients[5];
    /** Input amplitude: tiny inputs keep the outputs subnormal. */
    float amplitude;
};

// The cases are one stable section at full level, one whose outputs stay subnormal and one that
// diverges. Their coefficients follow oneBiquadPass's order.
const BiquadCase biquadCases[]{
    {"resonant low-pass", {0.0200834f, 0.0401667f, 0.0200834f, -1.5610180f, 0.6413515f}, 1.0f},
    {"high-pass ringing in subnormals", {0.8f, -1.6f, 0.8f, -1.56f, 0.64f}, 1.0e-39f},
    {"unstable: overflows to infinity, then not a number", {1.0f, 0.5f, 0.25f, -2.5f, 1.7f}, 1.0e30f},
};

/** Lengths that leave every vector remainder, up to the largest block and beyond it; each case runs twice to carry the
    history. */
constexpr size_t biquadLengths[]{0, 1, 2, 3, 5, 7, 8, 9, 31, 64, 67, 1023, 4096, 4097, 8195};
} // namespace

TEST (SignalProcessing, BiquadPassesGiveTheOnePassRecursionBitForBit)
{
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    for (const auto& c : biquadCases)
        for (size_t n : biquadLengths)
            for (int layout = 0; layout < 3; ++layout) // in place, apart, apart and one float off alignment
                for (bool flushed : {false, true})
                {
                    const std::string what = std::string (c.name) + ", " + std::to_string (n) + " samples, layout " +
                                             std::to_string (layout) + (flushed ? ", flushed" : "");
                    // Seeds the history, including a subnormal y[-2], that both the reference and
                    // the state start from.
                    float h[4]{0.25f * c.amplitude, -0.5f * c.amplitude, 1.0e-41f, 0.125f * c.amplitude};
                    auto* state = SignalProcessing::biquad_createState();
                    setHistory (state, h);
                    // 2n + 2 floats hold n inputs plus an output that starts as late as n + 2.
                    std::vector<float> buffer (2 * n + 2), expected (n);
                    // Two calls on one state check that the history left by the first block feeds
                    // the second.
                    for (int call = 0; call < 2; ++call)
                    {
                        float* in = buffer.data();
                        // Layout 0 writes over the input; layouts 1 and 2 write past it, starting
                        // at n + 1 and n + 2.
                        float* out = layout == 0 ? in : buffer.data() + n + static_cast<size_t> (layout);
                        for (size_t k = 0; k < n; ++k)
                            in[k] = c.amplitude * uniform (rng);
                        // The reference advances h in step, so after each call h is the history
                        // the state must hold.
                        oneBiquadPass (in, c.coefficients, expected.data(), n, h, flushed);
                        if (flushed)
                            SignalProcessing::biquadFlushed (in, c.coefficients, out, n, state);
                        else
                            SignalProcessing::biquad (in, c.coefficients, out, n, state);
                        // Comparing bits makes signed zeros, subnormals and the unstable case's
                        // not-a-number payloads all count.
                        ASSERT_EQ (bitsOf (out, n), bitsOf (expected.data(), n)) << what << ", call " << call;
                        ASSERT_EQ (historyBits (state), bitsOf (h, 4)) << what << ", call " << call;
                    }
                    SignalProcessing::biquad_destroyState (state);
                }
}

TEST (SignalProcessing, ABiquadPairGivesEachChannelItsOwnSectionBitForBit)
{
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    for (const auto& c : biquadCases)
        for (size_t n : biquadLengths)
            for (bool inPlace : {true, false})
            {
                const std::string what = std::string (c.name) + ", " + std::to_string (n) + " samples" +
                                         (inPlace ? ", in place" : ", apart");
                // Different histories, and a silent second channel beside a loud first one.
                float h0[4]{0.25f * c.amplitude, -0.5f * c.amplitude, 0.5f * c.amplitude, -0.125f * c.amplitude};
                float h1[4]{0.0f, 0.0f, 1.0e-41f, 0.0f};
                auto* state0 = SignalProcessing::biquad_createState();
                auto* state1 = SignalProcessing::biquad_createState();
                setHistory (state0, h0);
                setHistory (state1, h1);
                // in1 stays silent. A separate out0 starts one float into its buffer, while out1
                // starts at the beginning of its own.
                std::vector<float> in0 (n), in1 (n, 0.0f), apart0 (n + 1), apart1 (n + 1), expected0 (n), expected1 (n);
                for (int call = 0; call < 2; ++call)
                {
                    for (auto& v : in0)
                        v = c.amplitude * uniform (rng);
                    // Both expectations use the flushed reference, to match biquadPairFlushed.
                    oneBiquadPass (in0.data(), c.coefficients, expected0.data(), n, h0, true);
                    oneBiquadPass (in1.data(), c.coefficients, expected1.data(), n, h1, true);
                    float* out0 = inPlace ? in0.data() : apart0.data() + 1;
                    float* out1 = inPlace ? in1.data() : apart1.data();
                    SignalProcessing::biquadPairFlushed (in0.data(), in1.data(), c.coefficients, out0, out1, n, state0,
                                                         state1);
                    ASSERT_EQ (bitsOf (out0, n), bitsOf (expected0.data(), n)) << what << ", call " << call;
                    ASSERT_EQ (bitsOf (out1, n), bitsOf (expected1.data(), n)) << what << ", call " << call;
                    ASSERT_EQ (historyBits (state0), bitsOf (h0, 4)) << what << ", call " << call;
                    ASSERT_EQ (historyBits (state1), bitsOf (h1, 4)) << what << ", call " << call;
                    // In place, channel 1's output overwrote its zero input, so the zeros are
                    // restored before the next call.
                    if (inPlace)
                        std::fill (in1.begin(), in1.end(), 0.0f);
                }
                SignalProcessing::biquad_destroyState (state0);
                SignalProcessing::biquad_destroyState (state1);
            }
}

TEST (SignalProcessing, ClearBadStateValueKeepsOnlySaneHistory)
{
    struct Case
    {
        float value;
        float expected;
    };
    // Tiny, huge, infinite, not-a-number and subnormal history values reset to 0, while ordinary
    // values such as ±0.5 stay.
    const Case cases[]{{1.0e-20f, 0.0f},
                       {std::numeric_limits<float>::infinity(), 0.0f},
                       {-std::numeric_limits<float>::infinity(), 0.0f},
                       {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                       {1.0e16f, 0.0f},
                       {std::numeric_limits<float>::denorm_min(), 0.0f},
                       {0.5f, 0.5f},
                       {-0.5f, -0.5f}};
    // This state is used directly, without biquad_createState, and all four history slots get the
    // same value each round.
    AccelerateBiquadState state;
    for (const auto& c : cases)
    {
        state.inputs[0] = state.inputs[1] = state.outputs[0] = state.outputs[1] = c.value;
        state.clearBadStateValue();
        for (float v : {state.inputs[0], state.inputs[1], state.outputs[0], state.outputs[1]})
            EXPECT_EQ (v, c.expected) << "history value " << c.value;
    }
}

TEST (SignalProcessing, FlushDenormalsZeroesOnlySubnormalValues)
{
    const float smallestNormal = std::numeric_limits<float>::min();
    const float inf = std::numeric_limits<float>::infinity();
    // Subnormals of either sign go to 0, while the smallest normal, 0.5, infinity and 0 stay.
    // EXPECT_EQ treats -0 as 0, so the sign of a flushed zero is not checked.
    std::vector<float> a{1.0e-39f, -1.0e-44f, smallestNormal, -smallestNormal, 0.5f, -inf, 0.0f};
    SignalProcessing::flushDenormals (a.data(), a.size());
    EXPECT_EQ (a, (std::vector<float>{0.0f, 0.0f, smallestNormal, -smallestNormal, 0.5f, -inf, 0.0f}));

    // Not a number is checked separately because it never compares equal, even to itself.
    float notANumber = std::numeric_limits<float>::quiet_NaN();
    SignalProcessing::flushDenormals (&notANumber, 1);
    EXPECT_TRUE (std::isnan (notANumber));
}

TEST (SignalProcessing, ABlockHoldsOneValueOnlyWhenEverySampleHasTheFirstOnesBits)
{
    // Lengths around the comparison runs; a change at the first, a middle and the last sample; zeros of both signs
    // and not-a-number payloads count by their bits.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (unsigned long n : {1ul, 2ul, 15ul, 16ul, 17ul, 33ul, 64ul, 513ul, 4096ul})
        for (float value : {0.0f, 1.5f, nan})
        {
            std::vector<float> block (n, value);
            // Every sample holds the same bits, so the answer must be true.
            EXPECT_TRUE (SignalProcessing::holdsOneValue (block.data(), n)) << n << " " << value;
            for (unsigned long at : {1ul, n / 2, n - 1})
            {
                // For n = 1 every candidate position is 0 or 1, so only the uniform block is
                // checked.
                if (at == 0 || at >= n)
                    continue;
                auto changed = block;
                // The changed sample differs only in its bits: -0 beside 0, or the next float
                // above 1.5. For not a number, nextafter stays not a number, so -nan replaces it.
                changed[at] = value == 0.0f ? -0.0f : std::nextafter (value, 2.0f);
                if (std::isnan (value))
                    changed[at] = -nan;
                EXPECT_FALSE (SignalProcessing::holdsOneValue (changed.data(), n)) << n << " at " << at;
                // Past n nothing is read.
                EXPECT_TRUE (SignalProcessing::holdsOneValue (changed.data(), at)) << n << " up to " << at;
            }
        }
}

TEST (SignalProcessing, ScaledExponentialAndLogarithmGiveTheBitsOfTheirPassesInTurn)
{
    // Note numbers, hertz, ratios beyond 0..1, the ends of each function's range, zero, below it and not a number.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> spread (-200.0f, 25000.0f), ratio (-0.1f, 1.1f);
    const float infinity = std::numeric_limits<float>::infinity(), notANumber = std::nanf ("");
    const float special[]{0.0f, -0.0f, -3.0f, 1.0e-40f, 1536.0f, -1800.0f, 0.5f, 1.0f, 2.0f, infinity, notANumber};
    for (unsigned long n : {1ul, 5ul, 64ul, 100ul, 512ul, 4096ul})
    {
        std::vector<float> in (n);
        // Special inputs fill the first places of every block longer than one. After them, every
        // third sample is a ratio between -0.1 and 1.1 and the others lie between -200 and 25000.
        for (unsigned long i = 0; i < n; ++i)
            in[i] = i < std::size (special) && n > 1 ? special[i]
                    : i % 3 == 0                      ? ratio (random)
                                                      : spread (random);
        std::vector<float> expected (n), out (n);

        // The reference scales, applies exp and scales again in three passes, and exp_scaled must
        // give the same bits in one call.
        SignalProcessing::mul_s (in.data(), 0.057762265f, expected.data(), n);
        SignalProcessing::exp (expected.data(), expected.data(), n);
        SignalProcessing::mul_s (expected.data(), 8.175799f, expected.data(), n);
        SignalProcessing::exp_scaled (in.data(), 0.057762265f, 8.175799f, out.data(), n);
        ASSERT_EQ (bitsOf (out.data(), n), bitsOf (expected.data(), n)) << "exp, " << n;

        // This is the same chain for log, with zero, negative and not-a-number inputs among the
        // special values.
        SignalProcessing::mul_s (in.data(), 0.1223122f, expected.data(), n);
        SignalProcessing::log (expected.data(), expected.data(), n);
        SignalProcessing::mul_s (expected.data(), 17.31234f, expected.data(), n);
        // log_scaled runs in place, so out first takes a copy of the input.
        out = in;
        SignalProcessing::log_scaled (out.data(), 0.1223122f, 17.31234f, out.data(), n);
        ASSERT_EQ (bitsOf (out.data(), n), bitsOf (expected.data(), n)) << "log, " << n;

        // The reference clips to 0..1, applies mul_s_add_s with 119.3 and 15.48, then runs the exp
        // chain. clip_line_exp_scaled must give its bits.
        SignalProcessing::clip (in.data(), 0.0f, 1.0f, expected.data(), n);
        SignalProcessing::mul_s_add_s (expected.data(), 119.3f, 15.48f, expected.data(), n);
        SignalProcessing::mul_s (expected.data(), 0.057762265f, expected.data(), n);
        SignalProcessing::exp (expected.data(), expected.data(), n);
        SignalProcessing::mul_s (expected.data(), 8.175799f, expected.data(), n);
        SignalProcessing::clip_line_exp_scaled (in.data(), 0.0f, 1.0f, 119.3f, 15.48f, 0.057762265f, 8.175799f,
                                                out.data(), n);
        ASSERT_EQ (bitsOf (out.data(), n), bitsOf (expected.data(), n)) << "clipped line, " << n;
    }
}
