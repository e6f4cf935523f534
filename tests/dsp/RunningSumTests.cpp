#include "Common/Math/RunningSum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
std::uint64_t bitsOf (double x)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}
} // namespace

TEST (RunningSum, AddingRepeatedlyGivesTheBitsOfOneAdditionAfterAnother)
{
    // Beat positions at common tempi and rates, starts just below a power of two (the stretch crosses binades), from
    // zero, from pre-roll, an increment that rounds to a tie (its step depends on the sum's last bit), one below half
    // the spacing (the sum stands still) and one that leaves the binade at once.
    const double spacingAtOne = std::ldexp (1.0, -52);
    struct Case
    {
        const char* name;
        double start, increment;
    };
    const Case cases[]{{"120 bpm at 48 kHz", 0.3, 2.0 / 48000.0},
                       {"97 bpm at 44.1 kHz, far along", 1234.5678, 97.0 / 60.0 / 44100.0},
                       {"just below a power of two", 2.0 - 1.0e-3, 1.0 / 24000.0},
                       {"from zero", 0.0, 1.0 / 24000.0},
                       {"pre-roll", -0.01, 1.0 / 24000.0},
                       {"a tie", 1.0 + spacingAtOne, 1.5 * spacingAtOne},
                       {"below half the spacing", 1.0, 0.25 * spacingAtOne},
                       {"larger than the binade", 0.75, 3.0},
                       {"free beats at 300 bpm", 7.0 / 3.0, 5.0 / 48000.0}};
    for (const auto& c : cases)
    {
        for (unsigned long count : {1ul, 3ul, 64ul, 512ul, 1000ul, 4096ul, 100000ul})
        {
            double serial = c.start;
            for (unsigned long k = 0; k < count; ++k)
                serial += c.increment;
            EXPECT_EQ (bitsOf (addRepeatedly (c.start, c.increment, count)), bitsOf (serial))
                << c.name << ", " << count << " additions";

            // Where the steps claim to cover the stretch, every sum along it is start + k × step.
            const UniformSteps steps = uniformSteps (c.start, c.increment);
            if (! steps.covers (c.start, count))
                continue;
            double sum = c.start;
            for (unsigned long k = 1; k <= count; ++k)
            {
                sum += c.increment;
                ASSERT_EQ (bitsOf (steps.after (c.start, k)), bitsOf (sum)) << c.name << ", addition " << k;
            }
        }
    }
}
