#include "VeltraneKernelRig.h"

#include "Common/ProcessBlock/Analysis/PitchTracking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace kernel_rig;

namespace
{
/** The bilinear second-order low-pass at hertz with Q = 10^(resonance / 20), in double precision. */
Signal lowPass (const Signal& x, double hertz, double resonanceDb, double rate)
{
    const double k = std::tan (M_PI * hertz / rate);
    const double q = std::pow (10.0, resonanceDb / 20.0);
    const double n = 1.0 / (1.0 + k / q + k * k);
    const double b0 = k * k * n, b1 = 2.0 * b0, b2 = b0;
    const double a1 = 2.0 * (k * k - 1.0) * n, a2 = (1.0 - k / q + k * k) * n;
    Signal y (x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double out = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x[i], y2 = y1, y1 = out;
        y[i] = static_cast<float> (out);
    }
    return y;
}

Signal delayed (const Signal& x, std::size_t samples)
{
    Signal y (x.size(), 0.0f);
    for (std::size_t i = samples; i < x.size(); ++i)
        y[i] = x[i - samples];
    return y;
}

/** The delay line reads at least 64 samples back, plus 65 for its cubic read: algorithm 2's modulator (the input as
    the line gives it back) lags the input by this much at Stereo 0. */
constexpr double lineShortestLag = 129.0;

/** -1 at the first sample rising to 1 at the last: a signal whose value tells the time it was written. */
Signal ramp (std::size_t length)
{
    Signal s (length);
    for (std::size_t i = 0; i < length; ++i)
        s[i] = -1.0f + 2.0f * static_cast<float> (i) / static_cast<float> (length);
    return s;
}

/** The delay, in samples, at which out[i] read the ramp of that length. */
double rampDelay (const Signal& out, std::size_t i, std::size_t length)
{
    return static_cast<double> (i) - (static_cast<double> (out[i]) + 1.0) * static_cast<double> (length) / 2.0;
}

/** A wet-only kernel with no modulation, reading from its delay history for the given algorithm. */
Rig wetRig (double rate, int algorithm, int intensity)
{
    Rig rig (rate);
    rig.set (id::Algorithm, static_cast<float> (algorithm));
    rig.set (id::Intensity, static_cast<float> (intensity));
    rig.set (id::EffectDryWet, 100.0f);
    rig.set (id::Cutoff, 20000.0f);
    return rig;
}
} // namespace

TEST (VeltraneWetPath, AtAmountZeroTheWetSignalIsTheInputDelayedByTheLatencyThroughTheCutoffAndTheGain)
{
    struct Case
    {
        double rate;
        int algorithm, intensity;
        float cutoff;
        double effectiveCutoff;
        float gainDb;
    };
    const std::vector<Case> cases{
        {48000, 0, 1, 20000, 20000, 0},    //
        {32000, 0, 2, 20000, 15520, 0},    // limited to 0.97 of the Nyquist frequency
        {22050, 2, 1, 20000, 10694.25, 0}, //
        {48000, 2, 2, 1000, 1000, 0},      //
        {44100, 2, 0, 20, 29.135235, 0},   // raised to note 22
        {48000, 0, 0, 5000, 5000, -12},    //
        {48000, 2, 1, 5000, 5000, 6},
    };
    for (const auto& c : cases)
    {
        Rig rig = wetRig (c.rate, c.algorithm, c.intensity);
        rig.set (id::Amount, 0.0f);
        rig.set (id::Cutoff, c.cutoff);
        rig.set (id::OutputGain, c.gainDb);
        const std::size_t length = 4 * 4096;
        const std::vector<Signal> input{noise (5, length), noise (6, length)};
        const auto output = rig.run (input, mixedBlocks);
        const auto L = static_cast<std::size_t> (rig.kernel->getLatency());
        const double gain = std::pow (10.0, c.gainDb / 20.0);
        const std::string name = std::to_string (c.rate) + " Hz, algorithm " + std::to_string (c.algorithm) +
                                 ", cutoff " + std::to_string (c.cutoff) + ", gain " + std::to_string (c.gainDb);

        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            const Signal expected = lowPass (delayed (input[ch], L), c.effectiveCutoff, -3.0, c.rate);
            double worst = 0.0;
            std::size_t at = 0;
            for (std::size_t i = 0; i < length; ++i)
            {
                const double error = std::fabs (output[ch][i] - gain * expected[i]);
                if (error > worst)
                    worst = error, at = i;
            }
            EXPECT_LT (worst, 1e-4) << name << ", channel " << ch << ": worst at " << at;
        }
    }
}

