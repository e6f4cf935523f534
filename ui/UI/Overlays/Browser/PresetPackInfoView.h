#pragma once

#include "LookAndFeel/PresetButtonLookAndFeel.h"
#include "UI/WebLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PresetDirectory;
struct PackInfo;

/** The panel that describes the pack of the selected preset: its picture, name, number of presets, description,
    and a button that opens the pack's web page. Message thread only. */
class PresetPackInfoView : public juce::Component
{
public:
    PresetPackInfoView();
    ~PresetPackInfoView() override;

    /** Shows that directory's information; directory is not null. */
    void fillPackInfo (PresetDirectory* directory);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Opens the pack's page; replaced by tests. Only addresses that pass WebLink::isSafeAddress reach it. */
    WebLink::Opener linkOpener = WebLink::openInBrowser;

    juce::ImageComponent packImage;
    juce::Label nameLabel;
    juce::Label countLabel;
    juce::Label descriptionLabel;
    juce::ImageButton webLinkButton;
    PresetButtonLookAndFeel lookAndFeel;
    /** The pack's address as text: copying a juce::URL copies an empty buffer through memcpy with null pointers. */
    juce::String linkUrl;
    const PackInfo* shownPackInfo = nullptr;
};
