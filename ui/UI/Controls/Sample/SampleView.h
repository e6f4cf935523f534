#pragma once

#include "GranularSampler.h"
#include "SampleWindow.h"
#include "Sampler.h"
#include "UI/Controls/ZoomAndPanView.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

class SampleControlViewDelegate;
class SampleViewDelegate;

/** A zoomable sample display: a zoom-and-pan view over a SampleWindow whose visible window follows every zoom and
    pan step. Audio files dropped on it are opened with the basic formats' readers and handed to the delegate,
    which loads them. Message thread. */
class SampleView : public ZoomAndPanView, public juce::FileDragAndDropTarget
{
public:
    /** controlDelegate: hears the marker drags; not owned. */
    explicit SampleView (SampleControlViewDelegate* controlDelegate);
    ~SampleView() override;

    /** The file patterns of every registered format: "*.wav,*.aiff,..." in registration order. */
    juce::String getAudioFormats() const;

    /** Shows the sampler's channel buffers (read in place) and allows zooming in until minVisibleSamples span the
        view; the zoom returns to 1 at the next update. A refused buffer (see SampleWindow) changes nothing. */
    void updateSampleBuf (float** buffers, unsigned int channels, unsigned long length);
    void updateReadHeads (std::vector<Sampler::ReadPosition> readPositions,
                          std::vector<GranularSampler::GrainPosition> grainPositions);
    void setAmplitudeFactor (float factor);
    void setReverse (bool reverse);
    void setStart (float value);
    void setEnd (float value);
    void setLoopStart (float value);
    void setIsLooping (bool looping);
    void setCrossfade (float value);
    /** Applies a pending zoom reset, then updates the display. */
    void update();

    /** Opens a reader on file and hands it to the delegate; without a delegate, or when no format reads the
        file, nothing is loaded. */
    void loadFile (const juce::File& file);
    /** Asks the delegate to crop the sample to start..end (fractions of the whole sample). */
    void cropSample (float start, float end);

    void onInteractionStarted() override;
    void onInteractionEnded() override;
    void onZoomAndPanChanged (float start, float end, float touchPosition) override;

    void paint (juce::Graphics& g) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Not owned; set through the container. */
    SampleViewDelegate* delegate = nullptr;
    std::unique_ptr<SampleWindow> sampleWindow;
    juce::AudioFormatManager formatManager;
    bool isDraggingOver = false;
    unsigned long sampleLength = 0;
    /** The fewest samples the view may span at full zoom. */
    unsigned long minVisibleSamples = 100;
    bool needsBoundsReset = false;
};
