/*
 * The preset browser overlay. Its parts are a search bar, a directory list and a preset list, each
 * list backed by its own BrowserListBoxModel, plus optional pack info and category tags, four
 * action buttons, and confirm and save-as dialogs. The browser is the delegate for all of them and
 * passes user actions up to its own delegate. Its owner pushes content back in: the setters fill
 * the lists, setSelected* mirror the current choice, and categoriesLock guards reads of a preset's
 * categories.
 */
#include "PresetBrowser.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "Preset/Preset.h"
#include "Preset/PresetDirectory.h"

PresetBrowser::PresetBrowser (std::vector<juce::String> categoryTexts, bool showPackInformation)
{
    categoriesSelector = std::make_unique<CategoriesSelector>();
    packInfoView = std::make_unique<PresetPackInfoView>();
    directoryList = std::make_unique<juce::ListBox>();
    presetList = std::make_unique<juce::ListBox>();
    directoryModel = std::make_unique<BrowserListBoxModel>();
    presetModel = std::make_unique<BrowserListBoxModel>();
    searchBar = std::make_unique<juce::TextEditor>();
    saveButton = std::make_unique<juce::TextButton>();
    saveAsButton = std::make_unique<juce::TextButton>();
    deleteButton = std::make_unique<juce::TextButton>();
    doneButton = std::make_unique<juce::TextButton>();
    // Both dialogs report to this browser.
    confirmDialog = std::make_unique<ConfirmDialog> (this);
    saveAsDialog = std::make_unique<SaveAsDialog> (this);

    categories = std::move (categoryTexts);
    showPackInfo = showPackInformation;

    // The pack info view is added only when requested; it is still sized in resized.
    if (showPackInfo)
        addAndMakeVisible (*packInfoView);
    // With no categories, the tags are never shown and the save-as dialog gets none.
    if (! categories.empty())
    {
        categoriesSelector->delegate = this;
        categoriesSelector->setCategories (categories);
        saveAsDialog->categoriesSelector.setCategories (categories);
        addAndMakeVisible (*categoriesSelector);
    }

    addAndMakeVisible (*searchBar);
    searchBar->setColour (juce::TextEditor::backgroundColourId, Torvik::background.brighter (0.04f));
    searchBar->setColour (juce::TextEditor::outlineColourId, Torvik::background);
    searchBar->setColour (juce::TextEditor::focusedOutlineColourId, Torvik::blue);
    searchBar->setTextToShowWhenEmpty ("SEARCH...", juce::Colours::grey);
    searchBar->setSelectAllWhenFocused (true);
    // Every edit of the search text is sent to the delegate.
    searchBar->onTextChange = [this] { onSearchBarTextChanged(); };

    for (auto* list : {directoryList.get(), presetList.get()})
    {
        addAndMakeVisible (*list);
        list->setColour (juce::ListBox::backgroundColourId, Torvik::background.withAlpha (0.7f));
        list->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, Torvik::blue);
    }
    // Both models report here; onItemSelected tells them apart by the model pointer.
    directoryModel->setDelegate (this);
    presetModel->setDelegate (this);
    directoryList->setModel (directoryModel.get());
    presetList->setModel (presetModel.get());

    for (auto* button : {saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get()})
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, Torvik::background.brighter (0.04f));
        button->setColour (juce::TextButton::textColourOnId, Torvik::blue);
        button->setColour (juce::TextButton::buttonOnColourId, Torvik::background);
    }
    deleteButton->setColour (juce::TextButton::textColourOnId, Torvik::red);
    doneButton->setColour (juce::TextButton::textColourOnId, juce::Colours::grey);
    saveButton->setButtonText ("SAVE");
    saveAsButton->setButtonText ("SAVE AS...");
    deleteButton->setButtonText ("DELETE");
    doneButton->setButtonText ("DONE");

    // Save and delete go through the confirm dialog; save as opens its own dialog.
    saveButton->onClick = [this]
    {
        confirmDialog->setActionButton (ConfirmDialog::saveAction);
        confirmDialog->setVisible (true);
    };
    deleteButton->onClick = [this]
    {
        confirmDialog->setActionButton (ConfirmDialog::deleteAction);
        confirmDialog->setVisible (true);
    };
    saveAsButton->onClick = [this] { saveAsDialog->setVisible (true); };
    doneButton->onClick = [this] { setVisible (false); };

    // Save and delete stay disabled until a user preset is selected.
    enablePresetButtons (false);

    // The dialogs start hidden.
    addChildComponent (*confirmDialog);
    addChildComponent (*saveAsDialog);
}

