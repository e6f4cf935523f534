/*
 * Checks the Waveshaper block against fixed numbers: each curve at chosen inputs and drives, the
 * Chebyshev identity of the polynomial shapes, the sigmoid's mirror under positiveCurve,
 * per-sample drive and bias buffers, the added sine ripple and the offset filter. Most checks go
 * through shapeOne, which builds a fresh one-channel shaper for a single sample, so no state from
 * one check can reach the next. The buffer tests compare a whole block against those single-sample
 * results, and a shaper built for Use::BufferedSigmoid must match a general one exactly. Each
 * shaper is used in the order construct, init, set waveshape and flags, optionally prepare, then
 * process.
 */
#include "Common/ProcessBlock/Waveshaper/Waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Only drive is set; every other parameter keeps its default, so bias and sine stay at whatever
// WaveshaperParameters starts with.
WaveshaperParameters withDrive (float drive)
{
    WaveshaperParameters p;
    p.drive = drive;
    return p;
}

// Shapes x in place as a one-frame block on channel 0 and returns it, so callers get the reference
// value for one input at one drive.
float shapeOne (int shape, float drive, float x, bool positiveCurve = false)
{
    Waveshaper shaper (false);
    shaper.init (1, 48000.0);
    shaper.waveshape = shape;
    shaper.positiveCurve = positiveCurve;
    shaper.process (&x, 1, 0, withDrive (drive));
    return x;
}
} // namespace

TEST (Waveshaper, EveryCurveGivesItsValuesAtKnownPoints)
{
    struct Case
    {
        int shape;
        float drive, x;
        double expected;
    };
    const double e = std::exp (1.0);
    // HardClip clamps to the range -1 to 1 (1.5 gives 1, -3 gives -1) and passes 0.25 through,
    // while SoftClip maps 0.5 to 0.6875.
    const Case cases[] = {
        {Waveshaper::HardClip, 0.0f, 1.5f, 1.0},
        {Waveshaper::HardClip, 0.0f, -3.0f, -1.0},
        {Waveshaper::HardClip, 0.0f, 0.25f, 0.25},
        {Waveshaper::SoftClip, 0.0f, 1.0f, 1.0},
        {Waveshaper::SoftClip, 0.0f, 0.5f, 0.6875},
        {Waveshaper::SoftClip, 0.0f, -7.0f, -1.0},
        {Waveshaper::Tanh, 0.0f, 1.0f, 1.0},
        {Waveshaper::Tanh, 0.0f, 0.5f, std::tanh (0.25) / std::tanh (0.5)},
        {Waveshaper::Tanh, 1.0f, -0.1f, std::tanh (-1.05) / std::tanh (10.5)},
        {Waveshaper::Exponential, 0.0f, 1.0f, 1.0 - std::pow (e, -0.5)},
        {Waveshaper::Exponential, 0.0f, -1.0f, std::pow (e, -0.5) - 1.0},
        {Waveshaper::Exponential, 1.0f, 0.2f, 1.0 - std::pow (e, -2.1)},
        {Waveshaper::Exponential, 0.5f, -1.0e6f, -1.0},
        {Waveshaper::Sine, 0.0f, 1.0f, 1.0},
        {Waveshaper::Sine, 0.0f, -0.5f, -std::sqrt (0.5)},
        {Waveshaper::PolynomialOrder2, 0.0f, 0.0f, -1.0},
        {Waveshaper::PolynomialOrder2, 0.0f, 5.0f, 1.0},
        {Waveshaper::PolynomialOrder3, 0.0f, 0.5f, -1.0},
        {Waveshaper::PolynomialOrder4, 0.0f, 0.5f, -0.5},
        {Waveshaper::PolynomialOrder5, 0.0f, -1.0e6f, -1.0},
        {Waveshaper::Sigmoid, 0.5f, 0.5f, 0.745},
        {Waveshaper::Sigmoid, 0.5f, -1.0f, -1.0},
        {Waveshaper::Power, 1.0f, 0.0625f, 0.5},
        {Waveshaper::Power, 1.0f, -0.0625f, -0.5},
        {Waveshaper::Power, 1.0f, 0.0f, 0.0},
        {Waveshaper::Power, 0.0f, -0.3f, -0.3},
        {Waveshaper::Asymmetric, 0.0f, 1.0f, 1.0},
        {Waveshaper::Asymmetric, 0.0f, -0.5f, std::atan (-0.5) / std::atan (1.0)},
        {Waveshaper::Asymmetric, 1.0f, 0.0f, 0.0},
        // At a third the added cosine term is back to zero: A · B alone.
        {Waveshaper::Asymmetric, 1.0f, 1.0f / 3.0f,
         std::atan (7.0 / 3.0) / (std::atan (7.0) * 1.1) *
             (1.0 - 0.15 * (1.0 + std::atan (5.0 / 3.0) / std::atan (2.0)))},
        // At a sixth it is at its top, 0.26 · 2.
        {Waveshaper::Asymmetric, 1.0f, 1.0f / 6.0f,
         std::atan (7.0 / 6.0) / (std::atan (7.0) * 1.1) *
                 (1.0 - 0.15 * (1.0 + std::atan (4.0 / 3.0) / std::atan (2.0))) +
             0.52},
        {12, 1.0f, 3.5f, 3.5}, // no such shape: unshaped
        {-1, 1.0f, -2.0f, -2.0},
    };
    // A tolerance of 2e-6 leaves room for float rounding against the double expectations.
    for (const auto& c : cases)
        EXPECT_NEAR (shapeOne (c.shape, c.drive, c.x), c.expected, 2.0e-6)
            << "shape " << c.shape << ", drive " << c.drive << ", x " << c.x;
}

