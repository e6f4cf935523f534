#pragma once

/** The effect's modulation sources, in the order of their destination lists: each list adds the
    destinations of the sources that run after it. */
enum EModulator : int
{
    Lfo1Modulator = 0,
    Lfo2Modulator = 1,
    EnvelopeModulator = 2,
    SequencerModulator = 3
};

constexpr int modulatorCount = 4;
