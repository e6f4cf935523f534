/*
 * Builds and lays out one section of controls. The constructor records whether the state parameter
 * sits in a column or in the title bar and makes the section's own greying group; the editor takes
 * getParams, hands each container to addControl, then calls initControls once. resized places the
 * title, the title-bar button and LED, and the column controls by weight. The controls map holds
 * column containers only; the button and LED have their own pointers.
 */
#include "Section.h"

#include "Common/Text/UnicodeText.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "ParameterGroup.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/UIContainer.h"

#include <algorithm>

// Returns false as soon as any slot's own index matches and true otherwise, so a state parameter
// reachable only as an alternate counts as absent.
bool checkIfStateParamIsInStack (const std::vector<UIColumn>& columns, int index)
{
    for (const auto& column : columns)
        for (const auto& slot : column.uiParameters)
            if (slot.paramIndex == index)
                return false;
    return true;
}

Section::Section (std::vector<UIColumn> sectionColumns, std::string sectionTitle, juce::Colour sectionColour,
                  int stateParameterIndex, int ledParameterIndex, bool shouldHideTitle, bool shouldUseGradient,
                  bool shouldGreyWithState)
    : colour (sectionColour), title (std::move (sectionTitle)), columns (std::move (sectionColumns)),
      titleLabel (std::make_unique<juce::Label>()), hideTitle (shouldHideTitle), useGradient (shouldUseGradient),
      greyWithState (shouldGreyWithState), stateParameter (stateParameterIndex), ledParameter (ledParameterIndex)
{
    if (stateParameter >= 0)
    {
        stateNotInColumns = checkIfStateParamIsInStack (columns, stateParameter);
        std::vector<int> controlled;
        if (greyWithState)
            for (const auto& column : columns)
                for (const auto& slot : column.uiParameters)
                {
                    controlled.push_back (slot.paramIndex);
                    controlled.insert (controlled.end(), slot.alternates.begin(), slot.alternates.end());
                }
        // One condition with no listed values, in every-mode: the group is active while the state
        // value is not 0. Without greyWithState the controlled list is empty, so the group greys
        // nothing.
        ownGroup = std::make_unique<ParameterGroup> (
            std::vector<ParameterGroup::StateParameter>{ParameterGroup::StateParameter (stateParameter, {})},
            std::move (controlled), false);
    }
    // With a hidden title the label is never added as a child and the title keeps its case.
    if (hideTitle)
        return;
    title = UnicodeText::upperCase (title);
    titleLabel->setText (title, juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setColour (juce::Label::textColourId, colour);
    titleLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*titleLabel);
}

Section::~Section() = default;

std::vector<int> Section::getParams() const
{
    std::vector<int> params;
    // A state parameter in a column is already listed through its slot, so it is added here only
    // for the title bar.
    if (stateParameter >= 0 && stateNotInColumns)
        params.push_back (stateParameter);
    if (ledParameter >= 0)
        params.push_back (ledParameter);
    for (const auto& column : columns)
        for (const auto& slot : column.uiParameters)
        {
            params.push_back (slot.paramIndex);
            params.insert (params.end(), slot.alternates.begin(), slot.alternates.end());
        }
    return params;
}

bool Section::containsParam (int index) const
{
    const auto params = getParams();
    return std::find (params.begin(), params.end(), index) != params.end();
}

void Section::addControl (int index, UIContainer* container)
{
    addAndMakeVisible (container);
    if (index == stateParameter && stateNotInColumns)
    {
        // A state parameter in the title bar must be an on/off cell; any other kind stays an ordinary control.
        if (auto* button = dynamic_cast<OnOffContainer*> (container))
        {
            stateButton = button;
            stateButton->setIsStateButton();
            return;
        }
    }
    else if (index == ledParameter)
    {
        if (auto* ledContainer = dynamic_cast<LEDContainer*> (container))
        {
            led = ledContainer;
            led->setDisplayTitle (false);
            led->setTrigMode (true);
            return;
        }
    }
    // Also reached for a state or LED index whose container is not of the expected kind; resized
    // places it only if a slot or alternate names that index.
    controls[index] = container;
}

UIContainer* Section::controlOf (int index) const
{
    const auto found = controls.find (index);
    return found != controls.end() ? found->second : nullptr;
}

void Section::colourSlot (const UIParameter& slot, juce::Colour slotColour)
{
    // The title-bar button and LED take the colour of each slot coloured, so they end with the
    // last one's; if setColor excludes every slot they keep their old colour.
    if (stateButton != nullptr)
        stateButton->setMainColor (slotColour);
    if (led != nullptr)
        led->setMainColor (slotColour);
    if (auto* container = controlOf (slot.paramIndex))
        container->setMainColor (slotColour);
    for (const int alternate : slot.alternates)
        if (auto* container = controlOf (alternate))
            container->setMainColor (slotColour);
}

