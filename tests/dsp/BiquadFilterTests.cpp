/*
 * Tests the biquad filter and its coefficients. Magnitudes from the coefficients are compared with
 * analogue prototypes through the bilinear pre-warp, and signals run through the filter are
 * measured against those magnitudes. State handling is checked bit for bit against fresh filters
 * or separate calls: type, order and rate changes, separate channel histories, spans for modulated
 * inputs, and dropping bad or tiny history. The paired and side-by-side paths must match
 * single-channel calls. Helpers build filters with makeFilter, excite them with sines, impulses or
 * seeded noise, and measure tones with one DFT bin.
 */
#include "Common/Math/Accelerate/AccelerateBiquadState.h"
#include "Common/ProcessBlock/Filters/BiquadFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

double toDecibels (double magnitude)
{
    return 20.0 * std::log10 (std::max (magnitude, 1.0e-3)); // floor at -60 dB: deep notches compare as equal
}

// Used only in failure messages; "?" covers a value that matches no case.
const char* name (BiquadFilterType type)
{
    switch (type)
    {
    case BiquadFilterType::LowPass:
        return "LowPass";
    case BiquadFilterType::HighPass:
        return "HighPass";
    case BiquadFilterType::BandPass:
        return "BandPass";
    case BiquadFilterType::Notch:
        return "Notch";
    case BiquadFilterType::Peak:
        return "Peak";
    case BiquadFilterType::LowShelf:
        return "LowShelf";
    case BiquadFilterType::HighShelf:
        return "HighShelf";
    case BiquadFilterType::AllPass:
        return "AllPass";
    }
    return "?";
}

/** The analogue prototype of each type at s (normalised to the centre frequency): the digital section
    must match it at the pre-warped frequency tan (πf / fs) / tan (πf0 / fs). */
std::complex<double> prototype (BiquadFilterType type, std::complex<double> s, double resonanceDb, double gainDb)
{
    // The resonance in dB sets q: -3 dB gives q ≈ 0.708, 0 dB gives 1, and 12 dB gives about 3.98.
    const double q = std::pow (10.0, resonanceDb / 20.0);
    // Shelves take their boost from the resonance, and only Peak uses the gain, as
    // ShelvesTakeTheirBoostFromTheResonanceAndIgnoreTheGain checks.
    const double boostDb = type == BiquadFilterType::Peak ? gainDb : resonanceDb;
    const double v = std::pow (10.0, std::fabs (boostDb) / 20.0);
    // A cut swaps numerator and denominator below, so a cut of x dB is the exact inverse of a
    // boost of x dB.
    const bool cut = boostDb < 0.0;
    const double r2 = std::sqrt (2.0), r2v = std::sqrt (2.0 * v);
    // At s = j, the centre, this reduces to j / q, so the low pass has magnitude q there: -3 dB
    // for a resonance of -3 dB, as the first test expects.
    const auto poles = s * s + s / q + 1.0;
    switch (type)
    {
    case BiquadFilterType::LowPass:
        return 1.0 / poles;
    case BiquadFilterType::HighPass:
        return s * s / poles;
    case BiquadFilterType::BandPass:
        return (s / q) / poles;
    case BiquadFilterType::Notch:
        return (s * s + 1.0) / poles;
    case BiquadFilterType::AllPass:
        return (s * s - s / q + 1.0) / poles;
    case BiquadFilterType::Peak:
    {
        const auto boosted = s * s + s * v / q + 1.0;
        return cut ? poles / boosted : boosted / poles;
    }
    case BiquadFilterType::LowShelf:
    {
        // Shelves use a fixed √2 damping rather than q. As s goes to 0 the low shelf tends to v,
        // the full boost, and it tends to 1 at high frequencies; the high shelf behaves the other
        // way round.
        const auto flat = s * s + r2 * s + 1.0, shelf = s * s + r2v * s + v;
        return cut ? flat / shelf : shelf / flat;
    }
    case BiquadFilterType::HighShelf:
    {
        const auto flat = s * s + r2 * s + 1.0, shelf = v * s * s + r2v * s + 1.0;
        return cut ? flat / shelf : shelf / flat;
    }
    }
    return 0.0;
}

/** The amplitude of the tone at frequency in a signal, from one DFT bin over a whole number of periods. */
double toneAmplitude (const std::vector<float>& signal, size_t start, double frequency, double sampleRate)
{
    // Only whole periods are summed, as near as whole samples allow, so the tone falls on one bin.
    // At 48 kHz a 1000 Hz tone has 48-sample periods, and the 24000 samples from the middle of one
    // second hold exactly 500 of them.
    const double periodSamples = sampleRate / frequency;
    const auto periods = std::floor (static_cast<double> (signal.size() - start) / periodSamples);
    const auto n = static_cast<size_t> (std::round (periods * periodSamples));
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += static_cast<double> (signal[start + i]) *
               std::polar (1.0, -2.0 * pi * frequency * (start + i) / sampleRate);
    return 2.0 * std::abs (sum) / static_cast<double> (n);
}

