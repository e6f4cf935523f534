/*
 * Builds the about panel. The constructor picks the vector logo, or the bitmap when there is none,
 * and stacks it with the name and version labels inside logoArea, with the web link below. resized
 * then sizes everything from the overlay's height, so the logo, labels and fonts grow and shrink
 * together.
 */
#include "AboutOverlay.h"

#include "LookAndFeel/CommonLookAndFeel.h"

namespace
{
// Reports the version string the build defines; the version label shows it after the word Version.
juce::String runningVersion()
{
    return VELTRANE_RUNNING_VERSION;
}

// The full address with its scheme, which the link opens; the link's visible text leaves the
// scheme out.
juce::String websiteAddress()
{
    return juce::String ("https://") + "www.torvik.example";
}
} // namespace

AboutOverlay::AboutOverlay (const juce::XmlElement* logoSvg, const juce::Image& logoPicture)
    : webLink (juce::String ("www.") + "torvik.example", juce::URL (websiteAddress()))
{
    // A null SVG leaves logoDrawable null, and so does an SVG the parser cannot turn into a
    // drawable; in both cases the picture is used.
    if (logoSvg != nullptr)
        logoDrawable = juce::Drawable::createFromSVG (*logoSvg);

    // Only one of the two logo components is added. Both are still sized in resized, so either one
    // can be the one shown.
    juce::Component* shownLogo = &logoImage;
    if (logoDrawable != nullptr)
    {
        logoButton.setImages (logoDrawable.get());
        shownLogo = &logoButton;
    }
    else
        logoImage.setImage (logoPicture);

    logoArea.addAndMakeVisible (*shownLogo);
    addAndMakeVisible (logoArea);
    logoArea.addAndMakeVisible (nameLabel);
    logoArea.addAndMakeVisible (versionLabel);
    addAndMakeVisible (webLink);

    versionLabel.setColour (juce::Label::textColourId, Torvik::blue);
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setText ("Version " + runningVersion(), juce::dontSendNotification);

    webLink.setColour (juce::HyperlinkButton::textColourId, Torvik::blue);
    webLink.setJustificationType (juce::Justification::centred);

    nameLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel.setText ("TORVIK Veltrane", juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
}

void AboutOverlay::paint (juce::Graphics& g)
{
    Overlay::paint (g);
}

void AboutOverlay::resized()
{
    Overlay::resized();
    const auto& panel = panelBounds;
    // The link takes a ninth of the panel's height: a 450 px panel gives it 50 px.
    const int linkHeight = panel.getHeight() / 9;
    webLink.setBounds (
        panel.getX(),
        static_cast<int> (static_cast<float> (panel.getHeight()) - 0.8f * static_cast<float> (linkHeight)),
        panel.getWidth(), linkHeight);
    logoArea.setBounds (panel.getX(), panel.getY(), panel.getWidth(), panel.getHeight() / 2);

    // The logo side follows the whole overlay's height, not the panel's. A height of 500 px gives
    // a 90 px square, centred in logoArea by starting 45 px left of its middle.
    const float logoSide = 0.18f * static_cast<float> (getHeight());
    const juce::Rectangle<int> logoBounds (
        static_cast<int> (static_cast<float> (logoArea.getWidth() / 2) - 0.5f * logoSide), 0,
        static_cast<int> (logoSide), static_cast<int> (logoSide));
    logoImage.setBounds (logoBounds);
    logoButton.setBounds (logoBounds);
    // The name sits under logoImage's bottom edge. This matches the button's bottom edge because
    // both got the same bounds. The version label then starts 8 px higher, overlapping the name's
    // strip.
    nameLabel.setBounds (0, logoImage.getBottom(), panel.getWidth(), panel.getHeight() / 8);
    versionLabel.setBounds (0, nameLabel.getBottom() - 8, panel.getWidth(), panel.getHeight() / 16);

    // The fonts scale with the logo side: for a 90 px logo, the version and link text are 36 px
    // and the name is 49.5 px.
    const auto light = Torvik::getFontLight().withHeight (0.4f * logoSide);
    versionLabel.setFont (light);
    webLink.setFont (light, true, juce::Justification::horizontallyCentred);
    nameLabel.setFont (Torvik::getFontBold().withHeight (0.55f * logoSide));
}
