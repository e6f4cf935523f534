/*
 * Each tick, update reads up to min(ledCount, valueCount) feedback floats into levels and repaints
 * only when one changed; paint draws every LED from levels. An LED past the block keeps the level
 * that setLEDCount gave it, 0.
 */
#include "LEDView.h"

#include "Common/SharedValue.h"

#include <algorithm>

void LEDView::setLEDCount (int n)
{
    // A negative count gives no LEDs; levels always holds ledCount entries, so paint indexes it
    // directly.
    ledCount = std::max (n, 0);
    levels.assign (static_cast<std::size_t> (ledCount), 0.0f);
}

void LEDView::setValues (float* feedback, int count)
{
    values = feedback;
    // A null block counts as empty, so update never reads through it.
    valueCount = feedback != nullptr ? std::max (count, 0) : 0;
}

void LEDView::update()
{
    const int count = std::min (ledCount, valueCount);
    bool changed = false;

    for (int k = 0; k < count; ++k)
    {
        auto& level = levels[static_cast<std::size_t> (k)];
        float& feedback = values[k];
        const float v = SharedValue::load (feedback);

        if (! trigMode)
        {
            if (v != level) // a NaN always counts as a change
            {
                level = v;
                changed = true;
            }
            continue;
        }

        // Dark and no event: skipped, so idle LEDs cause no repaint; the negated test also treats
        // NaN as no event.
        if (level <= 0.0f && ! (v > 0.0f))
            continue;
        if (v > 0.0f)
        {
            level = v;
            // Consumes the event so it lights the LED once.
            SharedValue::store (feedback, 0.0f);
        }
        else
        {
            // Three times the knob's decay step, floored at 0: from 1 the level goes 0.88, about
            // 0.52, then 0.
            level = std::max (level - 0.6f * (1.2f - level * level * level * level), 0.0f);
        }
        changed = true;
    }

    if (changed)
        repaint();
}

void LEDView::paint (juce::Graphics& g)
{
    if (ledCount < 1)
        return;

    const float width = static_cast<float> (getWidth());
    // Each LED gets an equal slice of the height; its diameter is the smaller of the slice and 0.6
    // × width, centred in the slice.
    const float cell = static_cast<float> (getHeight()) / static_cast<float> (ledCount);
    const float d = std::min (width * 0.6f, cell);
    for (int k = 0; k < ledCount; ++k)
    {
        const float level = levels[static_cast<std::size_t> (k)];
        // level == level is false only for NaN, which shows as an unlit LED.
        const float alpha = juce::jlimit (0.0f, 1.0f, 0.4f + 0.6f * (level == level ? level : 0.0f));
        g.setColour (mainColour.withAlpha (alpha));
        g.fillEllipse ((width - d) * 0.5f, static_cast<float> (k) * cell + (cell - d) * 0.5f, d, d);
    }
}
