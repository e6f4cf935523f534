#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"

#include <cstdint>

namespace TorvikDSP
{
/** White noise from a 32-bit linear congruential generator with its own state, so the sequence is the
    same on every run and continues across blocks and clears.
*/
class Noise : public ProcessBlock
{
public:
    /** Writes the next `frames` values, uniform in [-1, 1). Audio thread; allocates nothing. */
    void process (float* out, unsigned long frames) noexcept;

    std::uint32_t noiseState = 404933;
};
} // namespace TorvikDSP
