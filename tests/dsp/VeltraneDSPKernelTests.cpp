/*
 * Checks the Veltrane kernel through the rig: latency against intensity, rate and algorithm, the
 * pitch frame size, exact dry pass-through, and the oscillator's frequency from the tracked pitch.
 * It also checks that oscillatorFrequencies matches a reference chain bit for bit. Further tests
 * cover source-channel selection, that modulators reach their destinations, the sequencer against
 * the transport, chained LFOs, meters, missing or in-place channel buffers, and cutoff limiting.
 * Each test builds a fresh Rig, sets parameters, runs signals in chosen block sizes, and inspects
 * the output, the feedback, or the parameter buffers read in an afterBlock callback.
 */
#include "VeltraneKernelRig.h"

#include "Engine/OscillatorFrequencies.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/Parameters/NoteConversion.h"
#include "Common/ProcessBlock/Analysis/PitchTracking.h"
#include "Common/ProcessBlock/Sync/CurveSequencer.h"
#include "Common/ProcessBlock/Sync/Lfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace kernel_rig;

namespace
{
/** The frequency of a signal from its rising zero crossings (interpolated) between from and to. */
double measuredFrequency (const Signal& s, std::size_t from, std::size_t to, double rate)
{
    // The value -1 marks "no crossing yet"; interpolated crossing times are never negative, so the
    // first crossing replaces it.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
    {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f)
        {
            // Linear interpolation between the two samples: for s[i-1] = -0.25 and s[i] = 0.75,
            // the crossing lies a quarter of the way along, at i - 0.75.
            const double t = static_cast<double> (i - 1) + s[i - 1] / static_cast<double> (s[i - 1] - s[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    // The frequency is (crossings - 1) periods over the samples from the first to the last
    // crossing. For example, 11 crossings spread over 1000 samples at 48 kHz give 10 / 1000 *
    // 48000 = 480 Hz. Fewer than two crossings give 0.
    return crossings < 2 ? 0.0 : (crossings - 1) / (last - first) * rate;
}
} // namespace

TEST (VeltraneDSPKernel, LatencyFollowsTheIntensityAtTheSampleRate)
{
    EXPECT_EQ (VeltraneDSPKernel().getLatency(), 44) << "after construction, at 44.1 kHz";

    struct Case
    {
        double rate;
        int intensity;
        int latency;
    };
    // Intensity 2 is exactly 50 ms at each listed rate (2205, 2400 and 9600 samples), and
    // intensity 0 is one sample per kilohertz.
    for (const auto& c : std::vector<Case>{{44100, 0, 44},
                                           {44100, 1, 440},
                                           {44100, 2, 2205},
                                           {48000, 0, 48},
                                           {48000, 1, 479},
                                           {48000, 2, 2400},
                                           {192000, 2, 9600}})
    {
        Rig rig (c.rate);
        rig.set (id::Intensity, static_cast<float> (c.intensity));
        EXPECT_EQ (rig.kernel->getLatency(), c.latency) << c.rate << " Hz, intensity " << c.intensity;
    }
}

TEST (VeltraneDSPKernel, TheOscillatorModulatedByTheInputHasNoLatencyAndSwitchingBackRestoresIt)
{
    Rig rig (48000);
    rig.set (id::Intensity, 2);
    EXPECT_EQ (rig.kernel->getLatency(), 2400);
    // Algorithm 1 drops the latency to 0, and algorithms 0 and 2 keep the latency that intensity 2
    // sets.
    rig.set (id::Algorithm, 1);
    EXPECT_EQ (rig.kernel->getLatency(), 0);
    rig.set (id::Algorithm, 0);
    EXPECT_EQ (rig.kernel->getLatency(), 2400);
    rig.set (id::Algorithm, 2);
    EXPECT_EQ (rig.kernel->getLatency(), 2400);
}

TEST (VeltraneDSPKernel, ThePitchFrameIsThePowerOfTwoThatHolds30Milliseconds)
{
    for (auto [rate, size] : std::vector<std::pair<double, int>>{
             {22050, 1024}, {44100, 2048}, {48000, 2048}, {96000, 4096}, {192000, 4096}})
        EXPECT_EQ (Rig (rate).kernel->getFrameSize(), size) << rate << " Hz";
}

TEST (VeltraneDSPKernel, FullyDryOutputIsTheInputDelayedByExactlyTheLatency)
{
    struct Case
    {
        double rate;
        int algorithm, intensity;
    };
    const std::vector<Case> cases{{44100, 0, 1}, {48000, 0, 2},  {48000, 1, 2},  {48000, 2, 1},
                                  {96000, 2, 2}, {192000, 0, 2}, {192000, 2, 2}, {192000, 1, 0}};
    for (const auto& c : cases)
    {
        Rig rig (c.rate);
        rig.set (id::Algorithm, static_cast<float> (c.algorithm));
        rig.set (id::Intensity, static_cast<float> (c.intensity));
        // With dry/wet at 0, Amount, Stereo and an LFO routed to Amount are all active, yet the
        // output must still be exactly the delayed input.
        rig.set (id::EffectDryWet, 0.0f);
        rig.set (id::Amount, 80.0f);
        rig.set (id::Stereo, 90.0f);
        rig.set (id::Lfo1Destination1, 1.0f); // Amount
        rig.set (id::Lfo1Amount1, 60.0f);

        const std::size_t length = 6 * 4096;
        // Channel 0 gets noise and channel 1 a 220 Hz sine, so a mix-up between the channels
        // shows.
        const std::vector<Signal> input{noise (1, length), sine (220.0, c.rate, length)};
        const auto output = rig.run (input, mixedBlocks);
        const auto L = static_cast<std::size_t> (rig.kernel->getLatency());
        // Only algorithm 1 may report zero latency.
        EXPECT_EQ (L == 0, c.algorithm == 1);

        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            std::size_t mismatches = 0, firstMismatch = 0;
            for (std::size_t i = 0; i < length; ++i)
            {
                // The first L samples must be zero, and the comparison is exact.
                const float expected = i < L ? 0.0f : input[ch][i - L];
                // The post-increment records firstMismatch only for the first mismatch found.
                if (output[ch][i] != expected && mismatches++ == 0)
                    firstMismatch = i;
            }
            EXPECT_EQ (mismatches, 0u) << c.rate << " Hz, algorithm " << c.algorithm << ", intensity " << c.intensity
                                       << ", channel " << ch << ": first at " << firstMismatch;
        }
    }
}

TEST (VeltraneDSPKernel, TheOscillatorRunsAtTheRatioOfTheTrackedPitch)
{
    struct Case
    {
        double rate;
        float ratioIndex, fine;
        double expected;
    };
    // With the 440 Hz input, ratio index i gives (clip(i - 7, 0, 7) + 1) : (clip(7 - i, 0, 7) +
    // 1), as the bit-exact test below computes it. Index 10 gives 4:1, so 1760 Hz, and index 3
    // gives 1:5, so 88 Hz.
    const std::vector<Case> cases{{44100, 10, 0, 1760},  // 4:1
                                  {48000, 10, 0, 1760},  //
                                  {96000, 10, 0, 1760},  //
                                  {48000, 3, 0, 88},     // 1:5
                                  {48000, 7, 50, 880},   // 1:1, an octave up
                                  {48000, 8, -50, 440}}; // 2:1, an octave down
    for (const auto& c : cases)
    {
        Rig rig (c.rate);
        rig.set (id::Algorithm, 1);
        rig.set (id::EffectDryWet, 100);
        rig.set (id::Amount, 0);
        rig.set (id::Ratio, c.ratioIndex);
        rig.set (id::Fine, c.fine);
        rig.set (id::Cutoff, 20000);

        // One second of audio is generated, and only its second half is measured, after tracking
        // has settled.
        const auto length = static_cast<std::size_t> (c.rate);
        const auto output = rig.run (sine (440.0, c.rate, length), {512});
        // Note 69 is 440 Hz on the MIDI scale.
        EXPECT_NEAR (rig.kernel->getPitchTracker().pitch, 69.0f, 0.05f) << c.rate << " Hz";
        const double f = measuredFrequency (output[0], length / 2, length, c.rate);
        // The tolerance is 0.2 percent, so 1760 Hz may be off by up to 3.52 Hz.
        EXPECT_NEAR (f, c.expected, c.expected * 0.002)
            << c.rate << " Hz, ratio index " << c.ratioIndex << ", fine " << c.fine;
        // The right channel must run at the left's frequency.
        EXPECT_NEAR (measuredFrequency (output[1], length / 2, length, c.rate), f, 1e-6);
    }
}

TEST (VeltraneDSPKernel, OscillatorFrequenciesGiveTheBitsOfTheirBlockPassesInTurn)
{
    // Every Ratio index and some beyond, pitches from none to huge, Fine across and beyond its range; then a settled
    // pitch and Fine (computed a run of one index at a time) with an index in a few steps, moving throughout, or
    // settled too.
    enum Pattern
    {
        moving,
        steps,
        settledMovingIndex,
        settled
    };
    // The loops make 24 runs, and the lengths include 1 and sizes that are not multiples of any
    // pattern period.
    for (const Pattern pattern : {moving, steps, settledMovingIndex, settled})
        for (unsigned long n : {1ul, 5ul, 64ul, 100ul, 512ul, 4096ul})
    {
        std::vector<float> pitch (n), index (n), fine (n);
        for (unsigned long i = 0; i < n; ++i)
        {
            const auto k = static_cast<float> (i);
            // When the pitch moves, every sample with i % 7 == 3 is 0 for an even i or 3e38 for an
            // odd one. For example, i = 3 gives 3e38 and i = 10 gives 0; the other samples ramp up
            // from 40.
            pitch[i] = pattern != moving ? 196.0f : i % 7 == 3 ? (i % 2 == 0 ? 0.0f : 3.0e38f) : 40.0f + 3.7f * k;
            // The steps pattern holds each index for 23 samples, cycling through 0 to 14. The
            // moving index spans -1 to 15, beyond both ends, with 0.25 added every fifth sample;
            // for example, i = 5 gives 4.25.
            index[i] = pattern == steps      ? static_cast<float> ((i / 23) % 15)
                       : pattern == settled ? 9.0f
                                            : static_cast<float> (i % 17) - 1.0f + (i % 5 == 0 ? 0.25f : 0.0f);
            // The moving Fine swings to ±1.2, past its range.
            fine[i] = pattern != moving ? -0.3f : std::sin (0.7f * k) * 1.2f;
        }
        // The reference applies the ratio, clips the pitch to [1e-10, 3.4028235e38] so that 0 and
        // overflow stay finite, converts to a note by log, adds Fine × 24, and returns to hertz by
        // exp. For index 10: the multiplier is 3 + 1 = 4 and the divisor is 0 + 1 = 1, giving 4.
        std::vector<float> multiplier (n), divisor (n), expected = pitch;
        SignalProcessing::add_s (index.data(), -7.0f, multiplier.data(), n);
        SignalProcessing::clip (multiplier.data(), 0.0f, 7.0f, multiplier.data(), n);
        SignalProcessing::add_s (multiplier.data(), 1.0f, multiplier.data(), n);
        SignalProcessing::mul_s_add_s (index.data(), -1.0f, 7.0f, divisor.data(), n);
        SignalProcessing::clip (divisor.data(), 0.0f, 7.0f, divisor.data(), n);
        SignalProcessing::add_s (divisor.data(), 1.0f, divisor.data(), n);
        SignalProcessing::div (multiplier.data(), divisor.data(), multiplier.data(), n);
        SignalProcessing::mul (expected.data(), multiplier.data(), expected.data(), n);
        SignalProcessing::clip (expected.data(), 1e-10f, 3.4028235e38f, expected.data(), n);
        SignalProcessing::mul_s (expected.data(), NoteConversion::hertzToNoteFactor, expected.data(), n);
        SignalProcessing::log (expected.data(), expected.data(), n);
        SignalProcessing::mul_s (expected.data(), NoteConversion::hertzToNoteScale, expected.data(), n);
        SignalProcessing::mul_s_add (fine.data(), 24.0f, expected.data(), expected.data(), n);
        SignalProcessing::mul_s (expected.data(), NoteConversion::noteToHertzExponent, expected.data(), n);
        SignalProcessing::exp (expected.data(), expected.data(), n);
        SignalProcessing::mul_s (expected.data(), NoteConversion::noteToHertzScale, expected.data(), n);

        // The frequencies are written over pitch in place.
        oscillatorFrequencies (pitch.data(), index.data(), fine.data(), n);
        for (unsigned long i = 0; i < n; ++i)
        {
            // Comparing bit patterns demands exact equality, down to the sign of zero, which float
            // equality would not.
            std::uint32_t got = 0, want = 0;
            std::memcpy (&got, &pitch[i], sizeof got);
            std::memcpy (&want, &expected[i], sizeof want);
            ASSERT_EQ (got, want) << "pattern " << pattern << ", " << n << " frames, sample " << i;
        }
    }
}

TEST (VeltraneDSPKernel, TheTrackedPitchComesFromTheSelectedSourceChannel)
{
    const double rate = 48000;
    const std::size_t length = 16384;
    const Signal tone = sine (220.0, rate, length);
    // The inverted copy cancels the tone when both channels are combined.
    Signal inverted (tone);
    for (auto& v : inverted)
        v = -v;
    const Signal silence (length, 0.0f);

    struct Case
    {
        float source;
        Signal left, right;
        bool pitched;
    };
    // Source 0 reads the left, source 1 the right, and source 2 both, where a tone and its
    // inversion leave no pitch.
    const std::vector<Case> cases{{0, tone, silence, true},
                                  {1, tone, silence, false},
                                  {1, silence, tone, true},
                                  {2, tone, tone, true},
                                  {2, tone, inverted, false}};
    for (const auto& c : cases)
    {
        Rig rig (rate);
        rig.set (id::SourceChannel, c.source);
        rig.run ({c.left, c.right}, {256});
        const float note = rig.kernel->getPitchTracker().pitch;
        if (c.pitched)
            EXPECT_NEAR (note, 57.0f, 0.05f) << "source " << c.source;
        else
            EXPECT_EQ (note, PitchTracking::noPitch) << "source " << c.source;
        // The envelope meter must drop below 1 exactly when the selected source carries the tone.
        EXPECT_EQ (rig.feedback (id::EnvelopeMeter) < 1.0f, c.pitched) << "the envelope follows the same source";
    }
}

TEST (VeltraneDSPKernel, WithOneInputChannelEverySourceSelectionReadsIt)
{
    const double rate = 48000;
    const std::size_t length = 24000;
    for (const float source : {0.0f, 1.0f, 2.0f})
    {
        // The rig has a single input channel, which every source value must read.
        Rig rig (rate, 1);
        rig.set (id::SourceChannel, source);
        rig.set (id::Algorithm, 1);
        rig.set (id::EffectDryWet, 100);
        const auto output = rig.run (sine (220.0, rate, length), {256});
        EXPECT_NEAR (rig.kernel->getPitchTracker().pitch, 57.0f, 0.05f) << "source " << source;
        EXPECT_LT (rig.feedback (id::EnvelopeMeter), 0.9f) << "source " << source;
        // The oscillator, scaled by the followed envelope, is the wet signal for as long as the tone lasts.
        double energy = 0.0;
        // The last 4800 samples are the final 0.1 s at 48 kHz, and their RMS must exceed 0.05.
        for (std::size_t i = length - 4800; i < length; ++i)
            energy += static_cast<double> (output[0][i]) * output[0][i];
        EXPECT_GT (std::sqrt (energy / 4800.0), 0.05) << "source " << source;
    }
}

TEST (VeltraneDSPKernel, EachModulatorMovesEveryKindOfDestinationItReaches)
{
    struct Destination
    {
        const char* name;
        int index;
        unsigned long parameterId;
    };
    // Each entry pairs a selector index with the parameter it should reach: 6 Cutoff, 2 Ratio, 1
    // Amount, 12 Lfo1SyncRate and 13 Lfo1Amount1.
    const std::vector<Destination> destinations{{"hertz", 6, id::Cutoff},
                                                {"index", 2, id::Ratio},
                                                {"percent", 1, id::Amount},
                                                {"bars", 12, id::Lfo1SyncRate},
                                                {"another modulator's amount", 13, id::Lfo1Amount1}};
    struct Modulator
    {
        const char* name;
        EModulator modulator;
        unsigned long selector, amount;
    };
    const std::vector<Modulator> modulators{
        {"first LFO", Lfo1Modulator, id::Lfo1Destination1, id::Lfo1Amount1},
        {"second LFO", Lfo2Modulator, id::Lfo2Destination2, id::Lfo2Amount2},
        {"envelope", EnvelopeModulator, id::EnvelopeDestination1, id::EnvelopeAmount1},
        {"sequencer", SequencerModulator, id::SequencerDestination2, id::SequencerAmount2}};
    const double rate = 48000;
    // A tone that comes and goes, so that the envelope moves too.
    Signal input = sine (330.0, rate, 48000, 0.8f);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] *= (i / 6000) % 2 == 0 ? 1.0f : 0.05f;

    for (const auto& m : modulators)
        for (const auto& d : destinations)
        {
            Rig rig (rate);
            if (static_cast<std::size_t> (d.index) >=
                rig.kernel->getModulationDestinations (m.modulator).destinations.size())
                continue; // a modulator reaches only the modulators that run after it
            // A modulator routed to its own amount is skipped.
            if (d.parameterId == m.amount)
                continue;
            // This checks that the selector index reaches the intended parameter object before its
            // movement is measured.
            ASSERT_EQ (rig.kernel->getModulationDestinations (m.modulator).destinations[d.index].parameter,
                       &rig.parameter (d.parameterId));

            // The 8 Hz LFOs and the alternating step values of 1 and 0 make every modulator move
            // within the run. The step values sit at every second id from FirstStepValue.
            rig.set (id::Lfo1FreeRate, 8.0f);
            rig.set (id::Lfo2FreeRate, 8.0f);
            for (int step = 0; step < 16; ++step)
                rig.set (id::FirstStepValue + 2 * static_cast<unsigned long> (step), step % 2 == 0 ? 1.0f : 0.0f);
            rig.set (m.selector, static_cast<float> (d.index));
            rig.set (m.amount, 100.0f);

            float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
            rig.afterBlock = [&] (unsigned long)
            {
                const float v = rig.feedback (d.parameterId);
                low = std::min (low, v);
                high = std::max (high, v);
            };
            // The true argument runs the rig with the transport playing, so the sequencer
            // advances.
            rig.run (input, {256}, true);
            EXPECT_GT (high - low, 0.05f) << m.name << " into the " << d.name << " destination " << d.parameterId;
            // The destination's modulated flag must be set after the run.
            EXPECT_TRUE (*rig.kernel->modulatedFlags[d.parameterId]) << m.name;
        }
}

TEST (VeltraneDSPKernel, TheSequencerContributesNothingWhileTheTransportIsStopped)
{
    Rig rig (48000);
    for (int step = 0; step < 16; ++step)
        rig.set (id::FirstStepValue + 2 * static_cast<unsigned long> (step), step % 2 == 0 ? 1.0f : 0.0f);
    rig.set (id::SequencerDestination1, 6); // Cutoff
    rig.set (id::SequencerAmount1, 100);

    // The cutoff's normalised value is its place between 20 Hz and 20 kHz on a logarithmic scale.
    const float resting = static_cast<float> (std::log (6000.0 / 20.0) / std::log (20000.0 / 20.0));
    std::vector<float> seen, meter;
    rig.afterBlock = [&] (unsigned long)
    {
        seen.push_back (rig.feedback (id::Cutoff));
        meter.push_back (rig.feedback (id::SequencerMeter));
    };
    // The false argument runs with the transport stopped.
    rig.run (noise (3, 24000), {512}, false);
    for (float v : seen)
        ASSERT_EQ (v, seen.front());
    EXPECT_NEAR (seen.front(), resting, 1e-4f);
    // The sequencer meter shows one minus the sequencer's current value.
    EXPECT_NEAR (meter.back(), 1.0f - rig.kernel->getCurveSequencer().getValue(), 1e-6f);

    // Playing, the same routing moves the cutoff.
    seen.clear();
    rig.run (noise (3, 24000), {512}, true);
    // Some block's feedback must differ from another's.
    EXPECT_NE (*std::min_element (seen.begin(), seen.end()), *std::max_element (seen.begin(), seen.end()));
}

TEST (VeltraneDSPKernel, TheSecondLfoMovesTheFirstWithinTheSameBlock)
{
    // The first LFO swings Amount; the second swings the first's amount. Already in the first block the modulated
    // Amount differs from that of a kernel whose second LFO is routed with amount 0, and by the second LFO's own
    // wave: where the second LFO is near its centre the two kernels agree.
    std::vector<float> firstBlock[2], secondLfo;
    // Both kernels route LFO2 to index 13, the first LFO's amount, and differ only in LFO2's
    // amount of 100 or 0.
    for (int routed = 0; routed < 2; ++routed)
    {
        Rig rig (48000);
        rig.set (id::Lfo1Destination1, 1);
        rig.set (id::Lfo1Amount1, 50.0f);
        rig.set (id::Lfo1FreeRate, 4.0f);
        rig.set (id::Lfo2Destination1, 13);
        rig.set (id::Lfo2Amount1, routed != 0 ? 100.0f : 0.0f);
        rig.set (id::Lfo2FreeRate, 5.0f);
        rig.afterBlock = [&] (unsigned long frames)
        {
            const float* amount = rig.kernel->getParameterBuffers()[id::Amount];
            // Only the first block of 4096 frames is kept for each kernel.
            if (firstBlock[routed].empty())
                firstBlock[routed].assign (amount, amount + frames);
        };
        rig.run (Signal (8192, 0.0f), {4096});
    }
    float largest = 0.0f;
    for (std::size_t i = 0; i < firstBlock[0].size(); ++i)
        largest = std::max (largest, std::fabs (firstBlock[1][i] - firstBlock[0][i]));
    EXPECT_GT (largest, 0.05f);
    // The first sample of both kernels must agree within 0.01.
    EXPECT_NEAR (firstBlock[1][0], firstBlock[0][0], 0.01f) << "the second LFO starts near its centre, smoothed";
}

TEST (VeltraneDSPKernel, TheSecondLfoRoutedToTheFirstOnesRateChangesItsWave)
{
    // The first LFO swings Amount at its own rate; the second moves that rate. Routed with amount 0 it leaves the
    // first one's wave, and so Amount, as it is.
    struct Case
    {
        const char* name;
        float destination, syncMode;
        bool playing;
    };
    // Index 11 reaches the first LFO's free rate and index 12 its synced rate. The synced case
    // switches Lfo1SyncMode to 1 and runs with the transport playing.
    const Case cases[]{{"free rate", 11, 0, false}, {"synced rate", 12, 1, true}};
    for (const auto& c : cases)
    {
        std::vector<float> amounts[2];
        for (int routed = 0; routed < 2; ++routed)
        {
            Rig rig (48000);
            rig.set (id::Lfo1Destination1, 1);
            rig.set (id::Lfo1Amount1, 50.0f);
            rig.set (id::Lfo1FreeRate, 4.0f);
            rig.set (id::Lfo1SyncMode, c.syncMode);
            rig.set (id::Lfo2Waveform, Lfo::Square);
            rig.set (id::Lfo2FreeRate, 0.5f);
            rig.set (id::Lfo2Destination1, c.destination);
            rig.set (id::Lfo2Amount1, routed != 0 ? 100.0f : 0.0f);
            rig.afterBlock = [&] (unsigned long frames)
            {
                const float* amount = rig.kernel->getParameterBuffers()[id::Amount];
                // Every block's Amount buffer is appended, so the whole 24000-sample runs are
                // compared sample by sample.
                amounts[routed].insert (amounts[routed].end(), amount, amount + frames);
            };
            rig.run (Signal (24000, 0.0f), {512}, c.playing);
        }
        ASSERT_EQ (amounts[0].size(), amounts[1].size());
        float largest = 0.0f;
        for (std::size_t i = 0; i < amounts[0].size(); ++i)
            largest = std::max (largest, std::fabs (amounts[1][i] - amounts[0][i]));
        EXPECT_GT (largest, 0.05f) << c.name;
    }
}

TEST (VeltraneDSPKernel, AModulatorRoutedNowhereShowsTheSameMeterAsOneRoutedWithoutEffect)
{
    struct Case
    {
        const char* name;
        unsigned long destination, meter;
    };
    // Routed to Amount with the amount at 0 the modulator runs in full but changes nothing: its meter is the reference.
    const Case cases[]{{"envelope", id::EnvelopeDestination1, id::EnvelopeMeter},
                       {"first LFO", id::Lfo1Destination1, id::Lfo1Meter},
                       {"second LFO", id::Lfo2Destination2, id::Lfo2Meter},
                       {"curve sequencer", id::SequencerDestination1, id::SequencerMeter}};
    const auto input = noise (17, 30000);
    for (const auto& c : cases)
    {
        Rig nowhere (48000), routed (48000);
        // Destination 1 is Amount, and the amount is left at its default, so the modulator runs
        // with no effect.
        routed.set (c.destination, 1.0f);
        for (Rig* rig : {&nowhere, &routed})
        {
            rig->set (id::Lfo1FreeRate, 7.0f);
            rig->set (id::Lfo2FreeRate, 3.0f);
            rig->set (id::SequencerLength, 5.0f);
        }
        std::vector<float> expected, seen;
        routed.afterBlock = [&] (unsigned long) { expected.push_back (routed.feedback (c.meter)); };
        nowhere.afterBlock = [&] (unsigned long) { seen.push_back (nowhere.feedback (c.meter)); };
        // The irregular block sizes, from 1 to 4096 frames, test that the meters do not depend on
        // the blocking.
        const std::vector<unsigned long> blocks{1, 64, 333, 4096, 17};
        const auto routedOut = routed.run (input, blocks, true);
        const auto nowhereOut = nowhere.run (input, blocks, true);
        // Both the meters block by block and the whole outputs must be identical.
        EXPECT_EQ (seen, expected) << c.name;
        EXPECT_EQ (nowhereOut, routedOut) << c.name;
    }
}

TEST (VeltraneDSPKernel, AChannelWithoutBuffersOrWithItsOutputInPlaceLeavesTheOtherAsInAPlainStereoRun)
{
    // Stereo 0 lets the second channel reuse the first one's modulator; 90 gives each channel its own.
    enum Layout
    {
        firstMissing,
        secondMissing,
        inPlace
    };
    const std::size_t length = 9000;
    const Signal left = sine (220.0, 48000, length), right = noise (5, length, 0.3f);
    for (int algorithm = 0; algorithm < 3; ++algorithm)
        for (float stereo : {0.0f, 90.0f})
            for (Layout layout : {firstMissing, secondMissing, inPlace})
            {
                Rig plain (48000), other (48000);
                for (Rig* rig : {&plain, &other})
                {
                    rig->set (id::Algorithm, static_cast<float> (algorithm));
                    rig->set (id::Stereo, stereo);
                    rig->set (id::Amount, 80.0f);
                }
                // The reference run uses the blocking that the loop below repeats by hand,
                // alternating 64 and 1000 frames and starting with 64.
                const auto expected = plain.run ({left, right}, {64, 1000});

                std::vector<Signal> output{left, right};
                // setBuffers links the rig's buffer lists, and then each channel pointer is
                // replaced for the layout under test.
                other.kernel->setBuffers (other.inputs, other.outputs);
                for (int c = 0; c < 2; ++c)
                {
                    const bool missing = (layout == firstMissing && c == 0) || (layout == secondMissing && c == 1);
                    // In place, each channel's input and output share one buffer, which starts as
                    // a copy of the signal.
                    other.in.channels[c] = layout == inPlace ? output[static_cast<std::size_t> (c)].data()
                                                             : const_cast<float*> ((c == 0 ? left : right).data());
                    // A missing channel gets a null output pointer.
                    other.out.channels[c] = missing ? nullptr : output[static_cast<std::size_t> (c)].data();
                }
                for (std::size_t pos = 0, b = 0; pos < length; ++b)
                {
                    const auto frames =
                        static_cast<unsigned long> (std::min<std::size_t> (b % 2 ? 1000 : 64, length - pos));
                    other.kernel->process (frames, static_cast<unsigned long> (pos), 0);
                    pos += frames;
                }
                for (int c = 0; c < 2; ++c)
                {
                    // Only channels with an output buffer are compared with the plain run.
                    if (other.out.channels[c] != nullptr)
                    {
                        EXPECT_EQ (output[static_cast<std::size_t> (c)], expected[static_cast<std::size_t> (c)])
                            << "algorithm " << algorithm << ", Stereo " << stereo << ", layout " << layout
                            << ", channel " << c;
                    }
                }
            }
}

TEST (VeltraneDSPKernel, ASettledCutoffBecomesTheSameLimitedFrequencyNewRepeatedOrBackAfterAnotherRate)
{
    // The filter's block holds hertz after a block: the note limited to 22 .. the note of 0.97 of the Nyquist rate.
    const auto expected = [] (float hertz, double rate)
    {
        // The top limit is the note of 0.97 of the Nyquist frequency: 23280 Hz at 48 kHz and 15520
        // Hz at 32 kHz.
        const float highest = NoteConversion::note (static_cast<float> (0.97 * rate * 0.5));
        return NoteConversion::hertz (std::clamp (NoteConversion::note (hertz), 22.0f, highest));
    };
    struct Step
    {
        double rate;
        float cutoff;
    };
    Rig rig (48000);
    double rate = 48000;
    // The steps set 1000 Hz twice, rise to 20000 Hz (kept at 48 kHz), limit 20000 Hz to 15520 Hz
    // at 32 kHz, return to 48 kHz, and raise 10 Hz to note 22.
    for (const auto& step : std::vector<Step>{
             {48000, 1000}, {48000, 1000}, {48000, 20000}, {48000, 1000}, {32000, 20000}, {48000, 20000}, {48000, 10}})
    {
        if (step.rate != rate)
        {
            // A rate change needs both init and setup before the next run.
            rig.kernel->init (2, step.rate);
            rig.kernel->setup();
            rate = step.rate;
        }
        rig.set (id::Cutoff, step.cutoff);
        rig.run ({Signal (64, 0.0f), Signal (64, 0.0f)}, {64});
        const float* block = rig.kernel->getParameterBuffers()[id::Cutoff];
        const float want = expected (step.cutoff, step.rate);
        EXPECT_NEAR (block[0], want, want * 1e-5f) << step.cutoff << " Hz at " << step.rate << " Hz";
        // A settled cutoff fills the whole 64-sample block with one value.
        EXPECT_EQ (block[63], block[0]);
    }
}

TEST (VeltraneDSPKernel, AModulatedCutoffConvertedAtTheSubBlockStartsGivesTheOutputOfOneConvertedWhole)
{
    // The filter reads the cutoff at the start of each sub-block and the feedback at the block's start: hertz there
    // alone give the output and the feedback of a block turned into hertz at every sample. The two LFOs sweep the
    // cutoff past both limits (note 22 and 0.97 of the Nyquist frequency at 32 kHz).
    const std::vector<std::vector<unsigned long>> blockings{
        {1}, {63}, {64}, {65}, {512}, {4096}, {65, 1, 4096, 63, 100}};
    const std::size_t length = 3 * 4096 + 100;
    for (int channels : {2, 1})
        for (const auto& blocks : blockings)
        {
            Rig whole (32000, channels), sampled (32000, channels);
            // With cutoffStep at 1, the reference kernel converts the cutoff at every sample; the
            // other keeps its default step.
            whole.kernel->cutoffStep = 1;
            std::vector<float> feedback[2];
            Rig* rigs[2]{&whole, &sampled};
            for (int r = 0; r < 2; ++r)
            {
                Rig& rig = *rigs[r];
                rig.set (id::EffectDryWet, 100.0f);
                rig.set (id::Cutoff, 1000.0f);
                rig.set (id::Lfo1Destination1, 6);
                rig.set (id::Lfo1Amount1, 100.0f);
                rig.set (id::Lfo1FreeRate, 9.0f);
                rig.set (id::Lfo2Destination1, 6);
                rig.set (id::Lfo2Amount1, 100.0f);
                rig.set (id::Lfo2FreeRate, 4.0f);
                // r is captured by value, so each rig's callback keeps writing into its own
                // feedback vector.
                rig.afterBlock = [&feedback, &rig, r] (unsigned long)
                { feedback[r].push_back (rig.feedback (id::Cutoff)); };
            }
            const std::string name =
                std::to_string (channels) + " channels, blocks of " + std::to_string (blocks.front()) + "..";
            const auto expected = whole.run (noise (7, length), blocks);
            const auto output = sampled.run (noise (7, length), blocks);
            // Outputs and feedback must match exactly, not only closely.
            EXPECT_EQ (output, expected) << name;
            EXPECT_EQ (feedback[1], feedback[0]) << name;
            // The feedback must actually vary, so the comparison is not between two constant
            // cutoffs.
            EXPECT_LT (*std::min_element (feedback[1].begin(), feedback[1].end()),
                       *std::max_element (feedback[1].begin(), feedback[1].end()))
                << name;
        }
}
