#pragma once

#include "GranularSampler.h"
#include "SampleWindow.h"
#include "Sampler.h"
#include "UI/Controls/ZoomAndPanView.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>
#include <vector>

class SampleControlViewDelegate;
class SampleViewDelegate;

/** A zoomable sample display: a zoom-and-pan view over a SampleWindow whose visible window follows every zoom and
    pan step. Audio files dropped on it are opened with the basic formats' readers and handed to the delegate,
    which loads them. A file is outside input: a reader reaches the delegate only when the sample it declares is
    one the view takes (isAcceptable). Message thread. */
class SampleView : public ZoomAndPanView, public juce::FileDragAndDropTarget
{
public:
    /** The longest sample a file may declare: about 95 seconds at 44.1 kHz. */
    static constexpr juce::int64 maxSampleFrames = juce::int64 (1) << 22;
    /** The display shows one or two channels. */
    static constexpr unsigned int maxSampleChannels = 2;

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

    /** Opens a reader on file (openReader) and hands it to the delegate; without a delegate, or when no reader
        opens, nothing is loaded. */
    void loadFile (const juce::File& file);
    /** Whether the sample a reader declares may reach the delegate: 1 to maxSampleChannels channels and 1 to
        maxSampleFrames frames; a WAV or AIFF file (whose samples are stored as they are) must hold at least one
        byte per declared sample within its sourceBytes. */
    static bool isAcceptable (const juce::AudioFormatReader& reader, juce::int64 sourceBytes);
    /** A reader on file from the first registered format that takes its extension and reads it, or null when
        none does or the sample it declares is not acceptable. */
    std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file);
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

private:
    /** The answer to the last file dragged over the view, kept while it is dragged over it, so that a drag
        opens the file once and not at every move. */
    struct DragAnswer
    {
        juce::String path;
        juce::int64 size = -1;
        juce::Time modified;
        SampleViewDelegate* askedDelegate = nullptr;
        bool interested = false;
    };
    std::optional<DragAnswer> dragAnswer;
};
