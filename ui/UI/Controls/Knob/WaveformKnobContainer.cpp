#include "WaveformKnobContainer.h"

WaveformKnobContainer::WaveformKnobContainer (Parameter* dspParameter, const std::string& containerTitle, bool reversed,
                                              const std::string& spec)
    : KnobContainer (dspParameter, containerTitle, reversed, {})
{
    lookAndFeel.useImage = true;
    lookAndFeel.imageName = spec;
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}
