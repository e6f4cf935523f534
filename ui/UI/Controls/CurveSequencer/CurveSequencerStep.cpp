/*
 * Binds one step's drawing to its value parameter and, optionally, its curve parameter in an
 * AudioProcessorValueTreeState, mapping parameter values to display units 0 to 1 through the
 * minimum and maximum fields. attach looks the parameters up by name, registers the step as their
 * listener and feeds their current values through parameterChanged. parameterChanged only stores
 * atomics and raises needsRepaint. update, on the editor's tick, consumes that flag to repaint and
 * tell the delegate, or else advances the blink fade. The grid writes values back through setValue
 * and setCurve, and paint draws the curve, range bar and playhead from the stored fields.
 */
#include "CurveSequencerStep.h"

#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

#include <algorithm>
#include <cmath>

namespace
{
/** The nearest whole mode, halves away from zero; a value that is no number draws flat. */
int curveModeOf (float parameterValue)
{
    // A non-finite value, such as NaN, maps to flat.
    if (! std::isfinite (parameterValue))
        return CurveSequencerStepFooter::CurveFlat;
    // The clamp keeps the conversion to int in range. std::round takes halves away from zero, so
    // 2.5 gives 3 and −0.5 gives −1. Values outside 0 to 4 pass through unchanged: paintShape then
    // draws them flat, and the footer draws no icon.
    return static_cast<int> (std::round (juce::jlimit (-1.0e9f, 1.0e9f, parameterValue)));
}

/** A number that the drawing can place: anything else sits at 0. */
float drawable (float v)
{
    // NaN and infinities are drawn at 0.
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

// Copies the parameter's range and name, so later lookups in the tree need only the name.
CurveSequencerStep::ParameterSettings::ParameterSettings (const Parameter& source)
    : minimum (source.minValue), maximum (source.maxValue), name (source.name)
{
}

// Settings exist only for the parameters that are non-null, and every later use checks for them.
CurveSequencerStep::CurveSequencerStep (int stepIndex, Parameter* valueParameter, Parameter* curveParameter)
    : footer (std::make_unique<CurveSequencerStepFooter>()), parameters{valueParameter, curveParameter},
      index (stepIndex)
{
    if (valueParameter != nullptr)
        valueSettings = std::make_unique<ParameterSettings> (*valueParameter);
    if (curveParameter != nullptr)
        curveSettings = std::make_unique<ParameterSettings> (*curveParameter);
    addAndMakeVisible (*footer);
}

CurveSequencerStep::~CurveSequencerStep()
{
    // Removes only the listeners that attach added: a side is bound only when its host parameter
    // was found. If attach never ran, treeState is null and nothing is removed.
    if (treeState != nullptr)
    {
        if (hostValueParameter != nullptr)
            treeState->removeParameterListener (valueSettings->name, this);
        if (hostCurveParameter != nullptr)
            treeState->removeParameterListener (curveSettings->name, this);
    }
}

void CurveSequencerStep::attach (juce::AudioProcessorValueTreeState& tree)
{
    // A name the tree does not know leaves that side unbound rather than reading through a null parameter.
    if (valueSettings != nullptr)
        hostValueParameter = tree.getParameter (valueSettings->name);
    if (curveSettings != nullptr)
        hostCurveParameter = tree.getParameter (curveSettings->name);

    // Listeners are registered after both lookups, and only for the sides that were found.
    if (hostValueParameter != nullptr)
        tree.addParameterListener (valueSettings->name, this);
    if (hostCurveParameter != nullptr)
        tree.addParameterListener (curveSettings->name, this);
    treeState = &tree;

    // The current values go through parameterChanged, so they take the same conversion as live
    // changes.
    if (hostValueParameter != nullptr)
        parameterChanged (valueSettings->name, HostParameterAssignment::plainValue (*hostValueParameter));
    if (hostCurveParameter != nullptr)
        parameterChanged (curveSettings->name, HostParameterAssignment::plainValue (*hostCurveParameter));
    // Raised even when nothing was bound, so the first update repaints the step.
    needsRepaint = true;
}

void CurveSequencerStep::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (valueSettings != nullptr && parameterID == valueSettings->name.c_str())
    {
        const float low = minimum.load();
        // For a minimum of −1 and a maximum of 1, a parameter value of 0 gives (0 + 1) / 2 = 0.5.
        // Equal bounds give a non-finite value, which drawing places at 0.
        value = (newValue - low) / (maximum.load() - low);
    }
    else if (curveSettings != nullptr && parameterID == curveSettings->name.c_str())
    {
        const int mode = curveModeOf (newValue);
        // Both the step's copy and the footer's copy of the mode are stored; the footer reads its
        // copy when it paints.
        curve = mode;
        footer->curveMode = mode;
    }
    // Raised for any ID, including ones this step does not hold.
    needsRepaint = true;
}

void CurveSequencerStep::setValue (float v)
{
    // The local value changes at once. The repaint comes only when the listener calls
    // parameterChanged; nothing here raises needsRepaint.
    value = v;
    if (hostValueParameter != nullptr)
    {
        const float low = minimum.load();
        // The inverse of parameterChanged: a minimum of −1, a maximum of 1 and v = 0.75 give 0.75
        // × 2 − 1 = 0.5.
        HostParameterAssignment::assign (*hostValueParameter, v * (maximum.load() - low) + low);
    }
}

void CurveSequencerStep::setCurve (CurveSequencerStepFooter::CurveMode mode)
{
    // A step without a curve parameter keeps its mode unchanged. The footer's mode updates only
    // through the listener.
    if (hostCurveParameter == nullptr)
        return;
    curve = mode;
    HostParameterAssignment::assign (*hostCurveParameter, static_cast<float> (mode));
}

void CurveSequencerStep::setRange (float r)
{
    range = r;
    repaint();
}

void CurveSequencerStep::setColor (juce::Colour c)
{
    colour = c;
    footer->setColor (c);
}

void CurveSequencerStep::setIsGrey (bool grey)
{
    isGrey = grey;
    footer->setIsGrey (grey);
    repaint();
}

void CurveSequencerStep::blinkStep (float duration)
{
    // blinkCounter is not reset here, so a new duration is measured from the flash's original
    // start.
    blinkDuration = duration;
    isBlinking = true;
}

void CurveSequencerStep::update()
{
    // exchange reads and clears the flag in one step, so a change raised during the repaint is
    // kept for the next tick. On such a tick the blink does not advance.
    if (needsRepaint.exchange (false))
    {
        repaint();
        footer->repaint();
        if (delegate != nullptr)
            delegate->onValueSet (index, value.load());
        return;
    }
    // A grey step pauses its blink, leaving isBlinking set.
    if (isGrey || ! isBlinking)
        return;

    const float remaining = blinkDuration - static_cast<float> (blinkCounter);
    // The fade runs from 0.8 down to 0. With a duration of 10, counter 0 gives 0.8, counter 5
    // gives 0.4 and counter 10 gives 0. The next tick, at remaining −1, ends the flash.
    blinkAlpha = std::min (std::max (0.8f * remaining / blinkDuration, 0.0f), 0.8f);
    if (remaining < 0.0f)
    {
        blinkCounter = 0;
        blinkAlpha = 0.0f;
        isBlinking = false;
    }
    else
    {
        ++blinkCounter;
    }
    repaint();
}

void CurveSequencerStep::resized()
{
    const float width = static_cast<float> (getWidth());
    const float height = static_cast<float> (getHeight());
    // The curve area takes shapeRatio of the height and the footer the rest. A height of 200 puts
    // the footer at y 176, with a height of 24.
    shapeBounds = {0.0f, 0.0f, width, shapeRatio * height};
    footer->setBounds (0, static_cast<int> (shapeRatio * height), getWidth(),
                       static_cast<int> ((1.0f - shapeRatio) * height));
}

void CurveSequencerStep::paint (juce::Graphics& g)
{
    paintShape (g);
    // A grey step shows only its curve shape.
    if (isGrey)
        return;
    paintRange (g);
    paintPlayhead (g);
}

void CurveSequencerStep::paintShape (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    const float s = shapeRatio * static_cast<float> (getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const int mode = curve.load();
    const float v = drawable (value.load());
    const float next = drawable (nextValue);

    // Flat stays level at the value. Linear and smooth run on to nextValue, ramp up climbs to 1
    // and ramp down falls from 1. Unknown modes are drawn flat.
    float start = v;
    float end = v;
    switch (mode)
    {
        case CurveSequencerStepFooter::CurveLinear:
        case CurveSequencerStepFooter::CurveSmooth:
            end = next;
            break;
        case CurveSequencerStepFooter::CurveRampUp:
            end = 1.0f;
            break;
        case CurveSequencerStepFooter::CurveRampDown:
            start = 1.0f;
            break;
        default:
            break;
    }

    juce::Path shape;
    // Display value v maps to y = (1 − v) × s, so 1 is the top of the curve area.
    shape.startNewSubPath (0.0f, (1.0f - start) * s);
    if (mode == CurveSequencerStepFooter::CurveSmooth)
        for (int i = 0; i <= 20; ++i)
        {
            const float t = static_cast<float> (i) / 20.0f;
            const float eased = CurveSequencerStepFooter::halfCosine (t);
            shape.lineTo (t * w, ((1.0f - eased) * (1.0f - start) + eased * (1.0f - end)) * s);
        }
    shape.lineTo (w, (1.0f - end) * s);

    g.setColour (isGrey ? colour.withAlpha (0.2f) : colour);
    g.strokePath (shape, juce::PathStrokeType (1.5f * lineWidth));

    // The same path is closed down to the baseline for the fill. A baseline of 0 fills down to the
    // footer border, and a higher baseline fills toward it.
    const float baselineY = (1.0f - drawable (baselineValue)) * s;
    shape.lineTo (w, baselineY);
    shape.lineTo (0.0f, baselineY);
    shape.closeSubPath();
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (isGrey ? 0.2f : 0.5f), 0.0f, 0.5f * s,
                                             colour.withAlpha (isGrey ? 0.05f : 0.2f), 0.0f, s, false));
    g.fillPath (shape);

