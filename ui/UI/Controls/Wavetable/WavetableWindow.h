#pragma once

#include "UI/Controls/Waveshaper/StackedCurvesWindow.h"

/** The window of the wavetable cell: in the stacked mode up to six waves of the table with the current one at its
    place, in the flat mode the current wave alone; a frame around both. It starts stacked. */
class WavetableWindow : public StackedCurvesWindow
{
public:
    WavetableWindow();

    void paint (juce::Graphics& g) override;

    /** The stack (when stacked) and the current wave. */
    void paintWavetable (juce::Graphics& g);
};
