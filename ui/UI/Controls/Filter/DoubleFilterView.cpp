/*
 * Draws the combined magnitude response of two biquad filters over a logarithmic frequency axis.
 * The user drags one handle per filter to set its frequency and its resonance, or its gain for a
 * peak filter. Host changes arrive in parameterChanged on any thread and only store atomic
 * positions and flags. update, on the editor's tick, moves the handles, notices changes in the
 * kernel's fed values and repaints. Dragging writes host parameters through updateValue after
 * mouseDown opens an undo transaction. Each filter's slots run frequency, resonance, gain, on/off.
 */
#include "DoubleFilterView.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/NoteConversion.h"
#include "Common/Parameters/Parameter.h"
#include "Common/ProcessBlock/Filters/BiquadCoefficients.h"
#include "Common/SharedValue.h"

#include <cmath>

namespace
{
constexpr float highestNote = 1499.0f;
/** The frequency of the highest note. */
constexpr float highestFrequency = 3.282408e38f;
constexpr double responseSampleRate = 44100.0;
constexpr double maxResponseFrequency = 44100.0 / 2.01;

/** v limited to lo..hi, with NaN at lo. */
template <typename T> T limited (T v, T lo, T hi)
{
    // NaN fails the comparison and yields lo, so limited (NaN, 12, max) returns 12.
    return v >= lo ? std::min (v, hi) : lo;
}

/** A pixel coordinate for the integer fields: NaN and the infinities of log2 (frequencies of 0 and below) stay
    at a far edge instead of overflowing the conversion. */
int toPixel (float v)
{
    // log2 (0) is minus infinity and maps to -1e6; plus infinity maps to 1e6.
    return static_cast<int> (limited (v, -1.0e6f, 1.0e6f));
}

/** The squared distance between two pixel positions, in double: a handle far off the view (up to a million
    pixels, or wherever a press put it) squares beyond any integer, while a double orders such distances and holds
    every distance on and near the view exactly. */
double distanceSquared (juce::Point<int> a, juce::Point<int> b)
{
    const double dx = static_cast<double> (a.x) - static_cast<double> (b.x);
    const double dy = static_cast<double> (a.y) - static_cast<double> (b.y);
    return dx * dx + dy * dy;
}

std::size_t slotOf (int filter, DoubleFilterView::Slot slot)
{
    // Filter 1's slots follow filter 0's, so filter 1's frequency sits at slotsPerFilter +
    // frequencySlot.
    return static_cast<std::size_t> (filter) * DoubleFilterView::slotsPerFilter + slot;
}

bool isFrequencySlot (std::size_t slot)
{
    return slot % DoubleFilterView::slotsPerFilter == DoubleFilterView::frequencySlot;
}
} // namespace

DoubleFilterView::ParameterSettings::ParameterSettings (const Parameter& source)
    : min (source.minValue), max (source.maxValue), id (source.name), hostId (juce::String::fromUTF8 (id.c_str()))
{
}

DoubleFilterView::DoubleFilterView (FilterParameterGroup first, FilterParameterGroup second)
    : firstGroup (first), secondGroup (second)
{
    firstLabel.setText ({}, juce::dontSendNotification);
    secondLabel.setText ({}, juce::dontSendNotification);

    if (firstGroup.onOff != nullptr)
        firstButton = std::make_unique<OnOffContainer> (firstGroup.onOff, "", std::vector<std::string>{"LP", "LP"});
    if (secondGroup.onOff != nullptr)
        secondButton = std::make_unique<OnOffContainer> (secondGroup.onOff, "", std::vector<std::string>{"HP", "HP"});

    // Listed in slot order, so settings[slot] describes the parameter at the same slot in
    // hostParameters once attach fills it.
    const Parameter* members[] = {firstGroup.frequency,  firstGroup.resonance,  firstGroup.gain,  firstGroup.onOff,
                                  secondGroup.frequency, secondGroup.resonance, secondGroup.gain, secondGroup.onOff};
    for (std::size_t slot = 0; slot < settings.size(); ++slot)
        if (members[slot] != nullptr)
            settings[slot] = std::make_unique<ParameterSettings> (*members[slot]);

    firstLabel.setJustificationType (juce::Justification::right);
    secondLabel.setJustificationType (juce::Justification::left);
    for (auto* label : {&firstLabel, &secondLabel})
    {
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }

    // Neither button shows a title or margins; they are placed by resized, not by their own
    // layout.
    for (auto* button : {secondButton.get(), firstButton.get()})
        if (button != nullptr)
        {
            addAndMakeVisible (*button);
            button->setUseMargins (false, false);
            button->setDisplayTitle (false);
            button->setForceSquare (false);
        }
}

