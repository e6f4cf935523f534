#include "DryWet.h"

#include "../../Math/SignalProcessing.h"

#include <algorithm>
#include <array>

namespace TorvikDSP
{
namespace
{
/** The power law's exponent block, made once per process. */
const float* exponentBlock()
{
    static const auto block = []
    {
        std::array<float, maxBlockFrames> exponents{};
        exponents.fill (1.5f);
        return exponents;
    }();
    return block.data();
}
} // namespace

DryWet::DryWet()
    : mixBuffer (maxBlockFrames, 0.0f), dryGain (maxBlockFrames, 0.0f), wetGain (maxBlockFrames, 0.0f),
      gainExponent (exponentBlock())
{
}

void DryWet::process (const float* dry, const float* wet, const float* mix, float* out, unsigned long frames)
{
    assert (frames <= maxBlockFrames);
    float* fraction = mixBuffer.data();
    float* dryLevel = dryGain.data();
    float* wetLevel = wetGain.data();
    SignalProcessing::clip (mix, 0.0f, 1.0f, fraction, frames);

    if (boostCentre)
    {
        SignalProcessing::mul_s (fraction, 2.0f, wetLevel, frames);
        SignalProcessing::clip (wetLevel, 0.0f, 1.0f, wetLevel, frames);
        SignalProcessing::mul_s_add_s (fraction, -2.0f, 2.0f, dryLevel, frames);
        SignalProcessing::clip (dryLevel, 0.0f, 1.0f, dryLevel, frames);
        if (powerLaw)
        {
            SignalProcessing::pow (wetLevel, gainExponent, wetLevel, frames);
            SignalProcessing::pow (dryLevel, gainExponent, dryLevel, frames);
        }
    }
    else
    {
        std::copy (fraction, fraction + frames, wetLevel);
        SignalProcessing::mul_s_add_s (fraction, -1.0f, 1.0f, dryLevel, frames);
    }

    SignalProcessing::mul_mul_add (dry, dryLevel, wet, wetLevel, out, frames);
}
} // namespace TorvikDSP
