#include "DelayWrite.h"

#include "../../Math/SignalProcessing.h"

#include <algorithm>
#include <cassert>

namespace
{
int delaySamplesFor (float sampleRate, float maxDelayMs)
{
    const auto n = static_cast<int> (static_cast<double> (maxDelayMs) * sampleRate * 0.001);
    // However short the longest delay asked for, the ring holds the shortest read (twice the read offset
    // behind the block's start) and the largest block, so that every read stays inside it.
    return (std::max (n, DelayWrite::largestBlock) + 3) / 4 * 4;
}
} // namespace

DelayWrite::DelayWrite (float newSampleRate, float newMaxDelayMs)
    : sampleRate (newSampleRate), maxDelayMs (newMaxDelayMs),
      ringLength (delaySamplesFor (newSampleRate, newMaxDelayMs) + readOffset),
      ring (static_cast<size_t> (ringLength + ringStart), 0.0f)
{
}

void DelayWrite::write (const float* signal, int frames)
{
    assert (frames <= ringLength);
    const int end = ringLength + ringStart;
    if (writePosition + frames <= end)
    {
        std::copy (signal, signal + frames, ring.begin() + writePosition);
        writePosition += frames;
        return;
    }

    const int first = end - writePosition;
    std::copy (signal, signal + first, ring.begin() + writePosition);
    std::copy (signal + first, signal + frames, ring.begin() + ringStart);
    std::copy (ring.begin() + ringLength, ring.begin() + end, ring.begin());
    writePosition += frames - ringLength;
}

void DelayWrite::clear()
{
    SignalProcessing::clear (ring.data(), ring.size());
}