DoubleFilterView::~DoubleFilterView() = default;

float DoubleFilterView::note (float hertz)
{
    return NoteConversion::note (hertz);
}

float DoubleFilterView::frequency (float noteNumber)
{
    // Note numbers at or below noNote mean no frequency and give 0 Hz. Above highestNote, the
    // fixed highestFrequency is returned instead of being computed.
    if (noteNumber <= NoteConversion::noNote)
        return 0.0f;
    if (noteNumber > highestNote)
        return highestFrequency;
    return NoteConversion::hertz (noteNumber);
}

void DoubleFilterView::setMainColor (juce::Colour colour)
{
    mainColour = colour;
    secondHandleColour = colour.darker (0.2f);
    firstHandleColour = colour.brighter (0.2f);
    if (secondButton != nullptr)
        secondButton->setMainColor (secondHandleColour);
    if (firstButton != nullptr)
        firstButton->setMainColor (firstHandleColour);
}

void DoubleFilterView::setCurrentState (int filter, bool on)
{
    // Any index other than 0 or 1 is ignored, so the two-element arrays are never overrun.
    if (filter != 0 && filter != 1)
        return;
    filterIsOn[static_cast<std::size_t> (filter)] = on;
    needsRepaint = true;
}

void DoubleFilterView::setType (int filter, BiquadFilterType type)
{
    if (filter != 0 && filter != 1)
        return;
    types[static_cast<std::size_t> (filter)] = type;
    needsRepaint = true;
}

bool DoubleFilterView::takesPart (int filter) const
{
    // A filter is drawn, given a handle and draggable only when it is on and both its frequency
    // and resonance are bound to host parameters.
    return (filter == 0 || filter == 1) && isOn (filter) && hostParameters[slotOf (filter, frequencySlot)] != nullptr &&
           hostParameters[slotOf (filter, resonanceSlot)] != nullptr;
}

float DoubleFilterView::current (std::size_t slot, float fallback) const
{
    const auto* p = hostParameters[slot];
    return p != nullptr ? HostParameterAssignment::plainValue (*p) : fallback;
}

void DoubleFilterView::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The frequency and resonance slots of both filters; only these move a handle.
    static constexpr std::size_t located[] = {0, 1, 4, 5};
    for (const auto slot : located)
    {
        if (settings[slot] == nullptr || parameterID != settings[slot]->hostId)
            continue;
        auto* position = slot == 0   ? &firstFrequencyPosition
                         : slot == 1 ? &firstVerticalPosition
                         : slot == 4 ? &secondFrequencyPosition
                                     : &secondVerticalPosition;
        // Stores the new normalised position now; the handle's pixel location waits for update,
        // which sees the flag on the tick.
        updateLocation (newValue, position, settings[slot].get());
        locationChanged[slot] = true;
        break;
    }
    for (int filter = 0; filter < 2; ++filter)
    {
        const auto& onOff = settings[slotOf (filter, onOffSlot)];
        // Any nonzero value turns the filter on.
        if (onOff != nullptr && parameterID == onOff->hostId)
            filterIsOn[static_cast<std::size_t> (filter)] = newValue != 0.0f;
    }
    // Any change, even to an unrelated id, asks for a repaint on the next tick.
    needsRepaint = true;
}

void DoubleFilterView::updateLocation (float value, std::atomic<float>* position,
                                       const ParameterSettings* parameterSettings)
{
    if (position == nullptr || parameterSettings == nullptr)
        return;
    const float span = parameterSettings->max - parameterSettings->min;
    // Maps value into 0..1 across the parameter's range; for example, a range of 20..20000 and a
    // value of 10010 give 0.5. An empty range gives 0, and non-finite results leave the stored
    // position unchanged.
    const float location = span != 0.0f ? (value - parameterSettings->min) / span : 0.0f;
    if (std::isfinite (location))
        *position = location;
}