// The shape is found by offset from PolynomialOrder2, so this relies on orders 2 to 5 being
// consecutive values.
TEST (Waveshaper, PolynomialsAreTheChebyshevPolynomials)
{
    // T_n (cos θ) = cos (n θ)
    for (double theta : {0.1, 0.7, 1.3, 2.0, 3.0})
        for (int order = 2; order <= 5; ++order)
            EXPECT_NEAR (
                shapeOne (Waveshaper::PolynomialOrder2 + order - 2, 0.0f, static_cast<float> (std::cos (theta))),
                std::cos (order * theta), 2.0e-6)
                << "order " << order << ", theta " << theta;
}

TEST (Waveshaper, SigmoidBendsTowardsItsCurveSignAndKeepsTheEnds)
{
    // With drive 0.5 the two curve signs mirror each other about one half: 0.255 plus 0.745 is 1.
    EXPECT_NEAR (shapeOne (Waveshaper::Sigmoid, 0.5f, 0.5f, true), 0.255, 1.0e-6);
    EXPECT_NEAR (shapeOne (Waveshaper::Sigmoid, 0.5f, 0.5f, false), 0.745, 1.0e-6);
    EXPECT_NEAR (shapeOne (Waveshaper::Sigmoid, 0.5f, 0.25f, true), 0.1024, 1.0e-4);
    // Whatever the drive or curve sign, the points -1, 0 and 1 must come out unchanged.
    for (bool positive : {false, true})
        for (float drive : {0.3f, 1.0f})
            for (float x : {-1.0f, 0.0f, 1.0f})
                EXPECT_NEAR (shapeOne (Waveshaper::Sigmoid, drive, x, positive), x, 1.0e-6);
}

TEST (Waveshaper, SigmoidWithoutDriveLeavesEveryValueUntouched)
{
    Waveshaper shaper (false);
    shaper.init (1, 48000.0);
    shaper.waveshape = Waveshaper::Sigmoid;
    // Huge and infinite inputs are included, and EXPECT_EQ asks for exact equality, so zero drive
    // must leave these values untouched.
    const std::vector<float> input{0.3f, -7.5f, 1.0e30f, std::numeric_limits<float>::infinity()};
    std::vector<float> zeros (4, 0.0f), x = input;
    shaper.process (x.data(), 4, 0, withDrive (0.0f));
    EXPECT_EQ (x, input);
    // The same must hold when the zero drive comes from a buffer rather than the scalar.
    WaveshaperParameters buffered;
    buffered.driveBuffer = zeros.data();
    buffered.driveIsBuffer = true;
    shaper.process (x.data(), 4, 0, buffered);
    EXPECT_EQ (x, input);
}

