#pragma once

#include <vector>

/** The ring buffer of one delay-line channel and its write position.

    Physical indices 4 .. L + 3 hold one lap of L samples; indices 0 .. 3 repeat L .. L + 3, so that a
    four-point read near the start needs no wrapping.
*/
class DelayWrite
{
public:
    /** Sizes and zeroes the ring for delays up to maxDelayMs. Allocates: never call on the audio thread. */
    DelayWrite (float sampleRate, float maxDelayMs);

    /** Appends frames samples (at most the ring's length). Audio thread; never allocates. */
    void write (const float* signal, int frames);

    void clear();

    /** The index of the first sample of a lap. */
    static constexpr int ringStart = 4;
    /** How far behind the start of a block its reads begin, in samples. */
    static constexpr int readOffset = 64;
    /** The longest block a read or a write takes. */
    static constexpr int largestBlock = 128;

    float sampleRate;
    float maxDelayMs;
    int ringLength;
    std::vector<float> ring;
    int writePosition = ringStart;
};
