#pragma once

#include "LookAndFeel/PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of the browser's dialogs: a translucent veil over the whole browser and a darker rounded box around the
    dialog's content, which the subclass places in dialogBounds. Message thread only. */
class Dialog : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;

protected:
    Dialog() = default;

    PresetButtonLookAndFeel lookAndFeel;
    juce::Rectangle<float> dialogBounds;
};

