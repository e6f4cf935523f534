#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One wing of the two-frequency view's figure: 0 upper left, 1 upper right, 2 lower left, 3 lower right. Its root
    faces the centre line; it darkens as its value rises from 0 to 1. */
class ZavavezWing : public juce::Component
{
public:
    explicit ZavavezWing (int wingIndex);

    void paint (juce::Graphics& g) override;

    /** The outline in the 1000 x 1000 design space: the upper one for indexes 0 and 1, else the lower one. */
    static juce::Path designOutline (bool upper);
    /** The fill colour at a value 0 ... 1. */
    juce::Colour fillColour() const;

    int index;
    float value = 0.0f;
};
