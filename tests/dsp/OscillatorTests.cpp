/*
 * Checks Oscillator output sample by sample. renderPhases feeds explicit phases with phaseGiven
 * set, so process overwrites that buffer with the waveform; other tests let the oscillator run its
 * own phasor. Band-limited cases compare against rows of BandLimitedTables and against a DFT of
 * one rendered cycle, and cyclePhases supplies one phase per table sample. Noise is checked
 * against its seed and across clears. Death tests run in fresh processes to see which oscillators
 * cause the tables to be generated.
 */
#include "Common/ProcessBlock/Oscillators/BandLimitedTables.h"
#include "Common/ProcessBlock/Oscillators/MultitimbralOscillator.h"
#include "Common/ProcessBlock/Oscillators/Oscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <vector>

using TorvikDSP::BandLimitedTables;
using TorvikDSP::MultitimbralOscillator;
using TorvikDSP::MultitimbralOscillatorParameters;
using TorvikDSP::Oscillator;
using TorvikDSP::OscillatorParameters;
using Type = Oscillator::Type;
using Mode = Oscillator::TimeShapeMode;

namespace
{
constexpr double twoPi = 6.283185307179586476925;

/** Renders the waveform of the given phases, without the oscillator's own phasor. */
std::vector<float> renderPhases (Oscillator& oscillator, std::vector<float> phases, float frequency = 440.0f,
                                 float timeShape = 0.0f)
{
    OscillatorParameters p;
    p.frequency = frequency;
    p.timeShape = timeShape;
    p.phaseGiven = true;
    oscillator.process (phases.data(), phases.size(), 0, p);
    return phases;
}

// A new, not band-limited oscillator at 48000 Hz, asked for a single sample.
float renderPhase (Type type, float phase, Mode mode = Mode::None, float timeShape = 0.0f)
{
    Oscillator oscillator (type, mode, false);
    oscillator.init (1, 48000.0);
    return renderPhases (oscillator, {phase}, 440.0f, timeShape)[0];
}

// Phase n / rowLength for each table sample, from 0 up to one step short of 1.
std::vector<float> cyclePhases()
{
    std::vector<float> phases (BandLimitedTables::rowLength);
    for (std::size_t n = 0; n < phases.size(); ++n)
        phases[n] = static_cast<float> (n) / BandLimitedTables::rowLength;
    return phases;
}

// Magnitude of DFT bin k, scaled by 2 / N so that a full-cycle sine of amplitude A gives A at k =
// 1.
double harmonicMagnitude (const std::vector<float>& cycle, int k)
{
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < cycle.size(); ++n)
        sum += static_cast<double> (cycle[n]) * std::polar (1.0, -twoPi * k * n / cycle.size());
    return 2.0 * std::abs (sum) / cycle.size();
}
} // namespace

