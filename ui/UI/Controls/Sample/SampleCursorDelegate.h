#pragma once

/** Hears a sample marker being dragged. */
class SampleCursorDelegate
{
public:
    virtual ~SampleCursorDelegate() = default;
    /** index: the marker's cursorIndex; value: its new position as a fraction of the whole sample, 0 to 1. */
    virtual void onValueChanged (int index, float value) = 0;
};
