/*
 * Implements the base widget container. It keeps an upper-cased title in a label, turns margin
 * switches into look-and-feel sizes or 0, draws optional edge connector lines and a cached icon
 * path over the title area, and forwards right clicks to the delegate. A ChildListening object
 * makes the container a deep mouse listener on each direct child whenever the children change. It
 * drops a child once the child leaves the container or is deleted, so mouseDown also sees presses
 * on nested widgets. The listener object exists from the constructor until the start of the
 * destructor, and childrenChanged treats a null pointer as teardown.
 */
#include "UIContainer.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Text/UnicodeText.h"

#include <algorithm>

UIContainer::UIContainer (std::string containerTitle)
    : titleLabel (std::make_unique<juce::Label>()), title (UnicodeText::upperCase (containerTitle))
{
    titleLabel->setText (juce::String::fromUTF8 (title.c_str()), juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    // Created before the label is added: addAndMakeVisible triggers childrenChanged, which must
    // already find the listener so the title label is heard too.
    childListening = std::make_unique<ChildListening> (*this);
    addAndMakeVisible (*titleLabel);
}

UIContainer::UIContainer (ParameterBase* containerParameter, std::string containerTitle)
    : UIContainer (std::move (containerTitle))
{
    parameter = containerParameter;
}

UIContainer::~UIContainer()
{
    // Ending the listening in the body unregisters from every child still heard before any member
    // child is destroyed; the childrenChanged calls those destructions cause then see null and
    // register nothing.
    childListening.reset();
}

void UIContainer::childrenChanged()
{
    // Also called while the container's own members leave it, after the listening has ended.
    if (childListening != nullptr)
        childListening->update();
}

UIContainer::ChildListening::ChildListening (UIContainer& container) : owner (container) {}

UIContainer::ChildListening::~ChildListening()
{
    // heard holds only live children, because componentBeingDeleted removes each one before it
    // goes.
    for (auto* child : heard)
    {
        child->removeMouseListener (&owner);
        child->removeComponentListener (this);
    }
}

void UIContainer::ChildListening::update()
{
    // Only direct children are registered; the true flag of addMouseListener covers their
    // descendants. Skipping children already heard keeps each event from arriving twice.
    for (auto* child : owner.getChildren())
        if (std::find (heard.begin(), heard.end(), child) == heard.end())
        {
            child->addMouseListener (&owner, true);
            child->addComponentListener (this);
            heard.push_back (child);
        }
}

void UIContainer::ChildListening::componentParentHierarchyChanged (juce::Component& child)
{
    // Also fires when an ancestor of the child changes; a child still parented by the container is
    // kept.
    if (child.getParentComponent() != &owner)
        forget (child);
}

void UIContainer::ChildListening::componentBeingDeleted (juce::Component& child)
{
    forget (child);
}

void UIContainer::ChildListening::forget (juce::Component& child)
{
    child.removeMouseListener (&owner);
    child.removeComponentListener (this);
    heard.erase (std::remove (heard.begin(), heard.end(), &child), heard.end());
}

void UIContainer::setParameter (ParameterBase* newParameter)
{
    parameter = newParameter;
}

void UIContainer::setMainColor (juce::Colour colour)
{
    mainColour = colour;
}

void UIContainer::setIsGrey (bool grey)
{
    isGrey = grey;
    // A greyed title is white at 40 % alpha.
    titleLabel->setColour (juce::Label::textColourId,
                           grey ? juce::Colours::white.withAlpha (0.4f) : juce::Colours::white);
    repaint();
}

void UIContainer::update()
{
    repaint();
}

void UIContainer::setTitle (std::string newTitle)
{
    title = UnicodeText::upperCase (newTitle);
    titleLabel->setText (juce::String::fromUTF8 (title.c_str()), juce::dontSendNotification);
}

void UIContainer::setDisplayTitle (bool show)
{
    showTitle = show;
    // A hidden title takes no height; resized returns early while hidden, so this 0 stays.
    titleHeight = show ? defaultTitleHeight : 0.0f;
    titleLabel->setVisible (show);
    resized();
}

void UIContainer::setUseMargins (bool horizontal, bool vertical)
{
    setUseMargins (horizontal, horizontal, vertical, vertical);
}

void UIContainer::setUseMargins (bool left, bool right, bool top, bool bottom)
{
    useLeftMargin = left;
    useRightMargin = right;
    useTopMargin = top;
    useBottomMargin = bottom;
    resized();
}

float UIContainer::getLeftMargin() const
{
    return useLeftMargin ? CommonLookAndFeel::getHorizontalMargin() : 0.0f;
}

float UIContainer::getRightMargin() const
{
    return useRightMargin ? CommonLookAndFeel::getHorizontalMargin() : 0.0f;
}

float UIContainer::getTopMargin() const
{
    return useTopMargin ? CommonLookAndFeel::getVerticalMargin() : 0.0f;
}

float UIContainer::getBottomMargin() const
{
    return useBottomMargin ? CommonLookAndFeel::getVerticalMargin() : 0.0f;
}

float UIContainer::getLabelHeight() const
{
    // For example, a value font 15 px high gives 18.
    return showTitle ? CommonLookAndFeel::getValueFont().getHeight() * 1.2f : 0.0f;
}

juce::Colour UIContainer::getMainColor() const
{
    return mainColour;
}

void UIContainer::setIconPath (IconPath* newIcon)
{
    icon.reset (newIcon);
    // The cache holds the old icon's shape; paint rebuilds it from the new icon.
    iconPathCache.clear();
    titleLabel->setVisible (false);
    repaint();
}

std::string UIContainer::convertStringForDisplay (const std::string& text)
{
    std::string spaced;
    // Only ASCII A to Z start a new word, and every capital does, so "LFORate" becomes "L F O
    // RATE".
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (i > 0 && text[i] >= 'A' && text[i] <= 'Z')
            spaced += ' ';
        spaced += text[i];
    }
    return UnicodeText::upperCase (spaced);
}

