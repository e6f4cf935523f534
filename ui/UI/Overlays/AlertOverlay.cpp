/*
 * Shows a single message centred in the overlay's panel. setMessage fills the label and shows the
 * overlay, and a press on the overlay or on its label hides it again.
 */
#include "AlertOverlay.h"

#include "LookAndFeel/CommonLookAndFeel.h"

AlertOverlay::AlertOverlay() : messageLabel (std::make_unique<juce::Label>())
{
    addAndMakeVisible (*messageLabel);
    messageLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    messageLabel->setText ("", juce::dontSendNotification);
    messageLabel->setJustificationType (juce::Justification::centred);
}

void AlertOverlay::setMessage (const juce::String& message)
{
    messageLabel->setText (message, juce::dontSendNotification);
    setVisible (true);
}

void AlertOverlay::resized()
{
    Overlay::resized();
    messageLabel->setBounds (panelBounds);
    // A click on the label closes the alert too; registering again changes nothing.
    messageLabel->addMouseListener (this, false);
    // The text height follows the whole overlay's height: a 500 px overlay gives a 40 px font.
    messageLabel->setFont (Torvik::getFontLight().withHeight (0.08f * static_cast<float> (getHeight())));
}

void AlertOverlay::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}
