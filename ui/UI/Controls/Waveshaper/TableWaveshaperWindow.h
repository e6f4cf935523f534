#pragma once

#include "StackedCurvesWindow.h"

/** The window of the table waveshaper cell: in the flat mode a grid at the centre and the quarters under the
    current transfer curve, in the stacked mode up to five curves of the table with the current one at its place;
    a frame around both. */
class TableWaveshaperWindow : public StackedCurvesWindow
{
public:
    TableWaveshaperWindow();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The curve at position, as addWaveToPath. */
    void addCurrentWaveToPath (float position, juce::Path& path) const { addWaveToPath (position, path); }

    juce::Path gridPath;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float quarterLeftX = 0.0f;
    float quarterRightX = 0.0f;
    float quarterBelowY = 0.0f;
    float quarterAboveY = 0.0f;
};