PresetBrowser::~PresetBrowser()
{
    for (auto* button : {saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get()})
        button->setLookAndFeel (nullptr);
    // Detaches the models so that neither list box keeps a pointer to one.
    directoryList->setModel (nullptr);
    presetList->setModel (nullptr);
}

void PresetBrowser::setDelegate (PresetBrowserDelegate* newDelegate)
{
    delegate = newDelegate;
}

// Null means preset categories are read without a lock.
void PresetBrowser::setCategoriesLock (const juce::CriticalSection* lock)
{
    categoriesLock = lock;
}

std::vector<juce::String> PresetBrowser::categoriesOf (const Preset& preset) const
{
    if (categoriesLock == nullptr)
        return preset.categories;
    // With a lock set, the copy is taken while the lock is held.
    const juce::ScopedLock lock (*categoriesLock);
    return preset.categories;
}

void PresetBrowser::enablePresetButtons (bool enabled)
{
    saveButton->setEnabled (enabled);
    deleteButton->setEnabled (enabled);
}

// Copies the pointers into the list's element vector; the objects themselves are not owned.
void PresetBrowser::setDirectories (const std::vector<PresetDirectory*>& directories)
{
    directoryModel->setElements ({directories.begin(), directories.end()});
    // Either list changing refreshes both.
    updatePresetsContent();
}

void PresetBrowser::setPresets (const std::vector<Preset*>& presets)
{
    presetModel->setElements ({presets.begin(), presets.end()});
    updatePresetsContent();
}

void PresetBrowser::updatePresetsContent()
{
    directoryList->updateContent();
    presetList->updateContent();
    presetList->repaint();
}

void PresetBrowser::setSelectedDirectory (PresetDirectory* directory)
{
    const int row = directoryModel->getIndexOfElement (directory);
    // Skipping the current row avoids a second selection report to the delegate, since selectRow
    // reaches onItemSelected.
    if (row != directoryList->getLastRowSelected())
        directoryList->selectRow (row);
}

void PresetBrowser::setSelectedPreset (Preset* preset)
{
    const int row = presetModel->getIndexOfElement (preset);
    if (row != presetList->getLastRowSelected())
        presetList->selectRow (row);
    if (preset == nullptr)
    {
        enablePresetButtons (false);
        return;
    }
    // Only user presets can be saved over or deleted.
    enablePresetButtons (preset->isUser());
    const auto presetCategories = categoriesOf (*preset);
    categoriesSelector->highlightCategories (presetCategories);
    // The pack info keeps its last content when the preset has no directory.
    if (preset->directory != nullptr)
        packInfoView->fillPackInfo (preset->directory);
    saveAsDialog->setSelectedPreset (preset, presetCategories);
}

void PresetBrowser::nextPreset (Preset* current)
{
    // A preset that is not found gives -1 + 1, the first row; the last row wraps to 0. With 5
    // rows, row 4 goes to row 0.
    int row = presetModel->getIndexOfElement (current) + 1;
    if (row >= presetModel->getNumRows())
        row = 0;
    presetList->selectRow (row);
}

void PresetBrowser::previousPreset (Preset* current)
{
    int row = presetModel->getIndexOfElement (current);
    // A preset that is first or not found selects the last row: with 5 rows, row 0 goes to row 4.
    if (row <= 0 || row > presetModel->getNumRows())
        row = presetModel->getNumRows();
    presetList->selectRow (row - 1);
}

void PresetBrowser::onSearchBarTextChanged()
{
    if (delegate != nullptr)
        delegate->onSearchStringChanged (searchBar->getText());
}

void PresetBrowser::onItemSelected (BrowserListBoxModel* model, PresetObject* object, int)
{
    if (model == directoryModel.get())
    {
        // Choosing a directory clears the preset selection first. The model ignores the resulting
        // negative row.
        presetList->deselectAllRows();
        if (delegate != nullptr)
            delegate->onPresetDirectorySelected (static_cast<PresetDirectory*> (object));
    }
    else if (model == presetModel.get())
    {
        if (delegate != nullptr)
            delegate->onPresetSelected (static_cast<Preset*> (object));
    }
}

void PresetBrowser::onPresetFav (Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetFav (preset);
}

