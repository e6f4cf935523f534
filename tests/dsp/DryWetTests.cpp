/*
 * Checks the dry/wet mixer's gains for each combination of centre boost and power law, that it
 * reads its mix buffer per sample and clamps it to 0..1, that its output may share memory with
 * either input, and that its linear cross-fade matches a reference formula bit for bit. Each case
 * builds a fresh DryWet, sets its flags and calls process with dry, wet, mix and output pointers
 * and a frame count.
 */
#include "Common/ProcessBlock/Mix/DryWet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

TEST (DryWet, TheMixSetsTheDryAndWetGains)
{
    struct Case
    {
        bool boostCentre, powerLaw;
        float mix, expectedDry, expectedWet;
    };
    // With centre boost each side's gain is twice its fraction, capped at 1, and the power law
    // raises it to 1.5: at mix 0.25 the wet gain is (2 × 0.25)^1.5 = 0.5^1.5, or 0.5 without the
    // power law.
    const float threeQuarterPower = static_cast<float> (std::pow (0.5, 1.5));
    const Case cases[]{
        {false, true, 0.5f, 0.5f, 0.5f},
        {false, false, 0.2f, 0.8f, 0.2f},
        {false, true, 1.5f, 0.0f, 1.0f},
        {false, true, -0.2f, 1.0f, 0.0f},
        {true, true, 0.5f, 1.0f, 1.0f},
        {true, true, 0.25f, 1.0f, threeQuarterPower},
        {true, true, 0.75f, threeQuarterPower, 1.0f},
        {true, false, 0.25f, 1.0f, 0.5f},
        {true, true, 0.0f, 1.0f, 0.0f},
        {true, true, 2.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        TorvikDSP::DryWet dryWet;
        dryWet.boostCentre = c.boostCentre;
        dryWet.powerLaw = c.powerLaw;
        // The first frame reads the dry gain, the second the wet gain, and the third checks that
        // both are summed: 1 × dry gain + 10 × wet gain.
        const std::vector<float> mix (3, c.mix), dry{1.0f, 0.0f, 1.0f}, wet{0.0f, 1.0f, 10.0f};
        std::vector<float> out (3);
        dryWet.process (dry.data(), wet.data(), mix.data(), out.data(), 3);
        EXPECT_NEAR (out[0], c.expectedDry, 1.0e-6f)
            << "boost " << c.boostCentre << ", power " << c.powerLaw << ", mix " << c.mix;
        EXPECT_NEAR (out[1], c.expectedWet, 1.0e-6f)
            << "boost " << c.boostCentre << ", power " << c.powerLaw << ", mix " << c.mix;
        EXPECT_NEAR (out[2], c.expectedDry + 10.0f * c.expectedWet, 1.0e-5f);
    }
}

TEST (DryWet, TheMixFollowsItsBufferSampleBySampleAndMayWriteOverTheWetSignal)
{
    TorvikDSP::DryWet dryWet;
    dryWet.boostCentre = false;
    const std::vector<float> mix{0.0f, 0.25f, 1.0f}, dry (3, 2.0f);
    std::vector<float> wet (3, 6.0f);
    dryWet.process (dry.data(), wet.data(), mix.data(), wet.data(), 3);
    // Linear law per frame: at the second frame 2 × (1 − 0.25) + 6 × 0.25 = 3.
    EXPECT_EQ (wet, (std::vector<float>{2.0f, 3.0f, 6.0f}));
}

TEST (DryWet, TheLinearCrossFadeOfALongBlockEqualsTheFormulaBitForBitInPlace)
{
    // Mixes inside, outside and not numbers, over odd lengths, written over the dry and over the wet signal.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f), mixes (-0.5f, 1.5f);
    for (const unsigned long n : {1ul, 13ul, 515ul})
        for (const bool overDry : {false, true})
        {
            std::vector<float> dry (n), wet (n), mix (n);
            for (unsigned long i = 0; i < n; ++i)
                dry[i] = values (random), wet[i] = values (random), mix[i] = mixes (random);
            mix[0] = std::numeric_limits<float>::quiet_NaN();
            std::vector<float> expected (n);
            for (unsigned long i = 0; i < n; ++i)
            {
                // A not-a-number mix fails both comparisons and stays the fraction, so that
                // expected sample is not-a-number as well, and memcmp needs the output to carry
                // the same bits.
                const float low = mix[i] < 0.0f ? 0.0f : mix[i];
                const float fraction = 1.0f < low ? 1.0f : low;
                // The comparison is bitwise, so this order of multiply and add is the one the
                // output must reproduce.
                expected[i] = dry[i] * (fraction * -1.0f + 1.0f) + wet[i] * fraction;
            }
            TorvikDSP::DryWet dryWet;
            dryWet.boostCentre = false;
            float* out = overDry ? dry.data() : wet.data();
            dryWet.process (dry.data(), wet.data(), mix.data(), out, n);
            EXPECT_EQ (std::memcmp (out, expected.data(), n * sizeof (float)), 0)
                << n << " frames over the " << (overDry ? "dry" : "wet") << " signal";
        }
}
