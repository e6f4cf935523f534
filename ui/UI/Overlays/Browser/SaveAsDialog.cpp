/*
 * Asks for a new preset's name and tags. The name editor and a single-row tag selector feed
 * saveAs, which reports both to the delegate and hides the box; CANCEL only hides it. The name and
 * ticked tags persist while the box is hidden, and setSelectedPreset overwrites them from a chosen
 * preset. SAVE tracks whether the name is non-empty through the constructor, the editor's change
 * callback and setSelectedPreset.
 */
#include "SaveAsDialog.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "Preset/Preset.h"

SaveAsDialog::SaveAsDialog (SaveAsDialogDelegate* saveDelegate) : delegate (saveDelegate)
{
    categoriesSelector.singleRow = true;
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (nameEditor);
    addAndMakeVisible (categoriesSelector);
    titleLabel.setLookAndFeel (&lookAndFeel);
    titleLabel.setText ("Save preset as...", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    cancelButton.setButtonText ("CANCEL");
    saveButton.setButtonText ("SAVE");
    // Both buttons get the same look and colours; CANCEL's text colour is then overridden to grey.
    for (auto* button : {&cancelButton, &saveButton})
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, Torvik::background.brighter (0.04f));
        button->setColour (juce::TextButton::textColourOnId, Torvik::blue);
        button->setColour (juce::TextButton::buttonOnColourId, Torvik::background);
    }
    cancelButton.setColour (juce::TextButton::textColourOnId, juce::Colours::grey);

    nameEditor.setColour (juce::TextEditor::backgroundColourId, Torvik::background.brighter (0.04f));
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::white);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, Torvik::blue);
    nameEditor.setTextToShowWhenEmpty ("ENTER PRESET NAME...", juce::Colours::grey);
    nameEditor.setSelectAllWhenFocused (true);

    cancelButton.onClick = [this] { setVisible (false); };
    saveButton.onClick = [this] { saveAs(); };
    nameEditor.onTextChange = [this] { saveButton.setEnabled (nameEditor.getText().isNotEmpty()); };
    // Return also goes through saveAs, so an empty name does nothing there either.
    nameEditor.onReturnKey = [this] { saveAs(); };
    saveButton.setEnabled (nameEditor.getText().isNotEmpty());
}

SaveAsDialog::~SaveAsDialog()
{
    titleLabel.setLookAndFeel (nullptr);
    saveButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void SaveAsDialog::saveAs()
{
    // Without a delegate or a name, nothing is reported and the dialog stays open.
    if (delegate == nullptr || nameEditor.getText().isEmpty())
        return;
    delegate->onSavePresetAs (nameEditor.getText(), categoriesSelector.selectedCategories);
    setVisible (false);
}

void SaveAsDialog::setSelectedPreset (const Preset* preset, const std::vector<juce::String>& presetCategories)
{
    // A null or default preset leaves the previous name and tags in place.
    if (preset == nullptr || preset->isDefault())
        return;
    nameEditor.setText (preset->name, true);
    // The editor's change message arrives later; SAVE must follow the new name at once.
    saveButton.setEnabled (nameEditor.getText().isNotEmpty());
    categoriesSelector.selectCategories (presetCategories);
}

void SaveAsDialog::visibilityChanged()
{
    if (! isVisible())
        return;
    // toFront(true) also asks for the keyboard focus. The name editor is raised last so that
    // typing goes to it.
    toFront (true);
    nameEditor.toFront (true);
}

void SaveAsDialog::resized()
{
    const auto W = static_cast<float> (getWidth());
    const auto H = static_cast<float> (getHeight());
    // The box is the middle half of the width and the middle 40% of the height. It is cut into
    // four rows of height r (title, name, tags, buttons), each inset by pad. For an 800 by 600
    // overlay the box is (200, 180, 400, 240), r is 60 and pad is 6, so the rows are 54 high at y
    // 183, 243, 303 and 363.
    dialogBounds = {0.25f * W, 0.3f * H, W - 0.5f * W, H - 0.6f * H};
    const auto dx = dialogBounds.getX(), dy = dialogBounds.getY();
    const auto dw = dialogBounds.getWidth(), dh = dialogBounds.getHeight();
    const float r = dh / 4.0f;
    const float pad = 0.1f * r;
    const auto set = [] (juce::Component& c, float x, float y, float w, float h)
    { c.setBounds (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w), static_cast<int> (h)); };
    set (titleLabel, 0.25f * W, 0.3f * H + pad / 2.0f, dw, r - pad);
    set (nameEditor, dx, dy + r + pad / 2.0f, dw, r - pad);
    nameEditor.applyFontToAllText (Torvik::getFontLight().withHeight (0.75f * r));
    // The tags take most of the drawn box and a full row: at the smallest window their texts stay legible.
    set (categoriesSelector, dx - 0.05f * dw, dy + 2.0f * r + pad / 2.0f, 1.1f * dw, r - pad);
    // SAVE and CANCEL split the row with a gap of pad between them. With dw at 400, each is 197
    // wide, at x 200 and 403.
    set (saveButton, dx, dy + 3.0f * r + pad / 2.0f, dw / 2.0f - pad / 2.0f, r - pad);
    set (cancelButton, dx + dw / 2.0f + pad / 2.0f, dy + 3.0f * r + pad / 2.0f, dw / 2.0f - pad / 2.0f, r - pad);
}