void DoubleFilterView::moveHandleLocation (std::size_t slot)
{
    if (hostParameters[slot] == nullptr)
        return;
    // The pixel location comes from the host parameter's current plain value, not from the value
    // parameterChanged received.
    const float value = current (slot, 0.0f);
    auto& location = slot < slotsPerFilter ? firstHandleLocation : secondHandleLocation;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // For frequency, a value of 24 gives log2 (2) = 1 and x = w / 11. For resonance, 0 gives y = h
    // / 2, 24 the top and -24 the bottom.
    if (isFrequencySlot (slot))
        location.x = toPixel (w * std::log2 (value / 12.0f) / 11.0f);
    else
        location.y = toPixel (h - (24.0f + value) * h / 48.0f);
}

void DoubleFilterView::update()
{
    // The buttons apply their parameters' changes on the tick like every on/off cell.
    for (auto* button : {firstButton.get(), secondButton.get()})
        if (button != nullptr)
            button->update();
    // A change in any fed value clears both cached paths, so paintCurve redraws the modulated
    // curve with the new values.
    for (std::size_t i = 0; i < feedbackValues.size(); ++i)
    {
        if (feedbackValues[i] == nullptr)
            continue;
        const float value = SharedValue::load (*feedbackValues[i]);
        if (value != lastFeedbackValues[i] || std::isnan (value) || std::isnan (lastFeedbackValues[i]))
        {
            needsRepaint = true;
            responsePath.clear();
            modulatedResponsePath.clear();
            lastFeedbackValues[i] = value;
        }
    }
    // Flags set on any thread by parameterChanged are consumed here one by one, so each moved slot
    // is relocated once per tick.
    for (std::size_t slot = 0; slot < locationChanged.size(); ++slot)
        if (locationChanged[slot].exchange (false))
            moveHandleLocation (slot);

    // The exchange makes one repaint cover any number of changes since the last tick. Clearing
    // responsePath forces paintCurve to rebuild it.
    if (needsRepaint.exchange (false))
    {
        responsePath.clear();
        repaint();
    }
}

void DoubleFilterView::updateValue (float position, juce::RangedAudioParameter* hostParameter,
                                    const ParameterSettings* parameterSettings)
{
    if (hostParameter == nullptr || parameterSettings == nullptr || ! std::isfinite (position))
        return;
    // Slots 0 and 4 are the two frequency parameters.
    const bool isFrequency = hostParameter == hostParameters[0] || hostParameter == hostParameters[4];
    float value;
    if (isFrequency)
    {
        const float lo = note (parameterSettings->min);
        // Frequencies are interpolated in note numbers rather than in hertz, then converted back.
        value = frequency (lo + position * (note (parameterSettings->max) - lo));
    }
    else
    {
        // Linear across the range; for example, -24..24 at position 0.25 gives -12.
        value = parameterSettings->min + position * (parameterSettings->max - parameterSettings->min);
    }
    HostParameterAssignment::assign (*hostParameter, value);
}

float DoubleFilterView::locationForFrequencyValue (float frequencyValue) const
{
    // Inverse of frequencyValueForLocation: minFrequency lies at x = 0, and each octave above it
    // adds getWidth () / octaves pixels.
    return static_cast<float> (getWidth()) * std::log2 (frequencyValue / minFrequency) / static_cast<float> (octaves);
}

float DoubleFilterView::frequencyValueForLocation (float x) const
{
    return minFrequency * std::pow (2.0f, x / (static_cast<float> (getWidth()) / static_cast<float> (octaves)));
}

float DoubleFilterView::locationForDBValue (float decibels) const
{
    const auto h = static_cast<float> (getHeight());
    // +decibelRange maps to the top edge and -decibelRange to the bottom, so 0 dB sits at h / 2.
    return h - (decibels + decibelRange) * h / (2.0f * decibelRange);
}

float DoubleFilterView::valueAtGridIndex (float i)
{
    return 12.0f * std::pow (2.0f, i);
}

