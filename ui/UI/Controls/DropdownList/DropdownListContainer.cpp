/*
 * Shows the chosen item of a list as text or as an image, with a combo box over the whole area and
 * optional previous and next arrows. When a host parameter is found, every choice is written to
 * that parameter, and the listener's echo sets selectedIndex. Otherwise a choice sets
 * selectedIndex itself and goes to listDelegate. parameterChanged, setIndex and the choices only
 * store the index and raise valueChanged; update, on the editor's tick, applies it to the label or
 * image and to the combo box. Combo item IDs are index + 1, because the combo box uses 0 for no
 * selection.
 */
#include "DropdownListContainer.h"

#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
/** A title with a blank before every capital A to Z after the first character. */
juce::String spacedTitle (const std::string& text)
{
    // "LowPass" becomes "Low Pass", and "ABC" becomes "A B C".
    std::string spaced;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (i > 0 && text[i] >= 'A' && text[i] <= 'Z')
            spaced += ' ';
        spaced += text[i];
    }
    return juce::String (spaced);
}

/** The nearest whole number (halves away from zero), or INT_MIN (no item) when there is none. */
int roundedIndex (float v)
{
    // Rounding is done in double, and 2.5 gives 3. NaN, and values at or beyond the int limits,
    // fail the strict checks and give INT_MIN.
    const double r = std::round (static_cast<double> (v));
    return r > static_cast<double> (INT_MIN) && r < static_cast<double> (INT_MAX) ? static_cast<int> (r) : INT_MIN;
}
} // namespace

DropdownListContainer::DropdownListContainer (ParameterBase* containerParameter, const std::string& containerTitle,
                                              const std::vector<std::string>& newTitles,
                                              const std::vector<juce::Colour>& colours)
    : UIContainer (containerParameter, containerTitle), dspParameter (dynamic_cast<Parameter*> (containerParameter))
{
    valueLabel = std::make_unique<juce::Label>();
    imageComponent = std::make_unique<juce::ImageComponent>();
    comboBox = std::make_unique<juce::ComboBox>();
    previousButton = std::make_unique<CustomArrowButton> ("previous", 0.5f, mainColour);
    nextButton = std::make_unique<CustomArrowButton> ("next", 0.0f, mainColour);
    needsUpdate = true;

    if (dspParameter != nullptr && dspParameter->textFunction)
    {
        // One title per whole number from minValue to maxValue; a range of 0 to 3 gives four
        // titles.
        for (int b = static_cast<int> (dspParameter->minValue); static_cast<float> (b) <= dspParameter->maxValue; ++b)
            titles.add (juce::String (dspParameter->textFunction (b)));
    }
    else
    {
        for (const auto& t : newTitles)
            titles.add (spacedTitle (t));
    }

    // With no colours given, every item uses mainColour.
    useColours = ! colours.empty();
    itemColours = colours;
    rebuildItems();

    valueLabel->setJustificationType (juce::Justification::centred);
    valueLabel->setColour (juce::Label::textColourId, mainColour);
    valueLabel->setInterceptsMouseClicks (false, false);
    imageComponent->setInterceptsMouseClicks (false, false);
    lookAndFeel.menuColour = mainColour;
    // The combo box draws with the container's own look-and-feel member.
    comboBox->setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (*valueLabel);
    addAndMakeVisible (*comboBox);
    addAndMakeVisible (*previousButton);
    addAndMakeVisible (*nextButton);

    previousButton->onClick = [this] { onPreviousClick(); };
    nextButton->onClick = [this] { onNextClick(); };
    comboBox->onChange = [this] { onDropdownItemSelected(); };

    previousButton->setColor (mainColour);
    nextButton->setColor (mainColour);
}

DropdownListContainer::~DropdownListContainer()
{
    if (tree != nullptr && parameter != nullptr)
        tree->removeParameterListener (parameter->name, this);
    // The callback is cleared before the items are, and the look-and-feel is detached before the
    // member it points to is destroyed.
    comboBox->onChange = nullptr;
    comboBox->clear (juce::dontSendNotification);
    comboBox->setLookAndFeel (nullptr);
    nextButton.reset();
    previousButton.reset();
    comboBox.reset();
    imageComponent.reset();
    valueLabel.reset();
}

void DropdownListContainer::attach (juce::AudioProcessorValueTreeState& newTree)
{
    hostParameter = dspParameter != nullptr ? newTree.getParameter (dspParameter->name) : nullptr;
    if (hostParameter == nullptr)
    {
        // Without a host parameter, tree stays null, so the destructor removes no listener and the
        // undo transaction is given null.
        valueChanged = true; // shows item 0
        return;
    }
    newTree.addParameterListener (dspParameter->name, this);
    // The current value takes the same path as live changes. tree is set only after the listener
    // exists.
    parameterChanged (dspParameter->name, HostParameterAssignment::plainValue (*hostParameter));
    tree = &newTree;
}

