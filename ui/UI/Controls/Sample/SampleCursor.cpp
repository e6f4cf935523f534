/*
 * Draws one marker as a bracket with a gradient, and turns a left-button drag into a fraction of
 * the parent's width. That fraction is stored in value and handed to the delegate with the
 * marker's index. The parent then lays the marker out again, so the marker never sets its own
 * bounds. mouseDown and mouseUp only toggle the white dragging highlight.
 */
#include "SampleCursor.h"

#include "SampleCursorDelegate.h"

#include <algorithm>

SampleCursor::SampleCursor (int index, SampleCursorDelegate* cursorDelegate)
    : cursorIndex (index), delegate (cursorDelegate)
{
}

void SampleCursor::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // White while dragged, so the marker being moved stands out from the other two.
    const auto colour = isDragging ? Torvik::white : mainColour;
    const bool right = cursorType == opensRight;

    juce::Path bracket;
    if (right)
    {
        bracket.startNewSubPath (width, 0.0f);
        bracket.lineTo (0.0f, 0.0f);
        bracket.lineTo (0.0f, height);
        bracket.lineTo (width, height);
    }
    else
    {
        bracket.startNewSubPath (0.0f, 0.0f);
        bracket.lineTo (width, 0.0f);
        bracket.lineTo (width, height);
        bracket.lineTo (0.0f, height);
    }
    g.setColour (colour);
    g.strokePath (bracket, juce::PathStrokeType (2.0f * CommonLookAndFeel::getLineWidth()));

    // The gradient is opaque at the bracket's closed side and fully transparent at its open side.
    // Example: a marker opening right fades from x 0 toward its right edge.
    const float opaqueX = right ? 0.0f : width;
    g.setGradientFill (
        juce::ColourGradient (colour, opaqueX, 0.0f, colour.withAlpha (0.0f), width - opaqueX, 0.0f, false));
    g.fillRect (getLocalBounds());
}

void SampleCursor::mouseDown (const juce::MouseEvent& e)
{
    // Only the left button starts a drag, matching the check in mouseDrag.
    if (! e.mods.isLeftButtonDown())
        return;
    isDragging = true;
    repaint();
}

void SampleCursor::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    // A parent of zero width would divide by zero below, so such a drag is ignored.
    if (! e.mods.isLeftButtonDown() || parent == nullptr || parent->getWidth() <= 0)
        return;
    // The pointer is read in the parent's coordinates, because this marker is laid out again at
    // each step and its own coordinates shift under the pointer. Example: parent width 400 and x
    // 100 give 0.25; x 450 is clamped to 1.0.
    const auto x = e.getEventRelativeTo (parent).getPosition().x;
    value = std::clamp (static_cast<float> (x) / static_cast<float> (parent->getWidth()), 0.0f, 1.0f);
    if (delegate != nullptr)
        delegate->onValueChanged (cursorIndex, value);
}

void SampleCursor::mouseUp (const juce::MouseEvent& e)
{
    // Only a left-button release clears the state that mouseDown set.
    if (! e.mods.isLeftButtonDown())
        return;
    isDragging = false;
    repaint();
}
