#pragma once

namespace juce
{
class AudioFormatReader;
}

/** The sampler side of a sample editor: it decides which files it takes, loads them and crops its sample. Every
    reader handed over becomes the delegate's to keep or delete. */
class SampleViewDelegate
{
public:
    virtual ~SampleViewDelegate() = default;
    /** Whether a file being dragged over the editor is wanted; reader: opened on it, or null when no format
        reads it. */
    virtual bool canLoadSample (juce::AudioFormatReader* reader) = 0;
    /** Loads the sample from reader (never null). */
    virtual void loadSampleFromReader (juce::AudioFormatReader* reader) = 0;
    /** Crops the sample to start..end, fractions of the whole sample. */
    virtual void onCropSample (float start, float end) = 0;
};
