#pragma once

#include <cstdint>

/** A MIDI message a kernel hands to the host, at a sample position in the block. */
struct MidiEvent
{
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::int64_t position = 0;
};
