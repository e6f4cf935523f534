/*
 * Checks MultitimbralOscillator output against single Oscillator renders with the same frequency,
 * sample rate and frame count. renderGroup and renderSingle each build, initialise and run a fresh
 * oscillator for one block, so every render starts from the same state and outputs line up sample
 * by sample. The tests cover single-timbre positions, linear blends between neighbours, per-sample
 * position buffers, which timbres get rendered, per-channel phase modulation, shape-from-timbre
 * and zero-frame calls. The bit-for-bit tests rebuild the expected sum with the same float
 * operations in the same order, so any change to the weighting arithmetic shows up as a mismatch.
 */
#include "Common/ProcessBlock/Oscillators/MultitimbralOscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using TorvikDSP::MultitimbralOscillator;
using TorvikDSP::MultitimbralOscillatorParameters;
using TorvikDSP::Oscillator;
using TorvikDSP::OscillatorParameters;
using Type = Oscillator::Type;
using Mode = Oscillator::TimeShapeMode;
using Timbres = std::vector<MultitimbralOscillator::Timbre>;

namespace
{
// Every render is 300 frames at 48 kHz.
constexpr unsigned long frames = 300;

/** The effect's modulator: cosine, triangle, saw and square. */
const Timbres effectTimbres{
    {Type::Cosine, Mode::None}, {Type::Triangle, Mode::None}, {Type::Saw, Mode::None}, {Type::Square, Mode::None}};

// Frequency 731 Hz matches renderSingle, so group and single renders stay in phase.
MultitimbralOscillatorParameters atPosition (float timbre)
{
    MultitimbralOscillatorParameters p;
    p.frequency = 731.0f;
    p.timeShape = 0.5f;
    p.timbre = timbre;
    return p;
}

// A fresh one-channel oscillator at 48 kHz, rendered for one block on channel 0.
std::vector<float> renderGroup (const Timbres& timbres, MultitimbralOscillatorParameters p,
                                bool shapeFromTimbre = false)
{
    MultitimbralOscillator oscillator (timbres);
    oscillator.init (1, 48000.0);
    oscillator.shapeFromTimbre = shapeFromTimbre;
    std::vector<float> out (frames);
    oscillator.process (out.data(), frames, 0, p);
    return out;
}

// A plain Oscillator with the third constructor argument false, at the same frequency and rate as
// renderGroup.
std::vector<float> renderSingle (Type type, Mode mode = Mode::None, float timeShape = 0.0f)
{
    Oscillator oscillator (type, mode, false);
    oscillator.init (1, 48000.0);
    OscillatorParameters p;
    p.frequency = 731.0f;
    p.timeShape = timeShape;
    std::vector<float> out (frames);
    oscillator.process (out.data(), frames, 0, p);
    return out;
}
} // namespace

// Positions -4 and 9 lie outside 0 to 1 and are expected to give the first and last timbre.
TEST (MultitimbralOscillator, EachTimbresPlaceGivesExactlyThatTimbre)
{
    const struct
    {
        float position;
        Type type;
    } cases[] = {{0.0f, Type::Cosine}, {1.0f / 3.0f, Type::Triangle}, {2.0f / 3.0f, Type::Saw},
                 {1.0f, Type::Square}, {-4.0f, Type::Cosine},         {9.0f, Type::Square}};
    for (const auto& c : cases)
        EXPECT_EQ (renderGroup (effectTimbres, atPosition (c.position)), renderSingle (c.type))
            << "position " << c.position;
}

TEST (MultitimbralOscillator, BetweenTwoPlacesItBlendsTheNeighboursLinearly)
{
    const auto triangle = renderSingle (Type::Triangle);
    const auto saw = renderSingle (Type::Saw);
    for (float share : {0.5f, 0.25f, 0.9f})
    {
        // (1 + share) / 3 lies share of the way from triangle at 1/3 to saw at 2/3, so share 0.25
        // gives 1.25 / 3 ≈ 0.417.
        const auto blend = renderGroup (effectTimbres, atPosition ((1.0f + share) / 3.0f));
        for (unsigned long i = 0; i < frames; ++i)
            ASSERT_NEAR (blend[i], (1.0f - share) * triangle[i] + share * saw[i], 1.0e-5)
                << "share " << share << " sample " << i;
    }
}

