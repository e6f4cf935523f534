#pragma once

#include "LeftClickButton.h"
#include "LookAndFeel/ButtonLookAndFeel.h"
#include "SimpleButtonContainerDelegate.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

class Parameter;

/** A momentary text button showing its title. It writes no parameter and is never bound: each left click is
    reported to clickDelegate; a right click only reaches the container. */
class SimpleButtonContainer : public UIContainer, public juce::Button::Listener
{
public:
    /** The parameter is only kept (for exact value entry); the title is the button's text. */
    SimpleButtonContainer (Parameter* dspParameter, const std::string& containerTitle);
    ~SimpleButtonContainer() override;

    void resized() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void setIsGrey (bool grey) override;

    void buttonClicked (juce::Button* clicked) override;

    juce::TextButton& getButton() noexcept { return *button; }

    /** Not owned; null ignores clicks. */
    SimpleButtonContainerDelegate* clickDelegate = nullptr;

private:
    std::unique_ptr<LeftClickButton<juce::TextButton>> button;
    ButtonLookAndFeel lookAndFeel;
};
