#pragma once

#include "../Overlay.h"
#include "BrowserListBoxModel.h"
#include "CategoriesSelector.h"
#include "ConfirmDialog.h"
#include "PresetBrowserDelegate.h"
#include "PresetPackInfoView.h"
#include "SaveAsDialog.h"
#include "LookAndFeel/PresetButtonLookAndFeel.h"

#include <memory>
#include <vector>

class Preset;
class PresetDirectory;

/** The overlay in which the user picks, searches, filters, saves, overwrites and deletes presets: a search bar, the
    directories, the presets with their favourite stars, the category tags, an optional pack panel, SAVE, SAVE AS...,
    DELETE and DONE, and the confirm and save-as dialogs over it. It never touches the preset library: every user
    action goes to its delegate, whose owner filters the presets and hands them back. Message thread only. */
class PresetBrowser : public Overlay,
                      public BrowserListBoxModelDelegate,
                      public ConfirmDialogDelegate,
                      public SaveAsDialogDelegate,
                      public CategoriesSelectorDelegate
{
public:
    PresetBrowser (std::vector<juce::String> categoryTexts, bool showPackInformation);
    ~PresetBrowser() override;

    /** Without a delegate every user action is dropped. */
    void setDelegate (PresetBrowserDelegate* newDelegate);
    /** The preset library's list lock, under which a preset's categories are read (its scan rewrites them). */
    void setCategoriesLock (const juce::CriticalSection* lock);

    void setDirectories (const std::vector<PresetDirectory*>& directories);
    void setPresets (const std::vector<Preset*>& presets);
    void updatePresetsContent();
    void setSelectedDirectory (PresetDirectory* directory);
    /** Selects the preset's row and follows it with the buttons, the tags, the pack panel and the save-as dialog. */
    void setSelectedPreset (Preset* preset);
    /** Move the preset list's selection by one row from current, wrapping around. */
    void nextPreset (Preset* current);
    void previousPreset (Preset* current);
    void onSearchBarTextChanged();

    void onItemSelected (BrowserListBoxModel* model, PresetObject* object, int row) override;
    void onPresetFav (Preset* preset) override;
    void onConfirm (ConfirmDialog::Action action) override;
    void onSavePresetAs (juce::String name, std::vector<juce::String> categoryTexts) override;
    void onSelectedCategoriesChanged (std::vector<juce::String> categoryTexts) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    std::unique_ptr<CategoriesSelector> categoriesSelector;

protected:
    PresetBrowserDelegate* delegate = nullptr;
    bool showPackInfo = true;
    std::vector<juce::String> categories;

public:
    std::unique_ptr<PresetPackInfoView> packInfoView;
    std::unique_ptr<juce::ListBox> directoryList;
    std::unique_ptr<juce::ListBox> presetList;
    std::unique_ptr<BrowserListBoxModel> directoryModel;
    std::unique_ptr<BrowserListBoxModel> presetModel;
    std::unique_ptr<juce::TextEditor> searchBar;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> saveAsButton;
    std::unique_ptr<juce::TextButton> deleteButton;
    std::unique_ptr<juce::TextButton> doneButton;
    PresetButtonLookAndFeel lookAndFeel;
    std::unique_ptr<ConfirmDialog> confirmDialog;
    std::unique_ptr<SaveAsDialog> saveAsDialog;

private:
    std::vector<juce::String> categoriesOf (const Preset& preset) const;
    /** SAVE and DELETE act on the current preset, so they follow whether it is a user preset. */
    void enablePresetButtons (bool enabled);

    const juce::CriticalSection* categoriesLock = nullptr;
};