void UIContainer::mouseDown (const juce::MouseEvent& event)
{
    // Left clicks and containers without a delegate or a parameter pass silently.
    if (! event.mods.isRightButtonDown() || delegate == nullptr || parameter == nullptr)
        return;
    // The stored title is already upper-cased; an empty one falls back to the parameter's name,
    // spaced and upper-cased.
    const auto displayName = title.empty() ? convertStringForDisplay (parameter->name) : title;
    delegate->onRightClickOnControl (
        {ControlParameter (juce::String::fromUTF8 (displayName.c_str()), dynamic_cast<Parameter*> (parameter))});
}

void UIContainer::paint (juce::Graphics& g)
{
    const float labelHeight = getLabelHeight();
    const float width = static_cast<float> (getWidth());

    if (edgeFlags.size() >= 2 && (edgeFlags[0] || edgeFlags[1]))
    {
        // The middle of the area below the title: a height of 100 with a label of 18 gives (100 -
        // 18) * 0.5 + 18 = 59.
        const float y = (static_cast<float> (getHeight()) - labelHeight) * 0.5f + labelHeight;
        // 80 % of the margin keeps the line inside the margin.
        const float length = CommonLookAndFeel::getHorizontalMargin() * 0.8f;
        juce::Path lines;
        if (edgeFlags[0])
        {
            lines.startNewSubPath (0.0f, y);
            lines.lineTo (length, y);
        }
        if (edgeFlags[1])
        {
            lines.startNewSubPath (width, y);
            lines.lineTo (width - length, y);
        }
        g.setColour (mainColour);
        g.strokePath (lines, juce::PathStrokeType (CommonLookAndFeel::getLineWidth() * 1.5f,
                                                   juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (icon != nullptr)
    {
        // Built lazily at the current width and label height; resized and setIconPath empty it.
        if (iconPathCache.isEmpty())
            iconPathCache = icon->path (0.0f, 0.0f, width, labelHeight);
        g.setColour (juce::Colours::white);
        g.strokePath (iconPathCache,
                      juce::PathStrokeType (CommonLookAndFeel::getLineWidth(), juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
    }
}

void UIContainer::resized()
{
    iconPathCache.clear();
    if (! showTitle)
        return;
    titleHeight = getLabelHeight();
    titleLabel->setBounds (0, 0, getWidth(), static_cast<int> (titleHeight));
    // The label's text takes 80 % of its height.
    titleLabel->setFont (Torvik::getFontLight().withHeight (titleHeight * 0.8f));
}
