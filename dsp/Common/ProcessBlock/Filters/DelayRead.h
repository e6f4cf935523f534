#pragma once

class DelayWrite;

/** Reads a delay ring at per-sample delay times, with four-point Lagrange (cubic) or linear interpolation.

    A read lies the read offset (64 samples) plus the delay behind the sample being written, one sample
    more for cubic reads, whose four points straddle the read position. The cubic form is the
    third-order Lagrange interpolator of T. I. Laakso, V. Välimäki, M. Karjalainen and U. K. Laine,
    "Splitting the unit delay", IEEE Signal Processing Magazine 13 (1), 1996.
*/
class DelayRead
{
public:
    explicit DelayRead (float sampleRate);

    /** Reads frames (at most 128) samples for the given delay times in seconds, clipped to what the ring
        holds, and advances the read position. Audio thread; never allocates. */
    void process (const float* delaySeconds, float* out, const DelayWrite* ring, int frames);

    /** A cubic read of frames (at most 128) samples at one delay time in seconds, as `process` with every time the
        same gives it. Audio thread; never allocates. */
    void readAtOneDelay (float delaySeconds, float* out, const DelayWrite* ring, int frames);

    static constexpr int cubic = 2;

    int readPosition;
    /** cubic (2) or linear (any other value). */
    int interpolation = cubic;
    float sampleRate;
    /** The shortest delay, in samples, on top of the read offset. */
    float minimumDelay = 64.0f;
};
