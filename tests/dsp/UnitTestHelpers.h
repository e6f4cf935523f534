#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <functional>
#include <cstdint>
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

/** A uniform value in -1..1 for sample index i of a seeded signal: the same value whatever the
    block the sample falls in, and cheap enough to call per sample (splitmix64). */
inline float seededUniform (unsigned seed, unsigned long i)
{
    std::uint64_t z = (static_cast<std::uint64_t> (seed) << 32) + i + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float> (z >> 40) * (2.0f / 16777216.0f) - 1.0f;
}

/** Fills n samples of the given kind, starting at sample offset of the signal. */
inline void fillInput (InputKind kind, unsigned seed, float* out, unsigned long n, unsigned long offset = 0)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        switch (kind)
        {
            case InputKind::silence: out[i] = 0.0f; break;
            case InputKind::huge: out[i] = ((offset + i) / 7) % 2 ? 1.0e6f : -1.0e6f; break;
            case InputKind::random: out[i] = seededUniform (seed, offset + i); break;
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
/** Names a parameterised robustness case after its setting's name (any character that is not a
    letter or digit becomes '_') and its index. */
struct SettingName
{
    template <typename Setting>
    std::string operator() (const ::testing::TestParamInfo<Setting>& parameter) const
    {
        std::string name;
        for (char ch : parameter.param.name)
            name += std::isalnum (static_cast<unsigned char> (ch)) ? ch : '_';
        return name + "_" + std::to_string (parameter.index);
    }
};
} // namespace unit_test_helpers