TEST (Waveshaper, ADriveBufferActsSampleBySample)
{
    // Each shape is run once with a buffer of four different drives, one per sample.
    for (int shape : {2, 3, 9, 10, 11})
    {
        Waveshaper shaper (false);
        shaper.init (1, 48000.0);
        shaper.waveshape = shape;
        std::vector<float> drive{0.0f, 0.25f, 0.5f, 1.0f}, x{0.4f, -0.6f, 0.8f, 0.2f};
        WaveshaperParameters p;
        p.driveBuffer = drive.data();
        p.driveIsBuffer = true;
        auto shaped = x;
        shaper.process (shaped.data(), 4, 0, p);
        // Sample i must equal a fresh one-sample run at drive[i], so a drive buffer may not smooth
        // or carry values between frames.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (shaped[i], shapeOne (shape, drive[i], x[i])) << "shape " << shape << " sample " << i;
    }
}

TEST (Waveshaper, AShaperBuiltForTheBufferedSigmoidAloneShapesLikeAGeneralOne)
{
    struct Case
    {
        const char* name;
        float firstDrive, driveStep;
        bool biasBuffer;
    };
    const Case cases[] = {
        {"a varying amount", -0.9f, 0.00045f, false},
        {"a constant non-zero amount", 0.5f, 0.0f, false},
        {"a constant zero amount", 0.0f, 0.0f, false},
        {"a varying amount after a bias buffer", 0.8f, -0.0004f, true},
    };
    // With step 0.00045 the drive climbs from -0.9 to about 0.943 over 4095 steps, and with step
    // -0.0004 it falls from 0.8 to about -0.838, so both varying cases cross zero.
    constexpr unsigned long frames = 4096;
    for (const auto& c : cases)
    {
        std::vector<float> drive (frames), bias (frames), phase (frames);
        for (unsigned long i = 0; i < frames; ++i)
        {
            drive[i] = c.firstDrive + c.driveStep * static_cast<float> (i);
            bias[i] = 10.0f * std::sin (0.01f * static_cast<float> (i));
            // fmod keeps the input phase in the range 0 to 1.
            phase[i] = std::fmod (0.37f + 0.0021f * static_cast<float> (i), 1.0f);
        }
        WaveshaperParameters p;
        p.driveBuffer = drive.data();
        p.driveIsBuffer = true;
        p.biasBuffer = bias.data();
        p.biasIsBuffer = c.biasBuffer;

        // Both shapers get the same init, curve and sign, and process channel 1 of two, so any
        // difference can come only from how each was built.
        Waveshaper general (false), sigmoidOnly (false, Waveshaper::Use::BufferedSigmoid);
        for (auto* shaper : {&general, &sigmoidOnly})
        {
            shaper->init (2, 48000.0);
            shaper->waveshape = Waveshaper::Sigmoid;
            shaper->positiveCurve = true;
        }
        auto expected = phase, shaped = phase;
        general.process (expected.data(), frames, 1, p);
        sigmoidOnly.process (shaped.data(), frames, 1, p);
        // Exact equality: the specialised build must give the same floats as the general one, not
        // merely close ones.
        EXPECT_EQ (shaped, expected) << c.name;
    }
}