void DoubleFilterView::resized()
{
    responsePath.clear();
    const float fh = CommonLookAndFeel::getValueFont().getHeight();
    const float bw = 2.5f * fh;
    const float mx = 2.0f * CommonLookAndFeel::getHorizontalMargin();
    const float my = CommonLookAndFeel::getVerticalMargin();
    const auto w = static_cast<float> (getWidth());
    const auto bounds = [] (float x, float y, float width, float height)
    {
        return juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), static_cast<int> (width),
                                     static_cast<int> (height));
    };

    // With buttons, they take the top row at either edge and the labels, twice as wide and two
    // lines tall, sit below them. Without them, the labels take the top row.
    if (secondButton != nullptr)
    {
        secondButton->setBounds (bounds (mx, my, bw, fh));
        secondLabel.setBounds (bounds (mx, my + fh, 2.0f * bw, 2.0f * fh));
        if (firstButton != nullptr)
            firstButton->setBounds (bounds (w - bw - mx, my, bw, fh));
        firstLabel.setBounds (bounds (w - 2.0f * bw - mx, my + fh, 2.0f * bw, 2.0f * fh));
    }
    else
    {
        secondLabel.setBounds (bounds (mx, my, bw, fh));
        firstLabel.setBounds (bounds (w - bw - mx, my, bw, fh));
    }

    // The handle pixels depend on the size, so they are recomputed for the frequency and resonance
    // slots.
    for (const std::size_t slot : {0u, 1u, 4u, 5u})
        moveHandleLocation (slot);

    const auto font = CommonLookAndFeel::getValueFont().withHeight (0.8f * fh);
    firstLabel.setFont (font);
    secondLabel.setFont (font);
}

void DoubleFilterView::setDescriptionLabelText (bool first, float frequencyValue, float value)
{
    firstLabel.setColour (juce::Label::textColourId, isOn (0) ? juce::Colours::white : juce::Colours::grey);
    secondLabel.setColour (juce::Label::textColourId, isOn (1) ? juce::Colours::white : juce::Colours::grey);
    // With a point whatever the host's locale, as every other value text.
    (first ? firstLabel : secondLabel)
        .setText (juce::String (juce::roundToInt (frequencyValue)) + " Hz\n" + juce::String (value, 1) + " dB",
                  juce::dontSendNotification);
}

juce::Path DoubleFilterView::drawFilterPath (float f1, float r1, float g1, float f2, float r2, float g2, double scale,
                                             double nyquist, double maxFrequency)
{
    const float values[2][3] = {{f1, r1, g1}, {f2, r2, g2}};
    BiquadCoefficients coefficients[2];
    bool on[2] = {};
    for (int filter = 0; filter < 2; ++filter)
    {
        const auto& v = values[filter];
        auto& c = coefficients[filter];
        c.sampleRate = static_cast<float> (responseSampleRate);
        // A filter that does not take part still gets a label when both its frequency and
        // resonance are bound, but it adds nothing to the product below.
        on[filter] = takesPart (filter);
        if (hostParameters[slotOf (filter, frequencySlot)] == nullptr ||
            hostParameters[slotOf (filter, resonanceSlot)] == nullptr)
            continue;
        // Clamped before use: frequency to 12..maxFrequency, resonance to -24..24, and a
        // non-finite gain becomes 0. Every call rewrites the labels, so the last call's values are
        // the ones shown.
        const float f = limited (v[0], 12.0f, static_cast<float> (maxFrequency));
        const float r = limited (v[1], -24.0f, 24.0f);
        setDescriptionLabelText (filter == 0, f, r);
        c.calculateParams (f, r, std::isfinite (v[2]) ? v[2] : 0.0f, types[static_cast<std::size_t> (filter)]);
    }

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const double octaveWidth = static_cast<double> (w) / static_cast<double> (octaves);
    juce::Path path;
    path.startNewSubPath (0.0f, h);
    for (int i = 0; i < getWidth(); ++i)
    {
        // Column i lies i / octaveWidth octaves above 12 Hz; one octave width in gives 24 Hz.
        const double f = limited (12.0 * std::pow (2.0, i / octaveWidth), 12.0, maxFrequency);
        float level = -decibelRange;
        if (f <= nyquist)
        {
            // The magnitudes of the filters that take part multiply; with none, the magnitude
            // stays 1, which is 0 dB, the middle height.
            double magnitude = 1.0;
            for (int filter = 0; filter < 2; ++filter)
                if (on[filter])
                    magnitude *= coefficients[filter].magnitudeForFrequency (f * scale);
            // No magnitude (an unknown type) and NaN lie on the floor.
            level = limited (static_cast<float> (20.0 * std::log10 (magnitude)), -decibelRange, decibelRange);
        }
        path.lineTo (static_cast<float> (i), h - (level + decibelRange) * h / (2.0f * decibelRange));
    }
    // Closing along the bottom edge turns the curve into an area for the gradient fill.
    path.lineTo (w, h);
    path.closeSubPath();
    return path;
}

