#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The outline of an envelope over the first four sliders of an ADSR editor; it takes no clicks. */
class ADSRShape : public juce::Component
{
public:
    ADSRShape();

    void paint (juce::Graphics& g) override;

    /** The outline's corners: from the bottom-left through the attack peak, the decay end, the sustain end and
        the release end. */
    juce::Path outline() const;

    /** Positions of the attack, decay, sustain and release sliders, 0 to 1 of their length. */
    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;
};
