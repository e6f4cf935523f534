#pragma once

#include "GranularSampler.h"
#include "SampleControlView.h"
#include "SampleReadHeadsView.h"
#include "SampleWaveform.h"
#include "Sampler.h"
#include "UI/Controls/UIView.h"

#include <memory>
#include <vector>

class SampleControlViewDelegate;

/** The whole sample display, laid out in fractions of the whole sample: one waveform row per channel, the read
    heads and grains over them, and the playback markers on top. It is the content of a zoom-and-pan view, so its
    width is the zoomed width of the whole sample. It takes no clicks itself (a press beside the markers reaches
    the zoom-and-pan view behind it). Every value arrives through the setters; the only output is the marker drags,
    reported to the delegate. Message thread. */
class SampleWindow : public UIView
{
public:
    /** controlDelegate: hears the marker drags; not owned. */
    explicit SampleWindow (SampleControlViewDelegate* controlDelegate);
    ~SampleWindow() override;

    /** Shows channels buffers of length samples each, read in place; the row count follows at the next update.
        Refuses (returns false, nothing changes) anything but 1 to maxChannels channels or a null list. */
    bool updateSampleBuf (float** buffers, unsigned int channels, unsigned long length);
    void updateReadHeads (std::vector<Sampler::ReadPosition> readPositions,
                          std::vector<GranularSampler::GrainPosition> grainPositions);
    /** The visible part as fractions of the whole sample, and the zoom anchor. */
    void updateWindow (float start, float end, float touchPosition);
    void setIsInteracting (bool interacting);
    void setAmplitudeFactor (float factor);
    void setReverse (bool reverse);
    void setStart (float value);
    void setEnd (float value);
    void setLoopStart (float value);
    void setIsLooping (bool looping);
    void setCrossfade (float value);
    /** Repaints the waveforms that changed and applies a new channel count. */
    void update();

    void resized() override;

    unsigned long maxChannels = 2;
    unsigned long numChannels = 2;
    std::vector<std::unique_ptr<SampleWaveform>> waveforms;
    std::unique_ptr<SampleReadHeadsView> readHeadsView;
    std::unique_ptr<SampleControlView> controlView;
    bool channelsChanged = false;
};
