/*
 * Steps the stored generator state once per sample and saves it back, so each block continues the
 * sequence.
 */
#include "Noise.h"

namespace TorvikDSP
{
void Noise::process (float* out, unsigned long frames) noexcept
{
    assert (frames <= maxBlockFrames);
    constexpr float scale = 1.0f / 1073741824.0f; // 2^-30
    std::uint32_t s = noiseState;
    for (unsigned long i = 0; i < frames; ++i)
    {
        // The low 31 bits minus 2^30 span [-2^30, 2^30), which the scale maps into [-1, 1).
        const auto value = static_cast<std::int32_t> (s & 0x7fffffffu) - 0x40000000;
        out[i] = static_cast<float> (value) * scale;
        s = s * 435898247u + 382842987u;
    }
    noiseState = s;
}
} // namespace TorvikDSP
