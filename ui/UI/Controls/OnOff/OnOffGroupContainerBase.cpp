/*
 * Lays out toggle cells that subclasses add through addToggle, plus an optional extra cell after
 * them, as a grid filled row by row. Attach and update go to the toggles only, while colour and
 * grey state go to the extra cell as well. The column count and the visible count each trigger an
 * immediate relayout through resized.
 */
#include "OnOffGroupContainerBase.h"

#include "OnOffContainer.h"
#include "UI/Controls/Button/SimpleButtonContainer.h"

#include "Common/Parameters/Parameter.h"

#include <algorithm>

OnOffGroupContainerBase::OnOffGroupContainerBase (std::vector<Parameter*> parameters, const std::string& containerTitle,
                                                  std::vector<std::string>)
    : UIContainer (parameters.empty() ? nullptr : parameters.front(), containerTitle)
{
    needsUpdate = true;
}

OnOffGroupContainerBase::~OnOffGroupContainerBase()
{
    // The toggles go first. An extra cell that is a SimpleButtonContainer has its click delegate
    // cleared before the cell is released.
    buttons.clear();
    if (auto* allButton = dynamic_cast<SimpleButtonContainer*> (extraCell.get()))
        allButton->clickDelegate = nullptr;
    extraCell.reset();
}

void OnOffGroupContainerBase::addToggle (std::unique_ptr<UIContainer> toggle)
{
    addAndMakeVisible (*toggle);
    toggle->setDisplayTitle (false);
    toggle->setUseMargins (false, false);
    buttons.push_back (std::move (toggle));
}

void OnOffGroupContainerBase::attach (juce::AudioProcessorValueTreeState& tree)
{
    for (auto& toggle : buttons)
        toggle->attach (tree);
}

void OnOffGroupContainerBase::update()
{
    for (auto& toggle : buttons)
        toggle->update();
}

void OnOffGroupContainerBase::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    for (auto& toggle : buttons)
        toggle->setMainColor (colour);
    if (extraCell != nullptr)
        extraCell->setMainColor (colour);
}

void OnOffGroupContainerBase::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    for (auto& toggle : buttons)
        toggle->setIsGrey (grey);
    if (extraCell != nullptr)
        extraCell->setIsGrey (grey);
}

void OnOffGroupContainerBase::setColumnsCount (unsigned n)
{
    // A zero is raised to 1.
    columnsCount = std::max (n, 1u);
    resized();
}

void OnOffGroupContainerBase::setVisibleButtonCount (unsigned n)
{
    // A count larger than the number of cells only reserves empty grid slots in resized.
    visibleButtonCount = n;
    resized();
}

void OnOffGroupContainerBase::setStringValues (const std::vector<std::vector<std::string>>& values)
{
    // Stops at the shorter of the two lists; a toggle that is not an OnOffContainer is skipped.
    for (std::size_t k = 0; k < values.size() && k < buttons.size(); ++k)
        if (auto* toggle = dynamic_cast<OnOffContainer*> (buttons[k].get()))
            toggle->setStringValues (values[k]);
}

void OnOffGroupContainerBase::resized()
{
    UIContainer::resized();

    // The extra cell, when present, always takes the last grid slot.
    std::vector<UIContainer*> cells;
    for (auto& toggle : buttons)
        cells.push_back (toggle.get());
    if (extraCell != nullptr)
        cells.push_back (extraCell.get());
    if (cells.empty())
        return;

    // Example: 5 cells, 2 columns and no visible limit give count 5 and rows 3, and cell 4 spans
    // the whole last row.
    const std::size_t count = visibleButtonCount != 0 ? visibleButtonCount : cells.size();
    const std::size_t columns = std::min<std::size_t> (columnsCount, count);
    // Guards the divisions by columns and rows below.
    if (columns == 0)
        return;
    const std::size_t rows = (count + columns - 1) / columns;

    // Room for the title is reserved above the grid only while the title shows.
    const float t = showTitle ? titleHeight : 0.0f;
    const float m = CommonLookAndFeel::getHorizontalMargin();
    const float x0 = getLeftMargin();
    const float y0 = getTopMargin() + t;
    const float innerWidth = static_cast<float> (getWidth()) - getLeftMargin() - getRightMargin();
    const float innerHeight = static_cast<float> (getHeight()) - getTopMargin() - getBottomMargin() - t;
    const float cw = innerWidth / static_cast<float> (columns);
    const float rh = innerHeight / static_cast<float> (rows);

    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const auto col = static_cast<float> (i % columns);
        const auto row = static_cast<float> (i / columns);
        const bool spansRow = columns == 2 && count % 2 == 1 && i == count - 1;
        const float span = spansRow ? 2.0f : 1.0f;
        // Each cell is inset by half a margin on each side, so neighbours sit m apart. Example:
        // inner width 200, 2 columns, m 4 give cw 100, so cell 0 starts at x0 + 2 and cell 1 at x0
        // + 102, each 96 wide.
        cells[i]->setBounds (static_cast<int> (x0 + m / 2.0f + col * cw), static_cast<int> (y0 + m / 2.0f + row * rh),
                             static_cast<int> (span * cw - m), static_cast<int> (rh - m));
        // Cells at index count and beyond still get bounds but are hidden.
        cells[i]->setVisible (i < count);
    }
}
