/*
 * Adds a symmetry button for a third parameter to the stacked-curves cell that holds a
 * TableWaveshaperWindow. Each call the base handles (attach, colour, update) is passed on to that
 * button after the base has done its part. The table data goes straight to setCurves together with
 * its redraw flag. resized lets the base lay out first and then places the button over the
 * window's top-left area, sized from the cell's inner area.
 */
#include "TableWaveshaperViewContainer.h"

TableWaveshaperViewContainer::TableWaveshaperViewContainer (Parameter* position, Parameter* second, Parameter* third,
                                                            const std::string& containerTitle)
    : StackedCurvesContainer (position, second, containerTitle, std::make_unique<TableWaveshaperWindow>(), 0.06f,
                              0.05f),
      // The button's title is never shown and it reports no right click, so its text never reaches the user.
      symmetryButton (std::make_unique<OnOffContainer> (third, "jouj", std::vector<std::string>{"Asym", "Sym"}))
{
    // Hiding the title leaves the whole button area for the two labels.
    symmetryButton->setDisplayTitle (false);
    // The button is a small corner of the window already: margins inside it would halve its height.
    symmetryButton->setUseMargins (false, false);
    addAndMakeVisible (*symmetryButton);
}

TableWaveshaperViewContainer::~TableWaveshaperViewContainer() = default;

void TableWaveshaperViewContainer::setTableData (float* samples, int* count, bool* tableChanged, bool* threeD,
                                                 bool* redraw)
{
    setCurves (samples, count, tableChanged, threeD, redraw);
}

void TableWaveshaperViewContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    StackedCurvesContainer::attach (tree);
    symmetryButton->attach (tree);
}

void TableWaveshaperViewContainer::setMainColor (juce::Colour colour)
{
    StackedCurvesContainer::setMainColor (colour);
    symmetryButton->setMainColor (colour);
}

void TableWaveshaperViewContainer::update()
{
    StackedCurvesContainer::update();
    symmetryButton->update();
}

void TableWaveshaperViewContainer::resized()
{
    StackedCurvesContainer::resized();
    const double innerWidth = getWidth() - (getLeftMargin() + getRightMargin());
    const double innerHeight = getHeight() - (getTopMargin() + getBottomMargin());
    // Position and size are fractions of the inner area: for an inner area of 300 by 200 the
    // button sits at (8, 10) and is 24 wide by 24 high.
    symmetryButton->setBounds (static_cast<int> (0.04 * innerHeight), static_cast<int> (0.05 * innerHeight),
                               static_cast<int> (0.08 * innerWidth), static_cast<int> (0.12 * innerHeight));
}
