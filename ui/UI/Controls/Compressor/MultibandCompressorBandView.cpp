/*
 * Draws one band's vertical level scale and lets the mouse drag its two threshold parameters.
 * Every level, whether threshold or published, is placed through the upper threshold's 0..1
 * conversion, so 0 is the bottom edge and 1 the top. mouseMove highlights the line or lines a
 * press would move. mouseDown picks those lines and records their start values, mouseDrag applies
 * the offset from the press to those values, and mouseUp forgets them. Three flags owned by the
 * band container are read through pointers while painting.
 */
#include "MultibandCompressorBandView.h"

#include "UI/Controls/HostParameterAssignment.h"

#include <cmath>
#include <utility>

namespace
{
// Measured in the parameters' own units: a level within 3 of a threshold picks that threshold.
constexpr float pickDistance = 3.0f;
} // namespace

MultibandCompressorBandView::MultibandCompressorBandView (const bool* peakGrey, const bool* thresholdsGrey,
                                                          const bool* thresholdsShown)
    : peakIsGrey (peakGrey), thresholdsVisible (thresholdsShown),
      thresholdsAreGrey (thresholdsGrey), peakColours{Torvik::green, Torvik::white.darker (0.4f)}
{
}

void MultibandCompressorBandView::setBandTransparency (bool transparent)
{
    alpha = transparent ? 0.4f : 1.0f;
    // The default member values match the transparent case.
    greyAlpha = transparent ? 0.1f : 0.4f;
}

float MultibandCompressorBandView::normalizeDbValue (float value) const
{
    if (upperThreshold == nullptr)
        return 0.0f;
    const auto& range = upperThreshold->range;
    // Out-of-range and NaN levels are placed at the ends rather than handed to the range's conversion.
    const float limited = std::isnan (value) ? range.start : juce::jlimit (range.start, range.end, value);
    return upperThreshold->convertTo0to1 (limited);
}

float MultibandCompressorBandView::ratioToDbValue (float normalised) const
{
    if (upperThreshold == nullptr)
        return 0.0f;
    // NaN goes to the bottom of the range, and values outside 0..1 are held to its ends.
    return upperThreshold->convertFrom0to1 (std::isnan (normalised) ? 0.0f : juce::jlimit (0.0f, 1.0f, normalised));
}

bool MultibandCompressorBandView::canEdit() const
{
    // A zero height is excluded because valueAt divides by it.
    return lowerThreshold != nullptr && upperThreshold != nullptr && getHeight() > 0;
}

float MultibandCompressorBandView::valueAt (const juce::MouseEvent& event) const
{
    // y 0, the top edge, gives the end of the range; the bottom edge gives its start.
    return ratioToDbValue (1.0f - event.position.y / static_cast<float> (getHeight()));
}

MultibandCompressorBandView::Zone MultibandCompressorBandView::pick (float value) const
{
    const float u = upperThreshold->get();
    const float l = lowerThreshold->get();
    // The upper line is tested first, so when the lines are within twice pickDistance a level near
    // both picks the upper one. Example with lower −30 and upper −10: −12 and −5 pick upper, −28
    // and −40 pick lower, and −20 picks both.
    if (value > u || std::abs (value - u) < pickDistance)
        return Zone::upper;
    if (l > value || std::abs (value - l) < pickDistance)
        return Zone::lower;
    return Zone::both;
}

void MultibandCompressorBandView::mouseMove (const juce::MouseEvent& event)
{
    if (! canEdit())
        return;
    const auto zone = pick (valueAt (event));
    // For Zone::both, both lines are highlighted because a press there drags both.
    const bool upper = zone != Zone::lower;
    const bool lower = zone != Zone::upper;
    if (upper == upperHovered && lower == lowerHovered)
        return;
    upperHovered = upper;
    lowerHovered = lower;
    repaint();
}

void MultibandCompressorBandView::mouseExit (const juce::MouseEvent&)
{
    for (bool* hovered : {&upperHovered, &lowerHovered})
        if (std::exchange (*hovered, false))
            repaint();
}

