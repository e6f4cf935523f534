#pragma once

#include "CommonLookAndFeel.h"

/** Styles the drop-down lists: the closed box draws nothing (its container paints it), and the pop-up menu gets
    the theme's background tinted with menuColour, centred white items on a tinted highlight, left-aligned
    section headers and at most twenty items per column. Message thread only.
*/
class ComboBoxLookAndFeel : public CommonLookAndFeel
{
public:
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

    /** The menu's tint: the list's colour. */
    juce::Colour menuColour = Torvik::blue;
    /** The menu shows pictures: items 46 high instead of 22. */
    bool withImages = false;
};
