/*
 * Checks how overlays react to clicks and how they draw. A subclass with a narrowed panel shows
 * that clicks outside the panel hide the overlay, and the base overlay, whose panel is the whole
 * overlay, stays open and paints translucent. The alert shows its message in a full-size label,
 * and any click hides it. The about overlay lays out its logo, name, version and link, and is
 * rendered over a sketch of the editor at three window scales. The manager test shows that only
 * one overlay is visible at a time. Each click goes through a TestWindow, so it takes the same
 * mouse path the editor would.
 */
#include "UITestSupport.h"

#include "BinaryData.h"
#include "UI/Overlays/AboutOverlay.h"
#include "UI/Overlays/AlertOverlay.h"
#include "UI/Overlays/OverlaysManager.h"

#include <memory>

namespace
{
/** An overlay whose panel leaves a margin of 50 pixels. */
class FramedOverlay : public Overlay
{
public:
    // Calls the base first, then narrows panelBounds, so the panel set here is the one in force;
    // for the 300 x 200 overlay below it spans x 50 to 250 and y 50 to 150.
    void resized() override
    {
        Overlay::resized();
        panelBounds = getLocalBounds().reduced (50);
    }
};

TEST_F (UITest, AClickOutsideThePanelHidesTheOverlayAndTheRightAndBottomEdgesAreOutside)
{
    FramedOverlay overlay;
    overlay.setBounds (0, 0, 300, 200);
    TestWindow window (overlay);
    struct Case
    {
        const char* name;
        juce::Point<float> position;
        bool staysOpen;
    };
    // The panel's left and top edges (x 50, y 50) count as inside, but x 250 and y 150 lie just
    // past a half-open rectangle and so fall outside, like the margin point at (10, 10).
    for (const auto& c : {Case{"inside", {150, 100}, true}, Case{"left edge", {50, 100}, true},
                          Case{"top edge", {150, 50}, true}, Case{"right edge", {250, 100}, false},
                          Case{"bottom edge", {150, 150}, false}, Case{"margin", {10, 10}, false}})
    {
        SCOPED_TRACE (c.name);
        // Shown again before every click, because an outside click hides it and the next case
        // would otherwise start hidden.
        overlay.setVisible (true);
        window.leftClick (c.position);
        EXPECT_EQ (overlay.isVisible(), c.staysOpen);
    }
}

TEST_F (UITest, TheBaseOverlaysPanelIsTheWholeOverlayDrawnTranslucent)
{
    Overlay overlay;
    overlay.setBounds (0, 0, 400, 300);
    TestWindow window (overlay);
    overlay.setVisible (true);
    // Corner clicks with either button land on the whole-overlay panel, so neither may hide it.
    window.leftClick ({1, 1});
    window.rightClick ({399, 299});
    EXPECT_TRUE (overlay.isVisible()) << "no click on the whole-overlay panel closes it";

    const auto image = render (overlay);
    const auto centre = image.getPixelAt (200, 150);
    // The centre carries the theme background colour at partial alpha, so whatever lies under the
    // overlay shows through.
    EXPECT_NEAR (centre.getAlpha(), 217, 1);
    EXPECT_TRUE (sameRgb (centre, Torvik::background));
    // Corners of 0.015 x 300 = 4.5 pixels: the corner pixel is clear, one 5 pixels in is filled.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_NEAR (image.getPixelAt (5, 5).getAlpha(), 217, 1);
}

TEST_F (UITest, AnAlertShowsItsMessageAndAnyClickHidesIt)
{
    AlertOverlay alert;
    alert.setBounds (0, 0, 400, 250);
    TestWindow window (alert);
    // Starts hidden so that the check below proves setMessage itself makes the alert visible.
    alert.setVisible (false);
    alert.setMessage ("Preset saved");
    EXPECT_TRUE (alert.isVisible());
    // The message label is the alert's first child and covers the alert's whole area, so a click
    // anywhere lands on it.
    auto* label = dynamic_cast<juce::Label*> (alert.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Preset saved");
    EXPECT_EQ (label->getBounds(), alert.getLocalBounds());
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 20.0f);
    EXPECT_EQ (label->getFont().getTypefaceName(), "Oswald");

    window.leftClick ({200, 125});
    EXPECT_FALSE (alert.isVisible()) << "a click on the message";

    // Clears the message, then shows that a right click still hides an alert with no text.
    alert.setMessage ("");
    alert.resized(); // registering again changes nothing
    window.rightClick ({3, 3});
    EXPECT_FALSE (alert.isVisible()) << "a click on an empty alert";
}

// Parses the embedded SVG into XML; juce returns null if parsing fails.
std::unique_ptr<juce::XmlElement> makerLogo()
{
    return juce::XmlDocument::parse (juce::String::fromUTF8 (BinaryData::TORVIK_svg, BinaryData::TORVIK_svgSize));
}

// Walks the about overlay's tree: child 0 is the logo area and child 1 the link, and the logo area
// holds the logo, name and version in that order. Each dynamic_cast yields null when a child has
// another type, which the test asserts against.
struct AboutParts
{
    explicit AboutParts (AboutOverlay& about)
    {
        logoArea = about.getChildComponent (0);
        webLink = dynamic_cast<juce::HyperlinkButton*> (about.getChildComponent (1));
        logo = logoArea->getChildComponent (0);
        name = dynamic_cast<juce::Label*> (logoArea->getChildComponent (1));
        version = dynamic_cast<juce::Label*> (logoArea->getChildComponent (2));
    }

