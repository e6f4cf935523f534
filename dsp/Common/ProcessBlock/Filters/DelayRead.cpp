#include "DelayRead.h"

#include "DelayWrite.h"

#include "../../Math/SignalProcessing.h"
#include "../../Math/VectorClones.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

// The same results from every clone: no multiply-add contraction in the wider ones.
#pragma GCC optimize("fp-contract=off")

namespace
{
constexpr float oneSixth = 0.166666701f;
// The cubic read's oldest point lies three samples behind its position.
constexpr int cubicReach = DelayWrite::readOffset + 3;

/** The third-order Lagrange value between b and c at fraction f, from the four points a (newest) to e. */
ALWAYS_INLINE float cubicPoint (float a, float b, float c, float e, float f) noexcept
{
    return b + f * ((c - b) - (1.0f - f) * oneSixth * ((2.0f * a - 3.0f * b + e) + f * ((e - a) - 3.0f * (c - b))));
}

/** The delay in samples, held between the shortest and the longest (a NaN delay gives the shortest). */
ALWAYS_INLINE float heldDelay (float seconds, float sampleRate, float shortest, float longest) noexcept
{
    float d = seconds * sampleRate;
    d = d > shortest ? d : shortest;
    return d < longest ? d : longest;
}

/** Cubic reads at per-sample delays, without branches so that the four points are gathered in vectors; the ring is
    never the output. */
VECTOR_CLONES void readCubic (const float* __restrict samples, const float* delaySeconds, float* __restrict out,
                              int frames, int firstBehind, int length, float sampleRate, float shortest, float longest)
{
    for (int i = 0; i < frames; ++i)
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
    // Clipping to length - frames alone would let short blocks read before the ring's first index at the
    // longest delay; length - cubicReach keeps the oldest point of every read inside the lap.
    const auto longest = static_cast<float> (length - std::max (frames, cubicReach));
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
    const auto longest = static_cast<float> (length - std::max (frames, cubicReach));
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
