/*
 * Scales a signal by a gain in decibels, turning each value into a linear factor as exp (dB × ln
 * 10 / 20). A constant gain gives one factor for the whole block, while a gain buffer is converted
 * sample by sample in workBuffer and then multiplied in.
 */
#include "Gain.h"

#include "../../Math/SignalProcessing.h"

#include <cmath>

namespace
{
// ln (10) / 20: exp (dB × this) is 10^(dB / 20).
constexpr float decibelsToExponent = 0.1151292546497f;
} // namespace

Gain::Gain() : workBuffer (maxBlockFrames, 0.0f) {}

void Gain::process (float* buffer, unsigned long frames, GainParameters parameters)
{
    assert (frames <= maxBlockFrames);
    if (parameters.gainIsBuffer)
    {
        float* factors = workBuffer.data();
        SignalProcessing::mul_s (parameters.gainBuffer, decibelsToExponent, factors, frames);
        SignalProcessing::exp (factors, factors, frames);
        SignalProcessing::mul (buffer, factors, buffer, frames);
    }
    else
    {
        // Example: 6 dB gives exp (0.691) ≈ 1.995, and -20 dB gives 0.1.
        SignalProcessing::mul_s (buffer, std::exp (parameters.gain * decibelsToExponent), buffer, frames);
    }
}

void Gain::process (float* buffer, unsigned long frames, float* gainBuffer)
{
    // A null buffer takes the constant branch at 0 dB, which gives a factor of exp (0) = 1.
    process (buffer, frames, GainParameters{0.0f, gainBuffer, gainBuffer != nullptr});
}
