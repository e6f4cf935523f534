/*
 * Draws one biquad section's magnitude response as a cached, filled path and turns drags into host
 * parameter values. update polls the kernel's feedback on each tick and, like setType, setOrder
 * and resized, empties the cached paths. paint then rebuilds both paths from the current parameter
 * and feedback values and refreshes the label at the same time.
 */
#include "FilterView.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/NoteConversion.h"
#include "Common/ProcessBlock/Filters/BiquadCoefficients.h"
#include "Common/SharedValue.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float highestNote = 1499.0f;
/** The frequency of the highest note. */
constexpr float highestFrequency = 3.282408e38f;
constexpr float sampleRate = 44100.0f;
/** A silenced response (a zero magnitude) is drawn this deep, far below the pad, instead of at minus infinity. */
constexpr float lowestLevel = -240.0f;
} // namespace

FilterView::FilterView()
{
    hold = true;
    descriptionLabel.setJustificationType (juce::Justification::centredLeft);
    descriptionLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (descriptionLabel);
}

FilterView::~FilterView() = default;

float FilterView::note (float hertz)
{
    return NoteConversion::note (hertz);
}

float FilterView::frequency (float noteNumber)
{
    // At or below NoteConversion::noNote there is no frequency, so the curve gets 0 Hz, which
    // drawFilterPath then raises to minFrequency.
    if (noteNumber <= NoteConversion::noNote)
        return 0.0f;
    if (noteNumber > highestNote)
        return highestFrequency;
    return NoteConversion::hertz (noteNumber);
}

float FilterView::valueAtGridIndex (float x) const
{
    // With 12 Hz and x = 11 this gives 12 × 2048 = 24576 Hz, the right edge.
    return minFrequency * std::pow (2.0f, x);
}

float FilterView::frequencyValueForLocation (float column) const
{
    // The width splits into equal octaves: 220 pixels and 11 octaves give 20 pixels per octave, so
    // column 20 is 24 Hz.
    return valueAtGridIndex (column / (static_cast<float> (getWidth()) / static_cast<float> (octaves)));
}

float FilterView::locationForDBValue (float db) const
{
    const float h = static_cast<float> (getHeight());
    // +dbRange maps to the top, 0 dB to h / 2 and -dbRange to h; with h = 96 and a range of 24,
    // +12 dB lands at 24.
    return h - (db + dbRange) * (h / (2.0f * dbRange));
}

void FilterView::setType (BiquadFilterType type)
{
    filterType = type;
    needsRepaint = true;
}

void FilterView::setOrder (int newOrder)
{
    order = newOrder;
    needsRepaint = true;
}

void FilterView::updateValue (float location, juce::RangedAudioParameter* hostParameter,
                              const ParameterSettings* settings)
{
    if (hostParameter == nullptr || settings == nullptr)
        return;
    // Only the frequency parameter needs the note scale; the second value moves linearly through
    // the base view.
    if (hostParameter != xParameter)
    {
        XYControlView::updateValue (location, hostParameter, settings);
        return;
    }
    // The position runs between the note numbers of the two limits, so location 0.5 lands halfway
    // between those note numbers, not halfway in hertz.
    const float low = note (settings->min);
    HostParameterAssignment::assign (*hostParameter, frequency (low + location * (note (settings->max) - low)));
}

void FilterView::update()
{
    // A feedback value that differs from the drawn one, or is NaN, marks a repaint and empties
    // both curves so that paint rebuilds them.
    const auto poll = [this] (const float* feedback, float& shown)
    {
        if (feedback == nullptr)
            return;
        const float value = SharedValue::load (*feedback);
        if (value != shown || std::isnan (value))
        {
            needsRepaint = true;
            responsePath.clear();
            modulatedPath.clear();
            shown = value;
        }
    };
    poll (xFeedback, shownXFeedback);
    poll (yFeedback, shownYFeedback);
    if (needsRepaint.load())
    {
        responsePath.clear();
        modulatedPath.clear();
    }
    XYControlView::update();
}

