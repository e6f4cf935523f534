/*
 * Holds the process-wide size metrics that every look-and-feel shares, and the two embedded
 * typefaces. initValues fixes each metric in units of height / 360 at the initial window height,
 * and setCurrentWindowHeight records later sizes. Each getter multiplies its initial value by the
 * ratio of current to initial height. Fonts, strokes and margins also take initialPluginRatio: the
 * share of the height left after the header, the page selector and the keyboard.
 */
#include "CommonLookAndFeel.h"

#include "Common/Parameters/Parameter.h"
#include "FontData.h"

#include <algorithm>

juce::Font Torvik::getFontLight()
{
    // Each typeface is built once, on the first call, from the embedded font bytes; later calls
    // return a copy of that font.
    static const juce::Font font (
        juce::Typeface::createSystemTypefaceFor (FontData::OswaldLight_ttf, FontData::OswaldLight_ttfSize));
    return font;
}

juce::Font Torvik::getFontBold()
{
    static const juce::Font font (
        juce::Typeface::createSystemTypefaceFor (FontData::OswaldBold_ttf, FontData::OswaldBold_ttfSize));
    return font;
}

void CommonLookAndFeel::initValues (float windowHeight, bool withKeyboard, bool withPageSelector)
{
    // Example: a 720-high window gives unit 2, so a font of 40, a line of 3, a header of 70, a
    // keyboard of 100 and a page selector of 50 when shown. The plugin ratio is then (720 - 70 -
    // 50 - 100) / 720 = 500 / 720.
    const float unit = windowHeight / 360.0f;
    initialWindowHeight = windowHeight;
    initialLineWidth = 1.5f * unit;
    initialFontHeight = 20.0f * unit;
    initialMargin = 2.2f * unit;
    initialHeaderHeight = 35.0f * unit;
    initialPageSelectorHeight = withPageSelector ? 25.0f * unit : 0.0f;
    initialKeyboardHeight = withKeyboard ? 50.0f * unit : 0.0f;
    initialPluginRatio =
        (windowHeight - initialHeaderHeight - initialPageSelectorHeight - initialKeyboardHeight) / windowHeight;
}

void CommonLookAndFeel::setCurrentWindowHeight (float height)
{
    currentWindowHeight = height;
}

float CommonLookAndFeel::getCurrentRatio()
{
    // Until initValues runs, both heights are 1 and the ratio is 1. A window twice its initial
    // height doubles every metric below.
    return currentWindowHeight / initialWindowHeight;
}

juce::Font CommonLookAndFeel::getValueFont()
{
    return Torvik::getFontLight().withHeight (getCurrentRatio() * (initialFontHeight * initialPluginRatio));
}

juce::Font CommonLookAndFeel::getTitleFont()
{
    const auto font = getValueFont();
    return font.withHeight (1.5f * font.getHeight());
}

float CommonLookAndFeel::getLineWidth()
{
    const float scaled = getCurrentRatio() * (initialLineWidth * initialPluginRatio);
    // The width is clamped to at least one pixel, so strokes never vanish on small windows.
    return static_cast<float> (std::max (static_cast<double> (scaled), 1.0));
}

float CommonLookAndFeel::getRectLineWidth()
{
    return 0.5f * getLineWidth();
}

float CommonLookAndFeel::getHorizontalMargin()
{
    const float scaled = getCurrentRatio() * (initialMargin * initialPluginRatio);
    return static_cast<float> (std::max (static_cast<double> (scaled), 1.0));
}

float CommonLookAndFeel::getVerticalMargin()
{
    return 2.0f * getHorizontalMargin();
}

// Header, page selector and keyboard heights skip initialPluginRatio, since they are the parts
// that ratio removes.
float CommonLookAndFeel::getHeaderHeight()
{
    return getCurrentRatio() * initialHeaderHeight;
}

float CommonLookAndFeel::getPageSelectorHeight()
{
    return getCurrentRatio() * initialPageSelectorHeight;
}

float CommonLookAndFeel::getKeyboardHeight()
{
    return getCurrentRatio() * initialKeyboardHeight;
}

juce::String CommonLookAndFeel::updateValueText (float value) const
{
    if (parameter == nullptr)
        return {};
    // The parameter's text is read back as UTF-8 bytes.
    return juce::String::fromUTF8 (parameter->stringFromValue (value).c_str());
}
