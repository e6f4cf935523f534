/*
 * Draws a table of curves owned by the DSP side, polls it, and turns mouse presses into host
 * parameter values. It keeps two cached paths: tablePath for the stack and currentPath for the
 * curve at lastPosition. update, takeCount and resized only clear them, and paintStack and
 * paintCurrentWave rebuild an empty one on the next paint. Each curve is read by interpolating
 * between its two neighbouring curves. Flags the DSP side raised are lowered here once handled.
 */
#include "StackedCurvesWindow.h"

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/SharedValue.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Far beyond any curve that fits the window, however many curves share its height: a wild sample stays off the
    window without reaching the path as an overflowing coordinate. */
constexpr float sampleLimit = 1000.0f;
} // namespace

StackedCurvesWindow::StackedCurvesWindow (std::size_t maxCurves, bool startsStacked)
    : maxCurvesDrawn (maxCurves), threeD (startsStacked)
{
}

float StackedCurvesWindow::drawablePosition (float position) noexcept
{
    // NaN or infinity would turn into an invalid curve index, so it falls back to the first curve.
    if (! std::isfinite (position))
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, position);
}

juce::Point<float> StackedCurvesWindow::spaceToScreenCoordinates (float x, float value, float depth) const
{
    // Flat: value 0 sits at mid height, 1 at 5 % and -1 at 95 % of the height.
    float fraction = value * -0.45f + 0.5f;
    if (threeD)
    {
        const auto d = static_cast<float> (curvesDrawn);
        // Stacked: with 4 curves drawn, value 0 lies at 5/6 of the height at depth 1 and at 1/6 at
        // depth 0. Each curve's amplitude shrinks to 0.38 / 4.
        fraction = value * -0.38f / d + (depth * d + 1.0f) / (d + 2.0f);
    }
    return {x * static_cast<float> (getWidth()), fraction * static_cast<float> (getHeight())};
}

