#pragma once

#include "KnobContainer.h"

/** A knob that draws the picture its picture name describes in place of its value text, for example a morph between the
    waves "waveform|sin|tri|saw|sqr". */
class WaveformKnobContainer : public KnobContainer
{
public:
    WaveformKnobContainer (Parameter* dspParameter, const std::string& containerTitle, bool reversed,
                           const std::string& pictureName);
};
