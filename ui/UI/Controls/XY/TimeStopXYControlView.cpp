/*
 * Draws and drives the time-stop pad on top of the XY view. A left press sets the trigger host
 * parameter to 1; a left release sets it back to 0 and returns the cursor to 0, 0. Painting adds a
 * pulsing white veil while the trigger is holding, a centre square that grows while triggered, and
 * a time readout and curve box taken from Y and X. It also fills the speed icon, clipped to a pie
 * slice whose angle follows the speed. update repaints on request and on every tick while holding,
 * advancing the frame that drives the pulse.
 */
#include "TimeStopXYControlView.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr int curvePoints = 40;
/** Cubic segments along each edge of the icon's band. */
constexpr int iconSegments = 25;
} // namespace

TimeStopXYControlView::TimeStopXYControlView()
{
    showCursor = false;
    for (auto* label : {&timeLabel, &holdingLabel})
    {
        label->setJustificationType (juce::Justification::centredLeft);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (*label);
    }
}

TimeStopXYControlView::~TimeStopXYControlView() = default;

float TimeStopXYControlView::triggerValue() const
{
    // With no trigger bound the value reads 0, so the time text and the curve box stay hidden.
    return triggerParameter != nullptr ? HostParameterAssignment::plainValue (*triggerParameter) : 0.0f;
}

void TimeStopXYControlView::mouseDown (const juce::MouseEvent& e)
{
    // The base handles the press first; only a left press then engages the trigger.
    XYControlView::mouseDown (e);
    if (! isRightClick (e) && triggerParameter != nullptr)
        HostParameterAssignment::assign (*triggerParameter, 1.0f);
}

void TimeStopXYControlView::mouseUp (const juce::MouseEvent& e)
{
    if (! isRightClick (e))
    {
        if (triggerParameter != nullptr)
            HostParameterAssignment::assign (*triggerParameter, 0.0f);
        // The cursor returns to 0, 0 locally, and the repaint shows it at once.
        currentX = 0.0f;
        currentY = 0.0f;
        repaint();
    }
    // Any release ends the drag, a right one included.
    isDragging = false;
}

void TimeStopXYControlView::update()
{
    // exchange reads and clears the request in one step, so a request made between the read and
    // the reset is not lost.
    const bool asked = needsRepaint.exchange (false);
    if (asked || isTriggerHolding)
    {
        repaint();
        // holdingFrame advances once per repaint and drives the veil's pulse in paint.
        ++holdingFrame;
    }
}

void TimeStopXYControlView::setSpeed (float newSpeed)
{
    // A non-finite speed is ignored, which keeps the last slice angle.
    if (! std::isfinite (newSpeed))
        return;
    speed = newSpeed;
    repaint();
}

void TimeStopXYControlView::setIsTriggerHolding (bool holding)
{
    isTriggerHolding = holding;
    // Each change restarts the pulse at frame 0, where the veil is at its brightest, 0.6.
    holdingFrame = 0;
    holdingLabel.setText (holding ? "HOLDING..." : "", juce::dontSendNotification);
    repaint();
}

void TimeStopXYControlView::resized()
{
    speedIcon.clear();
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    // For a 400 by 300 pad the curve box is 64 by 30, with a margin of 6.
    boxHeight = 0.1f * h;
    boxWidth = 0.16f * w;
    boxMargin = 0.015f * w;
    // The time label sits one box height above the holding label. Both are two box widths wide and
    // sit at the bottom left.
    timeLabel.setBounds (0, static_cast<int> (h - 2.0f * boxHeight - boxMargin), static_cast<int> (2.0f * boxWidth),
                         static_cast<int> (boxHeight));
    holdingLabel.setBounds (0, static_cast<int> (h - boxHeight - boxMargin), static_cast<int> (2.0f * boxWidth),
                            static_cast<int> (boxHeight));
    // The texts start at the curve box's left edge, without the label's own inset, so that they fit the box.
    for (auto* label : {&timeLabel, &holdingLabel})
        label->setBorderSize (juce::BorderSize<int> (0, static_cast<int> (boxMargin), 0, 0));
    timeLabel.setFont (Torvik::getFontLight().withHeight (0.7f * boxHeight));
    holdingLabel.setFont (Torvik::getFontLight().withHeight (0.8f * boxHeight));
}

juce::Path TimeStopXYControlView::curveIndicatorPath (float trigger) const
{
    juce::Path path;
    // The box and the curve show only while the trigger is exactly 1.
    if (trigger != 1.0f)
        return path;
    const float h = static_cast<float> (getHeight());
    const float m = boxMargin;
    path.startNewSubPath (m, h - m);
    path.lineTo (boxWidth + m, h - m);
    path.lineTo (boxWidth + m, h - boxHeight - m);
    path.lineTo (m, h - boxHeight - m);
    path.lineTo (m, h - m);
    // X maps to g from -4 (at X = 0) to 4 (at X = 1). X = 0.5 gives exponent 1, a straight line; g
    // = 4 gives 1 / 2.2 ≈ 0.45, and g = -4 gives 5.
    const float g = (2.0f * currentX.load() - 1.0f) * 4.0f;
    const float exponent = g > 0.0f ? 1.0f / (0.3f * g + 1.0f) : 1.0f - g;
    for (int i = 0; i <= curvePoints; ++i)
    {
        const float t = static_cast<float> (i) / static_cast<float> (curvePoints);
        // In screen coordinates the curve runs from the box's top-left corner (t = 0) to its
        // bottom-right corner (t = 1).
        path.lineTo (t * boxWidth + m, boxHeight * std::pow (t, exponent) + h - boxHeight - m);
    }
    return path;
}

