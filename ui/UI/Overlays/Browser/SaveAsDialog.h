#pragma once

#include "CategoriesSelector.h"
#include "Dialog.h"

#include <vector>

class Preset;

/** Hears the save-as dialog. */
class SaveAsDialogDelegate
{
public:
    virtual ~SaveAsDialogDelegate() = default;

    /** The name exactly as typed (never empty) and the lower-cased categories switched on in the dialog. */
    virtual void onSavePresetAs (juce::String name, std::vector<juce::String> categories) = 0;
};

/** Asks for a new preset's name and categories. It keeps the last ones between showings; selecting any preset but
    the default one pre-fills them. What makes a valid file name is the preset library's business. Message thread
    only. */
class SaveAsDialog : public Dialog
{
public:
    explicit SaveAsDialog (SaveAsDialogDelegate* saveDelegate);
    ~SaveAsDialog() override;

    /** Reports the name and categories and hides the dialog, when there is a delegate and a name. */
    void saveAs();
    /** Pre-fills the name and the tags from the preset and its categories (as read under the library's lock),
        unless it is the default preset. */
    void setSelectedPreset (const Preset* preset, const std::vector<juce::String>& presetCategories);

    void resized() override;
    void visibilityChanged() override;

    CategoriesSelector categoriesSelector;

    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

private:
    SaveAsDialogDelegate* delegate = nullptr;
    juce::Label titleLabel;
    juce::TextEditor nameEditor;
    juce::TextButton saveButton;
    juce::TextButton cancelButton;
};
