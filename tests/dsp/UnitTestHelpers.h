#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace unit_test_helpers
{
/** Finite and not subnormal (zero is fine). */
inline bool isFiniteAndNormal (float v)
{
    return std::isfinite (v) && (v == 0.0f || std::fabs (v) >= FLT_MIN);
}

inline ::testing::AssertionResult allFiniteAndNormal (const float* buffer, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        if (! isFiniteAndNormal (buffer[i]))
            return ::testing::AssertionFailure() << "sample " << i << " is " << buffer[i];
    return ::testing::AssertionSuccess();
}

/** The signal kinds a robustness run feeds a unit. */
enum class InputKind
{
    silence,
    huge,   // ±1e6, alternating in sign every few samples
    random, // uniform in -1..1 from a printed seed
    impulse
};

inline const char* name (InputKind kind)
{
    switch (kind)
    {
        case InputKind::silence: return "silence";
        case InputKind::huge: return "huge";
        case InputKind::random: return "random";
        case InputKind::impulse: return "impulse";
    }
    return "?";
}

struct RobustnessCase
{
    double sampleRate;
    unsigned long blockSize;
    InputKind input;
    unsigned seed;

    std::string describe() const
    {
        return std::to_string (sampleRate) + " Hz, blocks of " + std::to_string (blockSize) + ", " + name (input)
               + " input, seed " + std::to_string (seed);
    }
};

/** Fills a signal of n samples of the given kind. */
inline void fillInput (InputKind kind, unsigned seed, float* out, unsigned long n, unsigned long offset = 0)
{
    std::mt19937 rng (seed + static_cast<unsigned> (offset));
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    for (unsigned long i = 0; i < n; ++i)
    {
        switch (kind)
        {
            case InputKind::silence: out[i] = 0.0f; break;
            case InputKind::huge: out[i] = ((offset + i) / 7) % 2 ? 1.0e6f : -1.0e6f; break;
            case InputKind::random: out[i] = uniform (rng); break;
            case InputKind::impulse: out[i] = (offset + i) == 0 ? 1.0f : 0.0f; break;
        }
    }
}

/** Every combination of the sample rates 44.1, 48, 96 and 192 kHz, the block sizes 1, 17, 64 and
    4096, and the input kinds above. */
inline std::vector<RobustnessCase> robustnessCases (unsigned seed = 20261212)
{
    std::vector<RobustnessCase> cases;
    for (double sr : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (unsigned long block : { 1ul, 17ul, 64ul, 4096ul })
            for (auto kind : { InputKind::silence, InputKind::huge, InputKind::random, InputKind::impulse })
                cases.push_back ({ sr, block, kind, seed });
    return cases;
}

/** Number of samples a robustness run pushes through a unit: enough for several blocks of every size. */
constexpr unsigned long robustnessLength = 3 * 4096 + 100;
} // namespace unit_test_helpers