TEST (VeltraneWetPath, TheInputMovesItsOwnReadPositionByAmountTimesHalfTheLatencyTimesTheInputPlusOne)
{
    // Algorithm 2 with a ramp as input: the value read back tells the delay, and the ramp is the modulator too.
    struct Case
    {
        int intensity;
        float amount;
    };
    for (const auto& c : std::vector<Case>{{2, 100}, {2, 50}, {1, 80}, {0, 100}, {2, 0}})
    {
        Rig rig = wetRig (48000, 2, c.intensity);
        rig.set (id::Amount, c.amount);
        const std::size_t length = 48000;
        const auto output = rig.run (ramp (length), mixedBlocks);
        const double L = rig.kernel->getLatency();
        const double a = c.amount / 100.0;

        double lowest = L, highest = 0.0, worst = 0.0;
        for (std::size_t i = static_cast<std::size_t> (L) + 1000; i < length; ++i)
        {
            const double d = rampDelay (output[0], i, length);
            const double modulator =
                -1.0 + 2.0 * (static_cast<double> (i) - lineShortestLag) / static_cast<double> (length);
            worst = std::max (worst, std::fabs (d - (L - a * L / 2.0 * (modulator + 1.0))));
            lowest = std::min (lowest, d);
            highest = std::max (highest, d);
        }
        EXPECT_LT (worst, 0.5) << "intensity " << c.intensity << ", amount " << c.amount;
        // Between L (1 - Amount) and L, and reaching most of that span as the ramp runs.
        EXPECT_GE (lowest, L * (1.0 - a) - 0.5) << "intensity " << c.intensity << ", amount " << c.amount;
        EXPECT_LE (highest, L + 0.5) << "intensity " << c.intensity << ", amount " << c.amount;
        EXPECT_LT (lowest, L * (1.0 - a) + 0.05 * L + 0.5) << "intensity " << c.intensity << ", amount " << c.amount;
    }
}

TEST (VeltraneWetPath, StereoDelaysOneChannelsModulatorByItsShareOfTwiceTheTrackedPeriod)
{
    // Algorithm 2: each channel's modulator is its input delayed by |Stereo| / 360 of twice the tracked period
    // (120 ms while no pitch is known), on the right for a positive Stereo and on the left for a negative one.
    // A ramp shows that delay as the read delay it causes. The line reads at least 64 samples back, so against
    // Stereo 0 a channel lags by the asked delay less those 64 samples.
    const double rate = 48000;
    const std::size_t length = 48000;
    struct Case
    {
        const char* name;
        float stereo;
        bool pitched; // a 200 Hz tone on the left (the tracked source), the ramp on the right
        double lag[2];
    };
    const std::vector<Case> cases{{"+180, no pitch", 180, false, {0, 2880 - 64}},
                                  {"-180, no pitch", -180, false, {2880 - 64, 0}},
                                  {"+90, no pitch", 90, false, {0, 1440 - 64}},
                                  {"+180, 200 Hz", 180, true, {0, 240 - 64}},
                                  {"-90, 200 Hz", -90, true, {0, 0}}};

    const auto lags = [&] (float stereo, bool pitched, std::vector<double>& lag)
    {
        Rig rig = wetRig (rate, 2, 2);
        rig.set (id::Amount, 100);
        rig.set (id::SourceChannel, 0);
        rig.set (id::Stereo, stereo);
        const Signal right = ramp (length);
        const Signal left = pitched ? sine (200.0, rate, length) : right;
        const auto output = rig.run ({left, right}, {256});
        if (! pitched)
        {
            EXPECT_EQ (rig.kernel->getPitchTracker().pitch, PitchTracking::noPitch);
        }
        const double L = rig.kernel->getLatency();
        lag.assign (2, 0.0);
        for (std::size_t ch = pitched ? 1 : 0; ch < 2; ++ch)
        {
            // Delay d = L - L / 2 (ramp(i - lag) + 1) = L - L (i - lag) / length, so lag = i - (L - d) length / L.
            double sum = 0.0;
            std::size_t count = 0;
            for (std::size_t i = 12000; i < length; ++i, ++count)
                sum += static_cast<double> (i) - (L - rampDelay (output[ch], i, length)) * length / L;
            lag[ch] = sum / static_cast<double> (count);
        }
    };

    std::vector<double> still;
    lags (0.0f, false, still);
    for (const auto& c : cases)
    {
        std::vector<double> lag;
        lags (c.stereo, c.pitched, lag);
        for (std::size_t ch = c.pitched ? 1 : 0; ch < 2; ++ch)
            EXPECT_NEAR (lag[ch] - still[ch], c.lag[ch], 2.0) << c.name << ", channel " << ch;
    }
}

