/*
 * Tests a pitch tracker that turns a frame of samples into a note number, with 69 for 440 Hz, and
 * can also write a smoothed glide toward that note. The helpers build seeded synthetic frames: a
 * sine, a band-limited saw, or a formant-shaped sung tone with vibrato, each with optional
 * Gaussian noise. The tests feed them through process and read the public pitch field. Every
 * tracker is given its channel count and sample rate through init before any frame. Where one
 * tracker is reused, a known A440 frame usually comes first, so a later no-pitch or unchanged
 * result is shown to come from the case frame.
 */
#include "Common/ProcessBlock/Analysis/PitchTracking.h"
#include "UnitTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

// Uses the MIDI convention: 440 Hz gives 69 and each doubling adds 12, so 880 Hz gives 81 and 55
// Hz gives 33.
double noteOf (double frequency)
{
    return 69.0 + 12.0 * std::log2 (frequency / 440.0);
}

// Each sample's phase is computed from its index rather than accumulated, so the first sample is
// always 0 and there is no drift over long frames.
std::vector<float> sine (double frequency, double sampleRate, int n, float amplitude = 0.5f)
{
    std::vector<float> x (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (twoPi * frequency * i / sampleRate));
    return x;
}

enum class Tone
{
    sine,
    saw,  // band-limited: every harmonic below Nyquist at 1/k
    sung, // twelve harmonics shaped by two formants, with a vibrato of ±0.5 semitone at 5.5 Hz
};

// Only used to label failure messages.
const char* name (Tone t)
{
    switch (t)
    {
    case Tone::sine:
        return "sine";
    case Tone::saw:
        return "saw";
    case Tone::sung:
        return "sung";
    }
    return "?";
}

struct Frame
{
    std::vector<float> samples;
    double expectedNote; // for the vibrato: the mean of the instantaneous note over the frame
};

// The phase is accumulated from the instantaneous frequency, so the sung tone's vibrato bends all
// harmonics together without phase jumps. Harmonic cut-offs and formant weights use the nominal
// f0. The generator is seeded from seed, so the same arguments always give the same frame, noise
// included.
Frame makeTone (Tone tone, double f0, double sampleRate, int n, float noise, unsigned seed)
{
    Frame frame{std::vector<float> (static_cast<size_t> (n)), 0.0};
    std::mt19937 rng (seed);
    std::normal_distribution<float> gaussian (0.0f, 1.0f);
    double phase = 0.0, noteSum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        // The exponent swings by ±0.5/12 octave at 5.5 Hz. The 1.0 rad offset means a frame does
        // not start where the vibrato is at its centre.
        const double f =
            tone == Tone::sung ? f0 * std::pow (2.0, 0.5 / 12.0 * std::sin (twoPi * 5.5 * i / sampleRate + 1.0)) : f0;
        // noteOf (f) equals noteOf (f0) plus half a semitone times the sine, so averaging it per
        // sample gives the exact mean note the tracker should find.
        noteSum += noteOf (f);
        double v = 0.0;
        // For the saw, every harmonic below Nyquist is kept: at 55 Hz and 48 kHz that is 436
        // harmonics, since 437 × 55 = 24035 is past 24000.
        if (tone == Tone::sine)
            v = 0.5 * std::sin (phase);
        else if (tone == Tone::saw)
            for (int h = 1; h * f0 < sampleRate / 2; ++h)
                v += 0.3 / h * std::sin (h * phase);
        else
            for (int h = 1; h <= 12 && h * f0 < sampleRate / 2; ++h)
            {
                const double hf = h * f0;
                // Two Gaussian bumps near 700 and 1200 Hz, plus a 0.3/h floor so harmonics far
                // from both stay present. For h = 3 of 220 Hz (660 Hz) the weight is about 0.99 +
                // 0.6 × 0.31 + 0.1 ≈ 1.28.
                const double formants = std::exp (-std::pow ((hf - 700.0) / 400.0, 2.0)) +
                                        0.6 * std::exp (-std::pow ((hf - 1200.0) / 500.0, 2.0)) + 0.3 / h;
                v += 0.3 * formants * std::sin (h * phase);
            }
        // noise is the standard deviation of the added Gaussian, so 0.05 is σ 0.05.
        frame.samples[static_cast<size_t> (i)] = static_cast<float> (v) + noise * gaussian (rng);
        phase += twoPi * f / sampleRate;
    }
    frame.expectedNote = noteOf (f0);
    if (tone == Tone::sung)
        frame.expectedNote = noteSum / n;
    return frame;
}

