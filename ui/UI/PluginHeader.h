#pragma once

#include "LookAndFeel/PresetButtonLookAndFeel.h"
#include "UI/Overlays/Browser/PresetBrowserDelegate.h"
#include "UI/Overlays/OverlaysManager.h"
#include "UI/PluginHeaderDelegate.h"
#include "UI/WebLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

class Preset;
class PresetDirectory;
class PresetManager;

/** Reads and compares the three numbers of version texts. */
class VersionHelper
{
public:
    /** Reads up to three numbers separated by one character each into out[0..2]; whatever cannot be read is 0. */
    static void parse (int* out, const std::string& text);
    /** Whether version a is lower than version b. A text that is not three dot-separated numbers is never lower
        nor higher than anything, so a garbled answer never offers an update. */
    static bool lessThanVersion (const std::string& a, const std::string& b);
};

/** The bar across the top of the editor: the application logo, the product's name and version (covered by an update
    offer when a newer version is published), the preset bar (previous, the current preset's name with a star when
    modified, next), randomize, undo, redo, the help button once a help address is known, and the maker's logo.
    It owns the overlays (about, alert, preset browser), answers the browser's requests by passing them to its
    delegate, and reads but never changes the preset library. Message thread only. */
class PluginHeader : public juce::Component, public PresetBrowserDelegate
{
public:
    /** appLogoSvg may be null: smallLogo is shown instead. */
    PluginHeader (const juce::XmlElement* appLogoSvg, const juce::Image& smallLogo, const juce::Image& transparentLogo,
                  std::vector<juce::String> categories, bool showPackInfo, std::string productIdentifier);
    ~PluginHeader() override;

    void setDelegate (PluginHeaderDelegate* newDelegate);
    /** Also shows its current preset's name, or "DEFAULT" without one. */
    void setPresetManager (PresetManager* manager);
    /** Shows name, with a leading "*" while the current preset is modified. */
    void checkPresetName (const juce::String& name);
    void setPresetName (const juce::String& name);
    void canUndo (bool can);
    void canRedo (bool can);

    void setPresets (const std::vector<Preset*>& newPresets);
    void setDirectories (const std::vector<PresetDirectory*>& directories);
    void selectDirectory (PresetDirectory* directory);
    void selectPreset (Preset* preset);
    void updatePresetsContent();

    /** The per-tick refresh: the preset's name, the help button and the update offer. */
    void updateUI();

    void onChangePresetClick (bool next);
    void onPresetClick();
    void onAboutClick();
    void onRandomizeClick();
    void onUndoClick();
    void onRedoClick();

    /** A white stroke of path on a transparent square image of size pixels. */
    static juce::Image drawImage (const juce::Path& path, float size, float strokeFactor);

    void onPresetDirectorySelected (PresetDirectory* directory) override;
    void onPresetSelected (Preset* preset) override;
    void onSavePreset() override;
    void onSavePresetAs (juce::String name, std::vector<juce::String> categories) override;
    void onDeletePreset() override;
    void onSelectedCategoriesChanged (std::vector<juce::String> categories) override;
    void onSearchStringChanged (juce::String text) override;
    void onPresetFav (Preset* preset) override;

    void resized() override;

    std::unique_ptr<OverlaysManager> overlaysManager;
    PresetBrowser* presetBrowser = nullptr;
    /** Written by the editor window from the processor's online texts. */
    juce::String helpLink;
    juce::String latestVersion;
    PresetManager* presetManager = nullptr;
    PluginHeaderDelegate* delegate = nullptr;

    juce::ImageButton logoImageButton;
    juce::DrawableButton appLogoButton{"APP", juce::DrawableButton::ImageStretched};
    juce::DrawableButton helpButton{"Help", juce::DrawableButton::ImageStretched};
    juce::DrawableButton makerLogoButton{juce::String ("TORVIK") + " logo", juce::DrawableButton::ImageStretched};
    juce::TextButton nameButton;
    juce::TextButton updateButton;
    juce::ImageButton randomizeButton;
    juce::ImageButton undoButton;
    juce::ImageButton redoButton;
    juce::Component presetBar;
    juce::TextButton presetButton;
    PresetButtonLookAndFeel lookAndFeel;
    juce::ArrowButton previousButton{"previous", 0.5f, juce::Colours::white};
    juce::ArrowButton nextButton{"next", 0.0f, juce::Colours::white};
    std::vector<Preset*> presets;
    juce::String lastSaveAsName;

    /** Opens every page the header links to; tests replace it. Only addresses that pass WebLink::isSafeAddress
        ever reach it. */
    WebLink::Opener linkOpener = WebLink::openInBrowser;

private:
    void openPage (const juce::String& address) const;

    std::unique_ptr<juce::Drawable> appLogoDrawable;
    std::unique_ptr<juce::Drawable> helpDrawable;
    std::unique_ptr<juce::Drawable> makerLogoDrawable;
};
