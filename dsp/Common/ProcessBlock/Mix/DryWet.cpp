#include "DryWet.h"

#include "../../Math/BitMasks.h"
#include "../../Math/SignalProcessing.h"
#include "../../Math/VectorClones.h"

#include <algorithm>
#include <array>

// The same results from every clone: no multiply-add contraction in the wider ones.
NO_FP_CONTRACTION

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

/** The linear cross-fade in one pass: the fraction clipped to 0..1 as SignalProcessing::clip does, the dry gain
    fraction × -1 + 1, then dry × dry gain + wet × fraction; out may be dry or wet. */
VECTOR_CLONES void crossFade (const float* dry, const float* wet, const float* mix, float* out, unsigned long n)
{
    using namespace BitMasks;
    for (unsigned long i = 0; i < n; ++i)
    {
        const float low = select (maskOf (mix[i] < 0.0f), 0.0f, mix[i]);
        const float fraction = select (maskOf (1.0f < low), 1.0f, low);
        const float dryLevel = fraction * -1.0f + 1.0f;
        out[i] = dry[i] * dryLevel + wet[i] * fraction;
    }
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
    if (! boostCentre)
        return crossFade (dry, wet, mix, out, frames);

    float* fraction = mixBuffer.data();
    float* dryLevel = dryGain.data();
    float* wetLevel = wetGain.data();
    SignalProcessing::clip (mix, 0.0f, 1.0f, fraction, frames);
    SignalProcessing::mul_s (fraction, 2.0f, wetLevel, frames);
    SignalProcessing::clip (wetLevel, 0.0f, 1.0f, wetLevel, frames);
    SignalProcessing::mul_s_add_s (fraction, -2.0f, 2.0f, dryLevel, frames);
    SignalProcessing::clip (dryLevel, 0.0f, 1.0f, dryLevel, frames);
    if (powerLaw)
    {
        SignalProcessing::pow (wetLevel, gainExponent, wetLevel, frames);
        SignalProcessing::pow (dryLevel, gainExponent, dryLevel, frames);
    }
    SignalProcessing::mul_mul_add (dry, dryLevel, wet, wetLevel, out, frames);
}
} // namespace TorvikDSP