void DropdownListContainer::parameterChanged (const juce::String&, float newValue)
{
    // The ID is ignored, since only one parameter is listened to. The plain value is used directly
    // as the index, so 2.6 selects item 3.
    selectedIndex = roundedIndex (newValue);
    valueChanged = true;
}

void DropdownListContainer::setIndex (int index)
{
    selectedIndex = index;
    valueChanged = true;
}

void DropdownListContainer::update()
{
    // Clears the flag in the same step it is read, so a change raised during this update is kept
    // for the next tick.
    if (! valueChanged.exchange (false))
        return;

    const int index = selectedIndex.load();
    if (images.empty())
    {
        // A juce::StringArray index out of range yields an empty string, so INT_MIN shows no text.
        valueLabel->setText (titles[index], juce::dontSendNotification);
    }
    else
    {
        const bool known = index >= 0 && static_cast<std::size_t> (index) < images.size();
        // An index outside the images shows an empty image.
        imageComponent->setImage (known ? images[static_cast<std::size_t> (index)] : juce::Image());
    }
    // Index 2 selects ID 3. A negative index, or INT_MAX, whose ID would overflow, clears the
    // selection.
    comboBox->setSelectedId (index >= 0 && index < INT_MAX ? index + 1 : 0, juce::dontSendNotification);
}

void DropdownListContainer::onDropdownItemSelected()
{
    const int id = comboBox->getSelectedId();
    // The combo box reports "no item" after its items were rebuilt: that is no choice.
    if (id <= 0)
        return;

    // ID 3 is index 2.
    const int index = id - 1;
    selectedIndex = index;
    if (hostParameter != nullptr)
    {
        const float current = HostParameterAssignment::plainValue (*hostParameter);
        // Picking the item already held writes nothing and opens no undo step.
        if (current == static_cast<float> (index))
            return;
        HostParameterAssignment::beginUndoTransaction (tree);
        // The display changes when the listener echoes the new value.
        HostParameterAssignment::assign (*hostParameter, static_cast<float> (index));
    }
    else if (listDelegate != nullptr)
    {
        listDelegate->onItemSelected (this, index, titles[index].toStdString());
        // No listener echoes this path, so the update is raised here. With neither a host
        // parameter nor a delegate, only selectedIndex changes.
        valueChanged = true;
    }
}

void DropdownListContainer::onPreviousClick()
{
    const int count = titles.size();
    if (count == 0)
        return;
    const int index = selectedIndex.load();
    // Wraps from the first item, or from no item, to the last. An index beyond the list clamps:
    // with 5 titles, 9 gives 4 and 3 gives 2.
    stepTo (index <= 0 ? count - 1 : std::min (index - 1, count - 1));
}

void DropdownListContainer::onNextClick()
{
    const int count = titles.size();
    if (count == 0)
        return;
    const int index = selectedIndex.load();
    // Wraps from the last item, or from no item, to 0. With 5 titles, 4 gives 0.
    stepTo (index < 0 || index + 1 >= count ? 0 : index + 1);
}

void DropdownListContainer::stepTo (int index)
{
    if (hostParameter != nullptr)
    {
        // Unlike a choice from the combo box, an arrow step opens no undo transaction here. The
        // display follows the listener's echo.
        HostParameterAssignment::assign (*hostParameter, static_cast<float> (index));
        return;
    }
    selectedIndex = index;
    if (listDelegate != nullptr)
        listDelegate->onItemSelected (this, index, titles[index].toStdString());
    valueChanged = true;
}

void DropdownListContainer::clearItems()
{
    comboBox->clear (juce::dontSendNotification);
    // The next tick shows the current item again in the new list.
    valueChanged = true;
}

juce::Colour DropdownListContainer::itemColour (int index) const
{
    // Per-item colours apply only when enabled and when one exists for the index; every other item
    // takes mainColour.
    if (useColours && index >= 0 && static_cast<std::size_t> (index) < itemColours.size())
        return itemColours[static_cast<std::size_t> (index)];
    return mainColour;
}

void DropdownListContainer::addItem (int index, const juce::String& text, juce::Colour colour)
{
    juce::PopupMenu::Item item (text);
    // IDs start at 1, because the combo box reserves 0 for no selection.
    item.setID (index + 1).setEnabled (true).setTicked (false).setColour (colour);
    if (! images.empty() && static_cast<std::size_t> (index) < images.size())
        item.setImage (std::make_unique<juce::DrawableImage> (images[static_cast<std::size_t> (index)]));
    comboBox->getRootMenu()->addItem (std::move (item));
}

void DropdownListContainer::rebuildItems()
{
    clearItems();
    if (! images.empty())
    {
        for (std::size_t i = 0; i < images.size(); ++i)
            addItem (static_cast<int> (i), juce::String (i), itemColour (static_cast<int> (i)));
        return;
    }
    for (int i = 0; i < titles.size(); ++i)
        addItem (i, titles[i], itemColour (i));
}