void DoubleFilterView::paintCurve (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The paths are rebuilt only after update, resized or a feedback change has cleared
    // responsePath; otherwise the cached ones are painted.
    if (responsePath.isEmpty())
    {
        float f[2], r[2], gain[2], vertical[2];
        for (int filter = 0; filter < 2; ++filter)
        {
            const auto k = static_cast<std::size_t> (filter);
            f[k] = current (slotOf (filter, frequencySlot), 0.0f);
            r[k] = current (slotOf (filter, resonanceSlot), 0.0f);
            gain[k] = current (slotOf (filter, gainSlot), 0.0f);
            const float fl = limited (f[k], 12.0f, static_cast<float> (maxResponseFrequency));
            const float rl = limited (r[k], -24.0f, 24.0f);
            if (hostParameters[slotOf (filter, frequencySlot)] != nullptr &&
                hostParameters[slotOf (filter, resonanceSlot)] != nullptr)
                setDescriptionLabelText (filter == 0, fl, rl);
            // A peak filter's handle height follows its gain; other types follow resonance.
            vertical[k] = types[k] == BiquadFilterType::Peak ? limited (gain[k], -24.0f, 24.0f) : rl;
            f[k] = fl;
        }

        firstHandlePath.clear();
        secondHandlePath.clear();
        const float d = 0.45f * static_cast<float> (firstLabel.getHeight());
        const bool bothOn = takesPart (0) && takesPart (1);
        for (int filter = 0; filter < 2; ++filter)
        {
            if (! takesPart (filter))
                continue;
            const bool nearer = (filter == 0) == isFirstNearer;
            // With the mouse over the view, the nearer handle grows by 15%, or the only handle
            // when just one filter takes part.
            const float s = isMouseOver && (! bothOn || nearer) ? 1.15f * d : d;
            const auto k = static_cast<std::size_t> (filter);
            const float x = w * std::log2 (f[k] / 12.0f) / 11.0f;
            const float y = h - (vertical[k] + 24.0f) * h / 48.0f;
            (filter == 0 ? firstHandlePath : secondHandlePath).addEllipse (x - s / 2.0f, y - s / 2.0f, s, s);
        }

        responsePath =
            drawFilterPath (current (0, 0.0f), current (1, 0.0f), current (2, 0.0f), current (4, 0.0f),
                            current (5, 0.0f), current (6, 0.0f), 1.0 / 22050.0, 22050.0, maxResponseFrequency);

        // The modulated curve exists only when the first fed value is bound. Its frequencies
        // arrive as note numbers and are converted with frequency.
        if (feedbackValues[0] != nullptr)
        {
            const auto fed = [this] (std::size_t i)
            { return feedbackValues[i] != nullptr ? lastFeedbackValues[i] : 0.0f; };
            modulatedResponsePath = drawFilterPath (frequency (fed (0)), fed (1), fed (2), frequency (fed (3)), fed (4),
                                                    fed (5), 1.0 / 22050.0, 22050.0, maxResponseFrequency);
        }
    }

    const float lineWidth = CommonLookAndFeel::getLineWidth();
    // Painted back to front: the modulated area, the response area, the modulated outline, the
    // response outline, then the handles filled and outlined.
    if (feedbackValues[0] != nullptr)
    {
        g.setColour (mainColour.darker (1.0f).withAlpha (0.4f));
        g.fillPath (modulatedResponsePath);
    }
    const bool anyOn = takesPart (0) || takesPart (1);
    // With no filter taking part, the fill fades from 0.4 to 0.1 alpha instead of from full colour
    // to 0.4.
    g.setGradientFill (juce::ColourGradient (anyOn ? mainColour : mainColour.withAlpha (0.4f), 0.0f, h / 2.0f,
                                             anyOn ? mainColour.withAlpha (0.4f) : mainColour.withAlpha (0.1f), 0.0f, h,
                                             false));
    g.fillPath (responsePath);
    if (feedbackValues[0] != nullptr)
    {
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.strokePath (modulatedResponsePath, juce::PathStrokeType (lineWidth));
    }
    g.setColour (juce::Colours::white);
    g.strokePath (responsePath, juce::PathStrokeType (lineWidth));
    g.setColour (firstHandleColour);
    g.fillPath (firstHandlePath);
    g.setColour (secondHandleColour);
    g.fillPath (secondHandlePath);
    g.setColour (juce::Colours::white);
    g.strokePath (firstHandlePath, juce::PathStrokeType (lineWidth));
    g.strokePath (secondHandlePath, juce::PathStrokeType (lineWidth));
}