TEST (VeltraneWetPath, TheOscillatorScaledByTheEnvelopeSwingsTheReadPositionByItsKnownDepth)
{
    // Algorithm 0: a tone on the left is tracked and followed; the oscillator (cosine, 1:8 of the pitch) times the
    // envelope (0.9 × the tone's peak) moves the read position of both channels. The right carries a slow ramp,
    // whose value read back tells the delay: L - Amount × L / 2 × (1 + 0.9 × peak × cos).
    const double rate = 48000;
    const std::size_t length = 48000;
    struct Case
    {
        float amplitude, amount;
    };
    for (const auto& c : std::vector<Case>{{0.5f, 100}, {0.5f, 50}, {0.25f, 100}})
    {
        Rig rig = wetRig (rate, 0, 2);
        rig.set (id::Amount, c.amount);
        rig.set (id::SourceChannel, 0);
        rig.set (id::Ratio, 0);
        rig.set (id::Waveform, 0);
        Signal slope (length);
        for (std::size_t i = 0; i < length; ++i)
            slope[i] = 1e-4f * static_cast<float> (i);
        const auto output = rig.run ({sine (440.0, rate, length, c.amplitude), slope}, {512});
        const double L = rig.kernel->getLatency();
        const double a = c.amount / 100.0;
        const double depth = 0.9 * c.amplitude;

        double lowest = L, highest = 0.0;
        std::vector<double> delays;
        for (std::size_t i = length / 2; i < length; ++i)
        {
            delays.push_back (static_cast<double> (i) - output[1][i] / 1e-4);
            lowest = std::min (lowest, delays.back());
            highest = std::max (highest, delays.back());
        }
        const std::string name = "amplitude " + std::to_string (c.amplitude) + ", amount " + std::to_string (c.amount);
        EXPECT_NEAR (lowest, L - a * L / 2.0 * (1.0 + depth), 3.0) << name;
        EXPECT_NEAR (highest, L - a * L / 2.0 * (1.0 - depth), 3.0) << name;

        // The read position swings at the oscillator's frequency: 440 / 8 Hz.
        const double centre = L * (1.0 - a / 2.0);
        int crossings = 0;
        for (std::size_t i = 1; i < delays.size(); ++i)
            crossings += (delays[i - 1] < centre) != (delays[i] < centre) ? 1 : 0;
        EXPECT_NEAR (crossings / 2.0 / (static_cast<double> (delays.size()) / rate), 55.0, 2.0) << name;
    }
}

TEST (VeltraneWetPath, TheEnvelopeMeterShowsTheFollowedPeakAfterTheEnvelopeGain)
{
    struct Case
    {
        float amplitude, gainDb;
    };
    for (const auto& c : std::vector<Case>{{0.5f, 0}, {0.25f, 6}, {0.8f, -12}})
    {
        Rig rig (48000);
        rig.set (id::EnvelopeGain, c.gainDb);
        rig.run (sine (220.0, 48000, 48000, c.amplitude), {256});
        const double followed = c.amplitude * std::pow (10.0, c.gainDb / 20.0);
        EXPECT_NEAR (rig.feedback (id::EnvelopeMeter), 1.0 - followed, 2e-3)
            << "amplitude " << c.amplitude << ", gain " << c.gainDb;
    }
}

TEST (VeltraneWetPath, EachLfoMeterShowsItsOwnWaveAtFullScale)
{
    Rig rig (48000);
    rig.set (id::Lfo1FreeRate, 2.0f);
    rig.set (id::Lfo2FreeRate, 4.0f);
    std::vector<float> first, second;
    rig.afterBlock = [&] (unsigned long)
    {
        first.push_back (rig.feedback (id::Lfo1Meter));
        second.push_back (rig.feedback (id::Lfo2Meter));
    };
    rig.run (noise (9, 96000), {240}); // blocks of 5 ms: 100 per cycle of the first LFO, 50 of the second

    struct Case
    {
        const char* name;
        const std::vector<float>& meter;
        std::size_t period;
    };
    for (const auto& c : {Case{"first", first, 100}, Case{"second", second, 50}})
    {
        const std::size_t from = 100;
        EXPECT_NEAR (*std::max_element (c.meter.begin() + from, c.meter.end()), 1.0f, 0.01f) << c.name;
        EXPECT_NEAR (*std::min_element (c.meter.begin() + from, c.meter.end()), -1.0f, 0.01f) << c.name;
        for (std::size_t k = from; k + c.period < c.meter.size(); ++k)
            ASSERT_NEAR (c.meter[k + c.period], c.meter[k], 2e-3f) << c.name << " LFO, block " << k;
    }
}

