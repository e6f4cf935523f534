#pragma once

#include "SampleCursor.h"
#include "SampleCursorDelegate.h"
#include "UI/Controls/UIView.h"

#include <memory>
#include <vector>

class SampleControlViewDelegate;

/** The sample display's playback markers (start, end, loop start), the shaded loop region whose slanted sides show
    the loop crossfade, and, during a zoom-and-pan drag, a line at the zoom anchor. It covers the whole sample and
    lays its markers out at their positions; it takes no clicks itself, only its markers do. */
class SampleControlView : public UIView, public SampleCursorDelegate
{
public:
    static constexpr int startCursor = 0;
    static constexpr int endCursor = 1;
    static constexpr int loopStartCursor = 2;

    /** controlDelegate: hears the marker drags; not owned. */
    explicit SampleControlView (SampleControlViewDelegate* controlDelegate);
    ~SampleControlView() override;

    /** Marker positions as fractions of the whole sample, limited to 0 to 1; a value that is no number is
        ignored. */
    void setStart (float value);
    void setEnd (float value);
    void setLoopStart (float value);
    /** Shows or hides the loop-start marker and the loop shading. */
    void setIsLooping (bool looping);
    /** The crossfade as a fraction of half the loop length. */
    void setCrossfade (float value);
    /** The zoom anchor as a fraction of the whole sample. */
    void setTouchPosition (float value);
    void setIsInteracting (bool interacting);

    void onValueChanged (int index, float value) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Not owned. */
    SampleControlViewDelegate* delegate;
    float touchPosition = 0.0f;
    bool isInteracting = false;
    unsigned long numCursors = 3;
    /** Start, end and loop start. */
    std::vector<std::unique_ptr<SampleCursor>> cursors;
    /** A marker's width in line widths. */
    float cursorWidth = 7.0f;
    bool isLooping = false;
    float crossfade = 0.0f;

private:
    void setCursorValue (int index, float value);
};
