/*
 * One list row: setObject points both the row and its star button at the object and wires the
 * button's click. The click goes through updateToggleState to the preset and then to the delegate.
 * paint writes the name to the right of the square that resized gives the button.
 */
#include "BrowserListBoxItem.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "Preset/Preset.h"

#include <algorithm>

BrowserListBoxItem::BrowserListBoxItem()
{
    // The row lets clicks through to the list box's own row, so selecting works, while its
    // children (the star) still receive them.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (button);
}

void BrowserListBoxItem::setObject (PresetObject* newObject)
{
    object = newObject;
    button.object = newObject;
    if (newObject == nullptr)
        return;

    // A directory's icon is disabled and lets clicks pass, so clicking it selects the row like the
    // name does.
    if (newObject->objectKind == PresetObject::directoryKind)
    {
        button.setEnabled (false);
        button.setInterceptsMouseClicks (false, false);
    }
    else
    {
        button.setEnabled (true);
        button.setInterceptsMouseClicks (true, true);
        // Matches the star to the preset's flag without a notification, so reusing the row does
        // not fire onClick.
        button.setToggleState (static_cast<Preset*> (newObject)->isFavourite, juce::dontSendNotification);
    }
    // The lambda reads the member object when clicked, so after reuse it acts on the row's current
    // object.
    button.onClick = [this] { updateToggleState (object, &button); };
    repaint();
}

void BrowserListBoxItem::updateToggleState (PresetObject* target, BrowserItemButton* source)
{
    if (target == nullptr || source == nullptr || target->objectKind != PresetObject::presetKind)
        return;
    auto* preset = static_cast<Preset*> (target);
    preset->setIsFavorite (source->getToggleState());
    if (delegate != nullptr)
        delegate->onPresetFav (preset);
}

void BrowserListBoxItem::resized()
{
    // The square at the row's left, placed before the first paint so that a click can reach it.
    const int side = std::max (0, getHeight() - 2);
    // A 30 px row gives a 28 px square at (1, 1).
    button.setBounds (1, 1, side, side);
}

void BrowserListBoxItem::paint (juce::Graphics& g)
{
    if (object == nullptr)
        return;
    const int h = getHeight();
    const int w = getWidth();
    const float s = static_cast<float> (h - 2);

    g.setColour (juce::Colours::white);
    g.setFont (Torvik::getFontLight().withHeight (0.75f * static_cast<float> (h)));
    // The name starts 6 px past the square: in a 30 px row, s is 28, so the text runs from x 34
    // over w minus 34.
    g.drawText (object->name, static_cast<int> (6.0f + s), 1, static_cast<int> (static_cast<float> (w - 6) - s), h - 2,
                juce::Justification::left, true);
}