void StackedCurvesWindow::addWaveToPath (float position, juce::Path& path) const
{
    if (tableSamples == nullptr)
        return;
    const std::size_t count = curveCount;
    // Position in curve-index units: 5 curves at position 0.6 give q = 2.4, lower 2, upper 3, f =
    // 0.4 and depth 1 - 2.4 / 4 = 0.4.
    const float q = drawablePosition (position) * static_cast<float> (count - 1);
    const auto last = static_cast<int> (count - 1);
    // At position 1, q equals the last index; the min keeps rounding from stepping past the last
    // curve.
    const int lower = std::min (static_cast<int> (std::floor (q)), last);
    const int upper = std::min (static_cast<int> (std::ceil (q)), last);
    const float f = q - static_cast<float> (lower);
    // A single curve sits at mid depth, which also avoids dividing by zero.
    const float depth = count == 1 ? 0.5f : 1.0f - q / static_cast<float> (count - 1);

    const float* lowerCurve = tableSamples + static_cast<std::size_t> (lower) * samplesPerCurve;
    const float* upperCurve = tableSamples + static_cast<std::size_t> (upper) * samplesPerCurve;
    for (std::size_t j = 0; j < samplesPerCurve; ++j)
    {
        // The DSP side may write these samples at the same time, so each one is read with a load.
        float value = SharedValue::load (lowerCurve[j]) * (1.0f - f) + SharedValue::load (upperCurve[j]) * f;
        // NaN becomes 0, and infinities or wild values are bound to ±1000 so the path gets no
        // overflowing coordinate.
        value = std::isnan (value) ? 0.0f : juce::jlimit (-sampleLimit, sampleLimit, value);
        const auto point =
            spaceToScreenCoordinates (static_cast<float> (j) / static_cast<float> (samplesPerCurve), value, depth);
        if (j == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
}

void StackedCurvesWindow::setTable (const float* samples, const int* count, bool* changedFlag, bool* redraw)
{
    tableSamples = samples;
    tableSize = count;
    tableChangedFlag = changedFlag;
    redrawFlag = redraw;
    // Taken at once, so no paint reads more curves than the new table holds.
    takeCount();
    repaint();
}

void StackedCurvesWindow::takeCount()
{
    tablePath.clear();
    currentPath.clear();
    // Without a count pointer, one curve is assumed. The lower bound of 1 keeps count - 1 from
    // wrapping in addWaveToPath.
    const int count = tableSize != nullptr ? SharedValue::load (*tableSize) : 1;
    curveCount = static_cast<std::size_t> (std::max (1, count));
    curvesDrawn = std::min (curveCount, maxCurvesDrawn);
}

void StackedCurvesWindow::update()
{
    bool changed = false;
    if (tableChangedFlag != nullptr && SharedValue::load (*tableChangedFlag))
    {
        takeCount();
        // Lowered only after the count is taken, so a change the DSP side flags is not lost.
        SharedValue::store (*tableChangedFlag, false);
        changed = true;
    }
    if (positionFeedback != nullptr)
    {
        const float position = drawablePosition (SharedValue::load (*positionFeedback));
        // A new position changes only the current curve; the stack keeps its path.
        if (position != lastPosition)
        {
            currentPath.clear();
            lastPosition = position;
            changed = true;
        }
    }
    if (secondFeedback != nullptr)
    {
        const float second = SharedValue::load (*secondFeedback);
        if (second != lastSecondValue)
        {
            // The curves depend on the second value, so both paths are rebuilt.
            tablePath.clear();
            currentPath.clear();
            lastSecondValue = second;
            changed = true;
        }
    }
    if (redrawFlag != nullptr && SharedValue::load (*redrawFlag))
    {
        tablePath.clear();
        currentPath.clear();
        SharedValue::store (*redrawFlag, false);
        changed = true;
    }
    if (changed)
        repaint();
}

void StackedCurvesWindow::setVisualisationMode (bool stacked)
{
    threeD = stacked;
    // The raised flag makes the next update clear both paths, which are then rebuilt in the new
    // mode.
    if (tableChangedFlag != nullptr)
        SharedValue::store (*tableChangedFlag, true);
}

void StackedCurvesWindow::paintStack (juce::Graphics& g)
{
    if (tableSamples == nullptr)
        return;
    if (tablePath.isEmpty())
    {
        // Evenly spaced positions: 4 curves drawn give a step of 1/3. With a single curve, a step
        // of 2 draws only position 0.
        const float step = curvesDrawn == 1 ? 2.0f : 1.0f / static_cast<float> (curvesDrawn - 1);
        for (float p = 0.0f; p <= 1.0f; p += step)
            addWaveToPath (p, tablePath);
    }
    g.setColour (mainColour);
    g.strokePath (tablePath, juce::PathStrokeType (CommonLookAndFeel::getLineWidth()));
}

void StackedCurvesWindow::paintCurrentWave (juce::Graphics& g)
{
    if (tableSamples == nullptr)
        return;
    if (currentPath.isEmpty())
        addWaveToPath (lastPosition, currentPath);
    g.setColour (juce::Colours::white);
    g.strokePath (currentPath, juce::PathStrokeType (CommonLookAndFeel::getLineWidth() * 1.5f));
}

void StackedCurvesWindow::paintFrame (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), CommonLookAndFeel::getRectLineWidth());
}

void StackedCurvesWindow::resized()
{
    // The cached paths are in the old size's coordinates.
    tablePath.clear();
    currentPath.clear();
}

void StackedCurvesWindow::mouseDown (const juce::MouseEvent& e)
{
    // Right clicks are left to the container's delegate.
    if (isRightClick (e))
        return;
    // The transaction opens before the first assignment, so the press and its drags make one undo
    // step.
    HostParameterAssignment::beginUndoTransaction (treeState);
    setFromMouse (e);
}

void StackedCurvesWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (! isRightClick (e))
        setFromMouse (e);
}

void StackedCurvesWindow::setFromMouse (const juce::MouseEvent& e)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // A zero size would divide by zero below.
    if (width <= 0.0f || height <= 0.0f)
        return;
    if (positionHostParameter != nullptr)
        HostParameterAssignment::assign (*positionHostParameter, (1.0f - e.position.y / height) * 100.0f);
    if (secondHostParameter != nullptr)
        HostParameterAssignment::assign (*secondHostParameter, e.position.x * 200.0f / width - 100.0f);
}