    juce::Component* logoArea = nullptr;
    juce::HyperlinkButton* webLink = nullptr;
    juce::Component* logo = nullptr;
    juce::Label* name = nullptr;
    juce::Label* version = nullptr;
};

TEST_F (UITest, AboutOverlayLaysOutLogoNameVersionAndLink)
{
    const auto svg = makerLogo();
    for (const bool withSvg : {true, false})
    {
        SCOPED_TRACE (withSvg ? "svg logo" : "no logo at all");
        // Without SVG data the overlay is built with an empty image, and the logo becomes an
        // ImageComponent instead of a DrawableButton.
        AboutOverlay about (withSvg ? svg.get() : nullptr, juce::Image());
        about.setBounds (0, 0, 720, 300);
        ASSERT_EQ (about.getNumChildComponents(), 2);
        const AboutParts parts (about);
        ASSERT_NE (parts.webLink, nullptr);
        ASSERT_NE (parts.name, nullptr);
        ASSERT_NE (parts.version, nullptr);
        EXPECT_EQ (dynamic_cast<juce::DrawableButton*> (parts.logo) != nullptr, withSvg);
        EXPECT_EQ (dynamic_cast<juce::ImageComponent*> (parts.logo) != nullptr, ! withSvg);

        EXPECT_EQ (parts.logoArea->getBounds(), juce::Rectangle<int> (0, 0, 720, 150));
        // The 54-pixel logo is centred across 720 pixels: (720 - 54) / 2 = 333.
        EXPECT_EQ (parts.logo->getBounds(), juce::Rectangle<int> (333, 0, 54, 54));
        EXPECT_EQ (parts.name->getBounds(), juce::Rectangle<int> (0, 54, 720, 37));
        EXPECT_EQ (parts.version->getBounds(), juce::Rectangle<int> (0, 83, 720, 18));
        EXPECT_EQ (parts.webLink->getBounds(), juce::Rectangle<int> (0, 273, 720, 33));

        EXPECT_EQ (parts.name->getText(), "TORVIK Veltrane");
        EXPECT_NEAR (parts.name->getFont().getHeight(), 29.7f, 0.01f);
        // Either the bold flag or the theme's bold typeface meets the check, whichever way the
        // font was made bold.
        EXPECT_TRUE (parts.name->getFont().isBold() ||
                     parts.name->getFont().getTypefacePtr() == Torvik::getFontBold().getTypefacePtr());
        EXPECT_NEAR (parts.version->getFont().getHeight(), 21.6f, 0.01f);
        EXPECT_TRUE (parts.version->getText().endsWith ("1.3.0"));
        EXPECT_EQ (parts.version->findColour (juce::Label::textColourId), Torvik::blue);
        EXPECT_EQ (parts.webLink->findColour (juce::HyperlinkButton::textColourId), Torvik::blue);
        EXPECT_EQ (parts.webLink->getURL().getScheme(), "https");
    }
}

TEST_F (UITest, AClickOnTheOpenAboutOverlayLeavesItOpen)
{
    AboutOverlay about (nullptr, juce::Image());
    about.setBounds (0, 0, 720, 300);
    TestWindow window (about);
    about.setVisible (true);
    // The points lie in a corner, in the lower area and at the centre. None of them hides the
    // about overlay, whatever is under it.
    for (const auto position : {juce::Point<float> (5, 5), {700, 200}, {360, 200}})
    {
        window.leftClick (position);
        EXPECT_TRUE (about.isVisible());
    }
}

/** Paints a stand-in for the editor's pages under an overlay, so that the panel's translucency shows. */
juce::Image overEditor (juce::Component& overlay, int windowWidth, int windowHeight, int top)
{
    // The overlay paints last, on top of the sketch, so its translucent panel is tested against
    // coloured shapes and not against an empty image.
    return render (windowWidth, windowHeight,
                   [&] (juce::Graphics& g)
                   {
                       g.fillAll (Torvik::background);
                       const juce::Colour colours[] = {Torvik::blue, Torvik::orange, Torvik::green, Torvik::mauve};
                       for (int i = 0; i < 8; ++i)
                       {
                           g.setColour (colours[i % 4]);
                           // Eight outlined circles, width / 8 apart from x 20 and width / 12
                           // across; at width 720 they start at x 20, 110, 200, ... and are 60
                           // pixels wide.
                           g.drawEllipse (juce::Rectangle<float> (20.0f + static_cast<float> (i * windowWidth) / 8.0f,
                                                                  static_cast<float> (top + 30),
                                                                  static_cast<float> (windowWidth) / 12.0f,
                                                                  static_cast<float> (windowWidth) / 12.0f),
                                          2.0f);
                       }
                       // Moves the overlay down by top, so it sits under a header strip as it does
                       // in the editor window.
                       g.setOrigin (0, top);
                       overlay.paintEntireComponent (g, false);
                   });
}

TEST_F (UITest, AboutOverlayPictureAtEachWindowScale)
{
    const auto svg = makerLogo();
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        const int width = juce::roundToInt (720.0f * scale);
        const int height = juce::roundToInt (330.0f * scale);
        // The header height is read after setWindowHeight for this scale, and the overlay takes up
        // the rest of the window.
        const int header = juce::roundToInt (CommonLookAndFeel::getHeaderHeight());
        AboutOverlay about (svg.get(), juce::Image());
        about.setBounds (0, 0, width, height - header);
        about.setVisible (true);
        const auto image = overEditor (about, width, height, header);
        // The name is drawn in white and the version in the theme's blue, both in the upper half.
        EXPECT_GE (strongestAlphaOf (image, juce::Colours::white, {0, header, width, (height - header) / 2}), 250);
        EXPECT_GE (strongestAlphaOf (image, Torvik::blue, {0, header, width, (height - header) / 2}), 250);
        // The last ninth of the overlay's height, at the bottom of the window, is where the blue
        // link text must appear.
        EXPECT_GE (strongestAlphaOf (image, Torvik::blue, {0, height - (height - header) / 9, width, height}), 250)
            << "the link";
        // Names the files about-80, about-100 and about-150.
        saveScreenshot (image, "about-" + juce::String (juce::roundToInt (scale * 100)));
    }
}

