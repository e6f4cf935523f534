#pragma once

#include "UI/Controls/UIContainer.h"

#include <atomic>
#include <string>

class Parameter;

/** One step of the step sequencer: its parameter's value as a bar from the bottom, an outline and a white flash
    that fades when the sequencer plays the step. A click toggles the step between its minimum and maximum; a
    vertical drag of more than 0.5 % of the height sets the bar to the mouse's height instead. A change of the
    parameter (on any thread) only raises a flag; the editor's tick repaints. */
class StepSequencerStep : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    StepSequencerStep (Parameter* stepParameter, const std::string& stepTitle);
    ~StepSequencerStep() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    /** Editor tick: advances the flash and repaints after a change. */
    void update() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setColor (juce::Colour c);
    /** Starts the flash; one already running goes on. */
    void blinkStep();

    juce::Colour getColor() const noexcept { return colour; }
    bool getIsBlinking() const noexcept { return isBlinking; }
    float getBlinkAlpha() const noexcept { return blinkAlpha; }
    /** The bar's height, 0 to 1 of the step's (0 without a host parameter). */
    float barHeight() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::Colour colour = Torvik::blue;
    bool hasDragged = false;
    bool wasAboveMinimum = true;
    bool isBlinking = false;
    int blinkTick = 0;
    float blinkAlpha = 0.0f;
    float blinkDuration = 10.0f;
    std::atomic<bool> needsRepaint{false};
};