/** Runs a unit sine of the given frequency through the filter in blocks and returns the steady-state
    output amplitude. */
double measuredGain (BiquadFilter& filter, double sampleRate, double frequency, BiquadFilterParameters parameters,
                     unsigned long block = 256)
{
    // The filter runs in place over one second in blocks, and the last block is shorter: 48000 /
    // 256 leaves 128 frames. Measuring only the second half keeps the start-up transient out.
    std::vector<float> signal (static_cast<size_t> (sampleRate)); // one second
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float> (std::sin (2.0 * pi * frequency * i / sampleRate));
    for (size_t start = 0; start < signal.size(); start += block)
        filter.process (signal.data() + start, std::min<size_t> (block, signal.size() - start), 0, parameters);
    return toneAmplitude (signal, signal.size() / 2, frequency, sampleRate);
}

BiquadFilter makeFilter (BiquadFilterType type, double sampleRate, int channels = 1, int maxOrder = 1)
{
    // maxOrder is set before init; the tests that want a second section pass 2.
    BiquadFilter filter;
    filter.maxOrder = maxOrder;
    filter.init (channels, sampleRate);
    filter.setType (type);
    return filter;
}

// The impulse meets whatever history and coefficients the filter already holds, which lets the
// tests compare a used filter with a fresh one.
std::vector<float> impulseResponse (BiquadFilter& filter, BiquadFilterParameters parameters, size_t length = 256)
{
    std::vector<float> response (length, 0.0f);
    response[0] = 1.0f;
    filter.process (response.data(), length, 0, parameters);
    return response;
}

std::vector<float> noise (size_t length, unsigned seed)
{
    // Seeded, so the same seed always gives the same vector, which ChannelsKeepSeparateHistories
    // relies on.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> out (length);
    for (auto& v : out)
        v = uniform (rng);
    return out;
}

constexpr BiquadFilterType allTypes[]{
    BiquadFilterType::LowPass, BiquadFilterType::HighPass, BiquadFilterType::BandPass,  BiquadFilterType::Notch,
    BiquadFilterType::Peak,    BiquadFilterType::LowShelf, BiquadFilterType::HighShelf, BiquadFilterType::AllPass};
} // namespace

TEST (BiquadFilter, ALowPassAtOneKilohertzIsThreeDecibelsDownAtItsCutoff)
{
    auto filter = makeFilter (BiquadFilterType::LowPass, 48000.0);
    const BiquadFilterParameters parameters{1000.0f, nullptr, false, -3.0f};

    EXPECT_NEAR (toDecibels (measuredGain (filter, 48000.0, 1000.0, parameters)), -3.0, 0.02);
    // magnitudeForFrequency takes a frequency relative to Nyquist: 1000 / 24000 here, 0 for DC and
    // 1 for Nyquist.
    EXPECT_NEAR (toDecibels (filter.coefficients.magnitudeForFrequency (1000.0 / 24000.0)), -3.0, 0.005);
    EXPECT_NEAR (filter.coefficients.magnitudeForFrequency (0.0), 1.0, 1.0e-5);
    EXPECT_NEAR (filter.coefficients.magnitudeForFrequency (1.0), 0.0, 1.0e-5);
    // 10 kHz is log2 (10) ≈ 3.3 octaves above the cutoff, which at that slope comes to about -40
    // dB.
    EXPECT_LT (toDecibels (measuredGain (filter, 48000.0, 10000.0, parameters)), -38.0); // 12 dB per octave
}