void MultibandCompressorBandView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || ! canEdit())
        return;
    // The undo transaction starts before any assignment made by this drag.
    HostParameterAssignment::beginUndoTransaction (treeState);
    pressValue = valueAt (event);
    draggedParameters.clear();
    const auto zone = pick (pressValue);
    // The upper threshold is added first, so when both are dragged it is moved first in mouseDrag.
    if (zone != Zone::lower)
        draggedParameters.push_back ({upperThreshold, upperThreshold->get()});
    if (zone != Zone::upper)
        draggedParameters.push_back ({lowerThreshold, lowerThreshold->get()});
}

void MultibandCompressorBandView::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || ! canEdit())
        return;
    const float v = valueAt (event);
    for (const auto& dragged : draggedParameters)
    {
        // Every dragged parameter moves by the same offset from its own start, so dragging both
        // keeps their distance.
        HostParameterAssignment::assign (*dragged.parameter, dragged.startValue + (v - pressValue));
        // Keeps lower ≤ upper by pushing the other threshold along. With lower −30 and upper −10,
        // dragging upper down by 25 sets upper to −35 and then lower to −35.
        if (dragged.parameter == upperThreshold && lowerThreshold->get() > upperThreshold->get())
            HostParameterAssignment::assign (*lowerThreshold, upperThreshold->get());
        if (dragged.parameter == lowerThreshold && lowerThreshold->get() > upperThreshold->get())
            HostParameterAssignment::assign (*upperThreshold, lowerThreshold->get());
    }
}

void MultibandCompressorBandView::mouseUp (const juce::MouseEvent& event)
{
    // A right-button release keeps the list, just as the press and drag handlers ignore the right
    // button.
    if (! event.mods.isRightButtonDown())
        draggedParameters.clear();
}

void MultibandCompressorBandView::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth();

    if (upperThreshold != nullptr && lowerThreshold != nullptr && *thresholdsVisible)
    {
        const float nU = normalizeDbValue (upperThreshold->get());
        const float nL = normalizeDbValue (lowerThreshold->get());
        // Normalised 1 is the top, so y grows as the level falls; with h 200, nU 0.75 puts the
        // upper line at y 50.
        const float yU = (1.0f - nU) * h;
        const float yL = (1.0f - nL) * h;
        const float a = *thresholdsAreGrey ? greyAlpha : alpha;
        g.setColour (mainColour.brighter (0.4f).withAlpha (a));
        // Fills from the lower line down to the bottom, since yL + nL·h equals h.
        g.fillRect (juce::Rectangle<float> (0.0f, yL, w, nL * h));
        g.setColour (mainColour.darker (0.4f).withAlpha (a));
        // Fills from the top down to the upper line.
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, yU));
        g.setColour (juce::Colours::white.withAlpha (isGrey ? 0.5f : 1.0f));
        // Hovering doubles a line's width, except while the band is grey.
        g.drawLine (0.0f, yU, w, yU, upperHovered && ! isGrey ? 2.0f * lineWidth : lineWidth);
        g.drawLine (0.0f, yL, w, yL, lowerHovered && ! isGrey ? 2.0f * lineWidth : lineWidth);
    }

    // Levels are drawn without needing the lower threshold, but never while the band is grey.
    if (upperThreshold != nullptr && ! isGrey)
    {
        // The bar is eight line widths wide and centred horizontally.
        const float b = 8.0f * lineWidth;
        const float n = normalizeDbValue (peakValue);
        g.setColour (peakColours[*peakIsGrey ? 1 : 0]);
        // The bar rises from the bottom to the peak level.
        g.fillRect (juce::Rectangle<float> ((w - b) / 2.0f, (1.0f - n) * h, b, n * h));
        const float m = normalizeDbValue (markerValue);
        g.setColour (Torvik::orange.withAlpha (*peakIsGrey ? 0.5f : 1.0f));
        // The marker is a thin strip, two line widths tall, whose top edge sits at the marker
        // level.
        g.fillRect (juce::Rectangle<float> ((w - b) / 2.0f, (1.0f - m) * h, b, 2.0f * lineWidth));
    }

    g.setColour (juce::Colours::white);
    // The frame is drawn in every case, including when parameters are missing.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), CommonLookAndFeel::getRectLineWidth());
}
