/*
 * Computes the five normalised coefficients of one second-order section, and the magnitude of the
 * response they give. calculateParams prewarps the frequency into k = tan(π·f/fs) and builds each
 * type from k, k/q and k², dividing through by the analogue a0 so that a0 = 1. The peak and both
 * shelves pick a boost form or a mirrored cut form by the sign of their boost. The four-argument
 * overload only derives q through quality and hands over to the five-argument one.
 * magnitudeForFrequency reads the stored coefficients back, so it describes whatever
 * calculateParams last set.
 */
#include "BiquadCoefficients.h"

#include <cassert>
#include <cmath>
#include <complex>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float sqrtTwo = 1.41421356237309505f;
} // namespace

double BiquadCoefficients::quality (float resonance)
{
    // Example: 0 dB gives q = 1, 6 dB about 1.995, and -3 dB about 0.708.
    return std::pow (10.0, static_cast<double> (resonance) / 20.0);
}

void BiquadCoefficients::calculateParams (float frequency, float resonance, float gain, BiquadFilterType type)
{
    calculateParams (frequency, resonance, gain, type, quality (resonance));
}

void BiquadCoefficients::calculateParams (float frequency, float resonance, float gain, BiquadFilterType type, double q)
{
    assert (sampleRate > 0.0f);

    // Worked example: fs = 48000 and f = 12000 give k = tan(π/4) = 1; with q = 1, n = 1/3 and the
    // low-pass comes out as b = (1/3, 2/3, 1/3), a1 = 0, a2 = 1/3.
    const float k = std::tan (static_cast<float> (static_cast<double> (frequency) * pi / sampleRate));
    const bool peak = type == BiquadFilterType::Peak;
    const float boost = peak ? gain : resonance; // the shelves take their boost from the resonance argument
    // The boost's linear level: only the peak and the shelves use it.
    const auto level = [boost]
    { return static_cast<float> (std::pow (10.0, std::fabs (static_cast<double> (boost)) / 20.0)); };

    const auto kOverQ = static_cast<float> (k / q);
    const float kk = k * k;
    // The shared normaliser that divides every term by the analogue a0, so that the stored a0 is
    // 1.
    const float n = 1.0f / (1.0f + kOverQ + kk);

    switch (type)
    {
    case BiquadFilterType::LowPass:
        b0 = kk * n;
        b1 = 2.0f * b0;
        b2 = b0;
        a1 = 2.0f * (kk - 1.0f) * n;
        a2 = (1.0f - kOverQ + kk) * n;
        break;
    case BiquadFilterType::HighPass:
        b0 = n;
        b1 = -2.0f * n;
        b2 = n;
        a1 = 2.0f * (kk - 1.0f) * n;
        a2 = (1.0f - kOverQ + kk) * n;
        break;
    case BiquadFilterType::BandPass:
        b0 = kOverQ * n;
        b1 = 0.0f;
        b2 = -b0;
        a1 = 2.0f * (kk - 1.0f) * n;
        a2 = (1.0f - kOverQ + kk) * n;
        break;
    case BiquadFilterType::Notch:
        b0 = (1.0f + kk) * n;
        b1 = 2.0f * (kk - 1.0f) * n;
        b2 = b0;
        a1 = b1;
        a2 = (1.0f - kOverQ + kk) * n;
        break;
    case BiquadFilterType::AllPass:
        b0 = (1.0f - kOverQ + kk) * n;
        b1 = 2.0f * (kk - 1.0f) * n;
        // b2 is (1 + k/q + k²)·n, which n makes exactly 1.
        b2 = 1.0f;
        a1 = b1;
        a2 = b0;
        break;
    case BiquadFilterType::Peak:
    {
        const float v = level();
        const float vkOverQ = v * kOverQ;
        // A boost puts v on the numerator's k/q term; a cut moves it into the denominator, so a
        // cut's response is the reciprocal of the boost of the same size. At 0 dB, v = 1 and
        // numerator equals denominator, which gives a flat response.
        if (boost >= 0.0f)
        {
            const float m = 1.0f / (1.0f + kOverQ + kk);
            b0 = (1.0f + vkOverQ + kk) * m;
            b1 = 2.0f * (kk - 1.0f) * m;
            b2 = (1.0f - vkOverQ + kk) * m;
            a1 = b1;
            a2 = (1.0f - kOverQ + kk) * m;
        }
        else
        {
            const float m = 1.0f / (1.0f + vkOverQ + kk);
            b0 = (1.0f + kOverQ + kk) * m;
            b1 = 2.0f * (kk - 1.0f) * m;
            b2 = (1.0f - kOverQ + kk) * m;
            a1 = b1;
            a2 = (1.0f - vkOverQ + kk) * m;
        }
        break;
    }
    case BiquadFilterType::LowShelf:
    {
        const float v = level();
        // At v = 1 this is √2, which matches the Butterworth denominator term, so a 0 dB shelf is
        // flat.
        const float sqrtTwoV = std::sqrt (2.0f * v);
        if (boost >= 0.0f)
        {
            const float m = 1.0f / (1.0f + sqrtTwo * k + kk);
            b0 = (1.0f + sqrtTwoV * k + v * kk) * m;
            b1 = 2.0f * (v * kk - 1.0f) * m;
            b2 = (1.0f - sqrtTwoV * k + v * kk) * m;
            a1 = 2.0f * (kk - 1.0f) * m;
            a2 = (1.0f - sqrtTwo * k + kk) * m;
        }
        else
        {
            const float m = 1.0f / (1.0f + sqrtTwoV * k + v * kk);
            b0 = (1.0f + sqrtTwo * k + kk) * m;
            b1 = 2.0f * (kk - 1.0f) * m;
            b2 = (1.0f - sqrtTwo * k + kk) * m;
            a1 = 2.0f * (v * kk - 1.0f) * m;
            a2 = (1.0f - sqrtTwoV * k + v * kk) * m;
        }
        break;
    }
    case BiquadFilterType::HighShelf:
    {
        const float v = level();
        const float sqrtTwoV = std::sqrt (2.0f * v);
        if (boost >= 0.0f)
        {
            const float m = 1.0f / (1.0f + sqrtTwo * k + kk);
            b0 = (v + sqrtTwoV * k + kk) * m;
            b1 = 2.0f * (kk - v) * m;
            b2 = (v - sqrtTwoV * k + kk) * m;
            a1 = 2.0f * (kk - 1.0f) * m;
            a2 = (1.0f - sqrtTwo * k + kk) * m;
        }
        else
        {
            // The cut form is the boost form with numerator and denominator swapped, normalised by
            // its own leading term.
            const float m = 1.0f / (v + sqrtTwoV * k + kk);
            b0 = (1.0f + sqrtTwo * k + kk) * m;
            b1 = 2.0f * (kk - 1.0f) * m;
            b2 = (1.0f - sqrtTwo * k + kk) * m;
            a1 = 2.0f * (kk - v) * m;
            a2 = (v - sqrtTwoV * k + kk) * m;
        }
        break;
    }
    }
}

double BiquadCoefficients::magnitudeForFrequency (double x) const
{
    // x = 1 is the Nyquist frequency (ω = π). H(z) is evaluated with numerator and denominator
    // multiplied by z², at z = e^{iω}. Example: x = 0 gives z = 1 and (b0+b1+b2)/(1+a1+a2); for
    // the low-pass above that is (4/3)/(4/3) = 1.
    const double omega = pi * x;
    const std::complex<double> z1 = std::polar (1.0, omega);
    const std::complex<double> z2 = std::polar (1.0, 2.0 * omega);
    const std::complex<double> numerator =
        static_cast<double> (b0) * z2 + static_cast<double> (b1) * z1 + static_cast<double> (b2);
    const std::complex<double> denominator = z2 + static_cast<double> (a1) * z1 + static_cast<double> (a2);
    return std::abs (numerator) / std::abs (denominator);
}
