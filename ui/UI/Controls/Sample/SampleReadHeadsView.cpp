/*
 * Holds the latest read-head and grain lists, which the sampler supplies through updateReadHeads.
 * Entries whose positions are not finite numbers are dropped before they are stored. paint draws
 * each read head as a full-height line and each grain as a dot placed within its channel's row.
 * The view passes clicks through to its children.
 */
#include "SampleReadHeadsView.h"

#include <algorithm>
#include <cmath>

SampleReadHeadsView::SampleReadHeadsView()
{
    setInterceptsMouseClicks (false, true);
}

void SampleReadHeadsView::updateReadHeads (std::vector<Sampler::ReadPosition> newReadPositions,
                                           std::vector<GranularSampler::GrainPosition> newGrainPositions)
{
    // Skips the repaint when nothing is shown now and nothing new arrives, so an idle sampler
    // causes no repainting.
    if (readPositions.empty() && grainPositions.empty() && newReadPositions.empty() && newGrainPositions.empty())
        return;

    // The sampler's values become pixels.
    newReadPositions.erase (std::remove_if (newReadPositions.begin(), newReadPositions.end(),
                                            [] (const auto& head) { return ! std::isfinite (head.position); }),
                            newReadPositions.end());
    // Grains are checked on x and y only; alpha and channel are used as they come.
    newGrainPositions.erase (std::remove_if (newGrainPositions.begin(), newGrainPositions.end(),
                                             [] (const auto& grain)
                                             { return ! std::isfinite (grain.x) || ! std::isfinite (grain.y); }),
                             newGrainPositions.end());
    readPositions = std::move (newReadPositions);
    grainPositions = std::move (newGrainPositions);
    repaint();
}

void SampleReadHeadsView::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth();

    for (const auto& head : readPositions)
    {
        // Example: width 400 and position 0.5 give a line at x 200, drawn 1.5 line widths thick at
        // the head's own opacity.
        const float x = width * head.position;
        g.setColour (juce::Colours::white.withAlpha (head.alpha));
        g.drawLine (x, 0.0f, x, height, 1.5f * lineWidth);
    }

    // With no rows, the division below would be by zero, so only the read heads are drawn.
    if (numChannels < 1)
        return;
    // The row height is divided as whole numbers. Example: height 101 with 2 channels gives rows
    // of 50.
    const auto row = static_cast<float> (static_cast<unsigned long> (getHeight()) / numChannels);
    const float diameter = 10.0f * lineWidth;
    for (const auto& grain : grainPositions)
    {
        g.setColour (juce::Colours::white.withAlpha (grain.alpha));
        // Example: rows of 50, channel 1 and y 0.5 give a centre at 75 plus 10, which is 85; the
        // dot's box starts half a diameter above and to the left of that centre.
        g.fillEllipse (width * grain.x - diameter * 0.5f,
                       row * (static_cast<float> (grain.channel) + 0.5f) + row * grain.y * 0.4f - diameter * 0.5f,
                       diameter, diameter);
    }
}
