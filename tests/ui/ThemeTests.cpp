/*
 * Checks the theme's fixed colours, its embedded Oswald fonts and the metrics CommonLookAndFeel
 * derives from the window height. The metric tests first record the height the window opened at,
 * through initValues inside setWindowHeight, and then set the current height. Each getter then
 * scales by the ratio of the two heights, and strokes and margins are held at floors. The expected
 * numbers are worked from a unit of height over 360, with 35 of those units for the header. The
 * last test uses a bare subclass to reach the look-and-feel's instance operations with and without
 * a parameter.
 */
#include "UITestSupport.h"

#include "BinaryData.h"
#include "Common/Parameters/Parameter.h"
#include "FontData.h"

namespace
{
// One row of the colour table: name only labels a failure, and argb is the packed value that
// colour.getARGB() must equal bit for bit.
struct ThemeColour
{
    const char* name;
    juce::Colour colour;
    juce::uint32 argb;
};

TEST (Theme, TheNineColoursAreOpaqueAndExact)
{
    // Each expected value starts with a full alpha byte, so an exact match also proves the colour
    // is opaque.
    const ThemeColour table[] = {{"blue", Torvik::blue, 0xff00b8f8},
                                 {"orange", Torvik::orange, 0xffffa600},
                                 {"yellow", Torvik::yellow, 0xffffcc00},
                                 {"green", Torvik::green, 0xff54bd61},
                                 {"red", Torvik::red, 0xffff6759},
                                 {"mauve", Torvik::mauve, 0xff977be4},
                                 {"background", Torvik::background, 0xff1d1d1d},
                                 {"white", Torvik::white, 0xffeee2df},
                                 {"blackScreen", Torvik::blackScreen, 0xff000000}};
    for (const auto& entry : table)
        EXPECT_EQ (entry.colour.getARGB(), entry.argb) << entry.name;
    // The theme's white is a tint of its own, so drawing with juce::Colours::white in its place
    // would show up here.
    EXPECT_NE (Torvik::white, juce::Colours::white);
}

// Typeface pointers tell the faces apart: light and bold are different typefaces, and a second
// call to getFontLight returns the same pointer, so the typeface is built once and shared.
TEST_F (UITest, TheFontsAreOswaldFromTheEmbeddedFiles)
{
    const auto light = Torvik::getFontLight();
    const auto bold = Torvik::getFontBold();
    EXPECT_EQ (light.getTypefaceName(), "Oswald");
    EXPECT_EQ (bold.getTypefaceName(), "Oswald");
    EXPECT_NE (light.getTypefacePtr(), bold.getTypefacePtr());
    EXPECT_EQ (light.getTypefacePtr(), Torvik::getFontLight().getTypefacePtr()) << "made once";
    // A copy at the framework's default height: callers size it themselves.
    EXPECT_FLOAT_EQ (light.getHeight(), juce::Font().getHeight());
    // The bold face draws wider strokes than the light one.
    EXPECT_GT (bold.getStringWidthFloat ("VELTRANE"), light.getStringWidthFloat ("VELTRANE"));

    // All four faces are embedded, the regular and extra-light ones unused.
    const auto regular =
        juce::Typeface::createSystemTypefaceFor (FontData::OswaldRegular_ttf, FontData::OswaldRegular_ttfSize);
    const auto extraLight =
        juce::Typeface::createSystemTypefaceFor (FontData::OswaldExtraLight_ttf, FontData::OswaldExtraLight_ttfSize);
    // ASSERT ends the test here if either embedded file fails to load, before the pointers are
    // dereferenced below.
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (extraLight, nullptr);
    EXPECT_EQ (regular->getName(), "Oswald");
    EXPECT_EQ (extraLight->getName(), "Oswald");
}

// Expected metrics for one current window height; the title font, the rect line width and the
// vertical margin are checked as fixed multiples of these.
struct MetricsCase
{
    float height;
    float valueFont;
    float lineWidth;
    float horizontalMargin;
};

// A window opened 330 high with one page and no keyboard, shown at 0.8, 1.0 and 1.5 of that.
const MetricsCase metricsCases[] = {
    {264.0f, 13.24f, 1.0f, 1.457f}, {330.0f, 16.55f, 1.241f, 1.821f}, {495.0f, 24.83f, 1.862f, 2.731f}};

// The ratio is height / 330 because setWindowHeight opens at 330 by default. At 495 the ratio is
// 1.5, so the line width 1.241 becomes 1.862 and the value font 16.55 becomes 24.83. At 264 (0.8)
// the line width would be 0.993 and is held at 1.0, while the margin 1.457 is still above its
// floor.
TEST_F (UITest, MetricsScaleWithTheWindowHeightAndKeepTheirFloors)
{
    for (const auto& c : metricsCases)
    {
        // Failures inside the loop then report which height they came from.
        SCOPED_TRACE (c.height);
        setWindowHeight (c.height);
        EXPECT_NEAR (CommonLookAndFeel::getCurrentRatio(), c.height / 330.0f, 1e-6f);
        EXPECT_NEAR (CommonLookAndFeel::getValueFont().getHeight(), c.valueFont, 0.01f);
        EXPECT_EQ (CommonLookAndFeel::getValueFont().getTypefaceName(), "Oswald");
        EXPECT_NEAR (CommonLookAndFeel::getTitleFont().getHeight(), 1.5f * c.valueFont, 0.02f);
        EXPECT_NEAR (CommonLookAndFeel::getLineWidth(), c.lineWidth, 0.001f);
        EXPECT_NEAR (CommonLookAndFeel::getRectLineWidth(), 0.5f * c.lineWidth, 0.001f);
        EXPECT_NEAR (CommonLookAndFeel::getHorizontalMargin(), c.horizontalMargin, 0.001f);
        EXPECT_NEAR (CommonLookAndFeel::getVerticalMargin(), 2.0f * c.horizontalMargin, 0.002f);
        // The header is not reduced by the pages' share of the height; there is no page selector or keyboard.
        EXPECT_NEAR (CommonLookAndFeel::getHeaderHeight(), 35.0f * c.height / 360.0f, 0.001f);
        EXPECT_EQ (CommonLookAndFeel::getPageSelectorHeight(), 0.0f);
        EXPECT_EQ (CommonLookAndFeel::getKeyboardHeight(), 0.0f);
    }
}

// With no page selector or keyboard, every initial value is a multiple of 330/360. The line width
// is 1.5 × 0.9167 = 1.375, the font is 20 × 0.9167 = 18.333 and the header is 35 × 0.9167 =
// 32.083. The plugin ratio is what the header leaves, (330 − 32.083) / 330 = 0.9028.
TEST_F (UITest, InitialValuesFollowTheUnitOfHeightOver360)
{
    CommonLookAndFeel::initValues (330.0f, false, false);
    EXPECT_NEAR (CommonLookAndFeel::initialLineWidth, 1.375f, 1e-4f);
    EXPECT_NEAR (CommonLookAndFeel::initialFontHeight, 18.333f, 1e-3f);
    EXPECT_NEAR (CommonLookAndFeel::initialMargin, 2.0167f, 1e-4f);
    EXPECT_NEAR (CommonLookAndFeel::initialHeaderHeight, 32.083f, 1e-3f);
    EXPECT_NEAR (CommonLookAndFeel::initialPluginRatio, 0.9028f, 1e-4f);

    // A page selector and a keyboard take their share from the pages.
    CommonLookAndFeel::initValues (360.0f, true, true);
    // Doubling the current height over the initial 360 doubles each part: the page selector goes
    // from 25 to 50, the keyboard from 50 to 100 and the header from 35 to 70. The plugin ratio
    // keeps what those three leave of 360.
    CommonLookAndFeel::setCurrentWindowHeight (720.0f);
    EXPECT_FLOAT_EQ (CommonLookAndFeel::initialPluginRatio, (360.0f - 35.0f - 25.0f - 50.0f) / 360.0f);
    EXPECT_FLOAT_EQ (CommonLookAndFeel::getPageSelectorHeight(), 50.0f);
    EXPECT_FLOAT_EQ (CommonLookAndFeel::getKeyboardHeight(), 100.0f);
    EXPECT_FLOAT_EQ (CommonLookAndFeel::getHeaderHeight(), 70.0f);
}

// Opened at 200 and shown at 100, the ratio is 0.5. Strokes and margins are held at floors of 1,
// 0.5, 1 and 2. The value font has no floor and halves: 0.5 × 200/18 × (1 − 35/360) ≈ 5.02.
TEST_F (UITest, AHalfHeightWindowNeverBringsStrokesOrMarginsBelowTheirFloors)
{
    setWindowHeight (100.0f, 200.0f);
    EXPECT_FLOAT_EQ (CommonLookAndFeel::getLineWidth(), 1.0f);
    EXPECT_FLOAT_EQ (CommonLookAndFeel::getRectLineWidth(), 0.5f);
    EXPECT_FLOAT_EQ (CommonLookAndFeel::getHorizontalMargin(), 1.0f);
    EXPECT_FLOAT_EQ (CommonLookAndFeel::getVerticalMargin(), 2.0f);
    EXPECT_NEAR (CommonLookAndFeel::getValueFont().getHeight(), 0.5f * (200.0f / 18.0f) * (1.0f - 35.0f / 360.0f),
                 1e-3f);
}

/** A look-and-feel of the theme's kind, for its instance operations. */
struct PlainLookAndFeel : CommonLookAndFeel
{
};

// Without a parameter, updateValueText gives an empty string. Once parameter points at one, the
// text is exactly that parameter's stringFromValue, here carrying the decibel unit. A fresh
// look-and-feel starts blue and not grey.
TEST_F (UITest, ValueTextIsTheParameterTextOrEmpty)
{
    PlainLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.updateValueText (0.5f), "");
    EXPECT_EQ (lookAndFeel.mainColour, Torvik::blue);
    EXPECT_FALSE (lookAndFeel.isGrey);

    Parameter gain (0, "Gain", -60.0f, 12.0f, 0.0f, ParameterUnit::Decibels, {}, 1.0f);
    lookAndFeel.parameter = &gain;
    EXPECT_EQ (lookAndFeel.updateValueText (-6.0f), juce::String (gain.stringFromValue (-6.0f)));
    EXPECT_TRUE (lookAndFeel.updateValueText (-6.0f).contains ("dB"));
}
} // namespace