void Section::initControls()
{
    for (const auto& column : columns)
        for (const auto& slot : column.uiParameters)
        {
            colourSlot (slot, colour);
            // Alternates start hidden and share the slot's bounds; the mutable groups decide which
            // one shows.
            for (const int alternate : slot.alternates)
                if (auto* container = controlOf (alternate))
                    container->setVisible (false);
        }
}

void Section::setColor (juce::Colour newColour, const std::vector<int>& excluded)
{
    colour = newColour;
    titleLabel->setColour (juce::Label::textColourId, colour);
    // Only the slot's own index is checked against excluded; the alternates of a slot that is not
    // excluded are recoloured with it.
    for (const auto& column : columns)
        for (const auto& slot : column.uiParameters)
            if (std::find (excluded.begin(), excluded.end(), slot.paramIndex) == excluded.end())
                colourSlot (slot, colour);
    repaint();
}

int Section::getColumnCount() const
{
    return static_cast<int> (columns.size());
}

void Section::paint (juce::Graphics& g)
{
    if (! useGradient)
        return;
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (0.21f), 1.0f, colour.withAlpha (0.01f),
                                                       std::max (h - 2.0f, 0.0f)));
    g.fillRect (juce::Rectangle<float> (1.0f, 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f)));
}

void Section::resized()
{
    const int marginX = static_cast<int> (CommonLookAndFeel::getVerticalMargin());
    const int marginY = static_cast<int> (CommonLookAndFeel::getHorizontalMargin());
    innerBounds = {marginX, marginY, std::max (getWidth() - 2 * marginX, 0), std::max (getHeight() - 2 * marginY, 0)};

    if (hideTitle)
        titleHeight = 0.0f;
    else
    {
        const auto font = CommonLookAndFeel::getTitleFont();
        titleLabel->setFont (font);
        // The title row is 10 percent taller than the font; when hidden it is 0, which also gives
        // the title-bar button and LED zero size.
        titleHeight = font.getHeight() * 1.1f;
        titleLabel->setBounds (innerBounds.getX(), innerBounds.getY(), innerBounds.getWidth(),
                               static_cast<int> (titleHeight));
    }
    const int titleSide = static_cast<int> (titleHeight);
    // The button sits at the section's left edge rather than at the inner margin; the LED's square
    // ends at the right edge.
    if (stateButton != nullptr)
        stateButton->setBounds (0, innerBounds.getY(), titleSide, titleSide);
    if (led != nullptr)
        led->setBounds (static_cast<int> (static_cast<float> (getWidth()) - titleHeight), innerBounds.getY(), titleSide,
                        titleSide);

    if (columns.empty())
        return;
    float totalWidth = 0.0f;
    float maxHeight = 0.0f;
    for (const auto& column : columns)
    {
        totalWidth += column.widthWeight;
        float columnHeight = 0.0f;
        for (const auto& slot : column.uiParameters)
            columnHeight += slot.spacing + slot.heightWeight;
        maxHeight = std::max (maxHeight, columnHeight);
    }
    if (totalWidth <= 0.0f || maxHeight <= 0.0f)
        return;
    // One height unit divides the space under the title by the tallest column's sum of spacing and
    // heights. Example: inner height 200, title 20, slots (spacing 0.5, height 1) and (height 1)
    // give 2.5 units of 72 pixels, so the slots start 36 and 108 pixels below the title.
    const float unitHeight = (static_cast<float> (innerBounds.getHeight()) - titleHeight) / maxHeight;
    const float unitWidth = static_cast<float> (innerBounds.getWidth()) / totalWidth;
    float columnX = 0.0f;
    for (const auto& column : columns)
    {
        float y = 0.0f;
        for (const auto& slot : column.uiParameters)
        {
            y += slot.spacing;
            // Sizes get 1 extra pixel so truncated edges of neighbours leave no gap; with column
            // weights 1 and 2 over 300 pixels, the second column starts at 100 and a half-width
            // slot there is 101 wide.
            const juce::Rectangle<int> bounds (
                static_cast<int> (static_cast<float> (innerBounds.getX()) + columnX * unitWidth),
                static_cast<int> (titleHeight + static_cast<float> (innerBounds.getY()) + y * unitHeight),
                static_cast<int> (column.widthWeight * slot.widthFactor * unitWidth + 1.0f),
                static_cast<int> (slot.heightWeight * unitHeight + 1.0f));
            if (auto* container = controlOf (slot.paramIndex))
                container->setBounds (bounds);
            for (const int alternate : slot.alternates)
                if (auto* container = controlOf (alternate))
                    container->setBounds (bounds);
            y += slot.heightWeight;
        }
        columnX += column.widthWeight;
    }
}