    g.setColour (juce::Colours::white.withAlpha (blinkAlpha));
    // The flash covers the whole step, but the footer is a child painted afterwards, so its strip
    // covers the flash.
    g.fillRect (getLocalBounds().toFloat());
}

void CurveSequencerStep::paintRange (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    const float s = shapeRatio * static_cast<float> (getHeight());
    const float y = (1.0f - drawable (value.load())) * s;
    // The bar is centred on the value with a total length of range × s. A range of 0.2 with s =
    // 176 reaches 17.6 pixels above and below the value.
    const float halfLength = 0.5f * drawable (range) * s;

    juce::Path bar;
    bar.startNewSubPath (0.5f * w, y + halfLength);
    bar.lineTo (0.5f * w, y - halfLength);
    g.setColour (colour.brighter (0.3f).withAlpha (0.7f));
    g.strokePath (bar, juce::PathStrokeType (8.0f * CommonLookAndFeel::getLineWidth(), juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
}

void CurveSequencerStep::paintPlayhead (juce::Graphics& g)
{
    // A negative playheadPosition, −1 by default, hides the playhead.
    if (playheadPosition < 0.0f)
        return;
    const float w = static_cast<float> (getWidth());
    const float s = shapeRatio * static_cast<float> (getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const float x = w * playheadPosition;
    const float diameter = 8.0f * lineWidth;

    g.setColour (Torvik::white);
    g.fillRect (x - 0.5f * lineWidth, 0.0f, lineWidth, static_cast<float> (getHeight()));
    // The dot uses playheadValue as given, without the finite check the other drawing applies.
    g.fillEllipse (x - 0.5f * diameter, (1.0f - playheadValue) * s - 0.5f * diameter, diameter, diameter);
}
