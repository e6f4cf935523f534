#pragma once

#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/** A cell holding a grid of toggle containers (and an optional extra cell after them), laid out row by row in a
    number of columns; with two columns and an odd count the last cell spans the last row. It passes attachment,
    updates, colour and grey state on to the toggles. */
class OnOffGroupContainerBase : public UIContainer
{
public:
    /** The base takes the first parameter (parameters must not be empty); the titles are the subclass's. */
    OnOffGroupContainerBase (std::vector<Parameter*> parameters, const std::string& containerTitle,
                             std::vector<std::string> titles);
    ~OnOffGroupContainerBase() override;

    void resized() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void setIsGrey (bool grey) override;
    void update() override;

    /** n ≥ 1. */
    void setColumnsCount (unsigned n);
    /** How many cells are laid out and shown; 0: all. */
    void setVisibleButtonCount (unsigned n);
    /** Entry k gives toggle k one text for both states, or its on and off texts. */
    void setStringValues (const std::vector<std::vector<std::string>>& values);

    UIContainer& getButton (std::size_t index) { return *buttons.at (index); }
    std::size_t getButtonCount() const noexcept { return buttons.size(); }

protected:
    /** Adds a toggle as a visible child without title or margins. */
    void addToggle (std::unique_ptr<UIContainer> toggle);

    std::unique_ptr<UIContainer> extraCell;
    std::vector<std::unique_ptr<UIContainer>> buttons;
    unsigned columnsCount = 2;
    unsigned visibleButtonCount = 0;
};
