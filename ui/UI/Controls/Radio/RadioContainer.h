#pragma once

#include "LookAndFeel/ButtonLookAndFeel.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/UIContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/** A radio group with one toggle per choice. It listens to its host parameter: a change (on any thread) only stores
    the selected index and raises a flag, which update applies on the editor's tick. A click opens a new undo
    transaction and writes the button's value by assignment. A right click only reaches the container. */
class RadioContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** One button per title (values 0, 1, 2...); without titles, one per whole value of the parameter's range,
        named by its text function; with neither, no button. */
    RadioContainer (Parameter* dspParameter, const std::string& containerTitle, const std::vector<std::string>& titles);
    ~RadioContainer() override;

    void resized() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    /** Greys the title and the buttons that use the shared look-and-feel (not those given colours of their own). */
    void setIsGrey (bool grey) override;
    void update() override;

    /** Any thread: the value truncated toward zero, or, normalised, index × (count − 1) rounded. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void addButton (int value, const std::string& text);
    int buttonsCount() const noexcept { return static_cast<int> (buttons.size()); }
    void setMaxTextCharacterCount (int count);
    /** One colour per button; buttons beyond the list keep the shared look-and-feel. */
    void setColors (const std::vector<juce::Colour>& colours);
    /** The buttons draw the icons their texts name. */
    void setIsWaveform (bool isWaveform);
    /** Vertical: buttons no wider than the space is high. */
    void setForceAdapt (bool shouldAdapt);
    void setIsHorizontal (bool horizontal);

    juce::ToggleButton& getButton (int index) { return *buttons.at (static_cast<std::size_t> (index)).button; }

    /** The parameter holds index / (count − 1) in place of the button's value. */
    bool useNormalisedValue = false;

private:
    struct RadioButton
    {
        std::unique_ptr<LeftClickButton<juce::ToggleButton>> button;
        int value = 0;
    };

    void updateState (juce::ToggleButton& clicked, int value);

    std::vector<RadioButton> buttons;
    std::vector<std::unique_ptr<ButtonLookAndFeel>> buttonLookAndFeels;
    ButtonLookAndFeel lookAndFeel;
    juce::AudioProcessorValueTreeState* tree = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    bool forceAdapt = false;
    bool isHorizontal = false;
    std::atomic<int> selectedIndex{0};
    std::atomic<bool> valueChanged{false};
};
