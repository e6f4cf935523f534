/*
 * Paints a combo box's pop-up list; the closed box draws nothing, places no text, and uses a fixed
 * 20-high font rather than a window-scaled one. Menu items and section headers share
 * getPopupMenuFont, whose height follows withImages.
 */
#include "ComboBoxLookAndFeel.h"

void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The opaque theme background goes first, so the translucent gradient (menuColour at 0.25
    // alpha at the top, fading to 0.05 at the bottom) tints it rather than whatever lies behind
    // the menu.
    g.fillAll (Torvik::background);
    g.setGradientFill (juce::ColourGradient (menuColour.withAlpha (0.25f), 0.0f, 0.0f, menuColour.withAlpha (0.05f),
                                             0.0f, static_cast<float> (height), false));
    g.fillRect (0, 0, width, height);
}

void ComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                             bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                             const juce::String&, const juce::Drawable* icon,
                                             const juce::Colour* textColour)
{
    // A colour set on the item wins over menuColour; either way the fill is drawn at 0.7 alpha.
    auto colour = textColour != nullptr ? *textColour : menuColour;
    // The current item keeps its colour; the others are dimmed, or lit while under the mouse.
    if (! isTicked)
        colour = isHighlighted ? colour.brighter (0.2f) : colour.darker (1.0f);
    g.setColour (colour.withAlpha (0.7f));
    g.fillRect (area);

    // An item with an icon shows only the icon, centred and scaled into its area, with no text.
    if (icon != nullptr)
    {
        icon->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        return;
    }
    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colours::white);
    g.drawText (text, area, juce::Justification::centred, true);
}

void ComboBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      const juce::String& sectionName)
{
    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colours::white);
    g.drawText (sectionName, area, juce::Justification::centredLeft, true);
}

juce::Font ComboBoxLookAndFeel::getPopupMenuFont()
{
    return Torvik::getFontLight().withHeight (withImages ? 46.0f : 22.0f);
}

void ComboBoxLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return Torvik::getFontLight().withHeight (20.0f);
}

void ComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox&, juce::Label&) {}

// Only the column minimum changes; every other option comes from LookAndFeel_V4 for this box and
// label. Integer division sets it: for example, 40 items give 40 / 20 + 1 = 3 columns.
juce::PopupMenu::Options ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Twenty items fit in one column; 21 need two.
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label)
        .withMinimumNumColumns (box.getNumItems() / 20 + 1);
}