void PresetBrowser::onConfirm (ConfirmDialog::Action action)
{
    switch (action)
    {
    case ConfirmDialog::saveAction:
        if (delegate != nullptr)
            delegate->onSavePreset();
        break;
    case ConfirmDialog::deleteAction:
        presetList->deselectAllRows();
        // The deleted preset is gone and no preset is current until one is selected again.
        enablePresetButtons (false);
        if (delegate != nullptr)
            delegate->onDeletePreset();
        break;
    }
    // Brings the preset list to the front and gives it keyboard focus after either answer.
    presetList->toFront (true);
}

void PresetBrowser::onSavePresetAs (juce::String name, std::vector<juce::String> categoryTexts)
{
    if (delegate != nullptr)
        delegate->onSavePresetAs (std::move (name), std::move (categoryTexts));
}

void PresetBrowser::onSelectedCategoriesChanged (std::vector<juce::String> categoryTexts)
{
    if (delegate != nullptr)
        delegate->onSelectedCategoriesChanged (std::move (categoryTexts));
}

void PresetBrowser::paint (juce::Graphics& g)
{
    // Paints only the panel, in a translucent dark blue.
    const auto panel = panelBounds.toFloat();
    g.setColour (Torvik::blue.darker (2.0f).withAlpha (0.9f));
    g.fillRoundedRectangle (panel, 0.015f * panel.getHeight());
}

void PresetBrowser::resized()
{
    Overlay::resized();
    const auto px = static_cast<float> (panelBounds.getX());
    const auto py = static_cast<float> (panelBounds.getY());
    const auto pw = static_cast<float> (panelBounds.getWidth());
    const auto ph = static_cast<float> (panelBounds.getHeight());
    const auto set = [] (juce::Component& c, float x, float y, float w, float h)
    { c.setBounds (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w), static_cast<int> (h)); };

    // The margin is 3 percent of the panel height. A 1000 by 500 panel with pack info gives m 15,
    // X px + 300, W 700 and T 445.
    const float m = 0.03f * ph;
    set (*packInfoView, px + m / 2.0f, py + m / 2.0f, 0.3f * pw - m, ph - m);
    float X = px, W = pw;
    if (showPackInfo)
    {
        X = static_cast<float> (static_cast<int> (px + 0.3f * pw));
        W = static_cast<float> (static_cast<int> (pw - 0.3f * pw));
    }
    const float T = 0.89f * ph;
    // Without categories the directory list takes the full height below the search bar; otherwise
    // 0.32 T is left for the tags.
    const float f = categories.empty() ? 0.89f : 0.57f;
    set (*searchBar, X + m / 2.0f, py + m / 2.0f, W - m, 0.11f * T - m / 2.0f);
    // In the example the directory list is 0.35 W minus m, 230 px, and the preset list beside it
    // is 440 px.
    set (*directoryList, X + m / 2.0f, py + 0.11f * T + m / 2.0f, W - 0.65f * W - m, f * T - m / 2.0f);
    set (*presetList, X + W - 0.65f * W + m / 2.0f, py + 0.11f * T + m / 2.0f, 0.65f * W - m,
         T - 0.11f * T - m / 2.0f);
    set (*categoriesSelector, X + m / 2.0f, py + (f + 0.11f) * T + m / 2.0f, W - 0.65f * W - m,
         (1.0f - (f + 0.11f)) * T - m / 2.0f);
    // Rows are 0.1 T tall, 44 px in the example, and the search font is 0.0825 T.
    searchBar->applyFontToAllText (Torvik::getFontLight().withHeight (0.11f * T * 0.75f));
    directoryList->setRowHeight (static_cast<int> (0.1f * T));
    presetList->setRowHeight (static_cast<int> (0.1f * T));

    const int Wi = static_cast<int> (W);
    const int q = Wi / 4;
    const float h = CommonLookAndFeel::getHorizontalMargin();
    int i = 0;
    for (auto* button : {saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get()})
    {
        // The four buttons share the width in quarters below T. In the example each quarter is 175
        // px, the button is narrower by the margin h and 3.75, and it is 40 px tall.
        set (*button, X + static_cast<float> ((i * Wi) / 4) + m / 2.0f, py + T + m / 2.0f,
             static_cast<float> (q) - h - 0.25f * m, ph - T - m);
        ++i;
    }
    // Both dialogs cover the panel, so their veils hide the browser underneath.
    confirmDialog->setBounds (panelBounds);
    saveAsDialog->setBounds (panelBounds);
}

void PresetBrowser::visibilityChanged()
{
    if (! isVisible())
        return;
    // When shown, the preset list gets keyboard focus while the dialogs stay stacked above it
    // without taking focus.
    presetList->toFront (true);
    confirmDialog->toFront (false);
    saveAsDialog->toFront (false);
}