// The vector is taken by value, so process works on a copy and never on the caller's samples.
// Default block parameters are passed.
float estimate (PitchTracking& tracker, std::vector<float> frame)
{
    tracker.process (frame.data(), frame.size(), ProcessBlockParameters{});
    return tracker.pitch;
}

/** The frame lengths the effect analyses: 2048 samples below 88.2 kHz, 4096 from there on. */
struct RateAndFrame
{
    double sampleRate;
    int frameLength;
};
// Each test that loops over these calls init with the rate before analysing frames of the matching
// length.
const RateAndFrame effectRates[]{{44100.0, 2048}, {48000.0, 2048}, {96000.0, 4096}};
} // namespace

// Runs every tone and noise combination over twelve frequencies spanning five octaves, at each of
// the three rates, reusing one tracker per rate. The seed 42 gives every noisy frame the same
// noise sequence.
TEST (PitchTracking, TonesFrom55To1760HzGiveTheirNoteNumber)
{
    // Measured worst errors (semitones): clean sine and saw 0.006, with noise (σ 0.05, about 17 dB below
    // the tone) 0.075, the sung tone 0.042 against its mean note. Tolerances keep some room above.
    struct Case
    {
        Tone tone;
        float noise;
        double tolerance;
    };
    const Case cases[]{{Tone::sine, 0.0f, 0.01}, {Tone::saw, 0.0f, 0.01}, {Tone::sung, 0.0f, 0.06},
                       {Tone::sine, 0.05f, 0.1}, {Tone::saw, 0.05f, 0.1}, {Tone::sung, 0.05f, 0.1}};
    const double frequencies[]{55.0, 61.7, 82.4, 110.0, 146.8, 220.0, 329.6, 440.0, 622.3, 880.0, 1244.5, 1760.0};

    PitchTracking tracker;
    for (const auto& rate : effectRates)
    {
        tracker.init (1, rate.sampleRate);
        for (const auto& c : cases)
            for (double f : frequencies)
            {
                const auto frame = makeTone (c.tone, f, rate.sampleRate, rate.frameLength, c.noise, 42u);
                const float pitch = estimate (tracker, frame.samples);
                EXPECT_NEAR (pitch, frame.expectedNote, c.tolerance)
                    << name (c.tone) << " of " << f << " Hz, noise " << c.noise << ", at " << rate.sampleRate
                    << " Hz in frames of " << rate.frameLength;
            }
    }
}

// Besides the note, checks that process leaves the input buffer unchanged by comparing it with a
// copy taken beforehand.
TEST (PitchTracking, A440IsNoteSixtyNineAndTheFrameIsLeftAsItWas)
{
    PitchTracking tracker;
    tracker.init (1, 48000.0);
    auto frame = sine (440.0, 48000.0, 2048);
    const auto before = frame;
    tracker.process (frame.data(), frame.size(), ProcessBlockParameters{});
    EXPECT_NEAR (tracker.pitch, 69.0f, 0.01f);
    EXPECT_EQ (frame, before);
}

TEST (PitchTracking, FramesWithoutATonalPeakGiveNoPitch)
{
    struct Case
    {
        const char* name;
        std::vector<float> frame;
    };
    std::vector<float> withNaN = sine (440.0, 48000.0, 2048);
    // One non-finite sample anywhere in an otherwise clean 440 Hz frame must suppress the
    // estimate.
    withNaN[100] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> withInfinity = sine (440.0, 48000.0, 2048);
    withInfinity[7] = std::numeric_limits<float>::infinity();
    const Case cases[]{
        {"silence", std::vector<float> (2048, 0.0f)}, {"a NaN sample", withNaN}, {"an infinite sample", withInfinity}};

    PitchTracking tracker;
    tracker.init (1, 48000.0);
    for (const auto& c : cases)
    {
        // Priming with A440 first means the noPitch below can only come from the case frame
        // replacing a valid estimate.
        estimate (tracker, sine (440.0, 48000.0, 2048));
        EXPECT_EQ (estimate (tracker, c.frame), PitchTracking::noPitch) << c.name;
    }
}

