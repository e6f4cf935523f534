/*
 * Tracks per channel a sliding window of the latest windowSize samples and stores its peak in
 * decibels after each window-sized chunk; getPeak reports the loudest channel.
 */
#include "PeakMeter.h"

#include "../../Math/SignalProcessing.h"

#include <algorithm>
#include <cmath>

PeakMeter::PeakMeter (bool offset)
    : history{std::vector<float> (maxBlockFrames, 0.0f), std::vector<float> (maxBlockFrames, 0.0f)},
      offsetDecibels (offset)
{
}

void PeakMeter::process (float* input, unsigned long frames, unsigned long channel, ProcessBlockParameters)
{
    assert (frames <= maxBlockFrames);
    assert (channel < maxChannels);
    assert (windowSize > 0 && windowSize <= maxBlockFrames);
    float* h = history[channel].data();
    for (unsigned long start = 0; start < frames; start += windowSize)
    {
        // The last chunk may be short: with 1000 frames and a window of 1024, n is 1000, keeping
        // the 24 newest old samples at the front.
        const unsigned long n = std::min (windowSize, frames - start);
        // Oldest first: the chunk goes to the end, so that the window always holds the latest samples.
        std::copy (h + n, h + windowSize, h);
        std::copy (input + start, input + start + n, h + (windowSize - n));

        float peak = 0.0f;
        SignalProcessing::peak (h, &peak, windowSize);
        // Peaks are floored at 0.000001, so silence reads -120 dB, or 0 with the offset.
        float decibels = 20.0f * std::log10 (std::max (peak, 0.000001f));
        if (offsetDecibels)
            decibels = std::max (decibels + 100.0f, 0.0f);
        peaks[channel] = decibels;
    }
}

float PeakMeter::getPeak() const
{
    const int used = std::min (channels, maxChannels);
    float largest = used > 0 ? peaks[0] : 0.0f;
    for (int c = 1; c < used; ++c)
        largest = std::max (largest, peaks[c]);
    return largest;
}
