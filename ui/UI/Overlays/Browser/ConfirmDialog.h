#pragma once

#include "Dialog.h"

/** Asks before a user preset is overwritten or deleted, then reports the answer and hides itself. */
class ConfirmDialog : public Dialog
{
public:
    enum Action : int
    {
        deleteAction = 0,
        saveAction = 1
    };

    explicit ConfirmDialog (class ConfirmDialogDelegate* confirmDelegate);
    ~ConfirmDialog() override;

    /** Chooses the form shown next. */
    void setActionButton (Action newAction);

    void resized() override;
    void visibilityChanged() override;

    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    juce::TextButton& getActionButton() noexcept { return actionButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

private:
    ConfirmDialogDelegate* delegate = nullptr;
    juce::Label messageLabel;
    juce::TextButton actionButton;
    juce::TextButton cancelButton;
    Action action = deleteAction;
};

/** Hears the confirm dialog. */
class ConfirmDialogDelegate
{
public:
    virtual ~ConfirmDialogDelegate() = default;

    virtual void onConfirm (ConfirmDialog::Action action) = 0;
};