// 200 seeded uniform-noise frames per rate, at full scale ±1. The limit of 6 leaves room above the
// 2 measured per rate.
TEST (PitchTracking, WhiteNoiseAlmostAlwaysGivesNoPitch)
{
    // The published estimate lets a rare noise frame through (measured: 2 frames in 200 at each rate,
    // all above note 100); a broken vote threshold would pitch most of them.
    PitchTracking tracker;
    for (const auto& rate : effectRates)
    {
        tracker.init (1, rate.sampleRate);
        int pitched = 0;
        for (unsigned seed = 0; seed < 200; ++seed)
        {
            std::mt19937 rng (seed);
            std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
            std::vector<float> frame (static_cast<size_t> (rate.frameLength));
            for (auto& v : frame)
                v = uniform (rng);
            if (estimate (tracker, frame) != PitchTracking::noPitch)
                ++pitched;
        }
        EXPECT_LE (pitched, 6) << "noise frames with a pitch at " << rate.sampleRate << " Hz";
    }
}

// 16 is below the 32 samples shown analysed in the next test. 31, 48 and 3000 are not powers of
// two. 8192 is above maxFrameLength.
TEST (PitchTracking, FrameLengthsItCannotAnalyseGiveNoPitchAndStayInBounds)
{
    struct Case
    {
        unsigned long frames;
        float expected;
    };
    // 0 frames change nothing; every other unusable length gives no pitch.
    const Case cases[]{{0, 69.0f},
                       {16, PitchTracking::noPitch},
                       {31, PitchTracking::noPitch},
                       {48, PitchTracking::noPitch},
                       {3000, PitchTracking::noPitch},
                       {8192, PitchTracking::noPitch}};
    PitchTracking tracker;
    tracker.init (1, 48000.0);
    for (const auto& c : cases)
    {
        estimate (tracker, sine (440.0, 48000.0, 2048));
        // The buffer always holds at least one sample, so data() points at storage even in the
        // zero-frame case. The 3000 Hz tone (note about 102.2) would show up as a wrong value if
        // any of these lengths were analysed.
        auto frame = sine (3000.0, 48000.0, static_cast<int> (std::max (c.frames, 1ul)));
        // The count passed is c.frames, not the buffer size, so 0 really reaches process.
        tracker.process (frame.data(), c.frames, ProcessBlockParameters{});
        EXPECT_NEAR (tracker.pitch, c.expected, 0.01f) << c.frames << " frames";
    }
}

TEST (PitchTracking, EveryPowerOfTwoFrameFrom32To4096IsAnalysed)
{
    PitchTracking tracker;
    tracker.init (1, 48000.0);
    // n runs 32, 64, … up to maxFrameLength. A 3000 Hz period is 16 samples at 48 kHz, so even 32
    // samples hold two cycles.
    for (int n = 32; n <= PitchTracking::maxFrameLength; n *= 2)
        EXPECT_NEAR (estimate (tracker, sine (3000.0, 48000.0, n)), noteOf (3000.0), 0.01) << n << " frames";
}

TEST (PitchTracking, APeakAtTheTopOfA4096FrameMasksPastTheSearchedBinsWithoutOverrunning)
{
    // The mask reaches 50 bins past the strongest bin; near Nyquist that is beyond the frame length, which
    // a buffer of only 4096 values would overrun (the sanitizer build checks the bounds).
    for (double rate : {96000.0, 192000.0})
    {
        PitchTracking tracker;
        tracker.init (1, rate);
        // 0.07% of the rate below Nyquist: 47932.8 Hz at 96 kHz, where Nyquist is 48000.
        const double f = 0.4993 * rate;
        EXPECT_NEAR (estimate (tracker, sine (f, rate, PitchTracking::maxFrameLength)), noteOf (f), 0.01)
            << rate << " Hz";
    }
}

TEST (PitchTracking, APeakRaisesTheMaskToTheFormulaWithinFiftyBinsAndNowhereElse)
{
    // The formula as published: twice the peak's power within one bin, the power over 1 + d^4 beyond, never lowered.
    const auto naive = [] (int bestIndex, float power, std::vector<float> mask)
    {
        for (int bin = std::max (2, bestIndex - 50); bin < bestIndex + 50; ++bin)
        {
            const auto d = static_cast<float> (bin - bestIndex);
            const float value = std::abs (d) < 2.0f ? 2.0f * power : power / (1.0f + d * d * d * d);
            mask[static_cast<size_t> (bin)] = std::max (mask[static_cast<size_t> (bin)], value);
        }
        return mask;
    };
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> uniform (0.0f, 1.0f);
    // The 50 spare bins let a peak at maxFrameLength − 1 reach its full +49 without leaving the
    // vector.
    const size_t size = PitchTracking::maxFrameLength + 50;
    // 2, 3 and 4 exercise the clamp at bin 2. 51 to 53 put bestIndex − 50 at 1, 2 and 3.
    for (const int bestIndex : {2, 3, 4, 51, 52, 53, 700, PitchTracking::maxFrameLength - 1})
        for (const float power : {1.0f, 3.0e-7f, 2.5e30f})
        {
            std::vector<float> mask (size);
            for (auto& m : mask)
                m = uniform (rng) < 0.3f ? power * uniform (rng) : 0.0f;
            const auto expected = naive (bestIndex, power, mask);
            // Both power arguments get the same value here. ASSERT_EQ compares exactly, so the two
            // computations must agree bit for bit.
            PitchTracking::sigmund_remask (bestIndex, power, power, mask.data());
            for (size_t bin = 0; bin < size; ++bin)
                ASSERT_EQ (mask[bin], expected[bin])
                    << "peak at " << bestIndex << ", power " << power << ", bin " << bin;
        }
}

