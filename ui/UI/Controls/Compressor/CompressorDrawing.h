#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class UIContainer;

/** What the compressor windows draw alike. */
namespace CompressorDrawing
{
/** The dashed unity diagonal from the bottom-left to the top-right corner of size. */
void paintDiagonal (juce::Graphics& g, juce::Rectangle<int> size, juce::Colour colour);
/** The white frame of size at alpha. */
void paintFrame (juce::Graphics& g, juce::Rectangle<int> size, float alpha);
/** A value from a feed or a setter that a curve can be drawn with: NaN gives fallback, anything else is limited
    to low ... high. */
float drawable (float value, float low, float high, float fallback);
/** Where a cell's view goes: inside the margins, below the title when it shows. */
juce::Rectangle<int> viewBounds (const UIContainer& cell);
} // namespace CompressorDrawing
