#pragma once

#include "UI/Controls/UIView.h"

#include <vector>

/** One channel of a sample, drawn across the visible window as a band between the minimum and the maximum of the
    samples under each of numPoints summary points, or, when fewer than two samples fall on a point, as a line
    through interpolated values. The part between the playback start and end is drawn in a blue-white-blue
    gradient, the rest in dark grey.

    The samples are read in place, not copied: the caller keeps them valid and unchanged while the waveform refers
    to them, since every zoom step reads them again. The summary is computed only when the data, the window or the
    direction change; nothing is allocated then but the path. Message thread. */
class SampleWaveform : public UIView
{
public:
    SampleWaveform();

    /** samples: length values, or null for none. */
    void updateSampleBuf (float* newSamples, unsigned long length);
    /** The visible part as fractions of the whole sample, limited to 0 to 1; a value that is no number is ignored. */
    void updateWindow (float newStart, float newEnd);
    void setReverse (bool shouldReverse);
    void setAmplitudeFactor (float factor);
    /** The playback start and end as fractions of the whole sample (limited to 0 to 1); only the highlight
        changes. */
    void setStart (float newStart);
    void setEnd (float newEnd);
    /** Repaints when something changed since the last call. */
    void update();

    void paint (juce::Graphics& g) override;
    void resized() override;

    float* samples = nullptr;
    unsigned long numSamples = 0;
    float amplitudeFactor = 1.0f;
    bool reverse = false;
    unsigned long numPoints = 800;
    /** The sample position of every point; in double, since a float cannot address every frame of a sample
        longer than 2^24 frames. */
    std::vector<double> readPositions;
    /** Per point the block maximum, or the interpolated value. */
    std::vector<float> maxValues;
    /** Per point the block minimum; unchanged by an interpolated summary. */
    std::vector<float> minValues;
    bool isInterpolated = false;
    float windowStart = 0.0f;
    float windowEnd = 1.0f;
    float start = 0.0f;
    float end = 1.0f;
    juce::Path path;
    bool needsRepaint = false;
    bool pathNeedsRebuild = true;

private:
    void computeSummary();
    void rebuildPath();

    /** Interpolation positions relative to the first sample they need, exact in float whatever the length. */
    std::vector<float> localPositions;
};
