/*
 * Lays out three markers across the view's width at their stored fractions of the sample and
 * paints the loop region and the zoom-anchor line beneath them. A marker drag arrives through
 * onValueChanged; the marker has already stored its value, so this view forwards that value to the
 * delegate by index and lays the markers out again so the dragged one follows the pointer. The
 * setters take values from outside, clamp them, lay the markers out again, and repaint only when
 * the painted shading or line can change.
 */
#include "SampleControlView.h"

#include "SampleControlViewDelegate.h"

#include <algorithm>
#include <cmath>

SampleControlView::SampleControlView (SampleControlViewDelegate* controlDelegate) : delegate (controlDelegate)
{
    setInterceptsMouseClicks (false, true);
    // Entries are taken by marker index: start is red and opens right, end is yellow and opens
    // left, loop start is orange and opens right; both arrays hold three entries, so numCursors
    // may not exceed three.
    const juce::Colour colours[] = {Torvik::red, Torvik::yellow, Torvik::orange};
    const int types[] = {SampleCursor::opensRight, SampleCursor::opensLeft, SampleCursor::opensRight};
    for (int i = 0; i < static_cast<int> (numCursors); ++i)
    {
        auto marker = std::make_unique<SampleCursor> (i, this);
        marker->mainColour = colours[i];
        marker->cursorType = types[i];
        cursors.push_back (std::move (marker));
    }
    // The start marker lies on top where markers overlap.
    for (int i = static_cast<int> (numCursors); i-- > 0;)
        addAndMakeVisible (*cursors[static_cast<std::size_t> (i)]);
}

SampleControlView::~SampleControlView() = default;

// index must be 0 to 2 and is not checked. Example: 1.3 is stored as 1.0; a NaN leaves the marker
// where it was, but the layout still runs.
void SampleControlView::setCursorValue (int index, float value)
{
    // Positions become pixels in the layout: only places in the sample are taken.
    if (std::isfinite (value))
        cursors[static_cast<std::size_t> (index)]->value = std::clamp (value, 0.0f, 1.0f);
    resized();
}

void SampleControlView::setStart (float value)
{
    // No repaint: the painted loop region depends only on end and loop start, and the start marker
    // moves through the relayout alone.
    setCursorValue (startCursor, value);
}

void SampleControlView::setEnd (float value)
{
    setCursorValue (endCursor, value);
    repaint();
}

void SampleControlView::setLoopStart (float value)
{
    setCursorValue (loopStartCursor, value);
    repaint();
}

void SampleControlView::setIsLooping (bool looping)
{
    // Only the loop-start marker is hidden; paint reads isLooping to drop the shading.
    isLooping = looping;
    cursors[loopStartCursor]->setVisible (looping);
    repaint();
}

void SampleControlView::setCrossfade (float value)
{
    // Not clamped. Example: 0.5 slants each side of the shading inward by a quarter of the loop
    // length.
    if (std::isfinite (value))
        crossfade = value;
    repaint();
}

void SampleControlView::setTouchPosition (float value)
{
    if (std::isfinite (value))
        touchPosition = value;
    repaint();
}

void SampleControlView::setIsInteracting (bool interacting)
{
    isInteracting = interacting;
    repaint();
}

void SampleControlView::onValueChanged (int index, float value)
{
    if (delegate != nullptr)
    {
        // Indices other than the three markers reach no delegate method, but they still cause a
        // relayout and a repaint.
        if (index == startCursor)
            delegate->onStartValueChanged (value);
        else if (index == endCursor)
            delegate->onEndValueChanged (value);
        else if (index == loopStartCursor)
            delegate->onLoopStartValueChanged (value);
    }
    // Moves the dragged marker to its new value, then repaints the shading that follows the end
    // and loop-start markers.
    resized();
    repaint();
}

void SampleControlView::resized()
{
    const auto width = static_cast<float> (getWidth());
    // Example: with a line width of 1, a marker is 7 pixels wide.
    const float cursorPixels = cursorWidth * CommonLookAndFeel::getLineWidth();
    for (auto& marker : cursors)
    {
        const float x = width * marker->value;
        // A marker opening left sits to the left of its position, so its body lies inside the
        // region it closes. Example: width 400, end at 0.5 gives x 200 and bounds from 193 to 200;
        // start at 0.25 gives bounds from 100 to 107.
        const float left = marker->cursorType == SampleCursor::opensLeft ? x - cursorPixels : x;
        marker->setBounds (static_cast<int> (left), 0, static_cast<int> (cursorPixels), getHeight());
    }
}

void SampleControlView::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    if (isLooping)
    {
        const float a = cursors[loopStartCursor]->value;
        const float b = cursors[endCursor]->value;
        // The shading is a trapezoid: its bottom spans the whole loop and its top is inset by fade
        // on each side. Example: width 400, loop 0.25 to 0.75, crossfade 0.5 gives fade 50, a
        // bottom from 100 to 300 and a top from 150 to 250; a crossfade of 1 narrows the top to
        // the point 200.
        const float fade = width * (b - a) * 0.5f * crossfade;
        juce::Path loop;
        loop.startNewSubPath (width * a, height);
        loop.lineTo (width * b, height);
        loop.lineTo (width * b - fade, 0.0f);
        loop.lineTo (width * a + fade, 0.0f);
        loop.closeSubPath();
        g.setColour (Torvik::blue.withAlpha (0.2f));
        g.fillPath (loop);
    }
    if (isInteracting)
    {
        const float x = width * touchPosition;
        g.setColour (Torvik::orange);
        g.drawLine (x, 0.0f, x, height, CommonLookAndFeel::getLineWidth());
    }
}
