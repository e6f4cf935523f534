/*
 * Draws and edits a frequency band on a note scale. Each handle is kept as a 0-to-1 location in an
 * atomic, set either by parameterChanged (from any thread) or by the mouse, and paint turns those
 * locations into pixels. A left press picks a drag mode from the distance to each handle and opens
 * one undo transaction. Every drag step then writes the location and, through updateValue, the
 * matching host parameter, mapping the location back to hertz with note and frequency. Labels are
 * re-placed on every paint and resize, and update turns the repaint flag into a repaint.
 */
#include "DoubleSliderView.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/NoteConversion.h"
#include "Common/Parameters/Parameter.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace
{
// Notes at or below lowestNote map to 0 Hz and notes above highestNote map to highestFrequency in
// frequency, so NoteConversion::hertz is only called for notes between them.
constexpr float lowestNote = -1500.0f;
constexpr float highestNote = 1499.0f;
/** The frequency of the highest note. */
constexpr float highestFrequency = 3.282408e38f;
/** A press inside the band closer than this to a handle (as a share of the width) grabs the handle. */
constexpr float handleReach = 0.05f;
/** Half a handle's width, and the least room between a handle and a frequency's text. */
constexpr float handleHalfWidth = 2.0f;
constexpr float handleGap = 2.0f;
} // namespace

// zoneColours gets one entry per zone (low, band, high). The labels ignore the mouse, so presses
// over their text still reach this view's handlers.
DoubleSliderView::DoubleSliderView() : zoneColours{Torvik::green, Torvik::blue, Torvik::red}
{
    for (auto* label : {&lowLabel, &highLabel})
    {
        label->setInterceptsMouseClicks (false, false);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (*label);
    }
    // The low text sits against the left edge of its span and the high text against the right
    // edge, matching the corners chosen by labelSpan.
    lowLabel.setJustificationType (juce::Justification::centredLeft);
    highLabel.setJustificationType (juce::Justification::centredRight);
}

DoubleSliderView::~DoubleSliderView() = default;

float DoubleSliderView::note (float hertz)
{
    return NoteConversion::note (hertz);
}

// The note is clamped before converting: -2000 gives 0 Hz, 1600 gives highestFrequency, and 69 is
// passed on to NoteConversion::hertz.
float DoubleSliderView::frequency (float noteNumber)
{
    if (noteNumber <= lowestNote)
        return 0.0f;
    if (noteNumber > highestNote)
        return highestFrequency;
    return NoteConversion::hertz (noteNumber);
}

// Linear on the note scale: a value whose note lies halfway between the notes of min and max gives
// 0.5. Values outside the range give less than 0 or more than 1, without clamping. A zero span
// gives 0 instead of dividing by zero.
float DoubleSliderView::location (float v, const ParameterSettings& settings)
{
    const float low = note (settings.min);
    const float span = note (settings.max) - low;
    return span != 0.0f ? (note (v) - low) / span : 0.0f;
}

// Only the atomic locations and the flag are written, so this can run off the message thread. Ids
// that match neither bound still raise the repaint flag.
void DoubleSliderView::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (lowSettings != nullptr && parameterID == lowSettings->hostId)
        lowLocation = location (newValue, *lowSettings);
    else if (highSettings != nullptr && parameterID == highSettings->hostId)
        highLocation = location (newValue, *highSettings);
    needsRepaint = true;
}

void DoubleSliderView::update()
{
    // exchange reads and clears the flag in one step, so a change that lands after the read is
    // kept for the next call.
    if (needsRepaint.exchange (false))
        repaint();
}

// This is the inverse of location: x 0 gives the note of min, x 1 the note of max and x 0.5 the
// note halfway between, which frequency turns back into hertz. In single-handle drags x is not
// clamped to 0..1.
void DoubleSliderView::updateValue (float x, juce::RangedAudioParameter* hostParameter,
                                    const ParameterSettings* settings)
{
    if (hostParameter == nullptr || settings == nullptr)
        return;
    const float low = note (settings->min);
    // Beyond the range the host parameter limits the value.
    HostParameterAssignment::assign (*hostParameter, frequency (low + x * (note (settings->max) - low)));
}

