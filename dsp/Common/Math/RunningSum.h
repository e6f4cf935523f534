#pragma once

#include <cstdint>
#include <cstring>

/** A running sum x += increment of positive numbers rounds every addition alike while x stays within one binade
    [2^e, 2^(e+1)): x is a multiple of the binade's spacing u there, so each addition adds increment rounded to a
    multiple of u, the same step every time (unless increment lies exactly halfway between two multiples, where the
    rounding depends on x). The k-th sum is then exactly start + k × step, both operations exact.
*/
struct UniformSteps
{
    /** What each addition adds. */
    double step = 0.0;
    /** The binade's bottom, and its top: the first sum at or above limit leaves it; limit 0 when the steps are not
        uniform. */
    double low = 0.0, limit = 0.0;

    /** Whether the sums after 1 .. count additions to start are start + k × step: start lies in the binade and the
        last sum does too. Rounding is monotonic, so the rounded end lies below limit exactly when the exact one does.
    */
    bool covers (double start, unsigned long count) const noexcept
    {
        return start >= low && start + static_cast<double> (count) * step < limit;
    }

    /** The most additions, up to count, that covers (start, ·) allows. */
    unsigned long coverable (double start, unsigned long count) const noexcept
    {
        if (covers (start, count))
            return count;
        if (! covers (start, 0) || ! (step > 0.0))
            return 0;
        // From an estimate within an addition or two.
        const double estimate = (limit - start) / step;
        unsigned long m = estimate < static_cast<double> (count) ? static_cast<unsigned long> (estimate) : count;
        while (m > 0 && ! covers (start, m))
            --m;
        return m;
    }

    /** start after count additions; only where covers (start, count). */
    double after (double start, unsigned long count) const noexcept
    {
        return start + static_cast<double> (count) * step;
    }
};

/** The steps of start += increment within start's binade; limit 0 (nothing covered) for a start that is not a
    positive normal number far from the top of the range, an increment that is not positive and finite, or one that
    rounds to a tie. */
inline UniformSteps uniformSteps (double start, double increment) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &start, sizeof bits);
    const std::uint64_t exponent = (bits >> 52) & 0x7ff;
    if (! (start > 0.0) || exponent <= 53 || exponent >= 0x7fe)
        return {};
    const std::uint64_t lowBits = exponent << 52, limitBits = (exponent + 1) << 52, spacingBits = (exponent - 52) << 52;
    UniformSteps steps;
    double spacing = 0.0;
    std::memcpy (&steps.low, &lowBits, sizeof steps.low);
    std::memcpy (&steps.limit, &limitBits, sizeof steps.limit);
    std::memcpy (&spacing, &spacingBits, sizeof spacing);
    if (! (increment > 0.0 && increment < steps.limit))
        return {};
    // Both differences are exact: start + increment rounds to a multiple of u (or to the limit).
    steps.step = (start + increment) - start;
    const double error = increment - steps.step;
    if (error == 0.5 * spacing || error == -0.5 * spacing)
        return {};
    return steps;
}

/** x after count additions of increment, one after another, each rounded: stretches within one binade are taken at
    once. */
inline double addRepeatedly (double x, double increment, unsigned long count) noexcept
{
    while (count > 0)
    {
        const UniformSteps steps = uniformSteps (x, increment);
        if (steps.covers (x, count))
            return steps.after (x, count);
        if (steps.limit == 0.0)
        {
            // Not uniform here (a start at or below 0, say): a stretch one addition at a time, then a look again.
            for (unsigned long k = count < 64 ? count : 64; k > 0; --k, --count)
                x += increment;
            continue;
        }
        // The stretch up to the binade's end, then the addition that leaves it.
        const unsigned long m = steps.coverable (x, count);
        x = steps.after (x, m);
        count -= m;
        if (count > 0)
        {
            x += increment;
            --count;
        }
    }
    return x;
}
