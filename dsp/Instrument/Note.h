#pragma once

#include <cstdint>

/** One sounding note. */
struct Note
{
    std::uint32_t noteNumber = 0;
    std::uint32_t velocity = 0;
    /** 0..15. */
    std::uint32_t channel = 0;
    /** (noteNumber - 60) / 60, bent by the key-track curve. */
    float keyTrack = 0.0f;
    /** The note-value function's value for the notes held before it, bent by the value curve. */
    float noteValue = 0.0f;
    /** Sample offset in the block, 0..8192. */
    std::int64_t offset = 0;
    /** The note's age: later notes have larger orders. */
    std::int64_t order = 0;
    /** The key is up, but the sustain pedal holds the note. */
    bool released = false;
};