TEST (Waveshaper, BiasShiftsTheSignalBeforeShaping)
{
    Waveshaper shaper (false);
    shaper.init (1, 48000.0);
    shaper.waveshape = Waveshaper::HardClip;
    WaveshaperParameters p;
    p.bias = 10.0f;
    float silence[2] = {0.0f, 0.0f};
    shaper.process (silence, 2, 0, p);
    // A scalar bias of 10 moves silence to 0.1, so bias is taken in hundredths before the hard
    // clip.
    EXPECT_NEAR (silence[0], 0.1f, 1.0e-7);

    std::vector<float> bias{50.0f, -300.0f}, x{0.0f, 0.5f};
    p.biasBuffer = bias.data();
    p.biasIsBuffer = true;
    // The per-sample bias gives 0 + 50/100 = 0.5 for the first frame and 0.5 - 300/100 = -2.5 for
    // the second, which the clip holds at -1.
    shaper.process (x.data(), 2, 0, p);
    EXPECT_NEAR (x[0], 0.5f, 1.0e-7);
    EXPECT_EQ (x[1], -1.0f);
}

TEST (Waveshaper, TheAddedSineRipplesEveryShapeButTheHardClip)
{
    WaveshaperParameters p;
    p.sineAmount = 0.5f;
    p.sineFrequency = 0.2f;
    for (int shape : {0, 1, 4, 20})
    {
        Waveshaper shaper (false);
        shaper.init (1, 48000.0);
        shaper.waveshape = shape;
        shaper.addSine = true;
        float x = 0.1f;
        // The unrippled value comes from a separate shaper with default parameters, so the ripple
        // is the only difference.
        const float shaped = shapeOne (shape, 0.0f, x);
        shaper.process (&x, 1, 0, p);
        // The ripple is driven by the shaped value itself, and for HardClip the expected ripple is
        // zero.
        const double ripple = shape == Waveshaper::HardClip
                                  ? 0.0
                                  : 0.3 * 0.5 * std::sin (15.707963267948966 * shaped * (5.0 * 0.2 + 0.1));
        EXPECT_NEAR (x, shaped + ripple, 2.0e-6) << "shape " << shape;
    }
}

TEST (Waveshaper, TheOffsetFilterRemovesTheOffsetThatShapingLeaves)
{
    Waveshaper shaper (true);
    shaper.init (1, 48000.0);
    shaper.waveshape = Waveshaper::PolynomialOrder2; // silence becomes -1
    std::vector<float> x (4096);
    // Twelve blocks of 4096 frames, about one second at 48 kHz, give the filter time to settle on
    // the constant -1.
    for (int block = 0; block < 12; ++block)
    {
        std::fill (x.begin(), x.end(), 0.0f);
        shaper.process (x.data(), x.size(), 0, {});
    }
    // After settling, the constant offset must be almost gone from the last sample.
    EXPECT_LT (std::fabs (x.back()), 1.0e-3);
}

// A bias of 50 shifts silence to 0.5 before the filter sees it.
TEST (Waveshaper, PreparingSettlesTheOffsetFilterOnTheBias)
{
    WaveshaperParameters p;
    p.bias = 50.0f;
    for (bool prepared : {false, true})
    {
        Waveshaper shaper (true);
        shaper.init (2, 48000.0);
        shaper.waveshape = Waveshaper::HardClip;
        // prepare takes the parameters before the first process call.
        if (prepared)
            shaper.prepare (p);
        EXPECT_TRUE (shaper.dcFilterEnabled);
        for (unsigned long channel = 0; channel < 2; ++channel)
        {
            float x[4] = {};
            shaper.process (x, 4, channel, p);
            // Without prepare, the first output still holds about 0.5 because the filter starts
            // from rest; after prepare, every channel starts settled near zero.
            if (prepared)
                EXPECT_LT (std::fabs (x[0]), 0.02f) << "channel " << channel;
            else
                EXPECT_NEAR (x[0], 0.5f, 0.01f) << "channel " << channel;
        }
    }
}

// Even with a large bias and a shape that turns silence into -1, zero frames must leave the buffer
// as it was.
TEST (Waveshaper, AZeroFrameCallTouchesNothing)
{
    Waveshaper shaper (true);
    shaper.init (1, 48000.0);
    shaper.waveshape = Waveshaper::PolynomialOrder2;
    float x = 0.0f;
    WaveshaperParameters p;
    p.bias = 30.0f;
    shaper.process (&x, 0, 0, p);
    EXPECT_EQ (x, 0.0f);
}
