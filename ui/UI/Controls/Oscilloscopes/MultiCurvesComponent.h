#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <utility>
#include <vector>

/** The animated picture of a modulated multi-tap delay: two moving sine curves per delay line (left and right side)
    that travel with the rate, spread by offset (between lines) and width (between sides), as high as the depths and
    as thick as the feedback; the delay time lightens the background. A click pauses and resumes the travel.

    The setters ignore a NaN and keep values drawable: at most 4 delay lines (one per row of colours), depths and
    feedback 0 ... 1, a rate of at least 0. Message thread; redraws itself 60 times per second. */
class MultiCurvesComponent : public juce::AnimatedAppComponent
{
public:
    /** Whole milliseconds since the previous frame. */
    using Clock = std::function<int()>;

    MultiCurvesComponent();
    ~MultiCurvesComponent() override;

    void setOffset (float value);
    void setWidth (float value);
    void setLeftDepth (float value);
    void setRightDepth (float value);
    void setFeedback (float value);
    void setRate (float value);
    void setEqualDepth (bool value);
    void setDelayLinesCount (int count);
    void initCurves (int lines, float newOffset, float newWidth, float newRightDepth, float newLeftDepth,
                     bool newEqualDepth, float newFeedback, float newRate);
    /** Replaces the animation's own clock (tests drive the travel with it). */
    void setClock (Clock newClock) { clock = std::move (newClock); }

    void update() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    float delayTime = 1.0f;
    bool paused = false;
    float segments = 70.0f;
    int channelsCount = 2;
    int delayLinesCount = 4;
    float offset = 0.4f;
    float width = 0.6f;
    float rightDepth = 1.0f;
    float leftDepth = 0.4f;
    bool equalDepth = false;
    float feedback = 0.5f;
    float rate = 5.0f;
    std::vector<std::pair<juce::Colour, juce::Colour>> colours;
    /** The milliseconds of motion, less the whole periods of the curves at the current rate. */
    float elapsedMs = 0.0f;
    float halfHeight = 0.0f;
    float xStep = 0.0f;
    float phaseStep = 0.0f;
    float pi = 3.1415927f;

private:
    Clock clock;
};
