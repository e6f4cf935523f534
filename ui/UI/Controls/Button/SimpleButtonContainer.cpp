/*
 * Wraps a left-click-only text button in a container: each click passes through buttonClicked to
 * clickDelegate, and the container keeps its look-and-feel's colour and grey flag in step with its
 * own.
 */
#include "SimpleButtonContainer.h"

#include "Common/Parameters/Parameter.h"

SimpleButtonContainer::SimpleButtonContainer (Parameter* dspParameter, const std::string& containerTitle)
    : UIContainer (dspParameter, containerTitle)
{
    button = std::make_unique<LeftClickButton<juce::TextButton>>();
    addAndMakeVisible (*button);
    // The button keeps a pointer to this member look-and-feel; the destructor detaches it again.
    button->setLookAndFeel (&lookAndFeel);
    button->setButtonText (containerTitle);
    button->addListener (this);
    // Takes the container's current colour and grey state; the setters below keep them in step
    // afterwards.
    lookAndFeel.mainColour = mainColour;
    lookAndFeel.isGrey = isGrey;
    setDisplayTitle (false);
}

SimpleButtonContainer::~SimpleButtonContainer()
{
    // Listener and look-and-feel are let go before the button is destroyed.
    button->removeListener (this);
    button->setLookAndFeel (nullptr);
    button.reset();
}

void SimpleButtonContainer::buttonClicked (juce::Button*)
{
    if (clickDelegate != nullptr)
        clickDelegate->onButtonClicked (this);
}

// Empty: the button is never bound to the tree.
void SimpleButtonContainer::attach (juce::AudioProcessorValueTreeState&) {}

void SimpleButtonContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    lookAndFeel.mainColour = mainColour;
}

void SimpleButtonContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    lookAndFeel.isGrey = grey;
}

// The button fills the area inside all four margins.
void SimpleButtonContainer::resized()
{
    UIContainer::resized();
    const float l = getLeftMargin();
    const float t = getTopMargin();
    button->setBounds (static_cast<int> (l), static_cast<int> (t),
                       static_cast<int> (static_cast<float> (getWidth()) - (l + getRightMargin())),
                       static_cast<int> (static_cast<float> (getHeight()) - (t + getBottomMargin())));
}
