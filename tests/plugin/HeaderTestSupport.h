/*
 * Test helpers for the plugin header: the product's category texts, a drawn logo image, an
 * EditorStandIn component that hosts a PluginHeader and plays the editor window's part toward it,
 * and rowNames to read a browser list. EditorStandIn uses a PresetManager it does not own. Each
 * delegate callback changes the manager, then pushes the filtered preset list and the requested
 * preset back into the header, while tick does what the window's timer would. The counters and
 * openedLinks record calls for the tests to check.
 */
#pragma once

#include "PresetTestSupport.h"
#include "ui/UITestSupport.h"

#include "Input/UnicodeString.h"
#include "Preset/PresetManager.h"
#include "UI/PluginHeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace HeaderTestSupport
{
/** The product's category texts, as its design gives them. */
inline std::vector<juce::String> productCategories()
{
    return {"For Basses", "For Leads", "For Vocals", "For Drums", "Sequence", "Experimental"};
}

/** A stand-in for the application's small logo: a blue ring. */
inline juce::Image smallLogo()
{
    // True clears the image, so everything but the ring is transparent.
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    juce::Graphics g (image);
    g.setColour (Torvik::blue);
    // The 8-pixel stroke is centred on the ellipse running from 6 to 58, so the ring spans 2 to 62
    // and fits inside the 64-pixel image.
    g.drawEllipse (6.0f, 6.0f, 52.0f, 52.0f, 8.0f);
    return image;
}

/** What the editor window does with the header: it owns nothing but the header and lays it out over the overlays
    as the window would, and answers the header's requests with the preset library the way the window does. */
class EditorStandIn : public juce::Component, public PluginHeaderDelegate
{
public:
    explicit EditorStandIn (PresetManager& presetManager, float scale = 1.0f,
                            std::vector<juce::String> categories = productCategories())
        : manager (presetManager),
          header (nullptr, smallLogo(), smallLogo(), std::move (categories), false, "TORVIK Veltrane")
    {
        // The look and feel is set up for a 330-pixel design height and then given the scaled
        // window height, before anything is laid out; at scale 1.5 that height is 495.
        CommonLookAndFeel::initValues (330.0f, false, false);
        CommonLookAndFeel::setCurrentWindowHeight (330.0f * scale);
        // Links are recorded in openedLinks instead of being opened, and are reported as opened by
        // returning true.
        header.linkOpener = [this] (const juce::String& address)
        {
            openedLinks.push_back (address);
            return true;
        };
        // The browser's category selection starts from the manager's, so the two agree before the
        // first list is pushed.
        header.presetBrowser->categoriesSelector->selectCategories (manager.selectedCategories);
        header.setPresetManager (&manager);
        header.setDelegate (this);
        addAndMakeVisible (header);
        // Overlays are added hidden, as siblings of the header, so that when shown they can cover
        // the area below it.
        for (auto* overlay : header.overlaysManager->overlays)
            addChildComponent (overlay);
        header.setDirectories (manager.directories);
        header.setPresets (manager.filterPresets());
        updatePresetsList();
        // Setting the bounds last runs resized with the header and overlays already added: 720 by
        // 330 at scale 1, 576 by 264 at 0.8.
        setBounds (0, 0, static_cast<int> (720.0f * scale), static_cast<int> (330.0f * scale));
    }

    // Children are detached before the members are destroyed, so no child stays attached while the
    // header is torn down.
    ~EditorStandIn() override { removeAllChildren(); }

    /** The window's background, which the header lets show through. */
    void paint (juce::Graphics& g) override { g.fillAll (Torvik::background); }

    void resized() override
    {
        // The header height comes from the look and feel, which depends on the window height set
        // in the constructor.
        const int headerHeight = static_cast<int> (CommonLookAndFeel::getHeaderHeight());
        header.setBounds (0, 0, getWidth(), headerHeight);
        for (auto* overlay : header.overlaysManager->overlays)
            overlay->setBounds (0, headerHeight, getWidth(), getHeight() - headerHeight);
    }

    /** One tick of the window's timer. */
    void tick()
    {
        // The list is rebuilt only when the atomic flag is set, and the flag is cleared after the
        // rebuild.
        if (manager.presetListChanged.load())
        {
            updatePresetsList();
            manager.presetListChanged = false;
        }
        header.updateUI();
    }

    void updatePresetsList()
    {
        header.setPresets (manager.filterPresets());
        // The requested preset is selected again after each rebuild so that the header's selection
        // survives the new list; a null request leaves the selection to the header.
        if (manager.requestedPreset != nullptr)
            header.selectPreset (manager.requestedPreset);
    }

    void selectByName (const juce::String& name)
    {
        // The header is told only when the manager accepted the name and has a requested preset.
        if (manager.setPreset (name, true) && manager.requestedPreset != nullptr)
            header.selectPreset (manager.requestedPreset);
    }

    void onPresetDirectorySelected (PresetDirectory* directory) override
    {
        manager.selectedDirectory = directory;
        updatePresetsList();
    }
    void onPresetSelected (Preset* preset) override
    {
        if (manager.setPreset (preset) && manager.requestedPreset != nullptr)
            header.selectPreset (manager.requestedPreset);
    }
    void savePreset (Preset* preset) override
    {
        std::vector<juce::String> categories;
        {
            // The preset's categories are copied under the manager's list lock, then saved again
            // under the same name.
            const juce::ScopedLock lock (manager.listLock);
            categories = preset->categories;
        }
        savePresetAs (preset->name, categories);
    }
    void savePresetAs (juce::String name, std::vector<juce::String> categories) override
    {
        if (! manager.savePresetAs (name, categories))
            return;
        // On failure the header is left as it was; on success the name is looked up upper-cased,
        // as the library lists names in capitals.
        header.setPresets (manager.filterPresets());
        selectByName (UnicodeString::upperCase (name));
    }
    void deletePreset (Preset* preset) override
    {
        // The list is pushed again only when the manager removed the preset.
        if (manager.deletePreset (preset))
            header.setPresets (manager.filterPresets());
    }
    void onSelectedCategoriesChanged (std::vector<juce::String> categories) override
    {
        manager.selectedCategories = std::move (categories);
        updatePresetsList();
    }
    void onSearchStringChanged (juce::String text) override
    {
        manager.searchText = std::move (text);
        updatePresetsList();
    }
    void onPresetFav (Preset*) override
    {
        // The list is refreshed before the favourites are written.
        updatePresetsList();
        manager.saveFavoritePresets();
    }
    // These callbacks only count calls, for the tests to check.
    void onRandomize() override { ++randomizes; }
    void onUndo() override { ++undos; }
    void onRedo() override { ++redos; }
    void onPresetBrowserOpened() override { ++browserClosings; }

    PresetBrowser& browser() { return *header.presetBrowser; }

    PresetManager& manager;
    PluginHeader header;
    std::vector<juce::String> openedLinks;
    int randomizes = 0;
    int undos = 0;
    int redos = 0;
    int browserClosings = 0;
};

/** The names shown in a browser list, row by row. */
inline std::vector<juce::String> rowNames (BrowserListBoxModel& model)
{
    std::vector<juce::String> names;
    // Relies on getElement giving an element for every row below getNumRows.
    for (int row = 0; row < model.getNumRows(); ++row)
        names.push_back (model.getElement (row)->name);
    return names;
}
} // namespace HeaderTestSupport
