/*
 * Makes a knob whose look and feel draws the picture named by pictureName instead of the value
 * text; it passes no titles.
 */
#include "WaveformKnobContainer.h"

WaveformKnobContainer::WaveformKnobContainer (Parameter* dspParameter, const std::string& containerTitle, bool reversed,
                                              const std::string& pictureName)
    : KnobContainer (dspParameter, containerTitle, reversed, {})
{
    lookAndFeel.useImage = true;
    lookAndFeel.imageName = pictureName;
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}
