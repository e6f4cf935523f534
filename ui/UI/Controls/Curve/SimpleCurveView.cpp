/*
 * Draws a curve tension as its curve and edits it by dragging. The tension lives only in the host
 * parameter and tension() reads it each time, so setValue and setUseNegativeCurve just raise
 * needsRepaint. update, on the editor tick, polls the kernel's dot and modulation floats through
 * SharedValue and repaints when anything changed. paint strokes the main and modulated curves with
 * curvePath and places each dot with invertSigmoid so that it lies on the curve.
 */
#include "SimpleCurveView.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/SharedValue.h"

#include <algorithm>
#include <cmath>

namespace
{
/** The formulas degenerate at a tension of ±1. */
constexpr float tensionLimit = 0.999f;
} // namespace

float SimpleCurveView::usableTension (float v)
{
    // Clamps to ±0.999, so 1.5 gives 0.999 and -2 gives -0.999. NaN fails both comparisons and
    // gives 0.
    return v >= -tensionLimit ? std::min (v, tensionLimit) : (v < 0.0f ? -tensionLimit : 0.0f);
}

float SimpleCurveView::sigmoid (float x, float v)
{
    // s(0) = 0 and s(1) = (1 - v) / (1 - v) = 1. With v = 0.5, s(0.5) = 0.25, so positive tension
    // sags below the diagonal; with v = -0.5 it is 0.75, above it.
    return (x - x * v) / (1.0f + v - 2.0f * v * std::abs (x));
}

float SimpleCurveView::invertSigmoid (float y, float v)
{
    // Undoes sigmoid: with v = 0.5, y = 0.25 gives 0.375 / 0.75 = 0.5.
    return (v + 1.0f) * y / (2.0f * v * std::abs (y) + 1.0f - v);
}

void SimpleCurveView::setValue (float)
{
    needsRepaint = true;
}

void SimpleCurveView::setUseNegativeCurve (bool negative)
{
    useNegativeCurve = negative;
    needsRepaint = true;
}

void SimpleCurveView::setFeedbackValuesCount (std::size_t count)
{
    feedbackValuesCount = std::min (count, maxDots);
}

void SimpleCurveView::setDotValues (float* values, std::size_t length)
{
    // A zero length drops the pointer, so update and paint only test for null.
    dotValues = length > 0 ? values : nullptr;
    dotValuesLength = dotValues != nullptr ? length : 0;
}

float SimpleCurveView::tension() const
{
    return hostParameter != nullptr ? HostParameterAssignment::plainValue (*hostParameter) : 0.0f;
}

void SimpleCurveView::update()
{
    if (dotValues != nullptr)
    {
        const auto count = std::min ({feedbackValuesCount, dotValuesLength, maxDots});
        for (std::size_t i = 0; i < count; ++i)
        {
            const float value = SharedValue::load (dotValues[i]);
            if (value != lastDotValues[i] || std::isnan (value) || std::isnan (lastDotValues[i]))
            {
                lastDotValues[i] = value;
                needsRepaint = true;
            }
        }
    }
    if (modulationValue != nullptr)
    {
        const float value = SharedValue::load (*modulationValue);
        // NaN never equals itself, so the second test keeps a value that stays NaN from counting
        // as a change on every tick.
        if (value != lastModulationValue && ! (std::isnan (value) && std::isnan (lastModulationValue)))
        {
            lastModulationValue = value;
            // A value that is no number shows no ghost curve.
            modulatedValue = hostParameter == nullptr || ! std::isfinite (value)
                                 ? tension()
                                 : hostParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, value));
            needsRepaint = true;
        }
    }
    // exchange reads and clears in one step, so a flag the audio thread raises after it stays set
    // for the next tick.
    if (needsRepaint.exchange (false))
        repaint();
}

juce::Path SimpleCurveView::curvePath (juce::Rectangle<float> area, float curveTension) const
{
    const float v = usableTension (curveTension);
    const bool bipolar = useNegativeCurve.load();
    const float k = bipolar ? 0.5f : 1.0f;
    juce::Path path;
    path.startNewSubPath (area.getX(), area.getHeight());
    for (int i = 0; i < 100; ++i)
    {
        const float t = static_cast<float> (i) / 100.0f;
        // Bipolar mode samples s over x = 2t - 1 and k = 0.5 halves the scale. At t = 0.5, s = 0
        // sits at mid-height, s = 1 at the top and s = -1 at the bottom.
        const float s = sigmoid (bipolar ? 2.0f * t - 1.0f : t, v);
        path.lineTo (area.getX() + t * area.getWidth(), area.getY() + (1.0f - s) * k * area.getHeight());
    }
    // The samples stop at t = 0.99, and this line closes the curve at the top-right corner.
    path.lineTo (area.getRight(), area.getY());
    return path;
}

