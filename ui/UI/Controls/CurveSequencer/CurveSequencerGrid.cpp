/*
 * Draws the value lines with their labels, the step dividers and the frame over the steps in
 * `steps`, and turns left-button presses and drags into edits of those steps. mouseDown records
 * whether the press is in the footer zone and which step it hit, opens an undo transaction, then
 * runs mouseDrag once so that a press alone edits. mouseDrag either writes a value to the step
 * under the pointer or copies the pressed step's curve mode onto it. mouseUp cycles the mode when
 * a footer press is released over the same step. Both paint and the drag's snapping place lines
 * through displayedValue, so snapping lands on the drawn positions.
 */
#include "CurveSequencerGrid.h"

#include "CurveSequencerStep.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include <algorithm>
#include <cmath>

namespace
{
// Seven lines at 1, 3/4, 2/3, 1/2, 1/3, 1/4 and 0, all at alpha 0.4 with labels above. The
// constructor does not set singleStroke, so until setLines runs it stays false and paint strokes
// each line separately.
std::vector<CurveSequencerGrid::Line> defaultLines()
{
    return {{1.0f, "1", false, 0.4f},          {0.75f, "3/4", false, 0.4f}, {0.6666667f, "2/3", false, 0.4f},
            {0.5f, "1/2", false, 0.4f},        {0.33333334f, "1/3", false, 0.4f}, {0.25f, "1/4", false, 0.4f},
            {0.0f, "0", false, 0.4f}};
}

// White at 0.8 × alpha, so alpha 0.4 gives 0.32. Grey replaces the alpha with a flat 0.1 whatever
// the line's own alpha.
juce::Colour lineColour (float alpha, bool grey)
{
    const auto colour = juce::Colours::white.withAlpha (0.8f * alpha);
    return grey ? colour.withAlpha (0.1f) : colour;
}
} // namespace

CurveSequencerGrid::CurveSequencerGrid() : lines (defaultLines())
{
    // Labels are created in line order, so labels[i] always belongs to lines[i].
    for (const auto& line : lines)
        addLabel (line.label);
}

CurveSequencerGrid::~CurveSequencerGrid() = default;

void CurveSequencerGrid::addLabel (const juce::String& text)
{
    // Added hidden: placeLabel shows a label only once paint has positioned it. Labels ignore
    // clicks so that presses over them still reach the grid.
    auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
    label->setFont (font);
    label->setJustificationType (juce::Justification::right);
    label->setInterceptsMouseClicks (false, false);
    label->setText (text, juce::dontSendNotification);
    addChildComponent (*label);
    labels.push_back (std::move (label));
}

void CurveSequencerGrid::setLength (int newLength)
{
    length = newLength;
    repaint();
}

void CurveSequencerGrid::setAmount (float newAmount)
{
    amount = newAmount;
    repaint();
}

void CurveSequencerGrid::setLines (const std::vector<Line>& newLines)
{
    // Guards the case where the grid's own lines are passed in, which only refreshes the labels.
    if (&newLines != &lines)
        lines = newLines;
    // Labels are never removed, so surplus labels left over from a longer list are blanked here
    // instead.
    for (auto& label : labels)
        label->setText ({}, juce::dontSendNotification);
    while (labels.size() < lines.size())
        addLabel ({});

    // Set only when every alpha equals the first one. An empty list leaves it true, and paint then
    // strokes nothing.
    singleStroke = true;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].alpha != lines.front().alpha)
            singleStroke = false;
        labels[i]->setText (lines[i].label, juce::dontSendNotification);
    }
    repaint();
}

float CurveSequencerGrid::curveHeight() const
{
    // The height above the footer zone, for example 0.88 × 200 = 176 pixels.
    return shapeRatio * static_cast<float> (getHeight());
}

float CurveSequencerGrid::displayedValue (float lineValue) const
{
    return referenceValue + (lineValue - referenceValue) / std::max (amount, 0.01f);
}

