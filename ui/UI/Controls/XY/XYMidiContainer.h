#pragma once

#include "UI/Controls/OnOff/OnOffContainer.h"
#include "XYControlContainer.h"
#include "XYMidiView.h"

#include <memory>
#include <string>

class Parameter;

/** The MIDI pad's cell, optionally with a "HOLD" toggle bound to a third, on/off parameter in the pad's bottom-right
    corner. Without that parameter the pad always holds; with it, switching HOLD off sends the dot to the centre at
    once (writing both values, on whichever thread switched it) and the pad then springs back after every gesture. */
class XYMidiContainer : public XYControlContainer<XYMidiView>
{
public:
    XYMidiContainer (Parameter* x, Parameter* y, const std::string& label);
    XYMidiContainer (Parameter* x, Parameter* y, Parameter* holdParameter, const std::string& label);
    ~XYMidiContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void setIsGrey (bool grey) override;
    void update() override;
    /** Any thread: a hold value that rounds (half away from zero) to anything but 0 holds. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void resized() override;

    /** Null without a hold parameter. */
    OnOffContainer* getHoldButton() noexcept { return holdButton.get(); }

private:
    std::unique_ptr<OnOffContainer> holdButton;
    /** The hold parameter's id, made once so the audio thread compares without allocating. */
    juce::String holdId;
    juce::AudioProcessorValueTreeState* holdTree = nullptr;
};
