/*
 * Serves one list box from a vector of non-owned PresetObject pointers. It paints the row
 * backgrounds and hands out reusable BrowserListBoxItem rows, with itself as each row's delegate.
 * It forwards selections and star clicks to its own delegate. setElements only swaps the vector;
 * the list box must be refreshed afterwards.
 */
#include "BrowserListBoxModel.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "Preset/PresetObject.h"

void BrowserListBoxModel::setDelegate (BrowserListBoxModelDelegate* newDelegate)
{
    delegate = newDelegate;
}

void BrowserListBoxModel::setElements (std::vector<PresetObject*> newElements)
{
    elements = std::move (newElements);
}

int BrowserListBoxModel::getIndexOfElement (const PresetObject* object)
{
    // A linear search that returns the first match.
    for (int row = 0; row < getNumRows(); ++row)
        if (elements[static_cast<std::size_t> (row)] == object)
            return row;
    return -1;
}

PresetObject* BrowserListBoxModel::getElement (int row) const
{
    // An out-of-range row yields null, which a row shows as empty.
    if (row < 0 || row >= static_cast<int> (elements.size()))
        return nullptr;
    return elements[static_cast<std::size_t> (row)];
}

int BrowserListBoxModel::getNumRows()
{
    return static_cast<int> (elements.size());
}

void BrowserListBoxModel::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height,
                                            bool rowIsSelected)
{
    if (rowNumber < 0 || rowNumber >= getNumRows())
        return;
    // Odd rows are slightly brighter than even ones; a selected row is blue instead.
    auto colour = Torvik::background.brighter (rowNumber % 2 == 1 ? 0.08f : 0.04f);
    if (rowIsSelected)
        colour = Torvik::blue;
    g.setColour (colour);
    g.fillRect (1, 1, width - 2, height - 2);
}

juce::Component* BrowserListBoxModel::refreshComponentForRow (int rowNumber, bool,
                                                              juce::Component* existingComponentToUpdate)
{
    // A reused row keeps its delegate. A new row gets this model as its delegate, so its star
    // clicks come back here. A non-null component that is not a BrowserListBoxItem is returned
    // unchanged.
    auto* item = dynamic_cast<BrowserListBoxItem*> (existingComponentToUpdate);
    if (existingComponentToUpdate == nullptr)
    {
        item = new BrowserListBoxItem();
        item->delegate = this;
    }
    if (item != nullptr)
        item->setObject (getElement (rowNumber));
    return item != nullptr ? item : existingComponentToUpdate;
}

void BrowserListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    // A negative row means the selection was cleared; this is not reported.
    if (lastRowSelected >= 0 && delegate != nullptr)
        delegate->onItemSelected (this, getElement (lastRowSelected), lastRowSelected);
}

// Passes the star's change up from the row to the list's delegate.
void BrowserListBoxModel::onPresetFav (Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetFav (preset);
}
