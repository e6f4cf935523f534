#pragma once

#include "BrowserListBoxItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class BrowserListBoxModel;
class Preset;
class PresetObject;

/** Hears the selections and favourite changes of a browser list. */
class BrowserListBoxModelDelegate
{
public:
    virtual ~BrowserListBoxModelDelegate() = default;

    /** A row was selected, by a click or from code. */
    virtual void onItemSelected (BrowserListBoxModel* model, PresetObject* object, int row) = 0;
    /** The preset's favourite flag has just been changed by its star. */
    virtual void onPresetFav (Preset* preset) = 0;
};

/** The rows of one browser list (directories or presets) over the preset library's own objects, which must outlive
    the list's use of them: the owner replaces the elements and refreshes the list box whenever the library's lists
    change. Every change of the list box's selection, by a click or from code, is reported to the delegate. Message
    thread only. */
class BrowserListBoxModel : public juce::ListBoxModel, public BrowserListBoxItemDelegate
{
public:
    void setDelegate (BrowserListBoxModelDelegate* newDelegate);
    /** Refreshing the list box is the owner's job. */
    void setElements (std::vector<PresetObject*> newElements);
    /** The first row holding object; -1 when none does. */
    int getIndexOfElement (const PresetObject* object);
    PresetObject* getElement (int row) const;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void onPresetFav (Preset* preset) override;

private:
    BrowserListBoxModelDelegate* delegate = nullptr;
    std::vector<PresetObject*> elements;
};
