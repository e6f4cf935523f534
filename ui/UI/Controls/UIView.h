#pragma once

#include "LookAndFeel/CommonLookAndFeel.h"

/** The base of most drawing views inside widget containers; subclasses read and write the two fields. */
class UIView : public juce::Component
{
public:
    void paint (juce::Graphics&) override {}
    void resized() override {}

    bool isGrey = false;
    juce::Colour mainColour = Torvik::blue;
};
