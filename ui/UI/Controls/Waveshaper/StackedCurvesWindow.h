#pragma once

#include "LookAndFeel/CommonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>

/** The drawing, polling and mouse handling shared by the windows that show a table of curves owned by the DSP
    side (a waveshaper's table of transfer curves, a wavetable's waves): curves of samplesPerCurve samples read at
    a table position between 0 (first curve) and 1 (last), interpolated between neighbours; stacked ("3D") as up to
    maxCurvesDrawn curves at evenly spaced positions from the bottom to the top, or flat ("2D"); the current curve
    at the kernel's position feedback. A press or a drag sets the position parameter from the height and the second
    parameter from the width, one undo step per press.

    Message thread only. The DSP side writes the samples, the count, the flags and the feedback values from its
    own thread without a lock; they are read with relaxed loads on each tick, and the flags this window has seen
    are lowered here. */
class StackedCurvesWindow : public juce::Component
{
public:
    StackedCurvesWindow (std::size_t maxCurves, bool startsStacked);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void resized() override;

    /** The editor tick: takes a new table, a new position or second value, or a redraw request, and repaints when
        any of them came. Sources not handed over count as unchanged. */
    void update();
    /** Keeps the DSP side's table (samples of each curve one after the other), its curve count and its flags
        (redraw may be null), and takes the count at once: until the DSP side raises its flag the window must not
        read more curves than there are. */
    void setTable (const float* samples, const int* count, bool* changedFlag, bool* redraw);
    /** Switches between stacked and flat, and asks the next update to rebuild everything. */
    void setVisualisationMode (bool stacked);
    /** Adds the curve at table position (clamped to 0..1, a non-finite one read as 0) to path. */
    void addWaveToPath (float position, juce::Path& path) const;
    /** The window point of a curve sample at fraction x of the width, with its value and its depth in the stack
        (1 at the bottom, 0 at the top). */
    juce::Point<float> spaceToScreenCoordinates (float x, float value, float depth) const;
    /** A table position as drawn: non-finite counts as 0, and the table's ends bound it. */
    static float drawablePosition (float position) noexcept;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    /** The colour of the stacked curves. */
    juce::Colour mainColour = Torvik::blue;
    juce::RangedAudioParameter* positionHostParameter = nullptr;
    juce::RangedAudioParameter* secondHostParameter = nullptr;
    const float* positionFeedback = nullptr;
    const float* secondFeedback = nullptr;
    const float* tableSamples = nullptr;
    const int* tableSize = nullptr;
    bool* tableChangedFlag = nullptr;
    /** Only the waveshaper's table has one: its curves changed without a change of count. */
    bool* redrawFlag = nullptr;
    const std::size_t samplesPerCurve = 400;
    const std::size_t maxCurvesDrawn;
    std::size_t curveCount = 2;
    std::size_t curvesDrawn = 2;
    juce::Path tablePath;
    juce::Path currentPath;
    float lastPosition = 0.0f;
    float lastSecondValue = 0.0f;
    bool threeD;

protected:
    /** The stack of curvesDrawn curves, in mainColour; nothing without a table. */
    void paintStack (juce::Graphics& g);
    /** The curve at lastPosition in white; nothing without a table. */
    void paintCurrentWave (juce::Graphics& g);
    void paintFrame (juce::Graphics& g);

private:
    /** Reads the curve count (at least 1) and clears both paths. */
    void takeCount();
    void setFromMouse (const juce::MouseEvent& e);
};