TEST (BiquadFilter, EveryTypeFollowsItsAnaloguePrototypeAcrossTheBand)
{
    // The bilinear transform maps the analogue response onto the pre-warped digital axis exactly, so
    // the only differences left are those of single-precision coefficients.
    struct Setting
    {
        double sampleRate;
        float frequency, resonance, gain;
    };
    const Setting settings[]{{48000.0, 1000.0f, -3.0f, 0.0f},    {48000.0, 1000.0f, 6.0f, 12.0f},
                             {44100.0, 150.0f, 0.0f, -9.0f},     {96000.0, 8000.0f, -6.0f, 18.0f},
                             {48000.0, 12000.0f, 12.0f, -12.0f}, {192000.0, 300.0f, -12.0f, 6.0f}};
    const double probes[]{0.1, 0.5, 0.9, 1.0, 1.1, 2.0, 5.0};

    std::ofstream failures;
    for (auto type : allTypes)
    {
        for (const auto& s : settings)
        {
            BiquadCoefficients coefficients{static_cast<float> (s.sampleRate)};
            coefficients.calculateParams (s.frequency, s.resonance, s.gain, type);
            // Probe f maps to the analogue axis point tan (πf / fs) / warp, so each probe lands at
            // its pre-warped ratio to f0 rather than the plain ratio.
            const double warp = std::tan (pi * s.frequency / s.sampleRate);
            for (double ratio : probes)
            {
                const double f = ratio * s.frequency;
                // Probes at or above 0.45 fs are skipped; for 12 kHz at 48 kHz, the ratios 2.0 and
                // 5.0 are dropped.
                if (f >= 0.45 * s.sampleRate)
                    continue;
                const auto expected = toDecibels (
                    std::abs (prototype (type, {0.0, std::tan (pi * f / s.sampleRate) / warp}, s.resonance, s.gain)));
                const auto actual = toDecibels (coefficients.magnitudeForFrequency (2.0 * f / s.sampleRate));
                // Single-precision coefficients lose most where K is small and in deep stop bands.
                const double tolerance = 0.05 + 0.005 * std::max (0.0, -expected);
                EXPECT_NEAR (actual, expected, tolerance)
                    << name (type) << " at " << s.frequency << " Hz, resonance " << s.resonance << ", gain " << s.gain
                    << ", rate " << s.sampleRate << ", probe " << f << " Hz";
                if (std::fabs (actual - expected) > tolerance)
                {
                    // The failure file is opened at the first failing point only, so a passing run
                    // creates none.
                    if (! failures.is_open())
                    {
                        const auto path = ::testing::TempDir() + "biquad_response_failures.txt";
                        failures.open (path);
                        std::cout << "failing response points (type, f0, resonance, gain, rate, probe, expected dB, "
                                     "actual dB) written to "
                                  << path << '\n';
                    }
                    failures << name (type) << ' ' << s.frequency << ' ' << s.resonance << ' ' << s.gain << ' '
                             << s.sampleRate << ' ' << f << ' ' << expected << ' ' << actual << '\n';
                }
            }
        }
    }
}

TEST (BiquadFilter, TheFilteredSignalHasTheResponseTheCoefficientsDescribe)
{
    struct Case
    {
        BiquadFilterType type;
        float frequency, resonance, gain;
        double probe;
    };
    const Case cases[]{
        {BiquadFilterType::HighPass, 2000.0f, -3.0f, 0.0f, 500.0},
        {BiquadFilterType::BandPass, 1000.0f, 6.0f, 0.0f, 1000.0},
        {BiquadFilterType::Notch, 1000.0f, 0.0f, 0.0f, 700.0},
        {BiquadFilterType::Peak, 3000.0f, 3.0f, 9.0f, 3000.0},
        {BiquadFilterType::Peak, 3000.0f, 3.0f, -9.0f, 2500.0},
        {BiquadFilterType::LowShelf, 500.0f, 6.0f, 0.0f, 100.0},
        {BiquadFilterType::HighShelf, 4000.0f, -6.0f, 0.0f, 15000.0},
        {BiquadFilterType::AllPass, 1000.0f, 0.0f, 0.0f, 1300.0},
    };
    // For each case, the tone measured after filtering has to agree with the coefficients' own
    // magnitude at the probe within 0.02 dB, which ties process to the coefficients for every
    // type.
    for (const auto& c : cases)
    {
        auto filter = makeFilter (c.type, 48000.0);
        const auto measured =
            measuredGain (filter, 48000.0, c.probe, {c.frequency, nullptr, false, c.resonance, nullptr, false, c.gain});
        EXPECT_NEAR (toDecibels (measured), toDecibels (filter.coefficients.magnitudeForFrequency (c.probe / 24000.0)),
                     0.02)
            << name (c.type) << " at " << c.frequency << " Hz, probe " << c.probe << " Hz";
    }
}

TEST (BiquadFilter, ShelvesTakeTheirBoostFromTheResonanceAndIgnoreTheGain)
{
    struct Case
    {
        BiquadFilterType type;
        float resonance, gain;
        double probe, expectedDb;
    };
    const Case cases[]{
        {BiquadFilterType::LowShelf, 6.0f, 0.0f, 20.0, 6.0},
        {BiquadFilterType::LowShelf, -6.0f, 0.0f, 20.0, -6.0},
        {BiquadFilterType::LowShelf, 6.0f, -24.0f, 20.0, 6.0},
        {BiquadFilterType::LowShelf, 12.0f, 0.0f, 20000.0, 0.0},
        {BiquadFilterType::HighShelf, 6.0f, 0.0f, 20000.0, 6.0},
        {BiquadFilterType::HighShelf, -6.0f, 12.0f, 20000.0, -6.0},
        {BiquadFilterType::HighShelf, -12.0f, 0.0f, 20.0, 0.0},
    };
    // With a 1 kHz corner, 20 Hz lies deep in a low shelf and 20 kHz deep in a high shelf, where
    // the full boost shows. The opposite end stays at 0 dB, and a nonzero gain changes nothing.
    for (const auto& c : cases)
    {
        BiquadCoefficients coefficients{48000.0f};
        coefficients.calculateParams (1000.0f, c.resonance, c.gain, c.type);
        EXPECT_NEAR (toDecibels (coefficients.magnitudeForFrequency (c.probe / 24000.0)), c.expectedDb, 0.1)
            << name (c.type) << " resonance " << c.resonance << " gain " << c.gain << " at " << c.probe << " Hz";
    }
}

