#pragma once

#include "LookAndFeel/ButtonLookAndFeel.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/UIContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/** A toggle for an on/off parameter. It listens to its host parameter: a change (on any thread) only stores the
    new state and raises a flag, which update applies on the editor's tick. A click opens a new undo transaction
    and writes 1 or 0 by assignment. A right click only reaches the container (exact value entry). */
class OnOffContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** titles: one text for both states, or the on text and the off text; any other count keeps "ON"/"OFF". */
    OnOffContainer (Parameter* dspParameter, const std::string& containerTitle, const std::vector<std::string>& titles);
    ~OnOffContainer() override;

    void resized() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    /** Only the drawing changes: the button stays clickable. */
    void setIsGrey (bool grey) override;
    void update() override;

    /** Any thread: a value that rounds (half away from zero) to anything but 0, or NaN, is on. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** The click: flips the stored state and writes it. */
    virtual void updateState();

    void setStringValues (const std::vector<std::string>& titles);
    /** A third of the cell's width, square. */
    void setForceSmall (bool small);
    void setForceSquare (bool square);
    /** A power symbol without title: a section's state button. */
    void setIsStateButton();
    void setIsRecordButton();

    juce::ToggleButton& getButton() noexcept { return *button; }
    bool getIsOn() const noexcept { return isOn.load(); }

protected:
    std::unique_ptr<LeftClickButton<juce::ToggleButton>> button;
    juce::AudioProcessorValueTreeState* tree = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    std::atomic<bool> valueChanged{false};
    bool forceSmall = false;
    bool isStateButton = false;
    std::atomic<bool> isOn{false};
    ButtonLookAndFeel lookAndFeel;
};