TEST (Oscillator, EveryWaveformHasItsValuesAtKnownPhases)
{
    struct Case
    {
        Type type;
        float phase, expected;
    };
    // Saw rises as 2 * phase - 1 and the falling saw is its negative. The square is -1 below 0.25
    // and from 0.75 on, and 1 in between. The triangle falls from 1 at phase 0 to -1 at 0.5, then
    // rises back.
    const Case cases[] = {
        {Type::Cosine, 0.0f, 1.0f},       {Type::Cosine, 0.5f, -1.0f},    {Type::Cosine, 0.25f, 0.0f},
        {Type::Sine, 0.0f, 0.0f},         {Type::Sine, 0.25f, 1.0f},      {Type::Sine, 0.75f, -1.0f},
        {Type::Triangle, 0.0f, 1.0f},     {Type::Triangle, 0.25f, 0.0f},  {Type::Triangle, 0.5f, -1.0f},
        {Type::Triangle, 0.875f, 0.5f},   {Type::Saw, 0.0f, -1.0f},       {Type::Saw, 0.5f, 0.0f},
        {Type::Saw, 0.75f, 0.5f},         {Type::Square, 0.0f, -1.0f},    {Type::Square, 0.2f, -1.0f},
        {Type::Square, 0.25f, 1.0f},      {Type::Square, 0.7f, 1.0f},     {Type::Square, 0.75f, -1.0f},
        {Type::Square, 0.99f, -1.0f},     {Type::FallingSaw, 0.0f, 1.0f}, {Type::FallingSaw, 0.5f, 0.0f},
        {Type::FallingSaw, 0.75f, -0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (renderPhase (c.type, c.phase), c.expected, 1.0e-6)
            << "type " << static_cast<int> (c.type) << " at phase " << c.phase;
}

TEST (Oscillator, ANegativePhaseGivesTheValueOfTheSamePointOneCycleUp)
{
    for (Type type : {Type::Cosine, Type::Sine, Type::Triangle, Type::Saw, Type::Square, Type::FallingSaw})
        for (bool bandLimited : {false, true})
            for (Mode mode : {Mode::None, Mode::PhaseCurver, Mode::SigmoidShaper})
            {
                Oscillator oscillator (type, mode, bandLimited);
                oscillator.init (1, 48000.0);
                // Each negative phase pairs with the phase one higher, for example -0.3125 with
                // 0.6875. Both are rendered with time shape 0.3, so the curver and sigmoid paths
                // also see the wrap.
                const std::vector<float> negative{-0.75f, -0.5f, -0.3125f, -0.125f, -0.0625f};
                std::vector<float> positive;
                for (float x : negative)
                    positive.push_back (x + 1.0f);
                const auto below = renderPhases (oscillator, negative, 440.0f, 0.3f);
                const auto above = renderPhases (oscillator, positive, 440.0f, 0.3f);
                // The band-limited reads and the bent phases allow a slightly wider tolerance than
                // the exact-value test.
                for (std::size_t i = 0; i < below.size(); ++i)
                    EXPECT_NEAR (below[i], above[i], 2.0e-6)
                        << "type " << static_cast<int> (type) << (bandLimited ? " band-limited" : "") << ", mode "
                        << static_cast<int> (mode) << ", phase " << negative[i];
            }
}

TEST (Oscillator, ItsOwnPhasorRunsAtTheFrequency)
{
    Oscillator oscillator (Type::Sine, Mode::None, false);
    oscillator.init (2, 48000.0);
    // At 1000 Hz and 48000 Hz a cycle is 48 samples. Channel 1 gets a constant quarter-cycle phase
    // modulation, which turns its sine into a cosine.
    std::vector<float> left (96), right (96), quarter (96, 0.25f);
    float* modulation[2] = {nullptr, quarter.data()};
    OscillatorParameters p;
    p.frequency = 1000.0f;
    p.channelPhaseModulation = modulation;
    oscillator.process (left.data(), 96, 0, p);
    // Channel 1 still starts at phase 0 after channel 0 has run 96 samples, so each channel keeps
    // its own phase.
    oscillator.process (right.data(), 96, 1, p);
    for (std::size_t i = 0; i < 96; ++i)
    {
        ASSERT_NEAR (left[i], std::sin (twoPi * i / 48.0), 1.0e-4) << "sample " << i;
        ASSERT_NEAR (right[i], std::cos (twoPi * i / 48.0), 1.0e-4) << "sample " << i;
    }
    // clear resets the phase, so the next sample is sin(0) = 0 again.
    oscillator.clear();
    oscillator.process (left.data(), 1, 0, p);
    EXPECT_NEAR (left[0], 0.0f, 1.0e-6);
}

TEST (Oscillator, TheTimeShapeBendsThePhaseFirst)
{
    // The curver moves 0.25 to 0.75; the sigmoid with 0.5 moves 0.5 to 0.255.
    EXPECT_NEAR (renderPhase (Type::Saw, 0.25f, Mode::PhaseCurver, 0.25f), 0.5f, 1.0e-6);
    // The saw gives 2 * phase - 1, so the bent phase 0.255 reads -0.49.
    EXPECT_NEAR (renderPhase (Type::Saw, 0.5f, Mode::SigmoidShaper, 0.5f), 2.0f * 0.255f - 1.0f, 1.0e-6);
    // A sigmoid amount of 0 leaves 0.5 where it is, and the saw reads 0.
    EXPECT_NEAR (renderPhase (Type::Saw, 0.5f, Mode::SigmoidShaper, 0.0f), 0.0f, 1.0e-6);
}

TEST (Oscillator, BandLimitedWavesReadTheRowOfTheirFrequency)
{
    struct Case
    {
        Type type;
        float frequency;
        int row;
    };
    // Rows fall as frequency rises: 441 Hz reads row 50 and 5000 Hz reads row 4. 0 Hz and 1 Hz end
    // at the last row, 734, while negative frequencies and 22051 Hz read row 0.
    const Case cases[] = {
        {Type::Saw, 441.0f, 50},  {Type::Triangle, 441.0f, 50}, {Type::Saw, 20000.0f, 1},
        {Type::Saw, 30.0f, 734},  {Type::Triangle, 1.0f, 734},  {Type::Saw, 0.0f, 734},
        {Type::Saw, 22051.0f, 0}, {Type::Triangle, -5.0f, 0},   {Type::Saw, 5000.0f, 4},
    };
    for (const auto& c : cases)
    {
        Oscillator oscillator (c.type, Mode::None, true);
        oscillator.init (1, 48000.0);
        const auto cycle = renderPhases (oscillator, cyclePhases(), c.frequency);
        const float* table = c.type == Type::Saw ? BandLimitedTables::sawtable() : BandLimitedTables::tritable();
        // One table sample ahead: the last phase reads the next row's first sample, which is 0 like this row's,
        // except past the last row, where the read stops at the table's last value.
        for (int n = 0; n + 1 < BandLimitedTables::rowLength; ++n)
            ASSERT_EQ (cycle[static_cast<std::size_t> (n)], table[c.row * BandLimitedTables::rowLength + n + 1])
                << "type " << static_cast<int> (c.type) << " at " << c.frequency << " Hz, sample " << n;
        EXPECT_EQ (cycle.back(), c.row < 734 ? 0.0f : table[BandLimitedTables::tableSize - 1]);
    }
}

TEST (Oscillator, ABandLimitedSawAtTheTopIsASineOneSampleAhead)
{
    Oscillator oscillator (Type::Saw, Mode::None, true);
    oscillator.init (1, 48000.0);
    const auto cycle = renderPhases (oscillator, cyclePhases(), 20000.0f);
    // cycle.size() is rowLength, 1024 here. The n + 1 matches the one-sample-ahead read seen in
    // the row test.
    for (std::size_t n = 0; n < cycle.size(); ++n)
        ASSERT_NEAR (cycle[n], std::sin (twoPi * (n + 1.0) / 1024.0), 1.0e-6) << "sample " << n;
}

TEST (Oscillator, ABandLimitedFrequencyBufferChoosesTheRowPerSample)
{
    Oscillator oscillator (Type::Saw, Mode::None, true);
    oscillator.init (1, 48000.0);
    std::vector<float> phase{0.25f, 0.25f, 0.25f}, hz{20000.0f, 441.0f, 30000.0f};
    OscillatorParameters p;
    p.frequencyBuffer = hz.data();
    p.frequencyIsBuffer = true;
    p.phaseGiven = true;
    oscillator.process (phase.data(), 3, 0, p);
    const float* saw = BandLimitedTables::sawtable();
    // Phase 0.25 is table sample 256, read one ahead as 257. That sample comes from row 1 at 20000
    // Hz and row 50 at 441 Hz, while 30000 Hz gives exactly 0.
    EXPECT_EQ (phase[0], saw[1 * 1024 + 257]);
    EXPECT_EQ (phase[1], saw[50 * 1024 + 257]);
    EXPECT_EQ (phase[2], 0.0f);
}

TEST (Oscillator, ABandLimitedSquareHoldsOnlyOddHarmonicsBelowItsLimit)
{
    Oscillator oscillator (Type::Square, Mode::None, true);
    oscillator.init (1, 48000.0);
    const auto cycle = renderPhases (oscillator, cyclePhases(), 441.0f);
    // Row 50 at 441 Hz keeps the odd harmonics up to 50. Every other bin up to 511 must be near
    // zero.
    for (int k = 1; k < 512; ++k)
    {
        const double magnitude = harmonicMagnitude (cycle, k);
        if (k % 2 == 1 && k <= 50)
            EXPECT_GT (magnitude, 1.0e-3) << "harmonic " << k;
        else
            EXPECT_LT (magnitude, 1.0e-5) << "harmonic " << k;
    }
    // It rises through zero a quarter cycle in, like the plain square.
    EXPECT_LT (cycle[200], 0.0f);
    // Samples 200 and 300 lie at phases of about 0.195 and 0.293, on either side of sample 256.
    EXPECT_GT (cycle[300], 0.0f);
}

TEST (Oscillator, NoiseStartsFromItsSeedAndContinuesAcrossBlocksAndClears)
{
    Oscillator oscillator (Type::Noise, Mode::None, false);
    oscillator.init (1, 48000.0);
    std::vector<float> first (100), rest (4096);
    OscillatorParameters p;
    p.frequency = 440.0f;
    oscillator.process (first.data(), 100, 0, p);
    // The expression keeps 31 bits of the seed, subtracts 2^30 and divides by 2^30, which maps the
    // value into [-1, 1).
    EXPECT_EQ (first[0], static_cast<float> ((404933 & 0x7fffffff) - 0x40000000) / 1073741824.0f);

    TorvikDSP::Noise noise;
    std::vector<float> whole (200);
    // The separate Noise runs 60 samples, is cleared, then runs 140 more. Its first 100 equal the
    // oscillator's, so clear does not restart the sequence.
    noise.process (whole.data(), 60);
    noise.clear();
    noise.process (whole.data() + 60, 140);
    EXPECT_EQ (std::vector<float> (whole.begin(), whole.begin() + 100), first);

    // The oscillator's clear also continues the sequence: its next 100 samples match samples 100
    // to 199 of the Noise run.
    oscillator.clear();
    oscillator.process (rest.data(), 100, 0, p);
    EXPECT_EQ (std::vector<float> (rest.begin(), rest.begin() + 100),
               std::vector<float> (whole.begin() + 100, whole.end()));

    oscillator.process (rest.data(), rest.size(), 0, p);
    double sum = 0.0;
    for (float v : rest)
    {
        ASSERT_GE (v, -1.0f);
        ASSERT_LT (v, 1.0f);
        sum += v;
    }
    // All 4096 samples stay in [-1, 1), and their mean lies within 0.05 of zero.
    EXPECT_LT (std::fabs (sum / rest.size()), 0.05);
}

TEST (OscillatorDeathTest, OnlyOscillatorsThatReadTheTablesGenerateThem)
{
    // The threadsafe style re-runs the test binary for each death test, so table generation starts
    // from scratch in each child.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // A plain saw, a band-limited sine and a group of cosine and square must leave the tables
    // ungenerated, so the child exits with 0.
    EXPECT_EXIT (
        {
            Oscillator plainSaw (Type::Saw, Mode::None, false);
            Oscillator bandLimitedSine (Type::Sine, Mode::SigmoidShaper, true);
            MultitimbralOscillator group ({{Type::Cosine, Mode::None}, {Type::Square, Mode::None}});
            std::exit (BandLimitedTables::areGenerated() ? 1 : 0);
        },
        ::testing::ExitedWithCode (0), "");
    // A band-limited square alone generates the tables.
    EXPECT_EXIT (
        {
            Oscillator bandLimitedSquare (Type::Square, Mode::None, true);
            std::exit (BandLimitedTables::areGenerated() ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}
