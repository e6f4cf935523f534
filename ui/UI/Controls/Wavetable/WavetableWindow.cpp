/*
 * Paints the wavetable window: the base's stack when in stacked mode, then the current wave on
 * top, then the frame.
 */
#include "WavetableWindow.h"

WavetableWindow::WavetableWindow() : StackedCurvesWindow (6, true) {}

void WavetableWindow::paint (juce::Graphics& g)
{
    paintWavetable (g);
    paintFrame (g);
}

void WavetableWindow::paintWavetable (juce::Graphics& g)
{
    if (threeD)
        paintStack (g);
    paintCurrentWave (g);
}
