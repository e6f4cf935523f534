#pragma once

#include "PluginDesign.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class LEDContainer;
class OnOffContainer;
class ParameterGroup;
class UIContainer;

/** true when no column slot has the parameter index (alternates are not searched). */
bool checkIfStateParamIsInStack (const std::vector<UIColumn>& columns, int index);

/** A titled block of a page that lays out the containers of its columns by weights, with an optional power switch
    and LED in its title bar, a faint colour gradient, and an own group that greys its controls while its state
    parameter is 0. The containers belong to the editor. Message thread only. */
class Section : public juce::Component
{
public:
    Section (std::vector<UIColumn> sectionColumns, std::string sectionTitle, juce::Colour sectionColour,
             int stateParameterIndex, int ledParameterIndex, bool shouldHideTitle, bool shouldUseGradient,
             bool shouldGreyWithState);
    ~Section() override;

    /** The state parameter (when it sits in the title bar), the LED, then every slot and its alternates. */
    std::vector<int> getParams() const;
    bool containsParam (int index) const;
    /** Places the editor's container of index (a title-bar button, the LED or a column control). */
    void addControl (int index, UIContainer* container);
    /** Colours the placed containers and hides the alternates; once, after every container is placed. */
    void initControls();
    /** Recolours the section and every slot's controls except the slots whose index is in excluded. */
    void setColor (juce::Colour newColour, const std::vector<int>& excluded);
    int getColumnCount() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Colour colour;
    std::unique_ptr<ParameterGroup> ownGroup;
    std::string title;
    std::vector<UIColumn> columns;
    std::unique_ptr<juce::Label> titleLabel;
    juce::Rectangle<int> innerBounds;
    float titleHeight = 0.0f;
    std::map<int, UIContainer*> controls;
    bool hideTitle;
    bool useGradient;
    bool greyWithState;
    int stateParameter;
    int ledParameter;
    OnOffContainer* stateButton = nullptr;
    bool stateNotInColumns = false;
    LEDContainer* led = nullptr;

private:
    /** The container of index, or null when none was placed (a design error the layout skips). */
    UIContainer* controlOf (int index) const;
    void colourSlot (const UIParameter& slot, juce::Colour slotColour);
};
