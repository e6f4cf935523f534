/*
 * Tiles sections in rows: the constructor sums the weights into two totals, and resized scales
 * every weight by them. The widest row's width weights span the page width, and the rows' smallest
 * height weights together span its height. Sections of one row must be consecutive, since a new
 * row starts whenever the row number changes.
 */
#include "Page.h"

#include "Section.h"

#include <algorithm>
#include <map>

Page::Page (std::vector<UISection> pageSections, std::string pageName)
    : sections (std::move (pageSections)), name (std::move (pageName))
{
    std::map<int, float> rowWidths;
    std::map<int, float> rowHeights;
    for (const auto& placed : sections)
    {
        if (placed.section != nullptr)
            addAndMakeVisible (placed.section);
        rowWidths[placed.row] += placed.widthWeight;
        // find rather than operator[], which would insert 0 and pin the minimum at 0.
        const auto height = rowHeights.find (placed.row);
        if (height == rowHeights.end())
            rowHeights[placed.row] = placed.heightWeight;
        else
            height->second = std::min (height->second, placed.heightWeight);
    }
    for (const auto& [row, widthSum] : rowWidths)
        totalWidthWeight = std::max (totalWidthWeight, widthSum);
    for (const auto& [row, heightWeight] : rowHeights)
        totalHeightWeight += heightWeight;
}

void Page::resized()
{
    if (totalWidthWeight <= 0.0f || totalHeightWeight <= 0.0f)
        return;
    const float pageWidth = static_cast<float> (getWidth());
    const float pageHeight = static_cast<float> (getHeight());
    float x = 0.0f;
    float y = 0.0f;
    int currentRow = 0;
    std::vector<float> placedX;
    std::vector<float> placedBottom;
    placedX.reserve (sections.size());
    placedBottom.reserve (sections.size());
    for (const auto& placed : sections)
    {
        if (placed.row != currentRow)
        {
            // An anchor that names no earlier section is a design error: start the row at the left, at the top.
            const bool validAnchor = placed.anchorIndex >= 0
                                     && static_cast<std::size_t> (placed.anchorIndex) < placedX.size();
            // A new row starts at the anchor section's left edge, just below it. Example: page 400
            // x 300, row 0 holds A (height 1) and B (height 2), row 1 holds C anchored to 0, all
            // width 1; both totals are 2, so A is 200 x 150, B at x 200 spans the full 300, and C
            // sits at (0, 150).
            x = validAnchor ? placedX[static_cast<std::size_t> (placed.anchorIndex)] : 0.0f;
            y = validAnchor ? placedBottom[static_cast<std::size_t> (placed.anchorIndex)] : 0.0f;
            currentRow = placed.row;
        }
        const float w = placed.widthWeight * pageWidth / totalWidthWeight;
        const float h = placed.heightWeight * pageHeight / totalHeightWeight;
        if (placed.section != nullptr)
            placed.section->setBounds (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w),
                                       static_cast<int> (h));
        placedX.push_back (x);
        placedBottom.push_back (y + h);
        x += w;
    }
}