TEST (BiquadFilter, APeakWithoutGainAndAnAllPassLeaveTheMagnitudeFlat)
{
    for (auto type : {BiquadFilterType::Peak, BiquadFilterType::AllPass})
        for (float resonance : {-6.0f, 0.0f, 12.0f})
        {
            BiquadCoefficients coefficients{44100.0f};
            coefficients.calculateParams (2500.0f, resonance, 0.0f, type);
            // x is relative to Nyquist at 44.1 kHz, so 0.113 is close to the 2500 Hz centre (2500
            // / 22050 ≈ 0.1134). A zero gain makes v = 1, so a peak's numerator equals its
            // denominator.
            for (double x : {0.0, 0.01, 0.1, 0.113, 0.5, 0.9})
                EXPECT_NEAR (coefficients.magnitudeForFrequency (x), 1.0, 1.0e-5)
                    << name (type) << " resonance " << resonance << " at " << x;
        }
}

TEST (BiquadFilter, AnUnknownTypeLeavesTheCoefficientsAsTheyWere)
{
    BiquadCoefficients coefficients{48000.0f};
    coefficients.calculateParams (1000.0f, 0.0f, 0.0f, BiquadFilterType::BandPass);
    const auto before = coefficients;
    // 8 is cast straight to the enum type without naming any enumerator, and all five coefficients
    // must keep their band-pass values.
    coefficients.calculateParams (3000.0f, 6.0f, 6.0f, static_cast<BiquadFilterType> (8));
    EXPECT_EQ (coefficients.b0, before.b0);
    EXPECT_EQ (coefficients.b1, before.b1);
    EXPECT_EQ (coefficients.b2, before.b2);
    EXPECT_EQ (coefficients.a1, before.a1);
    EXPECT_EQ (coefficients.a2, before.a2);
}

TEST (BiquadFilter, TwoSectionsDoubleTheSlope)
{
    const BiquadFilterParameters parameters{1000.0f, nullptr, false, -3.0f};
    // Both filters are made with room for two sections, but only cascade switches the second one
    // on.
    auto single = makeFilter (BiquadFilterType::LowPass, 48000.0, 1, 2);
    auto cascade = makeFilter (BiquadFilterType::LowPass, 48000.0, 1, 2);
    cascade.setOrder (2);
    const double singleDb = toDecibels (measuredGain (single, 48000.0, 4000.0, parameters));
    // Each section gives the same dB at 4 kHz, so the cascade's gain must be twice the single
    // section's within 0.05 dB.
    EXPECT_NEAR (toDecibels (measuredGain (cascade, 48000.0, 4000.0, parameters)), 2.0 * singleDb, 0.05);
}

TEST (BiquadFilter, ASectionSwitchedBackOnStartsFromSilence)
{
    const BiquadFilterParameters parameters{800.0f, nullptr, false, 6.0f};
    const auto signal = noise (512, 7);

    auto reordered = makeFilter (BiquadFilterType::LowPass, 48000.0, 1, 2);
    reordered.setOrder (2);
    auto copy = signal;
    reordered.process (copy.data(), copy.size(), 0, parameters);
    // Dropping to order 1 and back has to clear the second section's history, so reordered matches
    // a filter whose second section starts from zero.
    reordered.setOrder (1);
    reordered.setOrder (2);

    // The reference's second section has never run; its first has seen the same signal.
    auto reference = makeFilter (BiquadFilterType::LowPass, 48000.0, 1, 2);
    copy = signal;
    reference.process (copy.data(), copy.size(), 0, parameters);
    reference.setOrder (2);

    EXPECT_EQ (impulseResponse (reordered, parameters), impulseResponse (reference, parameters));
}

TEST (BiquadFilter, AnOrderBeyondTheSectionsMadeRunsTheSectionsThatExist)
{
    const BiquadFilterParameters parameters{800.0f, nullptr, false, 0.0f};
    // maxOrder 1 makes one section, and asking for order 3 must run just that one, exactly as an
    // order-1 filter does.
    auto tooHigh = makeFilter (BiquadFilterType::LowPass, 48000.0, 2, 1);
    tooHigh.setOrder (3);
    auto one = makeFilter (BiquadFilterType::LowPass, 48000.0, 2, 1);
    EXPECT_EQ (impulseResponse (tooHigh, parameters), impulseResponse (one, parameters));
}