TEST (VeltraneWetPath, TheOscillatorModulatedByTheInputMovesItsPhaseByAmountTimesTheIntensityDepth)
{
    // Algorithm 1 with a constant input on the left and silence on the right: nothing is tracked, so both oscillators
    // (cosines) stand still, the left one turned by c × Amount × 250 × the intensity delay cycles. Both are scaled by
    // the same envelope and low-passed alike, so left / right is the cosine of that turn.
    const double rate = 48000;
    const std::size_t length = 24000;
    const float c = 0.5f;
    struct Case
    {
        int intensity;
        float amount;
        double cycles;
    };
    for (const auto& k : std::vector<Case>{{0, 50, 0.0625}, {1, 10, 0.125}, {2, 3, 0.1875}})
    {
        Rig rig = wetRig (rate, 1, k.intensity);
        rig.set (id::Amount, k.amount);
        rig.set (id::Waveform, 0);
        const auto output = rig.run ({Signal (length, c), Signal (length, 0.0f)}, {512});
        const std::string name = "intensity " + std::to_string (k.intensity);
        ASSERT_GT (std::fabs (output[1][length - 1]), 0.01f) << name;
        for (std::size_t i = length - 1000; i < length; i += 111)
            EXPECT_NEAR (output[0][i] / output[1][i], std::cos (2.0 * M_PI * k.cycles), 1e-3) << name << " at " << i;
    }
}

TEST (VeltraneWetPath, TheOscillatorGlidesToANewTrackedPitchOverTheEffectSmoothTime)
{
    // Algorithm 1 at Amount 0 plays the tracked pitch as a cosine. The input steps from 220 Hz to 330 Hz on a pitch
    // frame boundary; the oscillator's frequency, measured between its upward zero crossings, moves linearly over
    // EffectSmooth, so it spends 60 % of that time between 20 % and 80 % of the step.
    const double rate = 48000;
    const std::size_t change = 24 * 2048, length = change + 48000;
    Signal input (length);
    double phase = 0.0;
    for (std::size_t i = 0; i < length; ++i)
    {
        input[i] = 0.5f * static_cast<float> (std::sin (2.0 * M_PI * phase));
        phase += (i < change ? 220.0 : 330.0) / rate;
    }
    for (const float smoothMs : {1.0f, 150.0f, 400.0f})
    {
        Rig rig = wetRig (rate, 1, 0);
        rig.set (id::EffectSmooth, smoothMs);
        const auto output = rig.run (input, {256});

        std::vector<double> times, hertz;
        double previous = -1.0;
        for (std::size_t i = change - 8192; i + 1 < length; ++i)
            if (output[0][i] < 0.0f && output[0][i + 1] >= 0.0f)
            {
                const double t = static_cast<double> (i) + output[0][i] / (output[0][i] - output[0][i + 1]);
                if (previous >= 0.0)
                    times.push_back (t), hertz.push_back (rate / (t - previous));
                previous = t;
            }
        ASSERT_GT (hertz.size(), 100u);
        const auto median = [] (std::vector<double> v)
        {
            std::nth_element (v.begin(), v.begin() + static_cast<long> (v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        const double before = median ({hertz.begin(), hertz.begin() + 21});
        const double after = median ({hertz.end() - 21, hertz.end()});
        ASSERT_NEAR (before, 220.0, 3.0);
        ASSERT_NEAR (after, 330.0, 3.0);

        double inside = 0.0;
        for (std::size_t k = 1; k < hertz.size(); ++k)
            if (hertz[k] > before + 0.2 * (after - before) && hertz[k] < before + 0.8 * (after - before))
                inside += times[k] - times[k - 1];
        EXPECT_NEAR (inside / rate * 1000.0, 0.6 * smoothMs, 8.0) << "EffectSmooth " << smoothMs << " ms";
    }
}