void DoubleFilterView::paint (juce::Graphics& g)
{
    paintCurve (g);
    g.setColour (juce::Colours::white);
    g.drawRect (0.0f, 0.0f, static_cast<float> (getWidth()), static_cast<float> (getHeight()),
                CommonLookAndFeel::getRectLineWidth());
}

void DoubleFilterView::mouseEnter (const juce::MouseEvent&)
{
    isMouseOver = true;
    needsRepaint = true;
}

void DoubleFilterView::mouseExit (const juce::MouseEvent&)
{
    isMouseOver = false;
    needsRepaint = true;
}

void DoubleFilterView::mouseMove (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    const double d1 = distanceSquared (position, firstHandleLocation);
    const double d2 = distanceSquared (position, secondHandleLocation);
    const bool was = isFirstNearer;
    // A tie goes to the second handle: the first becomes nearer only when strictly closer, and
    // loses that status on a tie.
    if (! isFirstNearer && d2 > d1)
        isFirstNearer = true;
    else if (isFirstNearer && d1 >= d2)
        isFirstNearer = false;
    if (was != isFirstNearer)
        needsRepaint = true;
}

void DoubleFilterView::mouseDown (const juce::MouseEvent& e)
{
    // Right clicks are left to the container's menu, and only presses on the view itself start a
    // drag.
    if (isRightClick (e) || e.eventComponent != this)
        return;

    isDragging = true;
    HostParameterAssignment::beginUndoTransaction (valueTreeState);

    const auto position = e.getPosition();
    const bool first = takesPart (0);
    const bool second = takesPart (1);
    if (first && second)
        isDraggingFirst =
            distanceSquared (position, secondHandleLocation) > distanceSquared (position, firstHandleLocation);
    else if (first || second)
        isDraggingFirst = first;
    else
    {
        isDragging = false;
        return;
    }
    (isDraggingFirst ? firstHandleLocation : secondHandleLocation) = position;
    processEvent (e);
}

void DoubleFilterView::mouseDrag (const juce::MouseEvent& e)
{
    if (! isRightClick (e))
        processEvent (e);
}

void DoubleFilterView::mouseUp (const juce::MouseEvent&)
{
    isDragging = false;
}

void DoubleFilterView::processEvent (const juce::MouseEvent& e)
{
    if (! isDragging || getWidth() <= 0 || getHeight() <= 0)
        return;
    // Both are normalised and clamped to 0..1, with y flipped so the top edge is 1. For example, a
    // press at x = w / 2 gives nx = 0.5.
    const float nx = juce::jlimit (0.0f, 1.0f, e.position.x / static_cast<float> (getWidth()));
    const float ny = juce::jlimit (0.0f, 1.0f, 1.0f - e.position.y / static_cast<float> (getHeight()));

    const int filter = isDraggingFirst ? 0 : 1;
    (filter == 0 ? firstFrequencyPosition : secondFrequencyPosition) = nx;
    (filter == 0 ? firstVerticalPosition : secondVerticalPosition) = ny;
    const auto frequencyIndex = slotOf (filter, frequencySlot);
    updateValue (nx, hostParameters[frequencyIndex], settings[frequencyIndex].get());

    const auto gainIndex = slotOf (filter, gainSlot);
    // The vertical position writes gain only for a peak filter that has a gain parameter;
    // otherwise it writes resonance.
    const bool editsGain =
        hostParameters[gainIndex] != nullptr && types[static_cast<std::size_t> (filter)] == BiquadFilterType::Peak;
    const auto verticalIndex = editsGain ? gainIndex : slotOf (filter, resonanceSlot);
    updateValue (ny, hostParameters[verticalIndex], settings[verticalIndex].get());

    (filter == 0 ? firstHandleLocation : secondHandleLocation) = e.getPosition();
    // The view repaints at once instead of waiting for the tick's flag.
    repaint();
}
