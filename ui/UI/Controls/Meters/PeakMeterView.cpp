/*
 * Polls one or two feedback floats per tick and repaints when a value or the stereo setting
 * changed, or on every tick while waiting. paint draws each channel as a faint background bar plus
 * a level bar; it reads the floats again instead of using lastValues, so the bar shows the newest
 * value.
 */
#include "PeakMeterView.h"

#include "LookAndFeel/CommonLookAndFeel.h"

#include "Common/SharedValue.h"

#include <cmath>

void PeakMeterView::setValues (float* feedback, int count)
{
    values = feedback;
    // A null block counts as empty; a negative count also reads nothing, since every read tests
    // channel < valueCount.
    valueCount = feedback != nullptr ? count : 0;
}

float PeakMeterView::readValue (int channel) const
{
    // No bounds check here: both callers keep channel below valueCount.
    return SharedValue::load (values[channel]);
}

void PeakMeterView::setIsWaiting (bool waiting)
{
    isWaiting = waiting;
    // Restarts the pulse phase on every change of waiting.
    frameCount = 0;
}

void PeakMeterView::update()
{
    // Switching between mono and stereo changes the layout, so it repaints even when no value
    // moved.
    bool changed = isStereo != lastStereo;
    lastStereo = isStereo;

    const int channels = isStereo ? 2 : 1;
    for (int i = 0; i < channels && i < valueCount; ++i)
    {
        const float v = readValue (i);
        if (v != lastValues[i]) // a NaN always counts as a change
        {
            lastValues[i] = v;
            changed = true;
        }
    }

    // While waiting it repaints each tick, and frameCount drives the pulsing background.
    if (changed || isWaiting)
    {
        repaint();
        ++frameCount;
    }
}

void PeakMeterView::paint (juce::Graphics& g)
{
    const int channels = isStereo ? 2 : 1;
    for (int i = 0; i < channels; ++i)
        updatePeak (g, i, channels);
}

float PeakMeterView::levelFor (float v) const
{
    if (isDecibel)
        return static_cast<float> (juce::jlimit (0.0, 1.0, ((static_cast<double> (v) - 20.0) / -80.0 + 1.0) * 1.5));
    if (isSymmetric)
        return juce::jlimit (-1.0f, 1.0f, v);
    return juce::jlimit (0.0f, 1.0f, v);
}

void PeakMeterView::updatePeak (juce::Graphics& g, int channel, int channelCount)
{
    const float width = static_cast<float> (getWidth());
    const float height = static_cast<float> (getHeight());
    const int n = channelCount;

    float barArea = width;
    // forceAdapt narrows vertical bars to 0.6 of the width, cut to whole pixels; the bars stay
    // centred.
    if (! isHorizontal && forceAdapt)
        barArea = static_cast<float> (static_cast<int> (width * 0.6f));
    const float gap = 2.0f * CommonLookAndFeel::getLineWidth();
    // Bars share the area with a gap of two line widths: width 40 in stereo with a line width of 1
    // gives w = 19 at x = 0 and 21.
    const float w = (barArea - static_cast<float> (n - 1) * gap) / static_cast<float> (n);
    const float x =
        static_cast<float> (static_cast<int> (width - barArea) / 2) + static_cast<float> (channel) * (gap + w);

    if (isWaiting)
        g.setColour (juce::Colours::white.withAlpha (
            0.2f + 0.2f * (std::cos (static_cast<float> (frameCount) * 0.016f) + 1.0f)));
    else
        g.setColour (mainColour.withAlpha (0.15f));
    g.fillRect (x, 0.0f, w, height);

    // A channel without a float shows only its background.
    if (channel >= valueCount)
        return;

    const float v = readValue (channel);
    // A NaN draws no level bar.
    if (std::isnan (v))
        return;
    const float level = levelFor (v);
    g.setColour (isGrey ? mainColour.withAlpha (0.4f) : mainColour);

    if (isHorizontal)
        g.fillRect (x, 0.0f, w * level, height);
    else if (isSymmetric)
    {
        const float half = height / 2.0f;
        // Positive levels fill upward from the middle, negative ones downward.
        if (level >= 0.0f)
            g.fillRect (x, half - half * level, w, half * level);
        else
            g.fillRect (x, half, w, half * -level);
    }
    else if (isUp)
        g.fillRect (x, height * level, w, height * (1.0f - level));
    else
        g.fillRect (x, 0.0f, w, height * level);
}
