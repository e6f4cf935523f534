/*
 * Shows a question with an action button and a cancel button inside the box that Dialog paints.
 * setActionButton chooses delete or save before the dialog is shown. The action click reports that
 * choice through the delegate and hides the dialog, and cancel only hides it.
 */
#include "ConfirmDialog.h"

#include "LookAndFeel/CommonLookAndFeel.h"

ConfirmDialog::ConfirmDialog (ConfirmDialogDelegate* confirmDelegate) : delegate (confirmDelegate)
{
    addAndMakeVisible (messageLabel);
    messageLabel.setLookAndFeel (&lookAndFeel);
    // The starting text matches the default delete action.
    messageLabel.setText ("Are you sure you want to delete this preset?", juce::dontSendNotification);
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    cancelButton.setButtonText ("CANCEL");
    actionButton.setButtonText ("DELETE");
    for (auto* button : {&cancelButton, &actionButton})
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, Torvik::background.brighter (0.04f));
        button->setColour (juce::TextButton::textColourOnId, Torvik::blue);
        button->setColour (juce::TextButton::buttonOnColourId, Torvik::background);
    }
    // Colours the action button's text red, and the cancel button's grey on the next line.
    actionButton.setColour (juce::TextButton::textColourOnId, Torvik::red);
    cancelButton.setColour (juce::TextButton::textColourOnId, juce::Colours::grey);

    // Cancel reports nothing.
    cancelButton.onClick = [this] { setVisible (false); };
    actionButton.onClick = [this]
    {
        // Without a delegate the action click does nothing and the dialog stays open.
        if (delegate == nullptr)
            return;
        delegate->onConfirm (action);
        setVisible (false);
    };
}

ConfirmDialog::~ConfirmDialog()
{
    // Each component drops the look-and-feel, which Dialog owns, before it is destroyed.
    messageLabel.setLookAndFeel (nullptr);
    actionButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

// Sets the action the next click reports, the button's text and colour, and the question.
void ConfirmDialog::setActionButton (Action newAction)
{
    action = newAction;
    juce::String text, message;
    auto outline = juce::Colours::transparentBlack;
    switch (newAction)
    {
    case deleteAction:
        text = "DELETE";
        outline = Torvik::red;
        message = "Are you sure you want to delete this preset?";
        break;
    case saveAction:
        text = "SAVE";
        outline = Torvik::blue;
        message = "Are your sure you want to overwrite this preset?";
        break;
    }
    actionButton.setButtonText (text);
    actionButton.setColour (juce::TextButton::textColourOnId, outline);
    messageLabel.setText (message, juce::dontSendNotification);
}

void ConfirmDialog::visibilityChanged()
{
    if (! isVisible())
        return;
    // Showing the dialog lifts it above its siblings and gives the action button keyboard focus.
    toFront (true);
    actionButton.toFront (true);
}

void ConfirmDialog::resized()
{
    const auto W = static_cast<float> (getWidth());
    const auto H = static_cast<float> (getHeight());
    // The box spans 30 to 70 percent across and 40 to 60 percent down. For a 1000 by 500 dialog
    // that is 300, 200, 400 by 100.
    dialogBounds = {0.3f * W, 0.4f * H, W - 0.6f * W, H - 0.8f * H};
    const auto dx = dialogBounds.getX(), dy = dialogBounds.getY();
    const auto dw = dialogBounds.getWidth(), dh = dialogBounds.getHeight();
    const float half = dh / 2.0f;
    const float pad = 0.1f * half;
    const auto set = [] (juce::Component& c, float x, float y, float w, float h)
    { c.setBounds (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w), static_cast<int> (h)); };
    // In that example half is 50 and pad is 5: the message is 400 by 47 at the box's top-left, and
    // the buttons are 45 px tall side by side at y 255, starting at x 300 and 502.
    set (messageLabel, 0.3f * W, 0.4f * H, dw, half - pad / 2.0f);
    set (actionButton, dx, dy + half + pad, dw / 2.0f - pad / 2.0f, half - pad);
    set (cancelButton, dx + dw / 2.0f + pad / 2.0f, dy + half + pad, dw / 2.0f - pad / 2.0f, half - pad);
}
