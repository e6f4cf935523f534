/*
 * Paints the strip under a step: a fill in the step's colour, then a white icon chosen from the
 * atomic curveMode that the step writes. Every icon fits a box between a quarter and three
 * quarters of the strip's height, centred across its width. The linear and smooth icons add
 * half-circle ends from addEndArcs, marking curves that lead on into the next step.
 */
#include "CurveSequencerStepFooter.h"

#include <algorithm>

namespace
{
/** A half circle of radius r bulging left around the left point and one bulging right around the right point:
    the ends of the icons whose curve leads on into the next step. */
void addEndArcs (juce::Path& icon, juce::Point<float> left, juce::Point<float> right, float r)
{
    const float pi = juce::MathConstants<float>::pi;
    // Each arc starts a new subpath at its own first point, the top of the left circle and the
    // bottom of the right one, so no line joins it to earlier segments.
    icon.startNewSubPath (left.x, left.y - r);
    // In JUCE angles, 0 to −π runs from the top through the left side to the bottom of the circle.
    icon.addCentredArc (left.x, left.y, r, r, 0.0f, 0.0f, -pi);
    icon.startNewSubPath (right.x, right.y + r);
    // π down to 0 runs from the bottom through the right side to the top of the circle.
    icon.addCentredArc (right.x, right.y, r, r, 0.0f, pi, 0.0f);
}
} // namespace

CurveSequencerStepFooter::CurveSequencerStepFooter() = default;

void CurveSequencerStepFooter::setColor (juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void CurveSequencerStepFooter::setIsGrey (bool grey)
{
    isGrey = grey;
    repaint();
}

void CurveSequencerStepFooter::resized()
{
    juce::Component::resized();
}

void CurveSequencerStepFooter::paint (juce::Graphics& g)
{
    g.fillAll (isGrey ? colour.withAlpha (0.2f) : colour);
    paintButton (g);
}

void CurveSequencerStepFooter::paintButton (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    const float top = 0.25f * h;
    const float bottom = h - top;
    // For example, w = 40 and h = 24 give a box from 6 to 18, an icon width of min(20, 18) = 18,
    // left at 11 and r = 3.6.
    const float iconWidth = std::min (0.5f * w, 1.5f * (bottom - top));
    const float left = (w - iconWidth) * 0.5f;
    const float right = left + iconWidth;
    const float r = iconWidth / 5.0f;
    const float middle = (top + bottom) * 0.5f;

    juce::Path icon;
    switch (curveMode.load())
    {
        case CurveFlat:
            // Flat is drawn as a bracket: up, across at the top, and down again.
            icon.startNewSubPath (left, bottom);
            icon.lineTo (left, top);
            icon.lineTo (right, top);
            icon.lineTo (right, bottom);
            break;
        case CurveLinear:
            addEndArcs (icon, {left, middle}, {right, middle}, r);
            icon.startNewSubPath (right, middle);
            icon.lineTo (left, middle);
            break;
        case CurveRampUp:
            icon.startNewSubPath (left, bottom);
            icon.lineTo (right, top);
            break;
        case CurveRampDown:
            icon.startNewSubPath (left, top);
            icon.lineTo (right, bottom);
            break;
        case CurveSmooth:
            // The smooth icon rises from bottom-left to top-right along the same half-cosine curve
            // that the step draws.
            addEndArcs (icon, {left, bottom}, {right, top}, r);
            icon.startNewSubPath (left, bottom);
            for (int i = 0; i <= 10; ++i)
            {
                const float t = static_cast<float> (i) / 10.0f;
                icon.lineTo (left + t * iconWidth, bottom + (top - bottom) * halfCosine (t));
            }
            icon.lineTo (right, top);
            break;
        default:
            // Unknown modes return before setting a colour, so only the fill shows.
            return;
    }

    g.setColour (isGrey ? juce::Colours::white.withAlpha (0.4f) : juce::Colours::white);
    g.strokePath (icon, juce::PathStrokeType (CommonLookAndFeel::getLineWidth()));
}