TEST (BiquadFilter, ChangingTheTypeClearsTheHistory)
{
    const BiquadFilterParameters parameters{2000.0f, nullptr, false, 0.0f};
    auto used = makeFilter (BiquadFilterType::LowPass, 48000.0);
    auto signal = noise (300, 11);
    used.process (signal.data(), signal.size(), 0, parameters);
    // The new type must start from empty history, matching a fresh high pass bit for bit.
    used.setType (BiquadFilterType::HighPass);

    auto fresh = makeFilter (BiquadFilterType::HighPass, 48000.0);
    EXPECT_EQ (impulseResponse (used, parameters), impulseResponse (fresh, parameters));
}

TEST (BiquadFilter, ANewSampleRateRecomputesTheCoefficientsForUnchangedInputs)
{
    const BiquadFilterParameters parameters{3000.0f, nullptr, false, 0.0f};
    auto filter = makeFilter (BiquadFilterType::LowPass, 48000.0);
    // Running once at 48 kHz leaves coefficients and history of that rate. The exact equality then
    // needs init both to recompute the coefficients and to leave no history behind.
    impulseResponse (filter, parameters);
    filter.init (1, 96000.0);

    auto fresh = makeFilter (BiquadFilterType::LowPass, 96000.0);
    EXPECT_EQ (impulseResponse (filter, parameters), impulseResponse (fresh, parameters));
}

TEST (BiquadFilter, ChannelsKeepSeparateHistories)
{
    const BiquadFilterParameters parameters{500.0f, nullptr, false, 0.0f};
    auto stereo = makeFilter (BiquadFilterType::LowPass, 48000.0, 2);
    auto left = noise (200, 3), right = noise (200, 4);
    stereo.process (left.data(), left.size(), 0, parameters);
    stereo.process (right.data(), right.size(), 1, parameters);

    auto mono = makeFilter (BiquadFilterType::LowPass, 48000.0);
    auto rightAlone = noise (200, 4);
    mono.process (rightAlone.data(), rightAlone.size(), 0, parameters);
    // Channel 1's output must not depend on what channel 0 ran just before it.
    EXPECT_EQ (right, rightAlone);
}

TEST (BiquadFilter, ModulatedInputsAreReadAtTheStartOfEachSpan)
{
    // Spans shorter than the block only when both frequency and resonance are modulated.
    struct Case
    {
        bool frequencyIsBuffer, resonanceIsBuffer, gainIsBuffer;
        unsigned long expectedSpan;
    };
    // Only the first two cases combine a frequency buffer with a resonance buffer, so only they
    // split the 200 frames into spans of 64 starting at 0, 64, 128 and 192, the last 8 frames
    // long. A gain buffer, alone or with one other, keeps the block as one span.
    const Case cases[]{{true, true, false, 64},
                       {true, true, true, 64},
                       {true, false, false, 200},
                       {false, true, true, 200},
                       {false, false, true, 200}};
    const unsigned long frames = 200;
    std::vector<float> frequency (frames), resonance (frames), gain (frames);
    for (unsigned long i = 0; i < frames; ++i)
    {
        frequency[i] = 500.0f + 20.0f * static_cast<float> (i);
        resonance[i] = -3.0f + 0.05f * static_cast<float> (i);
        gain[i] = 12.0f - 0.1f * static_cast<float> (i);
    }
    const auto signal = noise (frames, 5);

    for (const auto& c : cases)
    {
        const BiquadFilterParameters parameters{1000.0f, frequency.data(), c.frequencyIsBuffer,
                                                0.0f,    resonance.data(), c.resonanceIsBuffer,
                                                3.0f,    gain.data(),      c.gainIsBuffer};
        auto modulated = makeFilter (BiquadFilterType::Peak, 48000.0);
        auto actual = signal;
        modulated.process (actual.data(), frames, 0, parameters);

        auto stepped = makeFilter (BiquadFilterType::Peak, 48000.0);
        auto expected = signal;
        // Each span reads the buffers at its first frame: the span starting at 192 uses 500 + 20 ×
        // 192 = 4340 Hz. Unmodulated inputs keep their constants of 1000 Hz, 0 dB and 3 dB.
        for (unsigned long start = 0; start < frames; start += c.expectedSpan)
            stepped.processFilter (expected.data() + start, std::min (c.expectedSpan, frames - start), 0,
                                   c.frequencyIsBuffer ? frequency[start] : 1000.0f,
                                   c.resonanceIsBuffer ? resonance[start] : 0.0f, c.gainIsBuffer ? gain[start] : 3.0f);
        EXPECT_EQ (actual, expected) << "frequency " << c.frequencyIsBuffer << ", resonance " << c.resonanceIsBuffer
                                     << ", gain " << c.gainIsBuffer;
    }
}

