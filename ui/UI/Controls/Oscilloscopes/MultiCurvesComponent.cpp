#include "MultiCurvesComponent.h"

#include "LookAndFeel/CommonLookAndFeel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int colourRows = 4;

/** Stores value, limited to low ... high, unless it is NaN. */
void store (float& field, float value, float low, float high)
{
    if (! std::isnan (value))
        field = juce::jlimit (low, high, value);
}

/** How far the curves travel, in points, per millisecond at a rate; in double, so that taking whole periods off
    the elapsed time keeps its phase over any run. */
double travelPerMillisecond (float rate)
{
    return std::sqrt (static_cast<double> (rate)) / 30.0 * 0.4;
}
} // namespace

MultiCurvesComponent::MultiCurvesComponent()
    : colours{{Torvik::blue, Torvik::blue.darker (0.4f)},
              {Torvik::green, Torvik::green.darker (0.4f)},
              {Torvik::orange, Torvik::orange.darker (0.4f)},
              {Torvik::red, Torvik::red.darker (0.4f)}},
      clock ([this] { return getMillisecondsSinceLastUpdate(); })
{
    setOpaque (false);
    setFramesPerSecond (60);
}

// The animation's timer stops with the base.
MultiCurvesComponent::~MultiCurvesComponent() = default;

void MultiCurvesComponent::setOffset (float value)
{
    store (offset, value, -1.0e6f, 1.0e6f);
}

void MultiCurvesComponent::setWidth (float value)
{
    store (width, value, -1.0e6f, 1.0e6f);
}

void MultiCurvesComponent::setLeftDepth (float value)
{
    store (leftDepth, value, 0.0f, 1.0f);
}

void MultiCurvesComponent::setRightDepth (float value)
{
    store (rightDepth, value, 0.0f, 1.0f);
}

void MultiCurvesComponent::setFeedback (float value)
{
    store (feedback, value, 0.0f, 1.0f);
}

void MultiCurvesComponent::setRate (float value)
{
    // A negative rate has no square root; the largest float keeps the travel finite.
    store (rate, value, 0.0f, std::numeric_limits<float>::max());
}

void MultiCurvesComponent::setEqualDepth (bool value)
{
    equalDepth = value;
}

void MultiCurvesComponent::setDelayLinesCount (int count)
{
    delayLinesCount = juce::jlimit (0, colourRows, count);
}

void MultiCurvesComponent::initCurves (int lines, float newOffset, float newWidth, float newRightDepth,
                                       float newLeftDepth, bool newEqualDepth, float newFeedback, float newRate)
{
    setDelayLinesCount (lines);
    setOffset (newOffset);
    setWidth (newWidth);
    setRightDepth (newRightDepth);
    setLeftDepth (newLeftDepth);
    setEqualDepth (newEqualDepth);
    setFeedback (newFeedback);
    setRate (newRate);
}

void MultiCurvesComponent::update()
{
    // Read on every frame, so that a pause does not carry its length into the first frame after it.
    const int milliseconds = clock();
    if (paused)
        return;
    // The curves repeat every segments / 2 points of travel. Whole periods of the current rate are taken off, so the
    // elapsed time stays small enough for a float to hold every frame's step: a time that only grew would move the
    // curves in ever coarser steps and, after some three days, not at all.
    const double elapsed = static_cast<double> (elapsedMs) + milliseconds;
    const double period = static_cast<double> (segments) * 0.5 / travelPerMillisecond (rate);
    elapsedMs = static_cast<float> (period > 0.0 && std::isfinite (period) ? std::fmod (elapsed, period) : elapsed);
}

void MultiCurvesComponent::mouseDown (const juce::MouseEvent&)
{
    paused = ! paused;
}

void MultiCurvesComponent::resized()
{
    halfHeight = static_cast<float> (getHeight() / 2);
    xStep = static_cast<float> (getWidth()) / segments;
    phaseStep = 4.0f * pi / segments;
}

void MultiCurvesComponent::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    // Delay times beyond 30 would ask for a negative brightening; they keep the darkest background.
    const float brightening = std::max (0.0f, (30.0f - delayTime) / 10.0f);
    g.setColour (Torvik::blue.darker (0.4f).brighter (brightening).withAlpha (0.05f));
    g.fillRect (getLocalBounds());

    const int lines = juce::jlimit (0, colourRows, delayLinesCount);
    if (channelsCount > 0)
    {
        const float t = static_cast<float> (travelPerMillisecond (rate)) * elapsedMs;
        for (int k = std::min (channelsCount, 2) - 1; k >= 0; --k)
            for (int i = lines - 1; i >= 0; --i)
            {
                const float d = k == 1 || equalDepth ? rightDepth : leftDepth;
                const float p = 2.0f * pi *
                                (-0.5f * width * static_cast<float> (k) -
                                 0.5f * offset * static_cast<float> (i) / static_cast<float> (lines));
                juce::Path curve;
                curve.startNewSubPath (0.0f, halfHeight);
                for (int j = 0; static_cast<float> (j) <= segments; ++j)
                    curve.lineTo (xStep * static_cast<float> (j),
                                  halfHeight +
                                      std::sin ((static_cast<float> (j) - t) * phaseStep + p) * halfHeight * d);
                curve.lineTo (w, halfHeight);
                const auto& pair = colours[static_cast<std::size_t> (i)];
                g.setColour (k == 0 ? pair.first : pair.second);
                g.strokePath (curve, juce::PathStrokeType ((feedback + 1.0f) * lineWidth));
            }
    }

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), static_cast<int> (lineWidth));
}