TEST (PitchTracking, AFramesPeaksDoNotDependOnTheFramesAnalysedBefore)
{
    // The tracker keeps work areas between frames (the mask is cleared only where the last frame raised it).
    struct Case
    {
        const char* name;
        Frame before;
        Frame frame;
    };
    // The cases move between frame lengths in both directions. The second starts from pure noise
    // (a 0 Hz sine is silent) and then puts a tone near the top of a short frame.
    const Case cases[]{
        {"a saw over 4096, then a sung tone over 2048", makeTone (Tone::saw, 97.0, 48000.0, 4096, 0.0f, 1),
         makeTone (Tone::sung, 220.0, 48000.0, 2048, 0.01f, 2)},
        {"noise over 2048, then a sine near the top of 256", makeTone (Tone::sine, 0.0, 48000.0, 2048, 0.5f, 3),
         makeTone (Tone::sine, 23000.0, 48000.0, 256, 0.0f, 4)},
        {"a sung tone over 1024, then a saw over 4096", makeTone (Tone::sung, 330.0, 48000.0, 1024, 0.0f, 5),
         makeTone (Tone::saw, 55.0, 48000.0, 4096, 0.001f, 6)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // fresh analyses only the case frame, while used analyses the before frame first. Any
        // result left over from the before frame would show as a difference.
        PitchTracking fresh, used;
        fresh.init (1, 48000.0);
        used.init (1, 48000.0);
        PitchTracking::peak expected[PitchTracking::maxPeaks]{}, got[PitchTracking::maxPeaks]{};
        int expectedCount = 0, gotCount = 0;
        float expectedPower = 0.0f, gotPower = 0.0f;
        auto before = c.before.samples;
        auto frame = c.frame.samples;
        used.getRawPeaks (static_cast<int> (before.size()), before.data(), PitchTracking::maxPeaks, got, &gotCount,
                          &gotPower, 1.0e6f, 48000.0f);
        // The before frame must yield peaks, so it actually raises the mask in used's work areas.
        ASSERT_GT (gotCount, 0);
        used.getRawPeaks (static_cast<int> (frame.size()), frame.data(), PitchTracking::maxPeaks, got, &gotCount,
                          &gotPower, 1.0e6f, 48000.0f);
        fresh.getRawPeaks (static_cast<int> (frame.size()), frame.data(), PitchTracking::maxPeaks, expected,
                           &expectedCount, &expectedPower, 1.0e6f, 48000.0f);
        ASSERT_GT (expectedCount, 0);
        ASSERT_EQ (gotCount, expectedCount);
        EXPECT_EQ (gotPower, expectedPower);
        for (int k = 0; k < expectedCount; ++k)
        {
            EXPECT_EQ (got[k].frequency, expected[k].frequency) << "peak " << k;
            EXPECT_EQ (got[k].amplitude, expected[k].amplitude) << "peak " << k;
            EXPECT_EQ (got[k].realAmplitude, expected[k].realAmplitude) << "peak " << k;
            EXPECT_EQ (got[k].imaginaryAmplitude, expected[k].imaginaryAmplitude) << "peak " << k;
        }
    }
}

TEST (PitchTracking, SmoothingGlidesToANewPitchOver240SamplesAt48kHz)
{
    PitchTracking tracker;
    tracker.init (1, 48000.0);
    auto frame = sine (440.0, 48000.0, 2048);
    // Prefilled with −1 so a sample the call never wrote cannot pass for 0.
    std::vector<float> out (2048, -1.0f);
    // 0.005 s is 240 samples at 48 kHz. The glide starts from 0, is linear (half the target at
    // sample 120) and lands exactly on the target at 240.
    tracker.process (frame.data(), out.data(), frame.size(), 0.005f);

    const float target = tracker.pitch;
    ASSERT_NEAR (target, 69.0f, 0.01f);
    EXPECT_FLOAT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[120], target / 2.0f, 1.0e-3f);
    EXPECT_LT (out[239], target);
    for (size_t i = 240; i < out.size(); ++i)
        ASSERT_EQ (out[i], target) << "sample " << i;
}

