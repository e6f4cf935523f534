/*
 * Summarises one channel into numPoints points and draws them. Changing the data, the window or
 * the direction recomputes the summary at once and flags both a repaint and a path rebuild.
 * Changing the amplitude flags a rebuild without a recompute, and changing start or end flags only
 * a repaint. update turns the flag into a repaint. paint rebuilds the path only when flagged, then
 * draws it twice: in grey, then clipped to start..end in a gradient.
 */
#include "SampleWaveform.h"

#include "Common/Math/SignalProcessing.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Takes value, limited to 0 to 1, into fraction; a value that is not a number or infinite is refused. */
bool takeFraction (float value, float& fraction)
{
    // NaN is refused before std::clamp, whose result with NaN would not lie in 0 to 1.
    if (! std::isfinite (value))
        return false;
    fraction = std::clamp (value, 0.0f, 1.0f);
    return true;
}
} // namespace

SampleWaveform::SampleWaveform()
    : readPositions (numPoints, 0.0), maxValues (numPoints, 0.0f), minValues (numPoints, 0.0f),
      localPositions (numPoints, 0.0f)
{
    // The waveform takes no clicks, while its children may.
    setInterceptsMouseClicks (false, true);
}

void SampleWaveform::updateSampleBuf (float* newSamples, unsigned long length)
{
    samples = newSamples;
    numSamples = length;
    computeSummary();
    needsRepaint = pathNeedsRebuild = true;
}

void SampleWaveform::updateWindow (float newStart, float newEnd)
{
    // Both edges are checked before either is taken, so a pair with one bad value moves neither
    // edge.
    if (! std::isfinite (newStart) || ! std::isfinite (newEnd))
        return;
    takeFraction (newStart, windowStart);
    takeFraction (newEnd, windowEnd);
    computeSummary();
    needsRepaint = pathNeedsRebuild = true;
}

void SampleWaveform::setReverse (bool shouldReverse)
{
    reverse = shouldReverse;
    computeSummary();
    needsRepaint = pathNeedsRebuild = true;
}

void SampleWaveform::setAmplitudeFactor (float factor)
{
    if (std::isfinite (factor))
        amplitudeFactor = factor;
    needsRepaint = pathNeedsRebuild = true;
}

void SampleWaveform::setStart (float newStart)
{
    takeFraction (newStart, start);
    needsRepaint = true;
}

void SampleWaveform::setEnd (float newEnd)
{
    takeFraction (newEnd, end);
    needsRepaint = true;
}

void SampleWaveform::computeSummary()
{
    if (samples == nullptr || numSamples == 0 || numPoints == 0)
        return;

    const auto length = static_cast<double> (numSamples);
    // Samples per point. For example, 48000 samples over the whole window and 800 points give 60.
    // A reversed ramp starts at (1 - windowStart) × length and runs downward.
    const double perPoint = (static_cast<double> (windowEnd) - windowStart) * length / static_cast<double> (numPoints);
    if (reverse)
        SignalProcessing::ramp ((1.0 - windowStart) * length, -perPoint, readPositions.data(), numPoints);
    else
        SignalProcessing::ramp (windowStart * length, perPoint, readPositions.data(), numPoints);

    const double lastIndex = length - 1.0;
    // Also catches a negative step from an inverted window, which then takes the interpolated
    // branch.
    if (! (perPoint >= 2.0))
    {
        isInterpolated = true;
        // The points span fewer than 2 × numPoints samples: read them from a table that starts at the lowest one, so
        // the float positions the table read takes stay small and exact.
        const double lowest = *std::min_element (readPositions.begin(), readPositions.end());
        // The base is clamped into the sample, so the table pointer and its remaining length
        // numSamples - base stay inside the buffer.
        const auto base = static_cast<unsigned long> (std::clamp (std::floor (lowest), 0.0, lastIndex));
        for (unsigned long i = 0; i < numPoints; ++i)
            localPositions[i] = static_cast<float> (readPositions[i] - static_cast<double> (base));
        SignalProcessing::tableRead (localPositions.data(), samples + base, numSamples - base, maxValues.data(),
                                     numPoints);
        return;
    }

    isInterpolated = false;
    // With 1000 samples and 60 per point, count is 60 and lastFirst is 940. The first reversed
    // point sits at 1000, and its block starts at 940, ending exactly at the last sample.
    const auto count = std::min (static_cast<unsigned long> (perPoint), numSamples);
    const auto lastFirst = static_cast<double> (numSamples - count);
    for (unsigned long i = 0; i < numPoints; ++i)
    {
        // A reversed point's block ends at its position. Rounding may put a block a sample past either end of the
        // sample: every block is kept inside it.
        const double first = reverse ? readPositions[i] - perPoint : readPositions[i];
        const auto from = static_cast<unsigned long> (std::clamp (std::floor (first), 0.0, lastFirst));
        SignalProcessing::max (samples + from, &maxValues[i], count);
        SignalProcessing::min (samples + from, &minValues[i], count);
    }
}

void SampleWaveform::rebuildPath()
{
    path.clear();
    const auto width = static_cast<float> (getWidth());
    const float mid = static_cast<float> (getHeight()) * 0.5f;
    const float scale = mid * amplitudeFactor;
    // The window is in fractions of the whole sample and the width is that of the whole zoomed
    // sample. Width 1600, window 0.25..0.5 and 800 points give x0 400 and a step of 0.5.
    const float x0 = windowStart * width;
    const float step = (windowEnd - windowStart) * width / static_cast<float> (numPoints);

    // Draws along the maxima from left to right, then back along the minima, to close a band. An
    // interpolated summary stops after the first pass as an open line. A value of 1 at factor 1
    // reaches the top edge.
    path.startNewSubPath (x0, mid - maxValues[0] * scale);
    for (unsigned long i = 1; i < numPoints; ++i)
        path.lineTo (x0 + static_cast<float> (i) * step, mid - maxValues[i] * scale);
    if (isInterpolated)
        return;
    for (unsigned long j = numPoints; j-- > 0;)
        path.lineTo (x0 + static_cast<float> (j) * step, mid - minValues[j] * scale);
    path.closeSubPath();
}

void SampleWaveform::update()
{
    if (! needsRepaint)
        return;
    needsRepaint = false;
    repaint();
}

void SampleWaveform::resized()
{
    pathNeedsRebuild = true;
    repaint();
}

void SampleWaveform::paint (juce::Graphics& g)
{
    if (numPoints == 0)
        return;
    if (pathNeedsRebuild)
    {
        rebuildPath();
        pathNeedsRebuild = false;
    }

    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const float mid = height * 0.5f;

    g.setColour (juce::Colours::darkgrey);
    if (! isInterpolated)
        g.fillPath (path);
    g.strokePath (path, juce::PathStrokeType (lineWidth));

    // Keeps the highlight to start..end. std::max keeps the width non-negative when end is before
    // start, and an empty clip skips the highlight.
    if (! g.reduceClipRegion (static_cast<int> (width * start), 0,
                              static_cast<int> (width * std::max (end - start, 0.0f)), getHeight()))
        return;
    // A vertical gradient: blue at 20% of the height above and below the middle, white at the
    // middle.
    juce::ColourGradient gradient (Torvik::blue, 0.0f, mid - 0.2f * height, Torvik::blue, 0.0f, mid + 0.2f * height,
                                   false);
    gradient.addColour (0.5, Torvik::white);
    g.setGradientFill (gradient);
    if (! isInterpolated)
        g.fillPath (path);
    g.strokePath (path, juce::PathStrokeType (lineWidth));
}