class OverlaysManagerTest : public UITest
{
protected:
    // A manager built without its dependencies and with two preset category names, enough to
    // switch overlays without an editor.
    OverlaysManager manager{nullptr, nullptr, juce::Image(), false, {"For Basses", "For Leads"}};

    bool visible (OverlaysManager::EOverlay overlay) const { return manager.toOverlay (overlay)->isVisible(); }
};

// The overlays start hidden and unparented. toggle returns the new visibility, show hides every
// other overlay, and hideAll clears them all.
TEST_F (OverlaysManagerTest, OpeningOneOverlayClosesTheOthers)
{
    EXPECT_EQ (manager.overlays,
               (std::vector<Overlay*>{manager.alertOverlay, manager.aboutOverlay, manager.presetBrowser}));
    EXPECT_EQ (manager.toOverlay (OverlaysManager::About), manager.aboutOverlay);
    EXPECT_EQ (manager.toOverlay (OverlaysManager::Alert), manager.alertOverlay);
    EXPECT_EQ (manager.toOverlay (OverlaysManager::PresetBrowser), manager.presetBrowser);
    for (auto* overlay : manager.overlays)
    {
        EXPECT_FALSE (overlay->isVisible());
        EXPECT_EQ (overlay->getParentComponent(), nullptr);
    }

    EXPECT_TRUE (manager.toggle (OverlaysManager::PresetBrowser));
    EXPECT_TRUE (visible (OverlaysManager::PresetBrowser));
    EXPECT_FALSE (visible (OverlaysManager::About));
    EXPECT_FALSE (visible (OverlaysManager::Alert));
    EXPECT_FALSE (manager.toggle (OverlaysManager::PresetBrowser));
    for (auto* overlay : manager.overlays)
        EXPECT_FALSE (overlay->isVisible());

    manager.show (OverlaysManager::PresetBrowser);
    EXPECT_TRUE (manager.toggle (OverlaysManager::About));
    EXPECT_TRUE (visible (OverlaysManager::About));
    EXPECT_FALSE (visible (OverlaysManager::PresetBrowser));

    manager.show (OverlaysManager::Alert);
    EXPECT_TRUE (visible (OverlaysManager::Alert));
    EXPECT_FALSE (visible (OverlaysManager::About));
    manager.hideAll();
    for (auto* overlay : manager.overlays)
        EXPECT_FALSE (overlay->isVisible());
}

TEST_F (OverlaysManagerTest, AnUnknownOverlayHidesThemAll)
{
    manager.show (OverlaysManager::About);
    // An enum value that maps to none of the three overlays: toOverlay gives null, and show still
    // hides the one that was open.
    const auto unknown = static_cast<OverlaysManager::EOverlay> (3);
    EXPECT_EQ (manager.toOverlay (unknown), nullptr);
    manager.show (unknown);
    for (auto* overlay : manager.overlays)
        EXPECT_FALSE (overlay->isVisible());
}
} // namespace
