#include "DelayRead.h"

#include "DelayWrite.h"

#include "../../Math/SignalProcessing.h"
#include "../../Math/VectorClones.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

// The same results from every clone: no multiply-add contraction in the wider ones.
NO_FP_CONTRACTION

namespace
{
constexpr float oneSixth = 0.166666701f;
// The cubic read's oldest point lies three samples behind its position.
constexpr int cubicReach = DelayWrite::readOffset + 3;

// The helpers serve single floats and eight-lane vectors alike. The vectors go by reference: passed by value in the
// baseline clone they would change the calling convention, which compilers refuse or warn about.

/** The third-order Lagrange value between b and c at fraction f, from the four points a (newest) to e. */
template <typename Value>
ALWAYS_INLINE void cubicPoint (const Value& a, const Value& b, const Value& c, const Value& e, const Value& f,
                               Value& out) noexcept
{
    out = b + f * ((c - b) - (1.0f - f) * oneSixth * ((2.0f * a - 3.0f * b + e) + f * ((e - a) - 3.0f * (c - b))));
}

ALWAYS_INLINE float cubicPoint (float a, float b, float c, float e, float f) noexcept
{
    float out;
    cubicPoint (a, b, c, e, f, out);
    return out;
}

/** The delay in samples, held between the shortest and the longest (a NaN delay gives the shortest). */
template <typename Value>
ALWAYS_INLINE void holdDelay (const Value& seconds, float sampleRate, const Value& shortest, const Value& longest,
                              Value& d) noexcept
{
    d = seconds * sampleRate;
    d = d > shortest ? d : shortest;
    d = d < longest ? d : longest;
}

ALWAYS_INLINE float heldDelay (float seconds, float sampleRate, float shortest, float longest) noexcept
{
    float d;
    holdDelay (seconds, sampleRate, shortest, longest, d);
    return d;
}

/** Cubic reads at per-sample delays; the ring is never the output. Eight reads a step: each read's four points lie
    side by side in the ring, so they come in as one vector and a transpose gives the points of all eight reads
    lane by lane, at a fraction of the cost of gathering the points one by one. */
VECTOR_CLONES void readCubic (const float* __restrict samples, const float* delaySeconds, float* __restrict out,
                              int frames, int firstBehind, int length, float sampleRate, float shortest, float longest)
{
    typedef float Lanes __attribute__ ((vector_size (8 * sizeof (float))));
    typedef std::int32_t Positions __attribute__ ((vector_size (8 * sizeof (std::int32_t))));
    typedef float Points __attribute__ ((vector_size (4 * sizeof (float))));
    const Lanes shortestLanes = Lanes{} + shortest, longestLanes = Lanes{} + longest;
    const Positions ascending{0, 1, 2, 3, 4, 5, 6, 7};
    int i = 0;
    for (; i + 8 <= frames; i += 8)
    {
        Lanes seconds;
        std::memcpy (&seconds, delaySeconds + i, sizeof seconds);
        Lanes d;
        holdDelay (seconds, sampleRate, shortestLanes, longestLanes, d);
        const Positions whole = __builtin_convertvector (d, Positions);
        const Lanes f = d - __builtin_convertvector (whole, Lanes);
        Positions p = (firstBehind + i) + ascending - whole;
        p += (p < DelayWrite::ringStart) & length;
        // Read k's points, oldest first, in the low half of row k % 4 for k < 4 and in its high half after.
        // Every position is at least 3, so it indexes as unsigned, which spares widening it with its sign.
        Points points[8];
        for (int k = 0; k < 8; ++k)
            std::memcpy (&points[k], samples + static_cast<std::uint32_t> (p[k]) - 3, sizeof (Points));
        Lanes rows[4];
        for (int k = 0; k < 4; ++k)
            rows[k] = __builtin_shufflevector (points[k], points[k + 4], 0, 1, 2, 3, 4, 5, 6, 7);
        const Lanes low01 = __builtin_shufflevector (rows[0], rows[1], 0, 8, 1, 9, 4, 12, 5, 13);
        const Lanes low23 = __builtin_shufflevector (rows[2], rows[3], 0, 8, 1, 9, 4, 12, 5, 13);
        const Lanes high01 = __builtin_shufflevector (rows[0], rows[1], 2, 10, 3, 11, 6, 14, 7, 15);
        const Lanes high23 = __builtin_shufflevector (rows[2], rows[3], 2, 10, 3, 11, 6, 14, 7, 15);
        const Lanes e = __builtin_shufflevector (low01, low23, 0, 1, 8, 9, 4, 5, 12, 13);
        const Lanes c = __builtin_shufflevector (low01, low23, 2, 3, 10, 11, 6, 7, 14, 15);
        const Lanes b = __builtin_shufflevector (high01, high23, 0, 1, 8, 9, 4, 5, 12, 13);
        const Lanes a = __builtin_shufflevector (high01, high23, 2, 3, 10, 11, 6, 7, 14, 15);
        Lanes v;
        cubicPoint (a, b, c, e, f, v);
        std::memcpy (out + i, &v, sizeof v);
    }
    for (; i < frames; ++i)
    {
        const float d = heldDelay (delaySeconds[i], sampleRate, shortest, longest);
        const auto whole = static_cast<int> (d);
        const float f = d - static_cast<float> (whole);
        int p = firstBehind + i - whole;
        p += p < DelayWrite::ringStart ? length : 0;
        out[i] = cubicPoint (samples[p], samples[p - 1], samples[p - 2], samples[p - 3], f);
    }
}

/** Cubic reads at one delay: consecutive positions from `first`, read as contiguous vectors. */
VECTOR_CLONES void readCubicAtOneDelay (const float* __restrict samples, float* __restrict out, int frames, int first,
                                        float f)
{
    const float* newest = samples + first;
    for (int i = 0; i < frames; ++i)
        out[i] = cubicPoint (newest[i], newest[i - 1], newest[i - 2], newest[i - 3], f);
}

/** The longest delay, in samples, a block of frames may read from a ring of length: clipping to length - frames
    alone would let short blocks read before the ring's first index; length - cubicReach keeps the oldest point of
    every read inside the lap. */
float longestDelay (int length, int frames)
{
    return static_cast<float> (length - std::max (frames, cubicReach));
}
} // namespace

