#pragma once

#include "Overlay.h"

/** The application's logo, the product's name, the running version and a link to the maker's web site on a
    translucent panel over the editor. Its panel is the whole overlay, so a click never closes it; the header
    toggles it. Message thread only. */
class AboutOverlay : public Overlay
{
public:
    /** logoSvg may be null: the picture is shown in its place. */
    AboutOverlay (const juce::XmlElement* logoSvg, const juce::Image& logoPicture);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Component logoArea;
    std::unique_ptr<juce::Drawable> logoDrawable;
    juce::DrawableButton logoButton{"", juce::DrawableButton::ImageStretched};
    juce::ImageComponent logoImage{""};
    juce::Label nameLabel;
    juce::Label versionLabel;
    juce::HyperlinkButton webLink;
};
