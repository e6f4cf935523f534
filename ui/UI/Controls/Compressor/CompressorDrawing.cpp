/*
 * Painting and layout helpers the compressor views share: a dashed unity line, a frame, a clamp
 * for values fed to a curve, and the rectangle a cell's view occupies.
 */
#include "CompressorDrawing.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/UIContainer.h"

#include <cmath>

namespace CompressorDrawing
{
void paintDiagonal (juce::Graphics& g, juce::Rectangle<int> size, juce::Colour colour)
{
    g.setColour (colour);
    juce::Path diagonal;
    // Drawn from the origin with only size's width and height, so callers paint in the view's own
    // coordinates.
    diagonal.startNewSubPath (0.0f, static_cast<float> (size.getHeight()));
    diagonal.lineTo (static_cast<float> (size.getWidth()), 0.0f);
    const juce::PathStrokeType stroke (CommonLookAndFeel::getRectLineWidth());
    // Dash and gap are each five line widths long.
    const float dash = 5.0f * CommonLookAndFeel::getLineWidth();
    const float dashes[] = {dash, dash};
    // The dashed form replaces the path in place; the stroke then draws those dashes.
    stroke.createDashedStroke (diagonal, diagonal, dashes, 2, {}, 1.0f);
    g.strokePath (diagonal, stroke);
}

void paintFrame (juce::Graphics& g, juce::Rectangle<int> size, float alpha)
{
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (size.getWidth()),
                                        static_cast<float> (size.getHeight())),
                CommonLookAndFeel::getRectLineWidth());
}

float drawable (float value, float low, float high, float fallback)
{
    // NaN is tested first because jlimit's comparisons would let it through unchanged; drawable
    // (NaN, -60, 0, -20) gives -20 and drawable (5, -60, 0, -20) gives 0.
    return std::isnan (value) ? fallback : juce::jlimit (low, high, value);
}

juce::Rectangle<int> viewBounds (const UIContainer& cell)
{
    // The title's height counts only while the title shows.
    const float t = cell.showTitle ? cell.titleHeight : 0.0f;
    const float l = cell.getLeftMargin();
    const float top = cell.getTopMargin();
    return {static_cast<int> (l), static_cast<int> (top + t),
            static_cast<int> (static_cast<float> (cell.getWidth()) - (l + cell.getRightMargin())),
            static_cast<int> (static_cast<float> (cell.getHeight()) - t - (top + cell.getBottomMargin()))};
}
} // namespace CompressorDrawing