void DoubleSliderView::mouseDown (const juce::MouseEvent& e)
{
    // Right presses are left to the container, and a zero width would make the location a division
    // by zero.
    if (isRightClick (e) || ! e.mods.isLeftButtonDown() || getWidth() <= 0)
        return;

    // One transaction per press, so the whole drag that follows undoes as a single step.
    HostParameterAssignment::beginUndoTransaction (treeState);

    const float p = e.position.x / static_cast<float> (getWidth());
    pressLocation = p;
    const float low = lowLocation.load();
    const float high = highLocation.load();
    const float dLow = std::abs (p - low);
    const float dHigh = std::abs (p - high);

    // The band is dragged only when the press lies strictly between the handles and more than
    // handleReach from both. With handles at 0.3 and 0.7, a press at 0.5 drags the band, while a
    // press at 0.33 is within reach of the low handle and grabs it.
    if (low < p && p < high && dLow > handleReach && dHigh > handleReach)
    {
        dragMode = 2;
        pressLowLocation = low;
        pressHighLocation = high;
    }
    else
    {
        // Otherwise the nearer handle is grabbed, and a tie goes to the high handle. Example:
        // handles at 0.3 and 0.7 with a press at 0.9 give dHigh 0.2 and dLow 0.6, so mode 1.
        dragMode = dHigh > dLow ? 0 : 1;
    }
    // A grabbed handle jumps to the press at once; in band mode this first step sees zero travel
    // and rewrites the current values.
    dragStep (e);
}

void DoubleSliderView::mouseDrag (const juce::MouseEvent& e)
{
    if (! isRightClick (e))
        dragStep (e);
}

void DoubleSliderView::mouseUp (const juce::MouseEvent& e)
{
    if (! isRightClick (e))
        dragStep (e);
    // Reset after the last step, so moves that come without a new left press change nothing.
    dragMode = 3;
}

void DoubleSliderView::dragStep (const juce::MouseEvent& e)
{
    // Mode 3 means no left press started a drag here (for example a right press), so the event is
    // ignored.
    if (dragMode == 3 || getWidth() <= 0)
        return;

    const float x = e.position.x / static_cast<float> (getWidth());
    if (dragMode == 0)
    {
        lowLocation = x;
        updateValue (x, lowParameter, lowSettings.get());
    }
    else if (dragMode == 1)
    {
        highLocation = x;
        updateValue (x, highParameter, highSettings.get());
    }
    else
    {
        // Both bounds shift by the pointer's travel since the press, and each is clamped on its
        // own, so pushing past an edge squeezes the band. Handles at 0.3 and 0.7 moved by +0.5 end
        // at 0.8 and 1.0.
        const float d = pressLocation - x;
        const float low = juce::jlimit (0.0f, 1.0f, pressLowLocation - d);
        const float high = juce::jlimit (0.0f, 1.0f, pressHighLocation - d);
        lowLocation = low;
        highLocation = high;
        updateValue (low, lowParameter, lowSettings.get());
        updateValue (high, highParameter, highSettings.get());
    }
}

juce::Colour DoubleSliderView::zoneColour (std::size_t zone, bool dimmed) const
{
    // Zones beyond the colour list are drawn transparent; dimming keeps the hue at 30% alpha.
    const auto colour = zone < zoneColours.size() ? zoneColours[zone] : juce::Colours::transparentBlack;
    return dimmed ? colour.withAlpha (0.3f) : colour;
}

void DoubleSliderView::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    const float low = lowLocation.load() * w;
    const float high = highLocation.load() * w;
    // Zones missing from zoneGrey count as not grey.
    const auto greyZone = [this] (std::size_t zone) { return zone < zoneGrey.size() && zoneGrey[zone]; };

    g.setColour (zoneColour (0, greyZone (0)));
    g.fillRect (0.0f, 0.0f, low, h);
    // Only the band also follows the whole-view isGrey flag.
    g.setColour (zoneColour (1, greyZone (1) || isGrey));
    g.fillRect (low, 0.0f, std::max (high - low, 0.0f), h);
    g.setColour (zoneColour (2, greyZone (2)));
    g.fillRect (high, 0.0f, w - high, h);

    g.setColour (juce::Colours::white);
    // Each handle is centred on its bound's pixel and covers the middle 70% of the height.
    g.fillRoundedRectangle (low - handleHalfWidth, 0.15f * h, 2.0f * handleHalfWidth, 0.7f * h, 1.6f);
    g.fillRoundedRectangle (high - handleHalfWidth, 0.15f * h, 2.0f * handleHalfWidth, 0.7f * h, 1.6f);
    g.drawRect (0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth());

    const auto hertzText = [] (const juce::RangedAudioParameter* p)
    {
        if (p == nullptr)
            return juce::String();
        // The plain value is rounded to whole hertz. Below 1e15 in magnitude it is printed as a
        // 64-bit integer (440.4 gives "440 Hz"); larger values, up to highestFrequency, use the
        // double's own formatting.
        const double hertz = std::round (static_cast<double> (HostParameterAssignment::plainValue (*p)));
        return (std::abs (hertz) < 1.0e15 ? juce::String (static_cast<juce::int64> (hertz)) : juce::String (hertz)) +
               " Hz";
    };
    lowLabel.setText (hertzText (lowParameter), juce::dontSendNotification);
    highLabel.setText (hertzText (highParameter), juce::dontSendNotification);
    // The text must be set before placing, since placeLabels measures the current text.
    placeLabels (low, high);
}

