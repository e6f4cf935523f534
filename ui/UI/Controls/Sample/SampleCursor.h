#pragma once

#include "UI/Controls/UIView.h"

class SampleCursorDelegate;

/** A draggable marker of the sample display: a bracket whose open side faces into the region it bounds, filled
    with a gradient that fades toward that side. A left drag reports the pointer's place across the marker's parent
    (the whole sample) to the delegate; the marker does not move itself, its parent lays it out again. */
class SampleCursor : public UIView
{
public:
    /** Opens to the right, like an opening bracket. */
    static constexpr int opensRight = 0;
    /** Opens to the left, like a closing bracket. */
    static constexpr int opensLeft = 1;

    SampleCursor (int index, SampleCursorDelegate* cursorDelegate);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    int cursorType = opensRight;
    /** Position as a fraction of the whole sample. */
    float value = 0.0f;
    int cursorIndex;
    bool isDragging = false;
    /** Not owned. */
    SampleCursorDelegate* delegate;
};
