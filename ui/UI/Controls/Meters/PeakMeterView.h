#pragma once

#include "UI/Controls/UIView.h"

/** One or two level bars of feedback floats that the kernel writes for the editor: on a decibel scale or linear,
    hanging from the top, anchored at the bottom, bipolar from the middle, or horizontal. It reads only the floats
    its block holds; a bar without one shows its background only. Message thread. */
class PeakMeterView : public UIView
{
public:
    void paint (juce::Graphics& g) override;

    /** Draws bar channel of channelCount. */
    void updatePeak (juce::Graphics& g, int channel, int channelCount);
    /** Repaints when a value or the stereo mode changed since the last call, or always while waiting. */
    void update();
    /** The background pulses while waiting. */
    void setIsWaiting (bool waiting);
    /** The feedback block and how many floats it holds. */
    void setValues (float* feedback, int count);

    /** The level 0 to 1 that the modes give value v. */
    float levelFor (float v) const;
    int getFrameCount() const noexcept { return frameCount; }

    bool isStereo = false;
    bool forceAdapt = true;
    bool isSymmetric = false;
    bool isDecibel = true;
    bool isUp = false;
    bool isHorizontal = false;

private:
    float readValue (int channel) const;

    float* values = nullptr;
    int valueCount = 0;
    float lastValues[2] = {-1.0f, -1.0f};
    bool lastStereo = false;
    bool isWaiting = false;
    int frameCount = 0;
};