void FilterView::resized()
{
    // The curve has one point per pixel column, so a new width needs a new path; paint rebuilds
    // both paths whenever this one is empty.
    responsePath.clear();
    const float h = CommonLookAndFeel::getValueFont().getHeight();
    descriptionLabel.setFont (CommonLookAndFeel::getValueFont().withHeight (0.8f * h));
    descriptionLabel.setBounds (0, static_cast<int> (h / 3.0f), getWidth(), static_cast<int> (h));
}

void FilterView::setDescriptionLabelText (float hertz, float value)
{
    // With a point whatever the host's locale, as every other value text.
    descriptionLabel.setText ("F: " + juce::String (juce::roundToInt (hertz)) + "Hz / Q: " + juce::String (value, 2) +
                                  "dB",
                              juce::dontSendNotification);
}

juce::Path FilterView::drawFilterPath (float f, float v) const
{
    juce::Path path;
    if (! std::isfinite (f) || ! std::isfinite (v))
        return path;

    BiquadCoefficients coefficients;
    coefficients.sampleRate = sampleRate;
    coefficients.calculateParams (juce::jlimit (minFrequency, maxFrequency, f), juce::jlimit (-dbRange, dbRange, v),
                                  0.0f, filterType);

    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    path.startNewSubPath (0.0f, h);
    for (int i = 0; i < getWidth(); ++i)
    {
        const float fi = juce::jlimit (minFrequency, maxFrequency, frequencyValueForLocation (static_cast<float> (i)));
        // The frequency is divided by 22050, half the sampleRate given to the coefficients. The
        // magnitude of one section is raised to the power order, which gives the response of that
        // many equal sections in a row.
        const double m = std::pow (coefficients.magnitudeForFrequency (static_cast<double> (fi) * (1.0 / 22050.0)),
                                   static_cast<double> (order));
        // A magnitude of 0 gives minus infinity here, which the next check lifts to lowestLevel.
        float d = static_cast<float> (20.0 * std::log10 (m));
        if (! (d > lowestLevel)) // also a NaN from coefficients of an unknown type
            d = lowestLevel;
        d = std::min (d, dbRange);
        path.lineTo (static_cast<float> (i), locationForDBValue (d));
    }
    // Every type except low-pass ends at the right edge on the 0 dB line, h / 2, before the path
    // drops to the bottom corner.
    if (filterType != BiquadFilterType::LowPass)
        path.lineTo (w, 0.5f * h);
    path.lineTo (w, h);
    path.closeSubPath();
    return path;
}

void FilterView::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const bool showModulated = ! isGrey && xFeedback != nullptr;

    if (responsePath.isEmpty())
    {
        const float hertz = xParameter != nullptr ? HostParameterAssignment::plainValue (*xParameter) : minFrequency;
        const float value = yParameter != nullptr ? HostParameterAssignment::plainValue (*yParameter) : 0.0f;
        setDescriptionLabelText (juce::jlimit (minFrequency, maxFrequency, hertz),
                                 juce::jlimit (-dbRange, dbRange, value));
        responsePath = drawFilterPath (hertz, value);
        // The first feedback holds a note number, converted back to hertz here; the second is
        // passed on unchanged as dB.
        if (showModulated)
            modulatedPath = drawFilterPath (frequency (shownXFeedback), shownYFeedback);
    }

    // The modulated fill goes first so the gradient covers it, and its outline is stroked after
    // that fill so it stays visible.
    if (showModulated)
    {
        g.setColour (mainColour.darker (1.0f).withAlpha (0.4f));
        g.fillPath (modulatedPath);
    }

    const auto top = isGrey ? mainColour.withAlpha (0.4f) : mainColour;
    const auto bottom = mainColour.withAlpha (isGrey ? 0.1f : 0.4f);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.5f * h, bottom, 0.0f, h, false));
    g.fillPath (responsePath);

    if (showModulated)
    {
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.strokePath (modulatedPath, juce::PathStrokeType (lineWidth));
    }
    g.setColour (juce::Colours::white);
    g.strokePath (responsePath, juce::PathStrokeType (lineWidth));
    g.drawRect (0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth());
}
