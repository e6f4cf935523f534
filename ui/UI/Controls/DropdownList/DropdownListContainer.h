#pragma once

#include "CustomArrowButton.h"
#include "DropdownListContainerDelegate.h"
#include "LookAndFeel/ComboBoxLookAndFeel.h"
#include "UI/Controls/UIContainer.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/** A cell that picks one of a list of named values: a combo box that opens the list as a pop-up menu, a label (or a
    picture) showing the chosen item, and previous and next arrows that step through the list and wrap around.

    It listens to its host parameter: a change (on any thread) only stores the index and raises a flag, which
    update applies on the editor's tick. A choice in the pop-up writes the parameter after opening a new undo
    transaction, and only when it differs; the arrows write it at once without one. Item ids are the item's index
    + 1, counted over items only (section headers take none); the combo box's "no item" (id 0), which it reports
    after its items are rebuilt, is never written. */
class DropdownListContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    struct DropdownItem
    {
        std::string title;
        /** A heading of the pop-up menu, not an item. */
        bool isSectionHeader = false;
    };

    /** The items are the parameter's texts of its whole values when it has a text function; otherwise the titles,
        with a blank before every capital after the first character ("SyncRate" becomes "Sync Rate"). colours, when
        not empty, hold one colour per item. */
    DropdownListContainer (ParameterBase* parameter, const std::string& containerTitle,
                           const std::vector<std::string>& titles, const std::vector<juce::Colour>& colours);
    ~DropdownListContainer() override;

    void resized() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    /** Rebuilds uncoloured text items in the new colour; the shown colour is at alpha 0.4 while grey. */
    void setMainColor (juce::Colour colour) override;
    void setIsGrey (bool grey) override;
    void update() override;

    /** Any thread: the value rounded half away from zero is the index. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setIndex (int index);
    int getIndex() const noexcept { return selectedIndex.load(); }

    void setTitles (const std::vector<std::string>& newTitles);
    /** One section per key, in key order, with its texts as items. */
    void setTitles (const std::map<std::string, std::vector<std::string>>& sections);
    void setTitles (const std::vector<DropdownItem>& items);
    /** The list shows one picture per item in place of texts. */
    void initWithImages (const std::vector<juce::Image>& newImages);
    /** false hides both arrows for good. */
    void useArrows (bool shouldUseArrows);
    /** Every item in the main colour from now on; setColors is then ignored. */
    void forceUseMainColor();
    /** One colour per item. */
    void setColors (const std::vector<juce::Colour>& colours);

    /** The pop-up's change report. */
    void onDropdownItemSelected();
    void onPreviousClick();
    void onNextClick();

    juce::ComboBox& getComboBox() noexcept { return *comboBox; }
    CustomArrowButton& getPreviousButton() noexcept { return *previousButton; }
    CustomArrowButton& getNextButton() noexcept { return *nextButton; }
    const juce::StringArray& getTitles() const noexcept { return titles; }
    juce::String getShownText() const { return valueLabel->getText(); }
    /** The picture shown in place of the text, invalid without one. */
    juce::Image getShownImage() const { return imageComponent->getImage(); }
    juce::Label& getValueLabel() noexcept { return *valueLabel; }

    /** Receives the choices when the container has no host parameter; not owned. */
    DropdownListContainerDelegate* listDelegate = nullptr;

private:
    /** Clears the combo box without a change report. */
    void clearItems();
    /** Every title again as an item, in its colour of the list (or the main colour), with its picture if any. */
    void rebuildItems();
    void addItem (int index, const juce::String& text, juce::Colour colour);
    juce::Colour itemColour (int index) const;
    /** Steps to index, wrapped by the caller: written at once, without an undo transaction. */
    void stepTo (int index);
    juce::Colour shownColour() const;

    Parameter* dspParameter = nullptr;
    bool showArrows = true;
    bool useColours = false;
    bool forceMainColour = false;
    std::vector<juce::Colour> itemColours;
    ComboBoxLookAndFeel lookAndFeel;
    juce::AudioProcessorValueTreeState* tree = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::StringArray titles;
    std::vector<juce::Image> images;
    std::atomic<int> selectedIndex{0};
    std::atomic<bool> valueChanged{false};
    std::unique_ptr<juce::Label> valueLabel;
    std::unique_ptr<juce::ImageComponent> imageComponent;
    std::unique_ptr<juce::ComboBox> comboBox;
    std::unique_ptr<CustomArrowButton> previousButton;
    std::unique_ptr<CustomArrowButton> nextButton;
};
