#include "DelayRead.h"

#include "DelayWrite.h"

#include <algorithm>
#include <cassert>

namespace
{
constexpr float oneSixth = 0.166666701f;
// The cubic read's oldest point lies three samples behind its position.
constexpr int cubicReach = DelayWrite::readOffset + 3;
} // namespace

DelayRead::DelayRead (float newSampleRate) : readPosition (DelayWrite::ringStart), sampleRate (newSampleRate) {}

void DelayRead::process (const float* delaySeconds, float* out, const DelayWrite* ring, int frames)
{
    assert (frames <= DelayWrite::largestBlock);
    const int length = ring->ringLength;
    const float* samples = ring->ring.data();
    const int start = DelayWrite::ringStart;
    // Clipping to length - frames alone would let short blocks read before the ring's first index at the
    // longest delay; length - cubicReach keeps the oldest point of every read inside the lap.
    const auto longest = static_cast<float> (length - std::max (frames, cubicReach));

    for (int i = 0; i < frames; ++i)
    {
        float d = delaySeconds[i] * sampleRate;
        d = d > minimumDelay ? d : minimumDelay; // also maps a NaN delay to the minimum
        d = d < longest ? d : longest;
        const int behind = readPosition + i - DelayWrite::readOffset;

        const auto whole = static_cast<int> (d);
        const float f = d - static_cast<float> (whole);
        if (interpolation == cubic)
        {
            int p = behind - whole;
            if (p < start)
                p += length;
            const float a = samples[p], b = samples[p - 1], c = samples[p - 2], e = samples[p - 3];
            out[i] = b + f * ((c - b) -
                              (1.0f - f) * oneSixth * ((2.0f * a - 3.0f * b + e) + f * ((e - a) - 3.0f * (c - b))));
        }
        else
        {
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
