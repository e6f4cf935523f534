#pragma once

#include "StackedCurvesContainer.h"
#include "TableWaveshaperWindow.h"
#include "UI/Controls/OnOff/OnOffContainer.h"

#include <memory>
#include <string>

class Parameter;

/** A cell for a waveshaper whose transfer curve is read from a table of curves at a position: the table's curves
    flat or stacked, sliders for the position and a second parameter, the mode toggle, and an "Asym"/"Sym" button
    for a third parameter over the window's top-left corner. It starts flat. Greying changes only the cell's title:
    its parts keep their own state. */
class TableWaveshaperViewContainer : public StackedCurvesContainer
{
public:
    TableWaveshaperViewContainer (Parameter* position, Parameter* second, Parameter* third,
                                  const std::string& containerTitle);
    ~TableWaveshaperViewContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void update() override;

    /** The DSP side's table: count curves of 400 samples, the flag it raises when the table or its count changed,
        the mode flag (read now, written on every toggle click) and the flag it raises when only the curves
        changed. All stay owned by the DSP side and alive while the cell lives; any may be null. */
    void setTableData (float* samples, int* count, bool* tableChanged, bool* threeD, bool* redraw);

    TableWaveshaperWindow& getWindow() noexcept { return static_cast<TableWaveshaperWindow&> (*window); }
    OnOffContainer& getSymmetryButton() noexcept { return *symmetryButton; }

private:
    std::unique_ptr<OnOffContainer> symmetryButton;
};
