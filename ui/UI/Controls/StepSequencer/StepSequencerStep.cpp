/*
 * One bar of the sequencer: it listens to its host parameter, and paint fills the bar to the
 * parameter's normalised value, with a white flash on top while blinking. The listener callback
 * only raises a flag. update, run on each tick, advances the flash and repaints when flagged. A
 * vertical drag sets the value from the pointer's height, while a click without a drag toggles the
 * value between the ends of its range; each press opens one undo step.
 */
#include "StepSequencerStep.h"

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

#include <cmath>

StepSequencerStep::StepSequencerStep (Parameter* stepParameter, const std::string& stepTitle)
    : UIContainer (stepParameter, stepTitle)
{
}

StepSequencerStep::~StepSequencerStep()
{
    // The listener is removed only when attach found the host parameter.
    if (valueTreeState != nullptr && hostParameter != nullptr)
        valueTreeState->removeParameterListener (parameter->name, this);
}

void StepSequencerStep::attach (juce::AudioProcessorValueTreeState& tree)
{
    valueTreeState = &tree;
    if (parameter != nullptr)
        hostParameter = HostParameterAssignment::listen (tree, parameter->name, *this);
}

void StepSequencerStep::parameterChanged (const juce::String&, float)
{
    // This may run off the message thread, so it only raises the flag for update.
    needsRepaint = true;
}

void StepSequencerStep::setColor (juce::Colour c)
{
    colour = c;
    repaint();
}

void StepSequencerStep::blinkStep()
{
    isBlinking = true;
}

void StepSequencerStep::update()
{
    if (isBlinking)
    {
        // The flash fades linearly: with a duration of 10 ticks, tick 0 shows 0.8, tick 5 shows
        // 0.4 and tick 10 shows 0. On the next tick d is negative, which ends the blink and resets
        // the counter.
        const float d = blinkDuration - static_cast<float> (blinkTick);
        blinkAlpha = juce::jlimit (0.0f, 0.8f, 0.8f * d / blinkDuration);
        if (d < 0.0f)
        {
            blinkTick = 0;
            blinkAlpha = 0.0f;
            isBlinking = false;
        }
        else
        {
            ++blinkTick;
        }
        needsRepaint = true;
    }
    if (needsRepaint.exchange (false))
        repaint();
}

float StepSequencerStep::barHeight() const
{
    if (hostParameter == nullptr)
        return 0.0f;
    const float v = hostParameter->getValue();
    // Negative values and NaN draw no bar, and values above 1 are capped.
    return v >= 0.0f ? std::min (v, 1.0f) : 0.0f;
}

void StepSequencerStep::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float v = barHeight();
    g.setColour (colour.withAlpha (0.4f));
    // The bar rises from the bottom: 0.25 in a 100 px step fills the lowest 25 px.
    g.fillRect (0.0f, (1.0f - v) * h, w, v * h);
    g.setColour (colour);
    g.drawRect (0.0f, 0.0f, w, h, CommonLookAndFeel::getLineWidth());
    g.setColour (juce::Colours::white.withAlpha (blinkAlpha));
    g.fillRect (0.0f, 0.0f, w, h);
}

void StepSequencerStep::resized() {}

void StepSequencerStep::mouseDown (const juce::MouseEvent& e)
{
    UIContainer::mouseDown (e);
    if (isRightClick (e))
        return;
    // One transaction per press, so a drag undoes as one step.
    HostParameterAssignment::beginUndoTransaction (valueTreeState);
    hasDragged = false;
    // Whether the value starts above its range's start decides what a plain click does in mouseUp.
    wasAboveMinimum = hostParameter != nullptr && HostParameterAssignment::plainValue (*hostParameter) >
                                                      hostParameter->getNormalisableRange().start;
}

void StepSequencerStep::mouseDrag (const juce::MouseEvent& e)
{
    const auto h = static_cast<float> (getHeight());
    if (isRightClick (e) || hostParameter == nullptr || ! (h > 0.0f))
        return;
    // Movement of 0.5% of the height or less counts as a click: on a 200 px step, the pointer must
    // move more than 1 px.
    if (std::abs ((e.position.y - e.mouseDownPosition.y) / h) > 0.005f)
    {
        hasDragged = true;
        // The top of the step maps to 1 and the bottom to 0, clamped when the pointer is outside
        // the step.
        const float proportion = juce::jlimit (0.0f, 1.0f, 1.0f - e.position.y / h);
        HostParameterAssignment::assign (*hostParameter, hostParameter->convertFrom0to1 (proportion));
    }
}

void StepSequencerStep::mouseUp (const juce::MouseEvent& e)
{
    if (isRightClick (e) || hasDragged || hostParameter == nullptr)
        return;
    // A click without a drag toggles: a value above the minimum drops to the range's start, and a
    // value at the minimum jumps to the maximum.
    HostParameterAssignment::assign (*hostParameter, hostParameter->convertFrom0to1 (wasAboveMinimum ? 0.0f : 1.0f));
}