bool CurveSequencerGrid::isTouchingFooter (juce::Point<int> position) const
{
    // The comparison is strict, so the row exactly at curveHeight still counts as curve area.
    return static_cast<float> (position.y) > curveHeight();
}

int CurveSequencerGrid::getTouchIndex (juce::Point<int> position) const
{
    // Clamps to the steps that are both active and present.
    const int last = std::min (length, static_cast<int> (steps.size())) - 1;
    // Also returns 0 when there are no steps, so callers must check `steps` themselves before
    // indexing.
    if (getWidth() <= 0 || last < 0)
        return 0;
    // For example, length 8, width 400 and x 130 give floor(2.6) = 2. The clamp maps a pointer
    // left of the grid to 0 and one right of it to `last`.
    const float column = std::floor (static_cast<float> (length) * static_cast<float> (position.x) /
                                     static_cast<float> (getWidth()));
    return static_cast<int> (juce::jlimit (0.0f, static_cast<float> (last), column));
}

Parameter* CurveSequencerGrid::getParameterForTouchEvent (const juce::MouseEvent& event) const
{
    if (steps.empty())
        return nullptr;
    // The event may come from another component, so its position is converted into grid
    // coordinates first.
    const auto position = getLocalPoint (event.eventComponent, event.getPosition());
    const auto& step = *steps[static_cast<std::size_t> (getTouchIndex (position))];
    // parameters[1] is null for a step without a curve parameter.
    return isTouchingFooter (position) ? step.parameters[1] : step.parameters[0];
}

void CurveSequencerGrid::mouseDown (const juce::MouseEvent& event)
{
    // Remembered for the whole gesture, so that drag and release events that no longer report the
    // right button still edit nothing.
    rightGesture = isRightClick (event);
    if (rightGesture || steps.empty())
        return;
    // Opened before mouseDrag writes, so the press and its whole drag form one undo step.
    HostParameterAssignment::beginUndoTransaction (treeState);

    mouseDownPosition = event.getPosition();
    touchingFooter = isTouchingFooter (mouseDownPosition);
    touchIndex = getTouchIndex (mouseDownPosition);
    // Makes the press itself set the value. In the footer zone it changes nothing, because the
    // step under the pointer is the pressed step.
    mouseDrag (event);
}

void CurveSequencerGrid::mouseDrag (const juce::MouseEvent& event)
{
    // touchIndex is below zero only before the first left press; mouseUp never resets it.
    if (rightGesture || isRightClick (event) || touchIndex < 0)
        return;
    const auto position = event.getPosition();
    auto& step = *steps[static_cast<std::size_t> (getTouchIndex (position))];

    if (touchingFooter)
    {
        // The source is the step where the press began, not the step under the pointer now.
        const auto& source = *steps[static_cast<std::size_t> (touchIndex)];
        if (&step != &source)
            step.setCurve (static_cast<CurveSequencerStepFooter::CurveMode> (source.curve.load()));
        return;
    }

    const float s = curveHeight();
    // For example, s = 176 and y = 44 give (176 − 44) / 176 = 0.75. Above the grid the value
    // clamps to 1, and in the footer zone to 0.
    float v = s > 0.0f ? juce::jlimit (0.0f, 1.0f, (s - static_cast<float> (position.y)) / s) : 0.0f;
    if (snap)
    {
        // Snaps to where the lines are drawn, so that a zoomed grid snaps to what the user sees.
        float candidate = 1.0f;
        // Only lines closer than 1 can win. With no lines the value becomes 1. Ties keep the
        // earlier line, because the comparison is strict.
        float best = 1.0f;
        for (const auto& line : lines)
        {
            // With v = 0.7 and lines at 0.75 and 0.6667, the distances are 0.05 and 0.033, so the
            // value snaps to 0.6667.
            const float d = displayedValue (line.value);
            if (std::abs (v - d) < best)
            {
                candidate = d;
                best = std::abs (v - d);
            }
        }
        v = candidate;
    }
    step.setValue (v);
}

