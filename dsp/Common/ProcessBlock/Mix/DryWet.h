#pragma once

#include "../ProcessBlock.h"

#include <vector>

namespace TorvikDSP
{
/** Mixes a dry and a wet signal by a wet fraction: a linear cross-fade, or, with `boostCentre`, both
    signals at full level in the middle of the range (each gain doubled and clipped to 1), shaped by the
    power `gainExponent` when `powerLaw` is set. */
class DryWet : public ProcessBlock
{
public:
    /** Allocates the gain buffers: never call on the audio thread. */
    DryWet();

    /** out = dry × dryGain + wet × wetGain for at most 4096 frames, with the wet fraction mix (0 to 1,
        clipped) per sample; out may be dry or wet. Audio thread; never allocates. */
    void process (const float* dry, const float* wet, const float* mix, float* out, unsigned long frames);

    std::vector<float> mixBuffer;
    std::vector<float> dryGain;
    std::vector<float> wetGain;
    /** 4096 floats of 1.5, shared read-only by every instance. */
    const float* gainExponent;
    bool boostCentre = true;
    bool powerLaw = true;
};
} // namespace TorvikDSP