TEST (PitchTracking, ANewEstimateDuringTheGlideBendsItFromWhereItStands)
{
    // Frames of 128 samples: each call estimates and writes 128 smoothed values.
    PitchTracking tracker;
    tracker.init (1, 48000.0);
    std::vector<float> first (128), second (128), third (128);
    auto low = sine (3000.0, 48000.0, 128);
    auto high = sine (4000.0, 48000.0, 128);
    // lowNote is about 102.2 (3000 Hz) and highNote about 107.2 (4000 Hz).
    tracker.process (low.data(), first.data(), 128, 0.005f);
    const float lowNote = tracker.pitch;
    tracker.process (high.data(), second.data(), 128, 0.005f);
    const float highNote = tracker.pitch;
    tracker.process (high.data(), third.data(), 128, 0.005f);

    // Without the new estimate the glide would have stood at lowNote × 128/240 after the first block.
    EXPECT_NEAR (second[0], lowNote * 128.0f / 240.0f, 1.0e-3f);
    EXPECT_GT (second[1], second[0]);
    // The bent glide reaches the new note 240 samples after it started: 112 samples into the third block.
    EXPECT_LT (third[111], highNote);
    EXPECT_EQ (third[112], highNote);
}

TEST (PitchTracking, EstimatesOutsideTheNoteRangeLeaveTheGlideWhereItHeads)
{
    struct Case
    {
        const char* name;
        std::vector<float> frame;
    };
    // At 192 kHz the glide time of 0.005 s is 960 samples, so the 4096-sample A440 block ends
    // settled.
    const double rate = 192000.0;
    const Case cases[]{{"silence, no pitch", std::vector<float> (4096, 0.0f)},
                       {"a tone above note 120", sine (0.4993 * rate, rate, 4096)}};
    for (const auto& c : cases)
    {
        PitchTracking tracker;
        tracker.init (1, rate);
        auto a440 = sine (440.0, rate, 4096);
        std::vector<float> out (4096);
        tracker.process (a440.data(), out.data(), out.size(), 0.005f);
        const float settled = out.back();
        ASSERT_NEAR (settled, 69.0f, 0.01f);

        auto frame = c.frame;
        tracker.process (frame.data(), out.data(), out.size(), 0.005f);
        // This first confirms the estimate really fell outside the range, then that every output
        // sample holds the settled value.
        ASSERT_TRUE (tracker.pitch <= 0.0f || tracker.pitch >= 120.0f) << c.name << ": " << tracker.pitch;
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ (out[i], settled) << c.name << ", sample " << i;
    }
}

TEST (PitchTracking, AZeroFrameCallChangesNothing)
{
    PitchTracking tracker;
    tracker.init (1, 48000.0);
    auto frame = sine (440.0, 48000.0, 2048);
    std::vector<float> out (2048);
    tracker.process (frame.data(), out.data(), frame.size(), 0.005f);
    const float before = tracker.pitch;
    float untouched = -7.0f;
    // A zero count with a single float as output: neither the estimate nor that float may change.
    tracker.process (frame.data(), &untouched, 0, 0.005f);
    EXPECT_EQ (tracker.pitch, before);
    EXPECT_EQ (untouched, -7.0f);
}

TEST (PitchTracking, SmoothedOutputStaysFiniteAndNormalForAnyInput)
{
    using namespace unit_test_helpers;
    PitchTracking tracker;
    std::vector<float> in (robustnessLength), out (4096);
    // Each robustness case supplies a rate, an input kind, a seed and a block size. init is called
    // again per case, and the input is processed in consecutive whole blocks, with any partial
    // tail left out.
    for (const auto& c : robustnessCases())
    {
        tracker.init (1, c.sampleRate);
        fillInput (c.input, c.seed, in.data(), in.size());
        for (unsigned long start = 0; start + c.blockSize <= in.size(); start += c.blockSize)
        {
            tracker.process (in.data() + start, out.data(), c.blockSize, 0.005f);
            ASSERT_TRUE (allFiniteAndNormal (out.data(), c.blockSize)) << c.describe() << ", at " << start;
        }
    }
}