TEST (MultitimbralOscillator, PerSamplePositionsAlwaysWeighToOne)
{
    // With every timbre the same wave, any mix of positions must give that wave back.
    const Timbres sameSaw (5, {Type::Saw, Mode::None});
    std::mt19937 rng (77);
    // The range runs 0.2 past both ends, so clamped positions are exercised too.
    std::uniform_real_distribution<float> uniform (-0.2f, 1.2f);
    std::vector<float> positions (frames);
    for (auto& v : positions)
        v = uniform (rng);
    auto p = atPosition (0.0f);
    p.timbreBuffer = positions.data();
    p.timbreIsBuffer = true;
    const auto mixed = renderGroup (sameSaw, p);
    const auto saw = renderSingle (Type::Saw);
    for (unsigned long i = 0; i < frames; ++i)
        ASSERT_NEAR (mixed[i], saw[i], 1.0e-6) << "seed 77, sample " << i << " at position " << positions[i];
}

TEST (MultitimbralOscillator, RendersOnlyTheTimbresThePositionsReach)
{
    // Noise advances its generator only when rendered.
    const Timbres withNoise{{Type::Noise, Mode::None}, {Type::Sine, Mode::None}, {Type::Cosine, Mode::None}};
    struct Case
    {
        float low, high;
        bool noiseRendered;
    };
    for (const auto& c :
         {Case{0.5f, 0.9f, false}, Case{0.6f, 1.0f, false}, Case{0.4f, 0.6f, true}, Case{0.0f, 0.0f, true}})
    {
        MultitimbralOscillator oscillator (withNoise);
        oscillator.init (1, 48000.0);
        std::vector<float> positions (frames), out (frames);
        for (unsigned long i = 0; i < frames; ++i)
            positions[i] = i % 2 ? c.low : c.high;
        auto p = atPosition (0.0f);
        p.timbreBuffer = positions.data();
        p.timbreIsBuffer = true;
        oscillator.process (out.data(), frames, 0, p);
        // noiseRendered expects the noise state to differ from 404933u after the block.
        EXPECT_EQ (oscillator.oscillators[0]->noise.noiseState != 404933u, c.noiseRendered)
            << "positions " << c.low << " to " << c.high;
    }
}

TEST (MultitimbralOscillator, TheSharedPhaseTakesEachChannelsModulation)
{
    MultitimbralOscillator oscillator (effectTimbres);
    oscillator.init (2, 48000.0);
    // Two channels; channel 1 gets a constant phase modulation of 0.5 and channel 0 none.
    std::vector<float> left (frames), right (frames), half (frames, 0.5f);
    float* modulation[2] = {nullptr, half.data()};
    auto p = atPosition (0.0f);
    p.channelPhaseModulation = modulation;
    oscillator.process (left.data(), frames, 0, p);
    oscillator.process (right.data(), frames, 1, p);
    // At position 0 only the cosine sounds, so the test expects channel 1 to be channel 0 negated.
    for (unsigned long i = 0; i < frames; ++i)
        ASSERT_NEAR (right[i], -left[i], 1.0e-5) << "sample " << i;
}

TEST (MultitimbralOscillator, ShapeFromTimbreTakesTheShapeFromTheTopOfTheRange)
{
    // One timbre: the lower half of the range selects it unshaped, the upper half bends it up to 0.975.
    const Timbres curvedSaw{{Type::Saw, Mode::PhaseCurver}};
    EXPECT_EQ (renderGroup (curvedSaw, atPosition (0.3f), true), renderSingle (Type::Saw, Mode::PhaseCurver, 0.5f));
    const auto top = renderGroup (curvedSaw, atPosition (1.0f), true);
    const auto expected = renderSingle (Type::Saw, Mode::PhaseCurver, 0.975f);
    for (unsigned long i = 0; i < frames; ++i)
        ASSERT_NEAR (top[i], expected[i], 1.0e-6) << "sample " << i;

    // Four timbres: positions up to 0.8 spread over them, so 0.4 is halfway, between triangle and saw.
    const auto halfway = renderGroup (effectTimbres, atPosition (0.4f), true);
    const auto triangle = renderSingle (Type::Triangle);
    const auto saw = renderSingle (Type::Saw);
    for (unsigned long i = 0; i < frames; ++i)
        ASSERT_NEAR (halfway[i], 0.5f * triangle[i] + 0.5f * saw[i], 1.0e-5) << "sample " << i;
}

// A zero-frame call must leave its output untouched and channel 0's group phase at 0.
TEST (MultitimbralOscillator, AZeroFrameCallLeavesThePhase)
{
    MultitimbralOscillator oscillator (effectTimbres);
    oscillator.init (1, 48000.0);
    float unused = 3.0f;
    oscillator.process (&unused, 0, 0, atPosition (0.5f));
    EXPECT_EQ (unused, 3.0f);
    EXPECT_EQ (oscillator.groupPhasor.phases[0], 0.0f);
}

