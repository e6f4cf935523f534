/*
 * Draws a compressor's static curve from five polled float sources and turns mouse drags into
 * changes of two host parameters. update reads each source into a cached field and repaints only
 * when one of them changed. paint draws the diagonal, then the curve that curvePath builds, then
 * shades the area under that curve according to the cached level. mouseDown records the drag start
 * and both parameters' normalised values, and mouseDrag needs them because it applies its offsets
 * relative to them.
 */
#include "CompressorWindow.h"

#include "Common/SharedValue.h"
#include "CompressorDrawing.h"
#include "UI/Controls/HostParameterAssignment.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Reads a source into field in the range the curve can draw; true when the field changed. */
bool poll (const float* source, float& field, float low, float high)
{
    const float v = CompressorDrawing::drawable (SharedValue::load (*source), low, high, 0.0f);
    if (v == field)
        return false;
    field = v;
    return true;
}
} // namespace

void CompressorWindow::update()
{
    // Only thresholdSource is checked, so the other four sources must be set whenever it is.
    if (thresholdSource == nullptr)
        return;
    bool changed = poll (thresholdSource, threshold, -60.0f, 0.0f);
    // poll is called before the || so every source is read, even after an earlier one changed.
    changed = poll (slopeSource, slope, 0.0f, 1.0f) || changed;
    changed = poll (kneeSource, knee, 0.0f, 60.0f) || changed;
    changed = poll (levelSource, level, -1.0e6f, 1.0e6f) || changed;
    changed = poll (makeupGainSource, makeupGain, -60.0f, 60.0f) || changed;
    if (changed)
        repaint();
}

juce::Path CompressorWindow::curvePath() const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Levels are normalised to 0..1 of the 60 dB scale. For example, threshold −30, knee 6, slope
    // 0.5 and make-up 0 give t 0.5 and k 0.1: the unity line runs from (0, h) to (0.4w, 0.6h), the
    // knee bends through the control point (0.5w, 0.5h) to (0.6w, 0.45h), and the last segment
    // ends at (w, 0.25h), rising half as fast.
    const float t = (threshold + 60.0f) / 60.0f;
    const float k = knee / 60.0f;
    // Make-up gain lifts every point by the same height; 6 dB is a tenth of h.
    const float o = makeupGain * h / 60.0f;
    juce::Path p;
    p.startNewSubPath (0.0f, h - o);
    p.lineTo ((t - k) * w, (1.0f - (t - k)) * h - o);
    p.quadraticTo (t * w, (1.0f - t) * h - o, (t + k) * w, ((1.0f - t) - slope * k) * h - o);
    p.lineTo (w, (1.0f - t) * (1.0f - slope) * h - o);
    return p;
}

void CompressorWindow::paint (juce::Graphics& g)
{
    CompressorDrawing::paintDiagonal (g, getLocalBounds(), juce::Colours::white);
    paintCurve (g);
}

void CompressorWindow::paintCurve (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    auto curve = curvePath();
    g.setColour (mainColour);
    g.strokePath (curve, juce::PathStrokeType (CommonLookAndFeel::getLineWidth()));
    // The curve is closed down the right and bottom edges so that the clip below covers only the
    // area under it.
    curve.lineTo (w, h);
    curve.lineTo (0.0f, h);
    curve.closeSubPath();
    CompressorDrawing::paintFrame (g, getLocalBounds(), 1.0f);

    g.reduceClipRegion (curve);
    // Traced: a level of 60 gives 1.5 × 0.5 = 0.75 and f 0.25, which shades a quarter of the
    // width. Levels up to about 46.7 give f 0, and levels of 100 or more shade the full width.
    const double f = 1.0 - std::clamp (1.5 * (1.0 + (static_cast<double> (level) - 20.0) / -80.0), 0.0, 1.0);
    if (static_cast<float> (f) > 0.01f)
    {
        g.setColour (mainColour.withAlpha (0.2f));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (f) * w, h));
    }
    // The frame is drawn again inside the curve's clip so that it sits on top of the fill.
    CompressorDrawing::paintFrame (g, getLocalBounds(), 1.0f);
}

void CompressorWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    HostParameterAssignment::beginUndoTransaction (treeState);
    dragStart = event.getPosition();
    // The drag works in 0..1 from these start values. A missing parameter starts at 0 and is never
    // written.
    firstStart = firstParameter != nullptr ? firstParameter->convertTo0to1 (firstParameter->get()) : 0.0f;
    secondStart = secondParameter != nullptr ? secondParameter->convertTo0to1 (secondParameter->get()) : 0.0f;
}

void CompressorWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    const int w = getWidth();
    const int h = getHeight();
    // This is the view's diagonal. It is zero only for an empty view, which the next check rejects
    // to avoid dividing by zero.
    const float d = std::sqrt (static_cast<float> (w * w + h * h));
    if (d <= 0.0f)
        return;
    const auto at = event.getPosition();
    // x − y grows along the drawn diagonal (bottom-left to top-right) and x + y grows across it.
    // On a 100 × 100 view a drag of (+10, −10) gives a 0.1 and b 0, while (+10, +10) gives a 0 and
    // b 0.2, because b divides by half the diagonal.
    const float a = 0.7071f * static_cast<float> ((at.x - at.y) - (dragStart.x - dragStart.y)) / d;
    const float b = 0.7071f * static_cast<float> ((at.x + at.y) - (dragStart.x + dragStart.y)) / (d * 0.5f);
    if (firstParameter != nullptr)
        HostParameterAssignment::assign (*firstParameter,
                                         firstParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, firstStart + a)));
    if (secondParameter != nullptr)
        HostParameterAssignment::assign (*secondParameter,
                                         secondParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, secondStart + b)));
}