void DropdownListContainer::setTitles (const std::vector<std::string>& newTitles)
{
    clearItems();
    titles.clear();
    for (const auto& t : newTitles)
    {
        // The item is added before its title, so titles.size() is still the new item's index.
        // Items from setTitles always use mainColour.
        addItem (titles.size(), juce::String (t), mainColour);
        titles.add (juce::String (t));
    }
}

void DropdownListContainer::setTitles (const std::map<std::string, std::vector<std::string>>& sections)
{
    clearItems();
    titles.clear();
    // std::map orders sections by heading. Item indices run on across sections, and headings take
    // no index.
    for (const auto& [heading, texts] : sections)
    {
        comboBox->addSectionHeading (juce::String (heading));
        for (const auto& t : texts)
        {
            addItem (titles.size(), juce::String (t), mainColour);
            titles.add (juce::String (t));
        }
    }
}

void DropdownListContainer::setTitles (const std::vector<DropdownItem>& items)
{
    clearItems();
    titles.clear();
    for (const auto& entry : items)
    {
        // A header adds a heading but no title, so indices count only the selectable entries.
        if (entry.isSectionHeader)
        {
            comboBox->addSectionHeading (juce::String (entry.title));
            continue;
        }
        addItem (titles.size(), juce::String (entry.title), mainColour);
        titles.add (juce::String (entry.title));
    }
}

void DropdownListContainer::initWithImages (const std::vector<juce::Image>& newImages)
{
    images = newImages;
    // The picture replaces the text: a label left showing would draw the old title under it.
    valueLabel->setText ({}, juce::dontSendNotification);
    valueChanged = true;
    addAndMakeVisible (*imageComponent);
    // The image sits behind the combo box, which stays on top to take the clicks.
    imageComponent->toBehind (comboBox.get());
    lookAndFeel.withImages = true;
    rebuildItems();
    // Lays the image component out at once; it was not placed when it was hidden.
    resized();
}

void DropdownListContainer::useArrows (bool shouldUseArrows)
{
    showArrows = shouldUseArrows;
    // Turning arrows back on only sets the flag; the buttons' visibility is left unchanged.
    if (! shouldUseArrows)
    {
        previousButton->setVisible (false);
        nextButton->setVisible (false);
        resized();
    }
}

void DropdownListContainer::forceUseMainColor()
{
    useColours = false;
    // The flag makes every later setColors call do nothing.
    forceMainColour = true;
    rebuildItems();
}

void DropdownListContainer::setColors (const std::vector<juce::Colour>& colours)
{
    if (forceMainColour)
        return;
    useColours = true;
    itemColours = colours;
    rebuildItems();
}

juce::Colour DropdownListContainer::shownColour() const
{
    return isGrey ? mainColour.withAlpha (0.4f) : mainColour;
}

void DropdownListContainer::setMainColor (juce::Colour colour)
{
    // Items are coloured with mainColour only when there are no per-item colours and no images.
    // They are rebuilt only in that case, and only when the colour actually changes.
    const bool rebuild = ! useColours && images.empty() && colour != mainColour;
    UIContainer::setMainColor (colour);
    if (rebuild)
        rebuildItems();

    // When grey, the menu, label and arrows take mainColour at 40% alpha.
    const auto shown = shownColour();
    lookAndFeel.menuColour = shown;
    valueLabel->setColour (juce::Label::textColourId, shown);
    previousButton->setColor (shown);
    nextButton->setColor (shown);
}

void DropdownListContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    // Re-applies the same colour so the grey fade reaches the children. With an unchanged colour,
    // no rebuild takes place.
    setMainColor (mainColour);
}

void DropdownListContainer::resized()
{
    UIContainer::resized();

    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const float width = static_cast<float> (getWidth());
    const float t = showTitle ? titleHeight : 0.0f;
    const float m = 2.0f * lineWidth;
    const float h = static_cast<float> (getHeight()) - t;
    // The arrow width is zero when arrows are hidden. With a line width of 1, width 200 and h 40,
    // a = min(50, 32, 18) = 18.
    const float a = showArrows ? std::min ({width * 0.25f, 0.8f * h, 18.0f * lineWidth}) : 0.0f;

    previousButton->setBounds (static_cast<int> (m), static_cast<int> (t), static_cast<int> (a), static_cast<int> (h));
    nextButton->setBounds (static_cast<int> (width - a), static_cast<int> (t), static_cast<int> (a),
                           static_cast<int> (h));
    // In the same example, the text or image area starts at x 20 and is 200 − 36 − 4 = 160 wide
    // and 38 high.
    const juce::Rectangle<int> shown (static_cast<int> (m + a), static_cast<int> (t),
                                      static_cast<int> (width - 2.0f * a - 2.0f * m), static_cast<int> (h - m));
    imageComponent->setBounds (shown);
    valueLabel->setBounds (shown);
    // The combo box spans the full width, behind the arrows, so a click anywhere else opens the
    // menu; the label and image pass clicks through.
    comboBox->setBounds (0, static_cast<int> (t), getWidth(), static_cast<int> (h));
    valueLabel->setFont (CommonLookAndFeel::getValueFont());
}