DelayRead::DelayRead (float newSampleRate) : readPosition (DelayWrite::ringStart), sampleRate (newSampleRate) {}

void DelayRead::process (const float* delaySeconds, float* out, const DelayWrite* ring, int frames)
{
    assert (frames <= DelayWrite::largestBlock);
    if (frames <= 0)
        return;
    const int length = ring->ringLength;
    const float* samples = ring->ring.data();
    const int start = DelayWrite::ringStart;
    const float longest = longestDelay (length, frames);
    const int firstBehind = readPosition - DelayWrite::readOffset;

    if (interpolation == cubic)
    {
        if (SignalProcessing::holdsOneValue (delaySeconds, static_cast<unsigned long> (frames)))
            return readAtOneDelay (delaySeconds[0], out, ring, frames);
        readCubic (samples, delaySeconds, out, frames, firstBehind, length, sampleRate, minimumDelay, longest);
    }
    else
    {
        for (int i = 0; i < frames; ++i)
        {
            const float d = heldDelay (delaySeconds[i], sampleRate, minimumDelay, longest);
            const int behind = firstBehind + i;
            const auto whole = static_cast<int> (d);
            const float f = d - static_cast<float> (whole);
            // Whole and fractional parts apart: a float position near the ring's end would lose the fraction.
            int k = f > 0.0f ? behind - whole - 1 : behind - whole;
            if (k < start)
                k += length;
            // The sample after the lap's last one is the next lap's first.
            const int next = k + 1 < length + start ? k + 1 : start;
            const float fraction = f > 0.0f ? 1.0f - f : 0.0f;
            out[i] = samples[k] + fraction * (samples[next] - samples[k]);
        }
    }
    readPosition = (readPosition + frames) % length;
}

void DelayRead::readAtOneDelay (float delaySeconds, float* out, const DelayWrite* ring, int frames)
{
    assert (frames <= DelayWrite::largestBlock);
    if (frames <= 0)
        return;
    const int length = ring->ringLength;
    const float* samples = ring->ring.data();
    const int start = DelayWrite::ringStart;
    const float longest = longestDelay (length, frames);
    const int firstBehind = readPosition - DelayWrite::readOffset;

    // The positions run on by one, and those before the lap's start wrap to its end.
    const float d = heldDelay (delaySeconds, sampleRate, minimumDelay, longest);
    const auto whole = static_cast<int> (d);
    const float f = d - static_cast<float> (whole);
    const int first = firstBehind - whole;
    const int wrapped = std::clamp (start - first, 0, frames);
    readCubicAtOneDelay (samples, out, wrapped, first + length, f);
    readCubicAtOneDelay (samples, out + wrapped, frames - wrapped, first + wrapped, f);
    readPosition = (readPosition + frames) % length;
}
