#pragma once

#include "Common/TransportState.h"

#include <cstddef>
#include <vector>

namespace host_timeline
{
/** A host transport as a plug-in sees it, block by block: the quarter-note position moves on while playing. */
struct HostTimeline
{
    double sampleRate = 48000.0;
    double tempo = 120.0;
    double ppq = 0.0;
    bool playing = true;

    MusicalContextStruct context() const
    {
        MusicalContextStruct c;
        c.tempo = tempo;
        c.ppqPosition = ppq;
        return c;
    }

    TransportStateStruct transport() const
    {
        TransportStateStruct t;
        t.playing = playing;
        return t;
    }

    void advance (unsigned long frames)
    {
        if (playing)
            ppq += static_cast<double> (frames) * tempo / 60.0 / sampleRate;
    }

    /** The position of a sample counted from the timeline's current position. */
    double ppqAfter (double samples) const { return ppq + samples * tempo / 60.0 / sampleRate; }
};

/** Indices of the samples above 0. */
inline std::vector<long> pulseIndices (const std::vector<float>& signal, long firstIndex = 0)
{
    std::vector<long> pulses;
    for (std::size_t i = 0; i < signal.size(); ++i)
        if (signal[i] > 0.0f)
            pulses.push_back (firstIndex + static_cast<long> (i));
    return pulses;
}
} // namespace host_timeline