TEST (BiquadFilter, AKeptQualityFactorGivesTheCoefficientsOfAFreshComputation)
{
    // Spans whose frequency moves while the resonance holds, then resonance, gain, type and rate changes, back to
    // earlier values, +0 and -0 and not a number: after each span the filter holds, bit for bit, what one
    // calculateParams of its inputs gives.
    struct Span
    {
        float frequency, resonance, gain;
        BiquadFilterType type;
        double rate;
    };
    // NaN and -0 are included, and memcmp below compares bit patterns, where EXPECT_EQ on a NaN
    // would always fail.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Span spans[]{{1000.0f, -3.0f, 0.0f, BiquadFilterType::LowPass, 48000.0},
                       {1200.0f, -3.0f, 0.0f, BiquadFilterType::LowPass, 48000.0},
                       {1200.0f, 6.0f, 0.0f, BiquadFilterType::LowPass, 48000.0},
                       {900.0f, 6.0f, 0.0f, BiquadFilterType::LowShelf, 48000.0},
                       {900.0f, -6.0f, 0.0f, BiquadFilterType::HighShelf, 48000.0},
                       {900.0f, -6.0f, 9.0f, BiquadFilterType::Peak, 48000.0},
                       {700.0f, -6.0f, -9.0f, BiquadFilterType::Peak, 48000.0},
                       {700.0f, -3.0f, -9.0f, BiquadFilterType::BandPass, 48000.0},
                       {700.0f, -3.0f, -9.0f, BiquadFilterType::BandPass, 96000.0},
                       {5000.0f, 0.0f, 0.0f, BiquadFilterType::Notch, 96000.0},
                       {5000.0f, -0.0f, 0.0f, BiquadFilterType::AllPass, 96000.0},
                       {300.0f, nan, 0.0f, BiquadFilterType::HighPass, 96000.0},
                       {300.0f, 12.0f, 0.0f, BiquadFilterType::HighPass, 96000.0},
                       {400.0f, 12.0f, 0.0f, BiquadFilterType::LowShelf, 96000.0}};
    auto filter = makeFilter (BiquadFilterType::LowPass, 48000.0);
    auto signal = noise (32, 9);
    for (const auto& s : spans)
    {
        // Only a change of rate calls init, so coefficients carried over from the previous span
        // are what gets compared.
        if (s.rate != filter.sampleRate)
            filter.init (1, s.rate);
        filter.setType (s.type);
        filter.processFilter (signal.data(), signal.size(), 0, s.frequency, s.resonance, s.gain);

        BiquadCoefficients fresh{static_cast<float> (s.rate)};
        fresh.calculateParams (s.frequency, s.resonance, s.gain, s.type);
        const float kept[]{filter.coefficients.b0, filter.coefficients.b1, filter.coefficients.b2,
                           filter.coefficients.a1, filter.coefficients.a2};
        const float expected[]{fresh.b0, fresh.b1, fresh.b2, fresh.a1, fresh.a2};
        EXPECT_EQ (std::memcmp (kept, expected, sizeof kept), 0)
            << name (s.type) << " at " << s.frequency << " Hz, resonance " << s.resonance << ", gain " << s.gain;
    }
}

TEST (BiquadFilter, BadHistoryIsDroppedAfterEachSpanSoTheFilterRecovers)
{
    const BiquadFilterParameters parameters{1000.0f, nullptr, false, 0.0f};
    // Infinity, NaN and the huge finite 1e30 each go through a fresh filter.
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1.0e30f})
    {
        auto filter = makeFilter (BiquadFilterType::LowPass, 48000.0);
        std::vector<float> poisoned (64, 0.5f);
        // Sample 62 is the second-last input. After the span, the history entry that held it reads
        // 0 while the last input, 0.5, is kept, and both outputs, which the bad value reached,
        // read 0.
        poisoned[62] = bad;
        filter.process (poisoned.data(), poisoned.size(), 0, parameters);

        const auto* history = static_cast<const AccelerateBiquadState*> (filter.states[0].get());
        EXPECT_EQ (history->inputs[0], 0.0f) << bad;
        EXPECT_EQ (history->inputs[1], 0.5f) << bad;
        EXPECT_EQ (history->outputs[0], 0.0f) << bad;
        EXPECT_EQ (history->outputs[1], 0.0f) << bad;

        std::vector<float> after (4096, 0.25f);
        filter.process (after.data(), after.size(), 0, parameters);
        // The low pass has unity gain at DC, so it must settle to the 0.25 input; 4096 samples
        // bring it within 1e-5.
        EXPECT_NEAR (after.back(), 0.25f, 1.0e-5f) << bad;
    }
}

TEST (BiquadFilter, AFadedSignalLeavesNoTinyHistoryBehind)
{
    auto filter = makeFilter (BiquadFilterType::LowPass, 48000.0);
    // 1e-20 is far above the float denormal range, yet the history it leaves has to read exactly
    // 0.
    std::vector<float> faint (64, 1.0e-20f);
    filter.process (faint.data(), faint.size(), 0, {1000.0f, nullptr, false, 0.0f});
    const auto* history = static_cast<const AccelerateBiquadState*> (filter.states[0].get());
    for (float v : {history->inputs[0], history->inputs[1], history->outputs[0], history->outputs[1]})
        EXPECT_EQ (v, 0.0f);
}

