/*
 * Draws the static curve of a two-threshold dynamics processor. The owner writes target values
 * into the public fields, and update copies each into its current counterpart, repainting on any
 * change. paint builds the path from the current values only, so targets written between updates
 * are not drawn until the next update. The peak shading also depends on the flag named by the
 * constructor's pointer.
 */
#include "DoubleCompressorWindow.h"

#include "Common/SharedValue.h"
#include "CompressorDrawing.h"

#include <algorithm>
#include <cmath>

float clipHigh (float a, float b)
{
    return std::max (a, b);
}

float clipLow (float a, float b)
{
    return std::min (a, b);
}

namespace
{
/** Copies value into drawn when they differ (a NaN always does); true when it did. */
bool takeOver (float value, float& drawn)
{
    // A NaN never equals itself, so it is copied and reported as a change on every call.
    if (! std::isnan (value) && value == drawn)
        return false;
    drawn = value;
    return true;
}
} // namespace

DoubleCompressorWindow::DoubleCompressorWindow (const bool* showPeak) : peakVisible (showPeak) {}

void DoubleCompressorWindow::update()
{
    // Each takeOver runs before the || so all fields are copied, even after an earlier change.
    bool changed = takeOver (aboveThreshold, currentAboveThreshold);
    changed = takeOver (aboveSlope, currentAboveSlope) || changed;
    changed = takeOver (belowThreshold, currentBelowThreshold) || changed;
    changed = takeOver (belowSlope, currentBelowSlope) || changed;
    if (peakBuffer != nullptr)
        changed = takeOver (CompressorDrawing::drawable (SharedValue::load (*peakBuffer), -60.0f, 0.0f, -60.0f),
                            currentPeak) ||
                  changed;
    changed = takeOver (kneeValue, currentKnee) || changed;
    if (changed)
        repaint();
}

juce::Path DoubleCompressorWindow::curvePath() const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Example: lower threshold −30, knee 6 and lower slope 2 give bt 0.5 and k 0.1. The path
    // starts at (0, 1.5h), below the view, and reaches (0.4w, 0.7h), falling two heights per
    // width.
    const float at = (currentAboveThreshold + 60.0f) / 60.0f;
    const float bt = (currentBelowThreshold + 60.0f) / 60.0f;
    const float k = currentKnee / 60.0f;
    const float aS = currentAboveSlope;
    const float bS = currentBelowSlope;
    // mx, my is the midpoint between the end of the lower knee and the start of the upper knee.
    // The min and max below stop both knees at that point when the thresholds are closer than two
    // knee widths. With both thresholds at −30 the knees meet at (0.5w, 0.5h); with −30 and −12
    // the midpoint goes unused.
    const float mx = ((at - k) * w + (bt + k) * w) / 2.0f;
    const float my = ((1.0f - bt - k) * h + (1.0f - at + k) * h) / 2.0f;

    juce::Path p;
    p.startNewSubPath (0.0f, (1.0f - bt * (1.0f - bS)) * h);
    p.lineTo ((bt - k) * w, (1.0f - bt + bS * k) * h);
    p.quadraticTo (bt * w, (1.0f - bt) * h, std::min (mx, (bt + k) * w), std::max (my, (1.0f - bt - k) * h));
    p.lineTo (std::max (mx, (at - k) * w), std::min (my, (1.0f - at + k) * h));
    p.quadraticTo (at * w, (1.0f - at) * h, (at + k) * w, (1.0f - at - aS * k) * h);
    p.lineTo (w, (1.0f - aS) * (1.0f - at) * h);
    return p;
}

void DoubleCompressorWindow::paint (juce::Graphics& g)
{
    CompressorDrawing::paintDiagonal (g, getLocalBounds(), juce::Colours::white.withAlpha (isGrey ? 0.4f : 1.0f));
    paintCurve (g);
}

void DoubleCompressorWindow::paintCurve (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float frameAlpha = isGrey ? 0.4f : 1.0f;
    auto curve = curvePath();
    // Greying halves the curve's alpha, while the diagonal and frame drop to 0.4.
    g.setColour (mainColour.withMultipliedAlpha (isGrey ? 0.5f : 1.0f));
    g.strokePath (curve, juce::PathStrokeType (CommonLookAndFeel::getLineWidth()));
    curve.lineTo (w, h);
    curve.lineTo (0.0f, h);
    curve.closeSubPath();
    CompressorDrawing::paintFrame (g, getLocalBounds(), frameAlpha);
    g.reduceClipRegion (curve);

    if (peakVisible != nullptr && *peakVisible)
    {
        // On −60..0 this reduces to f = 1 + peak / 60. A peak of −30 shades half the width, 0
        // shades all of it, and a peak at or below about −59.4 shades nothing.
        const double f = 1.0 - std::clamp (1.0 + (static_cast<double> (currentPeak) + 60.0) / -60.0, 0.0, 1.0);
        if (f > 0.01)
        {
            g.setColour (mainColour.withAlpha (0.2f));
            g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (f) * w, h));
        }
    }
    // The frame is drawn again inside the clip so that it sits over the fill.
    CompressorDrawing::paintFrame (g, getLocalBounds(), frameAlpha);
}
