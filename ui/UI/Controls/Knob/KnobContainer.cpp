/*
 * Gives the slider container a rotary style and, with an activity parameter, a dot driven by that
 * parameter's feedback float. attach finds the float, update consumes each event and decays
 * activityLevel tick by tick, and paint draws the dot with that brightness.
 */
#include "KnobContainer.h"

#include "UI/Controls/KernelFeedback.h"

#include "Common/Parameters/ParameterUI.h"
#include "Common/SharedValue.h"

#include <algorithm>
#include <cmath>

KnobContainer::KnobContainer (const std::string& containerTitle) : SliderContainer (containerTitle)
{
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}

KnobContainer::KnobContainer (Parameter* dspParameter, const std::string& containerTitle, bool reversed,
                              const std::vector<std::string>& titles)
    : SliderContainer (dspParameter, containerTitle, reversed, titles)
{
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}

// Delegates to the constructor without activity, then keeps the activity parameter for attach.
KnobContainer::KnobContainer (Parameter* dspParameter, ParameterUI* activity, const std::string& containerTitle,
                              bool reversed, const std::vector<std::string>& titles)
    : KnobContainer (dspParameter, containerTitle, reversed, titles)
{
    activityParameter = activity;
}

void KnobContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    SliderContainer::attach (tree);
    if (activityParameter == nullptr)
        return;

    activityValue = KernelFeedback::values (KernelFeedback::kernelOf (tree), activityParameter->id);
    // The dot needs the tick even when the knob's own parameter shows no modulation.
    if (activityValue != nullptr)
        needsUpdate = true;
}

void KnobContainer::update()
{
    SliderContainer::update();
    if (activityValue == nullptr)
        return;

    // A NaN from the kernel reads as no event.
    float v = SharedValue::load (*activityValue);
    if (std::isnan (v))
        v = 0.0f;
    float level = activityLevel;
    // Dark dot and no event waiting: no work and no repaint.
    if (level <= 0.0f && v <= 0.0f)
        return;

    if (v > 0.0f)
    {
        level = v;
        // Writing 0 back consumes the event, so one value lights the dot once.
        SharedValue::store (*activityValue, 0.0f);
    }
    else
    {
        // The decay speeds up as the dot dims: from 1 the level goes 0.96, 0.89, 0.78, 0.61, 0.39,
        // 0.16, then clamps to 0 on the seventh tick.
        level -= 0.2f * (1.2f - level * level * level * level);
        // The max floors the level at v; a NaN level falls back to v.
        level = std::isnan (level) ? v : std::max (v, level);
    }
    activityLevel = level;
    repaint();
}

void KnobContainer::paint (juce::Graphics& g)
{
    SliderContainer::paint (g);
    if (activityValue == nullptr)
        return;

    const auto bounds = slider->getBounds();
    // The radius of the knob's square less the vertical margin; a knob too small for that gets no
    // dot.
    const float r = static_cast<float> (std::min (bounds.getHeight() / 2, bounds.getWidth() / 2)) -
                    CommonLookAndFeel::getVerticalMargin();
    if (r <= 0.0f)
        return;

    // Diameter 0.24 r, placed in the top-right corner of the knob's square; at rest it stays at
    // 0.4 alpha, at level 1 full alpha.
    const float d = 0.24f * r;
    const float cx = static_cast<float> (bounds.getCentreX());
    const float cy = static_cast<float> (bounds.getCentreY());
    g.setColour (mainColour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.4f + 0.6f * activityLevel)));
    g.fillEllipse (cx + r - d, cy - r, d, d);
}