TEST (BiquadFilter, AZeroFrameCallChangesNothing)
{
    // Both buffer flags are set with null buffers; with zero frames, neither call may change the
    // sample.
    const BiquadFilterParameters parameters{1000.0f, nullptr, true, -3.0f, nullptr, true};
    auto filter = makeFilter (BiquadFilterType::LowPass, 48000.0);
    float sample = 1.0f;
    filter.process (&sample, 0, 0, parameters);
    filter.processFilter (&sample, 0, 0, 5000.0f, 3.0f, 0.0f);
    EXPECT_EQ (sample, 1.0f);
}

TEST (BiquadFilter, ChannelsMatchOnlyWithTheSameHistoryAndACopiedHistoryContinuesAlike)
{
    // Two sections, so that the copy must reach every section.
    BiquadFilter filter;
    filter.maxOrder = 2;
    filter.init (2, 48000.0);
    filter.setOrder (2);
    BiquadFilterParameters p;
    p.frequency = 2000.0f;
    p.resonance = -3.0f;
    std::vector<float> a (256), b (256);
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = b[i] = static_cast<float> (std::sin (0.05 * static_cast<double> (i)));

    // Two untouched channels start with matching, empty histories.
    EXPECT_TRUE (filter.historiesMatch (0, 1));
    filter.process (a.data(), a.size(), 0, p);
    EXPECT_FALSE (filter.historiesMatch (0, 1)) << "one channel has run, the other has not";
    filter.process (b.data(), b.size(), 1, p);
    EXPECT_TRUE (filter.historiesMatch (0, 1)) << "the same input from the same start";

    std::vector<float> other (256, 0.25f);
    filter.process (other.data(), other.size(), 1, p);
    EXPECT_FALSE (filter.historiesMatch (0, 1));
    // After copyHistory (0, 1) the two channels match, and equal inputs then give equal outputs
    // through both sections.
    filter.copyHistory (0, 1);
    EXPECT_TRUE (filter.historiesMatch (0, 1));
    // A two-channel filter has no channel 2, and historiesMatch answers false for it.
    EXPECT_FALSE (filter.historiesMatch (0, 2)) << "a channel that does not exist";

    std::vector<float> next (64, 0.5f), twin (64, 0.5f);
    filter.process (next.data(), next.size(), 0, p);
    filter.process (twin.data(), twin.size(), 1, p);
    EXPECT_EQ (next, twin);
}

TEST (BiquadFilter, APairGivesEachChannelWhatItsOwnCallGives)
{
    // Two sections, spans from modulated inputs, a history that blows up on one channel and a channel in silence.
    const unsigned long frames = 300;
    std::vector<float> frequency (frames), resonance (frames);
    for (unsigned long i = 0; i < frames; ++i)
    {
        frequency[i] = 800.0f + 30.0f * static_cast<float> (i);
        resonance[i] = -3.0f + 0.04f * static_cast<float> (i);
    }
    struct Case
    {
        const char* name;
        BiquadFilterParameters parameters;
        float poison;
        bool secondSilent;
    };
    // The modulated cases take frequency and resonance from buffers, so the pair has to step
    // through spans as each single call does.
    const Case cases[]{
        {"constant", {1500.0f, nullptr, false, 3.0f}, 0.0f, false},
        {"modulated", {0.0f, frequency.data(), true, 0.0f, resonance.data(), true}, 0.0f, false},
        {"blown up", {1500.0f, nullptr, false, 3.0f}, std::numeric_limits<float>::infinity(), false},
        {"not a number, beside silence",
         {0.0f, frequency.data(), true, 0.0f, resonance.data(), true},
         std::numeric_limits<float>::quiet_NaN(),
         true},
    };
    for (const auto& c : cases)
    {
        auto single = makeFilter (BiquadFilterType::LowPass, 48000.0, 2, 2);
        auto paired = makeFilter (BiquadFilterType::LowPass, 48000.0, 2, 2);
        single.setOrder (2);
        paired.setOrder (2);
        for (int block = 0; block < 2; ++block)
        {
            auto first = noise (frames, 20 + static_cast<unsigned> (block));
            auto second = c.secondSilent ? std::vector<float> (frames, 0.0f) : noise (frames, 30);
            // The bad value goes in only during block 0, so block 1 checks that both paths recover
            // identically.
            first[frames / 2] = block == 0 && c.poison != 0.0f ? c.poison : first[frames / 2];
            auto firstAlone = first, secondAlone = second;
            single.process (firstAlone.data(), frames, 0, c.parameters);
            single.process (secondAlone.data(), frames, 1, c.parameters);
            paired.processPair (first.data(), second.data(), frames, c.parameters);
            for (unsigned long i = 0; i < frames; ++i)
            {
                // Samples are compared with memcmp, so NaN outputs must match bit for bit too.
                ASSERT_EQ (std::memcmp (&first[i], &firstAlone[i], sizeof (float)), 0)
                    << c.name << ", block " << block << ", first channel, sample " << i;
                ASSERT_EQ (std::memcmp (&second[i], &secondAlone[i], sizeof (float)), 0)
                    << c.name << ", block " << block << ", second channel, sample " << i;
            }
            // After each block, every section's history in the paired filter must equal what the
            // two single calls left.
            for (std::size_t s = 0; s < single.states.size(); ++s)
            {
                const auto* x = static_cast<const AccelerateBiquadState*> (single.states[s].get());
                const auto* y = static_cast<const AccelerateBiquadState*> (paired.states[s].get());
                EXPECT_EQ (std::memcmp (x->inputs, y->inputs, 2 * sizeof (float)), 0) << c.name << ", state " << s;
                EXPECT_EQ (std::memcmp (x->outputs, y->outputs, 2 * sizeof (float)), 0) << c.name << ", state " << s;
            }
        }
    }
}