void SimpleCurveView::paintCurve (juce::Graphics& g, juce::Rectangle<float> area, float curveTension, float alpha,
                                  bool isMainCurve)
{
    const float thickness = isMainCurve && isMouseOver ? 2.2f : 1.8f;
    g.setColour (mainColour.withAlpha (isGrey ? 0.1f : alpha));
    g.strokePath (curvePath (area, curveTension),
                  juce::PathStrokeType (CommonLookAndFeel::getLineWidth() * thickness, juce::PathStrokeType::curved,
                                        juce::PathStrokeType::rounded));
}

void SimpleCurveView::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto area = getLocalBounds().toFloat();
    const float v = tension();
    paintCurve (g, area, v, 0.5f, true);
    if (modulationValue != nullptr && modulatedValue != v)
        paintCurve (g, area, modulatedValue, 0.2f, false);

    if (dotValues != nullptr)
    {
        g.setColour (isGrey ? mainColour.withAlpha (0.4f) : mainColour);
        const float d = 5.0f * CommonLookAndFeel::getLineWidth();
        const bool bipolar = useNegativeCurve.load();
        const float curve = usableTension (v);
        const auto count = std::min ({feedbackValuesCount, dotValuesLength, maxDots});
        for (std::size_t i = 0; i < count; ++i)
        {
            const float e = lastDotValues[i];
            // Skips values outside -1..1, including NaN since both comparisons fail, and values
            // equal to an earlier dot, so equal values draw one dot.
            if (! (e >= -1.0f && e <= 1.0f) ||
                std::find (lastDotValues.begin(), lastDotValues.begin() + static_cast<std::ptrdiff_t> (i), e) !=
                    lastDotValues.begin() + static_cast<std::ptrdiff_t> (i))
                continue;
            const float height = bipolar ? e * 0.5f + 0.5f : e;
            // The dot's x inverts the curve at its height. Unipolar, v = 0.5 and e = 0.25 put it
            // at x = w * 0.5, y = h * 0.75.
            const float position = bipolar ? invertSigmoid (e, curve) * 0.5f + 0.5f : invertSigmoid (e, curve);
            g.fillEllipse (w * position - d / 2.0f, h * (1.0f - height) - d / 2.0f, d, d);
        }
    }

    g.setColour (isGrey ? juce::Colours::white.withAlpha (0.4f) : juce::Colours::white);
    g.drawRect (0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth());
}

void SimpleCurveView::mouseEnter (const juce::MouseEvent&)
{
    isMouseOver = true;
    needsRepaint = true;
}

void SimpleCurveView::mouseExit (const juce::MouseEvent&)
{
    isMouseOver = false;
    needsRepaint = true;
}

void SimpleCurveView::mouseDown (const juce::MouseEvent& e)
{
    if (isRightClick (e))
        return;
    HostParameterAssignment::beginUndoTransaction (valueTreeState);
    mouseDownPosition = e.getPosition();
    valueAtMouseDown = tension();
}

void SimpleCurveView::mouseDrag (const juce::MouseEvent& e)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The change is the drag's projection on the down-right diagonal, 0.7071 * (dx + dy), divided
    // by half the diagonal. In a 300 by 400 view half the diagonal is 250, so 100 right and 100
    // down adds about 0.57. A zero-sized view returns before dividing.
    const float halfDiagonal = 0.5f * std::sqrt (w * w + h * h);
    if (isRightClick (e) || hostParameter == nullptr || ! (halfDiagonal > 0.0f))
        return;
    const auto delta = (e.getPosition() - mouseDownPosition).toFloat();
    HostParameterAssignment::assign (*hostParameter, valueAtMouseDown + 0.7071f * (delta.x + delta.y) / halfDiagonal);
}

void SimpleCurveView::mouseDoubleClick (const juce::MouseEvent&)
{
    // defaultValue is already in plain units, converted in the container's attach.
    if (hostParameter != nullptr)
        HostParameterAssignment::assign (*hostParameter, defaultValue);
}
