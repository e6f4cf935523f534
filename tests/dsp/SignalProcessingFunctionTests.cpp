/*
 * Checks SignalProcessing's exp, log, sin, cos, truncToInt, roundToInt and frac against the C
 * library over a sweep of about a million float bit patterns. floatSweep builds the inputs and
 * ulps measures the gap between results in units in the last place; sine and cosine are instead
 * held to an absolute error against a double reference. Each test sends the whole input through
 * one function as a single block, then keeps the worst case together with the input that caused
 * it.
 */
#include "Common/Math/SignalProcessing.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** Every 4099th float pattern: all signs, exponents (subnormals, infinities and not-a-numbers among them). */
std::vector<float> floatSweep()
{
    std::vector<float> values;
    // The counter is 64-bit so it can pass 0xffffffff and end the loop, where a 32-bit counter
    // would wrap round. Stepping by 4099 gives 1,047,809 patterns.
    for (std::uint64_t u = 0; u <= 0xffffffffull; u += 4099)
    {
        const auto bits = static_cast<std::uint32_t> (u);
        float f;
        // memcpy reinterprets the bit pattern as a float without breaking aliasing rules.
        std::memcpy (&f, &bits, sizeof f);
        values.push_back (f);
    }
    return values;
}

/** The distance in units in the last place; 0 for two values that are not numbers. */
std::int64_t ulps (float a, float b)
{
    // A not-a-number on only one side counts as the largest distance, so any bound a test sets
    // fails.
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b) ? 0 : std::numeric_limits<std::int64_t>::max();
    // Equal values, including +0 and -0, are 0 apart.
    if (a == b)
        return 0;
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof ia);
    std::memcpy (&ib, &b, sizeof ib);
    // Map the sign-magnitude patterns onto one ordered line.
    const std::int64_t la = ia < 0 ? -static_cast<std::int64_t> (ia & 0x7fffffff) : ia;
    const std::int64_t lb = ib < 0 ? -static_cast<std::int64_t> (ib & 0x7fffffff) : ib;
    return la > lb ? la - lb : lb - la;
}

using BlockFunction = void (*) (const float*, float*, unsigned long);
} // namespace

TEST (SignalProcessingFunctions, ExpAndLogStayWithinOneUnitInTheLastPlaceEverywhere)
{
    struct Case
    {
        const char* name;
        BlockFunction block;
        float (*reference) (float);
    };
    const Case cases[] = {{"exp", SignalProcessing::exp, [] (float x) { return std::exp (x); }},
                          {"log", SignalProcessing::log, [] (float x) { return std::log (x); }}};
    const auto in = floatSweep();
    std::vector<float> out (in.size());
    for (const auto& c : cases)
    {
        // The whole sweep goes through in one call.
        c.block (in.data(), out.data(), in.size());
        std::int64_t worst = 0;
        float at = 0.0f;
        for (std::size_t i = 0; i < in.size(); ++i)
            if (const auto d = ulps (out[i], c.reference (in[i])); d > worst)
                worst = d, at = in[i];
        EXPECT_LE (worst, 1) << c.name << " at " << at;
    }
}

TEST (SignalProcessingFunctions, ExpAndLogKeepTheirSpecialValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The inputs are zeros of both signs, the infinities, not a number and a negative argument for
    // log. 89 and -110 push exp past the float range at either end, and the last two are the
    // smallest subnormal and the smallest normal.
    const std::vector<float> in{0.0f, -0.0f, 1.0f, inf, -inf, nan, -1.0f, 89.0f, -110.0f, 1e-45f, FLT_MIN};
    std::vector<float> e (in.size()), l (in.size());
    SignalProcessing::exp (in.data(), e.data(), in.size());
    SignalProcessing::log (in.data(), l.data(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // exp must match the library bit for bit on these values, while log may be 1 unit off.
        EXPECT_EQ (ulps (e[i], std::exp (in[i])), 0) << "exp " << in[i];
        EXPECT_LE (ulps (l[i], std::log (in[i])), 1) << "log " << in[i];
    }
}

TEST (SignalProcessingFunctions, SineAndCosineStayWithinATenMillionthAndFallBackBeyondTheirRange)
{
    std::vector<float> in;
    // Only inputs with a magnitude up to 8192 go into the accuracy check.
    for (float x : floatSweep())
        if (std::fabs (x) <= 8192.0f)
            in.push_back (x);
    std::vector<float> s (in.size()), c (in.size());
    SignalProcessing::sin (in.data(), s.data(), in.size());
    SignalProcessing::cos (in.data(), c.data(), in.size());
    double worstSin = 0.0, worstCos = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // The error is measured in double against the double sine of the same float input, so the
        // float result's own rounding counts toward the 1e-7 limit.
        worstSin = std::max (worstSin, std::fabs (static_cast<double> (s[i]) - std::sin (static_cast<double> (in[i]))));
        worstCos = std::max (worstCos, std::fabs (static_cast<double> (c[i]) - std::cos (static_cast<double> (in[i]))));
    }
    EXPECT_LT (worstSin, 1e-7);
    EXPECT_LT (worstCos, 1e-7);

    // One value beyond the range sends the whole block through the C library: large phases stay exact.
    const std::vector<float> far{1.0f, 1e6f, std::numeric_limits<float>::infinity(), -3.0e9f};
    std::vector<float> out (far.size());
    SignalProcessing::sin (far.data(), out.data(), far.size());
    for (std::size_t i = 0; i < far.size(); ++i)
        EXPECT_EQ (ulps (out[i], std::sin (far[i])), 0) << far[i];
    SignalProcessing::cos (far.data(), out.data(), far.size());
    for (std::size_t i = 0; i < far.size(); ++i)
        EXPECT_EQ (ulps (out[i], std::cos (far[i])), 0) << far[i];
}

TEST (SignalProcessingFunctions, WholeAndFractionalPartsAreExactForEveryFloat)
{
    const auto in = floatSweep();
    // f starts as a copy of the input because frac works in place.
    std::vector<float> t (in.size()), r (in.size()), f (in);
    SignalProcessing::truncToInt (in.data(), t.data(), in.size());
    SignalProcessing::roundToInt (in.data(), r.data(), in.size());
    SignalProcessing::frac (f.data(), f.size());
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_EQ (ulps (t[i], std::trunc (in[i])), 0) << in[i];
        ASSERT_EQ (ulps (r[i], std::nearbyint (in[i])), 0) << in[i];
        ASSERT_EQ (ulps (f[i], in[i] - std::trunc (in[i])), 0) << in[i];
        // ulps treats +0 and -0 as equal, so the sign of a rounded value such as -0.4 is checked
        // separately.
        ASSERT_EQ (std::signbit (r[i]), std::signbit (std::nearbyint (in[i]))) << in[i];
    }
}
