#pragma once

#include <cstdint>

/** The host's tempo context at the start of a block. */
struct MusicalContextStruct
{
    double tempo = 120.0;
    double timeSignatureNumerator = 4.0;
    std::int64_t timeSignatureDenominator = 4;
    double ppqPosition = 0.0;
    double unused1 = 0.0;
    double unused2 = 0.0;
};

/** The host's transport at the start of a block. */
struct TransportStateStruct
{
    bool playing = false;
    double samplePosition = 0.0;
    double loopStartPpq = 0.0;
    double loopEndPpq = 0.0;
};
