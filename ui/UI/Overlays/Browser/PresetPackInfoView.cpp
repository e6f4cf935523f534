/*
 * Shows the pack details of one preset directory. fillPackInfo copies the directory's picture,
 * name, preset count, description and web address into the child components. resized places them
 * as a picture square in the top-left corner with the web button over its bottom-right corner, the
 * name and count to its right, and the description underneath. The web button passes the address
 * to linkOpener only after the WebLink check in its click handler.
 */
#include "PresetPackInfoView.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "Preset/PresetDirectory.h"
#include "UI/Controls/Icons/WebUrlPath.h"

PresetPackInfoView::PresetPackInfoView()
{
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setMinimumHorizontalScale (0.1f);
    countLabel.setJustificationType (juce::Justification::centred);
    countLabel.setColour (juce::Label::textColourId, Torvik::blue);
    descriptionLabel.setJustificationType (juce::Justification::horizontallyJustified);

    // The button's picture is drawn once here at 40 by 40 pixels. setImages then uses it for all
    // three states: full opacity normally, 0.7 when hovered and 0.4 when pressed.
    juce::Image picture (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (picture);
        g.setColour (Torvik::background.withAlpha (0.9f));
        g.fillRoundedRectangle (0.0f, 0.0f, 40.0f, 40.0f, 8.0f);
        g.setColour (Torvik::blue);
        g.strokePath (WebUrlPath().path (0.0f, 0.0f, 40.0f, 40.0f),
                      juce::PathStrokeType (2.857143f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }
    webLinkButton.setImages (true, true, true, picture, 1.0f, juce::Colours::transparentBlack, picture, 0.7f,
                             juce::Colours::transparentBlack, picture, 0.4f, juce::Colours::transparentBlack, 0.0f);
    webLinkButton.setLookAndFeel (&lookAndFeel);
    // Pack addresses come from preset files: the opener takes only a plain https address and never a shell.
    webLinkButton.onClick = [this]
    {
        const auto address = linkUrl;
        if (linkOpener && WebLink::isSafeAddress (address))
            linkOpener (address);
    };

    addAndMakeVisible (nameLabel);
    addAndMakeVisible (countLabel);
    addAndMakeVisible (descriptionLabel);
    addAndMakeVisible (packImage);
    addAndMakeVisible (webLinkButton);
}

PresetPackInfoView::~PresetPackInfoView()
{
    // lookAndFeel is declared after webLinkButton, so it is destroyed first; the button must drop
    // its pointer to it before then.
    webLinkButton.setLookAndFeel (nullptr);
}

void PresetPackInfoView::fillPackInfo (PresetDirectory* directory)
{
    if (directory == nullptr)
        return;
    // The view keeps a pointer into the directory's own PackInfo, not a copy.
    shownPackInfo = &directory->packInfo;
    const int count = directory->presetCount();
    packImage.setVisible (directory->image.isValid());
    if (directory->image.isValid())
        packImage.setImage (directory->image);
    nameLabel.setText (shownPackInfo->packName, juce::dontSendNotification);
    // A count of 12 reads "12 presets"; a count of zero or less leaves the label empty.
    countLabel.setText (count > 0 ? juce::String (count) + " presets" : juce::String(), juce::dontSendNotification);
    descriptionLabel.setText (shownPackInfo->packDescription, juce::dontSendNotification);
    // Without an address the button is hidden and cannot be clicked, so linkUrl is left as it was.
    const bool hasLink = ! shownPackInfo->webUrl.isEmpty();
    if (hasLink)
        linkUrl = shownPackInfo->webUrl.toString (true);
    webLinkButton.setVisible (hasLink);
}

void PresetPackInfoView::paint (juce::Graphics& g)
{
    g.setColour (Torvik::background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.015f * static_cast<float> (getHeight()));
}

void PresetPackInfoView::resized()
{
    const auto W = static_cast<float> (getWidth());
    const auto H = static_cast<float> (getHeight());
    const float th = 0.1f * H;
    nameLabel.setFont (Torvik::getFontLight().withHeight (0.9f * th));
    countLabel.setFont (Torvik::getFontLight().withHeight (0.6f * th));
    descriptionLabel.setFont (Torvik::getFontLight().withHeight (0.6f * th));

    // Worked example for a 400 by 600 panel: mx is 20, Wi is 360, the square side s is 122.4 and
    // th is 60. The picture lands at (24, 24) with size 112 and the web button at (115, 115) with
    // size 21. The name sits at (142, 20), 237 by 122, and the count fills the bottom 60 pixels of
    // that cell from y 82.
    const int mx = static_cast<int> (0.05f * W);
    const int Wi = static_cast<int> (W - 2.0f * (0.05f * W));
    const float s = 0.34f * static_cast<float> (Wi);
    const float q = 0.04f * s;
    const float b = 0.22f * s;
    const auto fx = static_cast<float> (mx);
    const auto t = [] (float v) { return static_cast<int> (v); };
    packImage.setBounds (t (fx + q), t (fx + q), t (s - 2.0f * q), t (s - 2.0f * q));
    webLinkButton.setBounds (t (fx + s - b), t (fx + s - b), t (b - 1.2f * q), t (b - 1.2f * q));
    nameLabel.setBounds (t (fx + s), mx, t (static_cast<float> (Wi) - s), t (s));
    countLabel.setBounds (t (fx + s), t (fx + s - th), t (static_cast<float> (Wi) - s), t (th));
    // The description starts under the square. With H at 600, Hd is 579 and the height is 579 -
    // 122.4 - 57.9 - 34.7, which gives 363 pixels and leaves a margin at the bottom.
    const int Hd = static_cast<int> (H - 0.05f * W - 1.0f);
    const auto fHd = static_cast<float> (Hd);
    descriptionLabel.setBounds (mx, t (fx + s), Wi, t (fHd - s - 0.1f * fHd - 0.06f * fHd));
}
