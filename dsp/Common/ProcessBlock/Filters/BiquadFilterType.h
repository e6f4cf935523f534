#pragma once

#include <cstdint>

/** The response of one second-order section. */
enum class BiquadFilterType : std::int32_t
{
    LowPass = 0,
    HighPass = 1,
    BandPass = 2,
    Notch = 3,
    Peak = 4,
    LowShelf = 5,
    HighShelf = 6,
    AllPass = 7
};