TEST (BiquadFilter, TwoFiltersSideBySideGiveWhatEachGivesAlone)
{
    // Side by side where the settings match; other coefficients or another order take the filters one by one.
    struct Case
    {
        const char* name;
        double otherRate;
        int otherOrder;
        float poison;
        unsigned long frames;
    };
    // The 7-frame case runs a short, odd-length block through the side-by-side path.
    const Case cases[]{
        {"same settings", 48000.0, 2, 0.0f, 300},
        {"same settings, odd length", 48000.0, 2, 0.0f, 7},
        {"blown up", 48000.0, 2, std::numeric_limits<float>::infinity(), 300},
        {"other sample rate", 44100.0, 2, 0.0f, 300},
        {"other order", 48000.0, 1, 0.0f, 300},
    };
    for (const auto& c : cases)
    {
        // Channel 1 of a two-channel filter beside channel 0 of a one-channel one.
        auto one = makeFilter (BiquadFilterType::LowPass, 48000.0, 2, 2);
        auto alone = makeFilter (BiquadFilterType::LowPass, 48000.0, 2, 2);
        auto other = makeFilter (BiquadFilterType::LowPass, c.otherRate, 1, 2);
        auto otherAlone = makeFilter (BiquadFilterType::LowPass, c.otherRate, 1, 2);
        for (auto* f : {&one, &alone, &other, &otherAlone})
            f->setOrder (f == &other || f == &otherAlone ? c.otherOrder : 2);
        for (int block = 0; block < 2; ++block)
        {
            auto first = noise (c.frames, 40 + static_cast<unsigned> (block));
            auto second = noise (c.frames, 50 + static_cast<unsigned> (block));
            first[c.frames / 2] = block == 0 && c.poison != 0.0f ? c.poison : first[c.frames / 2];
            auto firstAlone = first, secondAlone = second;
            alone.processFilter (firstAlone.data(), c.frames, 1, 100.0f, -3.0f, 0.0f);
            otherAlone.processFilter (secondAlone.data(), c.frames, 0, 100.0f, -3.0f, 0.0f);
            // Channel 1 of one runs beside channel 0 of other. Each output has to equal what
            // processFilter gives on that filter alone, whether the rates and orders match or not.
            one.processFilterBeside (other, first.data(), 1, second.data(), 0, c.frames, 100.0f, -3.0f, 0.0f);
            for (unsigned long i = 0; i < c.frames; ++i)
            {
                ASSERT_EQ (std::memcmp (&first[i], &firstAlone[i], sizeof (float)), 0)
                    << c.name << ", block " << block << ", first filter, sample " << i;
                ASSERT_EQ (std::memcmp (&second[i], &secondAlone[i], sizeof (float)), 0)
                    << c.name << ", block " << block << ", second filter, sample " << i;
            }
        }
        // After both blocks, each filter's histories must match its lone twin's, section by
        // section.
        const auto sameHistories = [&c] (const BiquadFilter& x, const BiquadFilter& y)
        {
            for (std::size_t s = 0; s < x.states.size(); ++s)
            {
                const auto* a = static_cast<const AccelerateBiquadState*> (x.states[s].get());
                const auto* b = static_cast<const AccelerateBiquadState*> (y.states[s].get());
                EXPECT_EQ (std::memcmp (a->inputs, b->inputs, 2 * sizeof (float)), 0) << c.name << ", state " << s;
                EXPECT_EQ (std::memcmp (a->outputs, b->outputs, 2 * sizeof (float)), 0) << c.name << ", state " << s;
            }
        };
        sameHistories (one, alone);
        sameHistories (other, otherAlone);
    }
}
