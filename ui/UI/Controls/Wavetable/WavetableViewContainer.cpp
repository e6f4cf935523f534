/*
 * Wraps StackedCurvesContainer around a WavetableWindow and passes the oscillator's table to
 * setCurves with no redraw flag. Greying reaches the base, the toggle's look and both sliders, but
 * not the window.
 */
#include "WavetableViewContainer.h"

WavetableViewContainer::WavetableViewContainer (Parameter* position, Parameter* second,
                                                const std::string& containerTitle)
    : StackedCurvesContainer (position, second, containerTitle, std::make_unique<WavetableWindow>(), 0.11f, 0.09f)
{
}

void WavetableViewContainer::setWavetableData (float* samples, int* count, bool* tableChanged, bool* threeD)
{
    setCurves (samples, count, tableChanged, threeD, nullptr);
}

void WavetableViewContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    toggleLookAndFeel.isGrey = grey;
    positionSlider->setIsGrey (grey);
    secondSlider->setIsGrey (grey);
}
