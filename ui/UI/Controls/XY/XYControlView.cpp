/*
 * Maps pointer gestures on the pad to two normalised positions and writes them to the host
 * parameters, scaled into each ParameterSettings range. Host changes travel the other way:
 * parameterChanged converts a value back into a position through updateLocation. Changes that may
 * arrive off the message thread only raise needsRepaint, and update turns that flag into a repaint
 * on the editor tick. A left press opens one undo transaction and starts the drag, processEvent
 * moves the dot, and the release sends it back to rest unless hold is set.
 */
#include "XYControlView.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

#include <algorithm>
#include <cmath>

void XYControlView::update()
{
    // exchange reads and clears the flag in one step, so a flag raised by another thread in
    // between is not lost, and any number of changes cost one repaint per tick.
    if (needsRepaint.exchange (false))
        repaint();
}

void XYControlView::updateValue (float location, juce::RangedAudioParameter* hostParameter,
                                 const ParameterSettings* settings)
{
    if (hostParameter == nullptr || settings == nullptr)
        return;
    // Example: min 20, max 200 and location 0.5 write 20 + 0.5 × 180 = 110.
    HostParameterAssignment::assign (*hostParameter, settings->min + location * (settings->max - settings->min));
}

void XYControlView::updateLocation (float value, std::atomic<float>* location, const ParameterSettings* settings)
{
    if (location == nullptr || settings == nullptr || ! std::isfinite (value))
        return;
    const float span = settings->max - settings->min;
    // A zero-width range stores 0. Example: min −12, max 12 and value 6 store 18 / 24 = 0.75;
    // value 24 stores 1.5, because nothing clamps it here.
    location->store (span != 0.0f ? (value - settings->min) / span : 0.0f);
}

void XYControlView::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Matches on hostId, trying X first; an id that matches neither axis changes nothing.
    if (xSettings != nullptr && parameterID == xSettings->hostId)
        updateLocation (newValue, &currentX, xSettings);
    else if (ySettings != nullptr && parameterID == ySettings->hostId)
        updateLocation (newValue, &currentY, ySettings);
}

void XYControlView::initCurrentValues()
{
    // A non-finite reading leaves that axis where it was.
    if (xParameter != nullptr && std::isfinite (xParameter->getValue()))
        currentX = xParameter->getValue();
    if (yParameter != nullptr && std::isfinite (yParameter->getValue()))
        currentY = yParameter->getValue();
}

void XYControlView::setHold (bool shouldHold)
{
    hold = shouldHold;
    // Releasing hold writes both parameters even when no gesture is in progress.
    if (! shouldHold)
        returnToRest();
}

void XYControlView::returnToRest()
{
    // The stored position is set directly, so the dot moves without waiting for the host to report
    // the new values.
    currentX = restX;
    currentY = restY;
    updateValue (restX, xParameter, xSettings);
    updateValue (restY, yParameter, ySettings);
}

void XYControlView::processEvent (const juce::MouseEvent& e)
{
    // An empty pad has no position to map the pointer to.
    if (! isDragging || getWidth() <= 0 || getHeight() <= 0)
        return;
    // Example: width 200 and e.x 50 give x 0.25; height 100 and e.y 25 give y 0.75, since y is
    // flipped. A pointer outside the pad clamps to 0 or 1.
    const float x = juce::jlimit (0.0f, 1.0f, static_cast<float> (e.x) / static_cast<float> (getWidth()));
    const float y = juce::jlimit (0.0f, 1.0f, 1.0f - static_cast<float> (e.y) / static_cast<float> (getHeight()));
    currentX = x;
    currentY = y;
    updateValue (x, xParameter, xSettings);
    updateValue (y, yParameter, ySettings);
    // Repaints at once, because gestures run on the message thread.
    repaint();
}

void XYControlView::mouseEnter (const juce::MouseEvent&)
{
    isMouseOver = true;
    // The flag rather than a direct repaint; the dot grows from 12 to 14 line widths on the next
    // tick.
    needsRepaint = true;
}

void XYControlView::mouseExit (const juce::MouseEvent&)
{
    isMouseOver = false;
    needsRepaint = true;
}

void XYControlView::mouseDown (const juce::MouseEvent& e)
{
    // A right press starts no gesture, so later drags are ignored by the guard in processEvent.
    if (isRightClick (e))
        return;
    // The transaction opens before processEvent makes the first write, so the whole press is one
    // undo step.
    HostParameterAssignment::beginUndoTransaction (treeState);
    isDragging = true;
    processEvent (e);
}

void XYControlView::mouseDrag (const juce::MouseEvent& e)
{
    if (! isRightClick (e))
        processEvent (e);
}

void XYControlView::mouseUp (const juce::MouseEvent& e)
{
    if (! isRightClick (e) && ! hold.load())
    {
        returnToRest();
        repaint();
    }
    // Cleared after the rest write, so a pad with hideWhenIdle stops drawing its dot at the next
    // paint.
    isDragging = false;
}

void XYControlView::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const float x = currentX.load();
    const float y = currentY.load();

    if (! hideWhenIdle || isDragging)
    {
        if (showTint)
        {
            // Example: x 0.5 gives the colour alpha 0.35; jlimit covers positions outside 0..1
            // from updateLocation.
            g.fillAll (mainColour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.7f * x)));
            g.fillAll (juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, 0.7f * y)));
        }
        if (showCursor)
        {
            const float d = lineWidth * (isMouseOver ? 14.0f : 12.0f);
            const float r = 0.5f * d;
            // Raised first, then lowered: on a pad narrower than the dot it sits at the far edge.
            const float cx = std::min (std::max (x * w, r), w - r);
            // Uses 1 − y because y is 0 at the bottom. Example: w 100 and r 6 put cx at 6 for x 0
            // and at 94 for x 1.
            const float cy = std::min (std::max ((1.0f - y) * h, r), h - r);
            // The crosshair is drawn only on untinted pads.
            if (! showTint)
            {
                g.setColour (juce::Colours::white.withAlpha (0.3f));
                g.fillRect (cx - 0.5f * lineWidth, 0.0f, lineWidth, h);
                g.fillRect (0.0f, cy - 0.5f * lineWidth, w, lineWidth);
            }
            g.setColour (juce::Colours::white);
            g.fillEllipse (cx - r, cy - r, d, d);
            g.setColour (mainColour);
            // The inner disc is 90% of d, which leaves a white ring 5% of d wide.
            g.fillEllipse (cx - 0.45f * d, cy - 0.45f * d, 0.9f * d, 0.9f * d);
        }
    }

    g.setColour (juce::Colours::white);
    // The border is drawn in every state, including when the dot is hidden.
    g.drawRect (0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth());
}