TEST (MultitimbralOscillator, PerSamplePositionsGiveTheWeightedSumOfTheTimbresBitForBit)
{
    // Positions across the whole list, outside it and not numbers: out = sum over the reached timbres of
    // timbre × min (1 - clip (c m - k), clip (c m - k + 1)) with c = clip (position, 0, 1), summed from the first.
    std::mt19937 rng (31);
    std::uniform_real_distribution<float> uniform (-0.3f, 1.3f);
    std::vector<float> positions (frames);
    for (auto& v : positions)
        v = uniform (rng);
    // NaN passes through the clip lambda unchanged, since both of its comparisons are false, and
    // the falling < rising test then picks the NaN rising weight.
    positions[5] = std::numeric_limits<float>::quiet_NaN();
    positions[6] = -std::numeric_limits<float>::infinity();
    positions[7] = 1.0f / 3.0f;
    // Copied so the test can confirm the oscillator leaves the position buffer unchanged.
    const auto unchanged = positions;

    auto p = atPosition (0.0f);
    p.timbreBuffer = positions.data();
    p.timbreIsBuffer = true;
    const auto mixed = renderGroup (effectTimbres, p);
    EXPECT_EQ (std::memcmp (positions.data(), unchanged.data(), frames * sizeof (float)), 0);

    auto clip = [] (float x)
    {
        const float y = x < 0.0f ? 0.0f : x;
        return 1.0f < y ? 1.0f : y;
    };
    std::vector<float> expected (frames, 0.0f);
    const Type types[]{Type::Cosine, Type::Triangle, Type::Saw, Type::Square};
    for (int k = 0; k < 4; ++k)
    {
        const auto wave = renderSingle (types[k]);
        for (unsigned long i = 0; i < frames; ++i)
        {
            // For position 0.5 this gives 1.5 - k: weights 0, 0.5, 0.5, 0 for k = 0 to 3, an even
            // blend of triangle and saw.
            const float below = clip (positions[i]) * 3.0f - static_cast<float> (k);
            const float falling = 1.0f - clip (below);
            const float rising = clip (below + 1.0f);
            // The product comes first and timbres are added from the first, matching the
            // oscillator's rounding bit for bit.
            expected[i] = wave[i] * (falling < rising ? falling : rising) + expected[i];
        }
    }
    for (unsigned long i = 0; i < frames; ++i)
        ASSERT_EQ (std::memcmp (&mixed[i], &expected[i], sizeof (float)), 0)
            << "seed 31, sample " << i << " at position " << positions[i] << ": " << mixed[i] << " for "
            << expected[i];
}

// Same weighting for one held position, given both as a filled buffer and as the constant timbre
// parameter.
TEST (MultitimbralOscillator, APositionHeldOverTheBlockGivesTheWeightedSumOfTheTimbresBitForBit)
{
    auto clip = [] (float x)
    {
        const float y = x < 0.0f ? 0.0f : x;
        return 1.0f < y ? 1.0f : y;
    };
    const Type types[]{Type::Cosine, Type::Triangle, Type::Saw, Type::Square};
    std::vector<std::vector<float>> waves;
    for (const auto type : types)
        waves.push_back (renderSingle (type));

    // Includes -0.0, the exact place 1/3, and positions beyond both ends that clamp to 0 and 1.
    for (const float position : {0.0f, -0.0f, 1.0f / 3.0f, 0.5f, 0.8f, 1.0f, -0.2f, 1.4f})
        for (const bool asBuffer : {true, false})
        {
            std::vector<float> positions (frames, position);
            auto p = atPosition (position);
            // With no buffer the oscillator must take the constant p.timbre, which atPosition set
            // to the same position.
            p.timbreBuffer = asBuffer ? positions.data() : nullptr;
            p.timbreIsBuffer = asBuffer;
            const auto mixed = renderGroup (effectTimbres, p);

            std::vector<float> expected (frames, 0.0f);
            for (int k = 0; k < 4; ++k)
            {
                const float below = clip (position) * 3.0f - static_cast<float> (k);
                const float falling = 1.0f - clip (below);
                const float rising = clip (below + 1.0f);
                const float weight = falling < rising ? falling : rising;
                for (unsigned long i = 0; i < frames; ++i)
                    expected[i] = waves[static_cast<size_t> (k)][i] * weight + expected[i];
            }
            for (unsigned long i = 0; i < frames; ++i)
                ASSERT_EQ (std::memcmp (&mixed[i], &expected[i], sizeof (float)), 0)
                    << "position " << position << (asBuffer ? " in a buffer" : " as a constant") << ", sample " << i
                    << ": " << mixed[i] << " for " << expected[i];
        }
}
