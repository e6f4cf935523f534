/*
 * Feeds a two-threshold curve window. The setters limit thresholds, ratios and knee into the
 * window's target fields, and update then lets the window take those targets over and poll the
 * peak. attach points the window at the feed's feedback block. The view-state and mute flags
 * decide both the peakViewState flag, which the window reads through a pointer, and the grey look.
 */
#include "DoubleCompressorViewContainer.h"

#include "Common/Parameters/ParameterUI.h"
#include "CompressorDrawing.h"
#include "UI/Controls/KernelFeedback.h"

namespace
{
/** The steepest slope drawn: a ratio of 0 or one close to it stays a finite, nearly vertical line. */
constexpr float steepestSlope = 60.0f;

float slopeOf (float ratio, float current)
{
    // The slope is the reciprocal of the ratio: 4 gives 0.25 and 0.5 gives 2. A ratio of 0 gives
    // infinity, which is held to steepestSlope. The current slope is passed as the fourth
    // argument.
    return CompressorDrawing::drawable (1.0f / ratio, 0.0f, steepestSlope, current);
}
} // namespace

DoubleCompressorViewContainer::DoubleCompressorViewContainer (ParameterUI* feed, std::string containerTitle)
    : UIContainer (feed, std::move (containerTitle)), window (std::make_unique<DoubleCompressorWindow> (&peakViewState))
{
    compressorViewState = true;
    compressorViewMute = false;
    peakViewState = true;
    needsUpdate = true;
    addAndMakeVisible (*window);
}

DoubleCompressorViewContainer::~DoubleCompressorViewContainer() = default;

void DoubleCompressorViewContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // Without a feed parameter carrying at least one value there is no peak to show, and the
    // window keeps its buffer.
    if (parameter == nullptr || parameter->valueCount < 1)
        return;
    feedbackBlock = KernelFeedback::values (KernelFeedback::kernelOf (tree), parameter->id);
    // A null block leaves in place any buffer given earlier through setPeakBuffer.
    if (feedbackBlock != nullptr)
        window->peakBuffer = feedbackBlock;
}

void DoubleCompressorViewContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    window->mainColour = colour;
}

void DoubleCompressorViewContainer::update()
{
    UIContainer::update();
    // The window compares its targets with what it last drew and repaints only when something
    // changed.
    window->update();
}

void DoubleCompressorViewContainer::resized()
{
    UIContainer::resized();
    window->setBounds (CompressorDrawing::viewBounds (*this));
}

void DoubleCompressorViewContainer::setAboveThreshold (float decibels)
{
    // Each setter passes the window's current value as the fourth argument, and the window takes
    // the result over on its next update.
    window->aboveThreshold = CompressorDrawing::drawable (decibels, -60.0f, 0.0f, window->aboveThreshold);
}

void DoubleCompressorViewContainer::setBelowThreshold (float decibels)
{
    window->belowThreshold = CompressorDrawing::drawable (decibels, -60.0f, 0.0f, window->belowThreshold);
}

void DoubleCompressorViewContainer::setAboveRatio (float ratio)
{
    window->aboveSlope = slopeOf (ratio, window->aboveSlope);
}

void DoubleCompressorViewContainer::setBelowRatio (float ratio)
{
    window->belowSlope = slopeOf (ratio, window->belowSlope);
}

void DoubleCompressorViewContainer::setKneeValue (float decibels)
{
    window->kneeValue = CompressorDrawing::drawable (decibels, 0.0f, 60.0f, window->kneeValue);
}

void DoubleCompressorViewContainer::setPeakBuffer (float* buffer)
{
    window->peakBuffer = buffer;
}

void DoubleCompressorViewContainer::setCompressorViewState (bool state)
{
    compressorViewState = state;
    // The peak shows only while the view is on and not muted. Greying follows the view state
    // alone, so muting never greys the curve.
    peakViewState = state && ! compressorViewMute;
    setIsGrey (! state);
}

void DoubleCompressorViewContainer::setCompressorViewMute (bool mute)
{
    compressorViewMute = mute;
    peakViewState = compressorViewState && ! mute;
    setIsGrey (! compressorViewState);
}

void DoubleCompressorViewContainer::computePeakViewState()
{
    // Applies the same rule as the two setters, without touching the grey look.
    peakViewState = compressorViewState && ! compressorViewMute;
}

void DoubleCompressorViewContainer::computeGreyState()
{
    setIsGrey (! compressorViewState);
}