// Example with width 200, text 50 and clear 4: a low handle at 80 gives outer 76 ≥ 50, so the span
// is 0..76. At 30, outer 26 < 50, so the span becomes 34..84 inside the band. A high handle at 180
// leaves 16 < 50, so its span is 126..176.
juce::Range<float> DoubleSliderView::labelSpan (float viewWidth, float handleX, float textWidth, bool highBound)
{
    const float clear = handleHalfWidth + handleGap;
    if (highBound)
    {
        const float outer = handleX + clear;
        return viewWidth - outer >= textWidth ? juce::Range<float> (outer, viewWidth)
                                              : juce::Range<float> (handleX - clear - textWidth, handleX - clear);
    }
    const float outer = handleX - clear;
    return outer >= textWidth ? juce::Range<float> (0.0f, outer)
                              : juce::Range<float> (handleX + clear, handleX + clear + textWidth);
}

void DoubleSliderView::placeLabels (float lowX, float highX)
{
    // Widths are measured in the full value font, whatever size a narrow band gave the labels last time.
    const auto valueFont = CommonLookAndFeel::getValueFont();
    // The room a label takes besides its text: its border, a pixel on either side.
    const auto margin = [] (const juce::Label& label)
    { return static_cast<float> (label.getBorderSize().getLeftAndRight()) + 2.0f; };
    const auto textWidth = [&valueFont, &margin] (const juce::Label& label)
    { return valueFont.getStringWidthFloat (label.getText()) + margin (label); };
    const float width = static_cast<float> (getWidth());
    const float lowWidth = textWidth (lowLabel), highWidth = textWidth (highLabel);
    auto lowSpan = labelSpan (width, lowX, lowWidth, false);
    auto highSpan = labelSpan (width, highX, highWidth, true);
    // Both fonts are reset to full size before the overlap test, so a label shrunk on an earlier
    // call grows back once the band widens.
    lowLabel.setFont (valueFont);
    highLabel.setFont (valueFont);
    if (lowSpan.intersects (highSpan))
    {
        // A band too narrow for both texts beside their handles: each stays in its corner, in a smaller font where
        // the corner is narrower than its text, so that neither is written across a handle.
        const float clear = handleHalfWidth + handleGap;
        // Corners are clamped to the view, so a handle near an edge leaves a corner of zero
        // length.
        lowSpan = {0.0f, std::max (lowX - clear, 0.0f)};
        highSpan = {std::min (highX + clear, width), width};
        for (const auto& [label, span, needed] :
             {std::tuple<juce::Label*, juce::Range<float>, float> (&lowLabel, lowSpan, lowWidth),
              std::tuple<juce::Label*, juce::Range<float>, float> (&highLabel, highSpan, highWidth)})
        {
            // Two pixels less, for the whole pixels the bounds are rounded to below.
            const float room = span.getLength() - 2.0f - margin (*label), text = needed - margin (*label);
            // Example: room 30 and text 60 would give half height, which is raised to
            // minimumLabelScale 0.6. The text > 0 test keeps empty text from dividing by zero.
            if (room < text && text > 0.0f)
                label->setFont (
                    valueFont.withHeight (valueFont.getHeight() * std::max (room / text, minimumLabelScale)));
        }
    }
    // Whole pixels inside each span, so that rounding never brings the text onto the handle.
    for (const auto& [label, span] : {std::pair<juce::Label*, juce::Range<float>> (&lowLabel, lowSpan),
                                      std::pair<juce::Label*, juce::Range<float>> (&highLabel, highSpan)})
    {
        // A span of 12.3 to 80.7 gives bounds 13 to 80, and an inverted span gets width 0.
        const int left = static_cast<int> (std::ceil (span.getStart()));
        const int right = static_cast<int> (std::floor (span.getEnd()));
        label->setBounds (left, 0, std::max (right - left, 0), getHeight());
    }
}

void DoubleSliderView::resized()
{
    // Label spans depend on the width, so they are re-placed from the current handle locations.
    placeLabels (lowLocation.load() * static_cast<float> (getWidth()),
                 highLocation.load() * static_cast<float> (getWidth()));
}
