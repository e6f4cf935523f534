#pragma once

#include <cstdint>

/** Bits of a parameter's flags; a parameter's flags are the bitwise OR of a list of them. */
enum ParameterFlags : std::uint32_t
{
    /** No ramper: a new value is clamped, stored at once and handed to the kernel's updateParameter. */
    NotRamped = 2,
    /** A Hertz parameter whose DSP value stays in hertz instead of note numbers. */
    LinearFrequency = 4,
    /** The parameter chooses a modulation destination. */
    DestinationSelector = 8,
    /** A Rate parameter shown in hertz instead of as a period. */
    RateInHertz = 0x10,
    /** Preset files store the value as its display text. */
    SavedAsText = 0x20,
    /** The feedback value is the display value itself, not normalised to 0..1. */
    RawFeedback = 0x80,
    /** Writing the feedback value always raises the parameter's modulated flag. */
    AlwaysModulated = 0x100
};
