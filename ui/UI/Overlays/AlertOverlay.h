#pragma once

#include "Overlay.h"

/** Shows one centred message over the editor and hides itself at any click. */
class AlertOverlay : public Overlay
{
public:
    AlertOverlay();

    /** Shows the message and the overlay; the other overlays stay as they are. */
    void setMessage (const juce::String& message);

    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    std::unique_ptr<juce::Label> messageLabel;
};