juce::Path TimeStopXYControlView::makeSpeedIcon()
{
    // A band around (52, 50): the inner edge winds anticlockwise from twelve o'clock with its radius growing from
    // 30 to 38, the outer edge winds back clockwise with its radius growing from 38 to 46, so the band narrows
    // from 16 units to a point over one turn.
    const float cx = 52.0f;
    const float cy = 50.0f;
    // start is the angle of the point (49.8, 20.27) as seen from the centre, just left of twelve
    // o'clock.
    const float start = std::atan2 (49.8f - cx, cy - 20.27f);
    // Angle 0 points straight up, and rising angles turn clockwise on screen, because y grows
    // downwards.
    const auto point = [cx, cy] (float angle, float radius)
    { return juce::Point<float> (cx + radius * std::sin (angle), cy - radius * std::cos (angle)); };
    // The derivative along the edge, for the cubic's control points.
    const auto tangent = [] (float angle, float radius, float angleRate, float radiusRate)
    {
        return juce::Point<float> (radiusRate * std::sin (angle) + radius * std::cos (angle) * angleRate,
                                   -radiusRate * std::cos (angle) + radius * std::sin (angle) * angleRate);
    };

    juce::Path icon;
    const auto edge = [&] (float fromAngle, float toAngle, float fromRadius, float toRadius)
    {
        // Each edge is split into 25 cubics whose control points lie a third of a step along the
        // tangent, so neighbouring pieces meet with the same direction.
        const float dt = 1.0f / static_cast<float> (iconSegments);
        const float angleRate = toAngle - fromAngle;
        const float radiusRate = toRadius - fromRadius;
        for (int i = 0; i < iconSegments; ++i)
        {
            const float t0 = static_cast<float> (i) * dt;
            const float t1 = t0 + dt;
            const float a0 = fromAngle + angleRate * t0;
            const float a1 = fromAngle + angleRate * t1;
            const float r0 = fromRadius + radiusRate * t0;
            const float r1 = fromRadius + radiusRate * t1;
            const auto c0 = point (a0, r0) + tangent (a0, r0, angleRate, radiusRate) * (dt / 3.0f);
            const auto c1 = point (a1, r1) - tangent (a1, r1, angleRate, radiusRate) * (dt / 3.0f);
            icon.cubicTo (c0, c1, point (a1, r1));
        }
    };
    // The inner edge starts at radius 29.8 and the outer edge ends at 46 at the same angle, so
    // closeSubPath draws the straight 16.2-unit cut across the band.
    icon.startNewSubPath (point (start, 29.8f));
    edge (start, start - twoPi, 29.8f, 38.0f);
    edge (start - twoPi, start, 38.0f, 46.0f);
    icon.closeSubPath();
    return icon;
}

void TimeStopXYControlView::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    const float v = triggerValue();

    XYControlView::paint (g);

    // Alpha swings between 0.2 and 0.6 as holdingFrame advances, one cycle about every 16 frames
    // (2π / 0.4).
    const float veil =
        isTriggerHolding ? 0.2f + 0.2f * (std::cos (0.4f * static_cast<float> (holdingFrame)) + 1.0f) : 0.0f;
    g.fillAll (juce::Colours::white.withAlpha (veil));

    g.setColour (isGrey ? juce::Colours::white.withAlpha (0.4f) : juce::Colours::white);
    // A nonzero trigger enlarges the square by about 6% (3.6 / 3.4).
    const float side = v != 0.0f ? h / 3.4f : h / 3.6f;
    g.fillRoundedRectangle ((w - side) * 0.5f, (h - side) * 0.5f, side, side, 0.1f * side);

    // Y is limited only for the text: a range the tree does not share could put it anywhere.
    const int milliseconds = static_cast<int> (50.0f + 1950.0f * juce::jlimit (0.0f, 1.0f, currentY.load()));
    // dontSendNotification keeps the text change from calling listeners during paint.
    timeLabel.setText (v != 0.0f ? juce::String (milliseconds) + "ms" : juce::String(), juce::dontSendNotification);
    g.setColour (juce::Colours::white);
    g.strokePath (curveIndicatorPath (v),
                  juce::PathStrokeType (1.5f * CommonLookAndFeel::getLineWidth(), juce::PathStrokeType::curved,
                                        juce::PathStrokeType::rounded));

    if (speedIcon.isEmpty())
    {
        speedIcon = makeSpeedIcon();
        // The icon is laid out in a 100-unit square. Scaling by 0.01h makes that square h pixels,
        // and the shift centres it: for 400 by 300 the scale is 3 and the shift is 50. It stays
        // cached until resized clears it.
        speedIcon.applyTransform (juce::AffineTransform::scale (0.01f * h).translated ((w - h) * 0.5f, 0.0f));
    }
    // Integer halves, so a 301-wide pad centres at 150.
    const float centreX = static_cast<float> (getWidth() / 2);
    const float centreY = static_cast<float> (getHeight() / 2);
    juce::Path slice;
    slice.startNewSubPath (centreX, centreY);
    // The arc runs clockwise from twelve o'clock over speed full turns, so a speed of 0.25 shows a
    // quarter of the icon.
    slice.addCentredArc (centreX, centreY, 0.5f * w, 0.5f * h, 0.0f, 0.0f, speed * twoPi);
    slice.closeSubPath();
    // The saved state undoes the clip when paint returns.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (slice);
    g.setColour (isGrey ? mainColour.withAlpha (0.4f) : mainColour);
    g.fillPath (speedIcon);
}