void CurveSequencerGrid::mouseUp (const juce::MouseEvent& event)
{
    // Evaluated before rightGesture is cleared, so the release that ends a right gesture is also
    // ignored.
    const bool ignore = rightGesture || isRightClick (event) || touchIndex < 0;
    rightGesture = false;
    // Cycles the mode only on a click: a footer drag released over another step has already copied
    // the mode instead.
    if (! ignore && touchingFooter && getTouchIndex (event.getPosition()) == touchIndex)
    {
        auto& step = *steps[static_cast<std::size_t> (touchIndex)];
        const int mode = step.curve.load();
        // The cycle runs 0 → 1 → 2 → 3 → 4 → 0. A mode below 0 moves up by one, and any mode of 4
        // or above returns to flat.
        step.setCurve (static_cast<CurveSequencerStepFooter::CurveMode> (
            mode < CurveSequencerStepFooter::CurveSmooth ? mode + 1 : CurveSequencerStepFooter::CurveFlat));
    }
    if (! ignore)
        touchingFooter = false;
}

void CurveSequencerGrid::resized()
{
    // The label font is 6% of the grid height, for example 12 for a height of 200. addLabel also
    // uses this font for labels created later.
    font = Torvik::getFontLight().withHeight (0.06f * static_cast<float> (getHeight()));
    for (auto& label : labels)
        label->setFont (font);
}

void CurveSequencerGrid::placeLabel (juce::Label& label, float y, bool below)
{
    const float fontHeight = label.getFont().getHeight();
    // The box is two font heights tall. Above the line, a font height of 12 and y = 100 give a box
    // from 82 to 106; below the line, the box starts at y.
    const int top = below ? static_cast<int> (y) : static_cast<int> (y - 1.5f * fontHeight);
    label.setBounds (0, top, getWidth(), static_cast<int> (2.0f * fontHeight));
    label.setVisible (true);
}

void CurveSequencerGrid::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    const float s = curveHeight();

    juce::Path collected;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        auto& label = *labels[i];
        // Display value 1 sits at the top, and display value 0 sits on the footer border. For
        // example, 0.5 with s = 176 gives y = 88.
        const float y = (1.0f - displayedValue (line.value)) * s;
        // Only lines pushed below the curve area are hidden. Lines zoomed above the top still get
        // a negative y and are clipped by the component.
        if (y > s)
        {
            label.setVisible (false);
            continue;
        }
        // Lines of equal alpha are collected into one path and drawn with a single stroke call.
        if (singleStroke)
        {
            collected.startNewSubPath (0.0f, y);
            collected.lineTo (w, y);
        }
        else
        {
            juce::Path single;
            single.startNewSubPath (0.0f, y);
            single.lineTo (w, y);
            g.setColour (lineColour (line.alpha, isGrey));
            g.strokePath (single, juce::PathStrokeType (0.5f));
        }
        // Label bounds are set during each paint, so labels follow changes of zoom, length and
        // size.
        placeLabel (label, y, line.labelBelow);
    }
    if (singleStroke && ! lines.empty())
    {
        g.setColour (lineColour (lines.front().alpha, isGrey));
        g.strokePath (collected, juce::PathStrokeType (0.5f));
    }

    juce::Path frame;
    // Dividers at i × w / length; length 4 and width 400 give 0, 100, 200 and 300. The right edge
    // comes from drawRect, and length 0 draws no dividers.
    for (int i = 0; i < length; ++i)
    {
        const float x = static_cast<float> (i) * w / static_cast<float> (length);
        frame.startNewSubPath (x, 0.0f);
        frame.lineTo (x, h);
    }
    // The border between the curve area and the footer zone.
    frame.startNewSubPath (0.0f, s);
    frame.lineTo (w, s);

    const float thickness = CommonLookAndFeel::getRectLineWidth();
    g.setColour (isGrey ? juce::Colours::white.withAlpha (0.4f) : juce::Colours::white);
    g.strokePath (frame, juce::PathStrokeType (thickness));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), thickness);
}
