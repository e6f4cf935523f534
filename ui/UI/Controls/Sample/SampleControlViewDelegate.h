#pragma once

/** Hears the sample display's start, end and loop-start markers being dragged; values are fractions of the whole
    sample, 0 to 1. */
class SampleControlViewDelegate
{
public:
    virtual ~SampleControlViewDelegate() = default;
    virtual void onStartValueChanged (float value) = 0;
    virtual void onEndValueChanged (float value) = 0;
    virtual void onLoopStartValueChanged (float value) = 0;
};
