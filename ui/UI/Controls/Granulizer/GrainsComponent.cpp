/*
 * Draws each grain from the sampler as a rounded stroke in a simple perspective scene. A grain's
 * start sets its depth, and its progress stretches it along the depth axis. setGrains copies up to
 * maxGrains rows and skips the ones it cannot use. paint projects each grain through
 * spaceToScreen, fades it with depth and widens it with its window.
 */
#include "GrainsComponent.h"

#include "LookAndFeel/CommonLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int floatsPerGrain = 10;

/** The fraction of a grain's life over which its window rises (and falls): 0 to 0.5. */
float fadeOf (const GranulizerGrain& grain)
{
    // Length 2000 or more gives flatness 1, and with windowShape 0.5 the fade is 1 / ((5 + 1) × 2)
    // = 1/12; length 0 gives the full 0.5.
    const float flatness = std::min (std::sqrt (grain.length / 2000.0f), 1.0f);
    return 1.0f / ((flatness * 10.0f * grain.windowShape + 1.0f) * 2.0f);
}

bool isFinite (juce::Point<float> p)
{
    return std::isfinite (p.x) && std::isfinite (p.y);
}
} // namespace

GrainsComponent::GrainsComponent() : palette{Torvik::red, Torvik::green, Torvik::yellow, Torvik::blue}
{
    setOpaque (false);
    setFramesPerSecond (30);
}

void GrainsComponent::setGrains (int count, float** newGrains)
{
    grains.clear();
    if (newGrains == nullptr)
        return;
    const int taken = std::min (count, maxGrains);
    for (int i = 0; i < taken; ++i)
    {
        const float* values = newGrains[i];
        if (values == nullptr)
            continue;
        // The values come from the sampler: a colour index becomes a palette index, a fade a divisor.
        const float colour = values[3];
        // The cast truncates toward zero, so any value above -1 and below the palette size is a
        // valid index: -0.5 and 0.7 both become 0.
        if (! (colour > -1.0f && colour < static_cast<float> (palette.size())))
            continue;

        GranulizerGrain grain;
        grain.startPosition = values[0];
        grain.length = values[1];
        grain.lateralPosition = values[2];
        grain.colourIndex = static_cast<int> (colour);
        grain.verticalPosition = values[4];
        grain.thickness = values[5];
        grain.phase = values[6];
        grain.isReversed = values[7] != 0.0f;
        grain.windowShape = values[8];
        grain.lastValue = values[floatsPerGrain - 1];

        const float fade = fadeOf (grain);
        // The tests are written as negations so that NaN fails them too; a zero fade would divide
        // by zero in paint.
        if (! (grain.length >= 0.0f) || ! (fade > 0.0f) || ! std::isfinite (fade))
            continue;
        grains.push_back (grain);
    }
}

juce::Point<float> GrainsComponent::spaceToScreen (float width, float height, const float* point)
{
    const float x = point[0];
    const float y = point[1];
    const float z = point[2];
    // Returns (-1, -1), just outside the top-left corner, instead of dividing by zero or returning
    // NaN.
    if (z == 0.0f)
        return {-1.0f, -1.0f};
    // x / z from -1 to 1 spans the width, so x = 0.1 at z = 0.1 gives the right edge; y is flipped
    // so that larger y is drawn higher.
    const float sx = (x / z + 1.0f) * 0.5f * width;
    if (std::isnan (sx))
        return {-1.0f, -1.0f};
    const float sy = (1.0f - (y / z + 1.0f) * 0.5f) * height;
    if (std::isnan (sy))
        return {-1.0f, -1.0f};
    return {sx, sy};
}

void GrainsComponent::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth();

    for (const auto& grain : grains)
    {
        const float x = grain.lateralPosition * 0.1f;
        const float y = (grain.verticalPosition - 0.5f) * 0.2f + 0.01f;
        // A grain starting at 0 lies at z = 0.1, where the alpha below is 1; at start 100000, z is
        // 10.1 and alpha reaches 0.
        const float z = grain.startPosition / 10000.0f + 0.1f;
        float extent = grain.length / 10000.0f * grain.phase;
        if (grain.isReversed)
            extent = -extent;

        const float startPoint[] = {x, y, z};
        const float endPoint[] = {x, y, z + extent};
        const auto from = spaceToScreen (width, height, startPoint);
        const auto to = spaceToScreen (width, height, endPoint);

        const float fade = fadeOf (grain);
        float envelope = 1.0f;
        // The envelope is -1 at phase 0, reaches 1 at phase fade and holds until 1 - fade. The
        // stroke width therefore grows from 0 to 6 × lineWidth × thickness and shrinks back to 0
        // at phase 1.
        if (grain.phase < fade)
            envelope = std::cos (grain.phase * juce::MathConstants<float>::pi / fade + juce::MathConstants<float>::pi);
        else if (grain.phase > 1.0f - fade)
            envelope = std::cos ((1.0f - grain.phase) * juce::MathConstants<float>::pi / fade +
                                 juce::MathConstants<float>::pi);
        const float strokeWidth = lineWidth * grain.thickness * (envelope + 1.0f) * 3.0f;
        // A grain far beyond the scene or of absurd thickness has no pixels.
        if (! isFinite (from) || ! isFinite (to) || ! std::isfinite (strokeWidth))
            continue;

        juce::Path stroke;
        stroke.startNewSubPath (from);
        stroke.lineTo (to);
        g.setColour (palette[static_cast<std::size_t> (grain.colourIndex)].withAlpha (
            std::clamp (1.0f - (z - 0.1f) / 10.0f, 0.0f, 1.0f)));
        g.strokePath (stroke,
                      juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, getWidth(), getHeight(), static_cast<int> (lineWidth));
}
