#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Parameter;

/** The editor's palette and typefaces. */
namespace Torvik
{
inline const juce::Colour blue (0xff00b8f8);
inline const juce::Colour orange (0xffffa600);
inline const juce::Colour yellow (0xffffcc00);
inline const juce::Colour green (0xff54bd61);
inline const juce::Colour red (0xffff6759);
inline const juce::Colour mauve (0xff977be4);
inline const juce::Colour background (0xff1d1d1d);
/** A warm off-white; the framework's juce::Colours::white is a different colour. */
inline const juce::Colour white (0xffeee2df);
inline const juce::Colour blackScreen (0xff000000);

/** Oswald Light at the framework's default height: the interface font everywhere. Message thread. */
juce::Font getFontLight();
/** Oswald Bold at the framework's default height. Message thread. */
juce::Font getFontBold();
} // namespace Torvik

/** The base of the widgets' look-and-feels, and the metrics every part of the editor takes its sizes from.

    The metrics scale with the editor window's height: one unit is the initial height / 360, and fonts, strokes
    and margins (which live inside the pages) shrink further by the share of the height left to the pages.
    The statics are one set per process, shared by every editor; message thread only.
*/
class CommonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Called once by the editor window opening without a remembered size. */
    static void initValues (float windowHeight, bool withKeyboard, bool withPageSelector);
    /** Called by the editor window on every resize. */
    static void setCurrentWindowHeight (float height);

    static float getCurrentRatio();
    static juce::Font getValueFont();
    static juce::Font getTitleFont();
    /** At least 1. */
    static float getLineWidth();
    /** Half the line width: rectangle outlines. */
    static float getRectLineWidth();
    /** At least 1. */
    static float getHorizontalMargin();
    /** Twice the horizontal margin. */
    static float getVerticalMargin();
    static float getHeaderHeight();
    static float getPageSelectorHeight();
    static float getKeyboardHeight();

    /** The attached parameter's text for value, units included; empty without a parameter. */
    juce::String updateValueText (float value) const;

    /** The widget's colour; its owner writes it. */
    juce::Colour mainColour = Torvik::blue;
    /** Renders values as text; not owned, may be null. */
    Parameter* parameter = nullptr;
    /** Inactive: drawn at reduced alpha. */
    bool isGrey = false;

    static inline float initialWindowHeight = 1.0f;
    static inline float currentWindowHeight = 1.0f;
    static inline float initialPluginRatio = 1.0f;
    static inline float initialLineWidth = 1.0f;
    static inline float initialFontHeight = 1.0f;
    static inline float initialMargin = 1.0f;
    static inline float initialHeaderHeight = 1.0f;
    static inline float initialPageSelectorHeight = 1.0f;
    static inline float initialKeyboardHeight = 1.0f;

protected:
    CommonLookAndFeel() = default;
};
