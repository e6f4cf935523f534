/*
 * Builds the header's buttons and its overlays manager, and passes button clicks and
 * preset-browser requests to the delegate. updateUI refreshes the preset name, the help button and
 * the update offer. The preset manager is read for its current, requested and modified state but
 * never written. Pages open only through linkOpener after the address check.
 */
#include "PluginHeader.h"

#include "BinaryData.h"
#include "Input/OnlineText.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Preset/PresetManager.h"
#include "UI/Controls/Icons/DicePath.h"
#include "UI/Controls/Icons/UndoPath.h"

#include <algorithm>
#include <sstream>

namespace
{
// Comes from a build definition; it is shown on the name button and compared against
// latestVersion.
const char* const runningVersion = VELTRANE_RUNNING_VERSION;

juce::String makerAddress()
{
    return juce::String ("https://") + "www.torvik.example";
}

// The product identifier is escaped as a query parameter value, so characters such as spaces or
// ampersands in it cannot break the query.
juce::String updateAddress (const std::string& productIdentifier)
{
    return makerAddress() + "/update?product=" + juce::URL::addEscapeChars (juce::String (productIdentifier), true);
}

// Uses the same image for the normal, hover and pressed states at opacities 1, 0.9 and 0.6; the
// first flag resizes the button to the image, unlike the logo button below.
void setIconImages (juce::ImageButton& button, const juce::Image& image)
{
    button.setImages (true, true, true, image, 1.0f, juce::Colours::transparentBlack, image, 0.9f,
                      juce::Colours::transparentBlack, image, 0.6f, juce::Colours::transparentBlack);
}
} // namespace

void VersionHelper::parse (int* out, const std::string& text)
{
    out[0] = out[1] = out[2] = 0;
    std::istringstream stream (text);
    // E.g. "1.2.3" gives {1, 2, 3}; "2.x" reads 2, fails on "x" and gives {2, 0, 0}; a text not
    // starting with a number gives {0, 0, 0}.
    if (! (stream >> out[0]))
    {
        out[0] = 0;
        return;
    }
    for (int i = 1; i < 3; ++i)
    {
        stream.ignore (1);
        if (! (stream >> out[i]))
        {
            out[i] = 0;
            return;
        }
    }
}

bool VersionHelper::lessThanVersion (const std::string& a, const std::string& b)
{
    // Both texts must pass the version check first; otherwise neither is lower, so no update offer
    // is made.
    if (! OnlineText::isVersionText (a) || ! OnlineText::isVersionText (b))
        return false;
    int left[3], right[3];
    parse (left, a);
    parse (right, b);
    // Compares major, then minor, then patch as numbers, so "1.4.0" is lower than "1.10.0"
    // although it sorts higher as text; equal versions are not lower.
    for (int i = 0; i < 3; ++i)
        if (left[i] != right[i])
            return left[i] < right[i];
    return false;
}

PluginHeader::PluginHeader (const juce::XmlElement* appLogoSvg, const juce::Image& smallLogo,
                            const juce::Image& transparentLogo, std::vector<juce::String> categories,
                            bool showPackInfo, std::string productIdentifier)
{
    // The header itself is the browser's delegate; presetBrowser caches the manager's pointer,
    // which stays valid while overlaysManager lives.
    overlaysManager =
        std::make_unique<OverlaysManager> (this, appLogoSvg, transparentLogo, showPackInfo, std::move (categories));
    presetBrowser = overlaysManager->presetBrowser;

    helpDrawable = juce::Drawable::createFromImageData (BinaryData::HELP_svg, BinaryData::HELP_svgSize);
    helpButton.setImages (helpDrawable.get());
    makerLogoDrawable = juce::Drawable::createFromImageData (BinaryData::TORVIK_svg, BinaryData::TORVIK_svgSize);
    makerLogoButton.setImages (makerLogoDrawable.get());

    // The SVG logo is used only if it exists and converts to a drawable; otherwise the small image
    // is shown, and only one of the two logo buttons is added.
    if (appLogoSvg != nullptr)
        appLogoDrawable = juce::Drawable::createFromSVG (*appLogoSvg);
    if (appLogoDrawable != nullptr)
    {
        appLogoButton.setImages (appLogoDrawable.get());
        addAndMakeVisible (appLogoButton);
    }
    else
    {
        logoImageButton.setImages (false, true, true, smallLogo, 1.0f, juce::Colours::transparentBlack, smallLogo,
                                   0.9f, juce::Colours::transparentBlack, smallLogo, 0.6f,
                                   juce::Colours::transparentBlack);
        addAndMakeVisible (logoImageButton);
    }

    setIconImages (randomizeButton, drawImage (DicePath().path (0.0f, 0.0f, 100.0f, 100.0f), 100.0f, 1.0f));
    const auto undoPath = UndoPath().path (0.0f, 0.0f, 100.0f, 100.0f);
    setIconImages (undoButton, drawImage (undoPath, 100.0f, 1.5f));
    auto redoPath = undoPath;
    // Redo is undo mirrored horizontally around x = 50, the centre of the 100-unit icon box.
    redoPath.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, 50.0f, 50.0f));
    setIconImages (redoButton, drawImage (redoPath, 100.0f, 1.5f));

    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &nameButton, &helpButton, &makerLogoButton, &updateButton, &randomizeButton, &undoButton, &redoButton})
        addAndMakeVisible (child);
    // Help and update stay hidden until updateUI finds a usable help address or a newer version;
    // undo and redo stay disabled until canUndo and canRedo enable them.
    helpButton.setVisible (false);
    updateButton.setVisible (false);
    undoButton.setEnabled (false);
    redoButton.setEnabled (false);
    addAndMakeVisible (presetBar);
    presetBar.addAndMakeVisible (previousButton);
    presetBar.addAndMakeVisible (presetButton);
    presetBar.addAndMakeVisible (nextButton);

    nameButton.setLookAndFeel (&lookAndFeel);
    nameButton.setButtonText (juce::String ("TORVIK Veltrane") + "  v" + runningVersion);
    nameButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    nameButton.setColour (juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
    nameButton.setColour (juce::TextButton::buttonOnColourId, Torvik::background);

    updateButton.setLookAndFeel (&lookAndFeel);
    updateButton.setColour (juce::TextButton::buttonColourId, Torvik::red);
    updateButton.setColour (juce::TextButton::textColourOnId, Torvik::red);
    updateButton.setColour (juce::TextButton::buttonOnColourId, Torvik::background);

    presetButton.setLookAndFeel (&lookAndFeel);
    presetButton.setColour (juce::TextButton::buttonColourId, Torvik::background);
    presetButton.setColour (juce::TextButton::textColourOnId, juce::Colours::grey);
    presetButton.setColour (juce::TextButton::buttonOnColourId, Torvik::background);

    previousButton.onClick = [this] { onChangePresetClick (false); };
    nextButton.onClick = [this] { onChangePresetClick (true); };
    presetButton.onClick = [this] { onPresetClick(); };
    logoImageButton.onClick = [this] { onAboutClick(); };
    appLogoButton.onClick = [this] { onAboutClick(); };
    nameButton.onClick = [this] { onAboutClick(); };
    makerLogoButton.onClick = [this] { openPage (makerAddress()); };
    randomizeButton.onClick = [this] { onRandomizeClick(); };
    undoButton.onClick = [this] { onUndoClick(); };
    redoButton.onClick = [this] { onRedoClick(); };
    // The product identifier is captured by value because the constructor's parameter is gone by
    // the time the button is clicked.
    updateButton.onClick = [this, productIdentifier] { openPage (updateAddress (productIdentifier)); };
}

PluginHeader::~PluginHeader()
{
    // The shared look-and-feel member is declared after these buttons and so is destroyed before
    // them; each button must let go of it first.
    nameButton.setLookAndFeel (nullptr);
    updateButton.setLookAndFeel (nullptr);
    presetButton.setLookAndFeel (nullptr);
}

void PluginHeader::openPage (const juce::String& address) const
{
    if (linkOpener && WebLink::isSafeAddress (address))
        linkOpener (address);
}

void PluginHeader::setDelegate (PluginHeaderDelegate* newDelegate)
{
    delegate = newDelegate;
}

void PluginHeader::setPresetManager (PresetManager* manager)
{
    presetManager = manager;
    // The browser gets the manager's list lock, or null when the manager is removed.
    if (presetBrowser != nullptr)
        presetBrowser->setCategoriesLock (manager != nullptr ? &manager->listLock : nullptr);
    if (manager == nullptr)
        return;
    checkPresetName (manager->currentPreset != nullptr ? manager->currentPreset->name : juce::String ("DEFAULT"));
}

void PluginHeader::checkPresetName (const juce::String& name)
{
    const bool modified = presetManager != nullptr && presetManager->presetModified.load();
    presetButton.setButtonText (modified ? "*" + name : name);
}

void PluginHeader::setPresetName (const juce::String& name)
{
    checkPresetName (name);
    // Remembered as the name onSavePreset uses when no preset is current.
    lastSaveAsName = name;
}

void PluginHeader::canUndo (bool can)
{
    undoButton.setEnabled (can);
}

void PluginHeader::canRedo (bool can)
{
    redoButton.setEnabled (can);
}

void PluginHeader::setPresets (const std::vector<Preset*>& newPresets)
{
    // This copy is what onPresetDirectorySelected searches for the requested preset's name.
    presets = newPresets;
    presetBrowser->setPresets (newPresets);
}

void PluginHeader::setDirectories (const std::vector<PresetDirectory*>& directories)
{
    presetBrowser->setDirectories (directories);
}

void PluginHeader::selectDirectory (PresetDirectory* directory)
{
    presetBrowser->setSelectedDirectory (directory);
}

void PluginHeader::selectPreset (Preset* preset)
{
    presetBrowser->setSelectedPreset (preset);
}

void PluginHeader::updatePresetsContent()
{
    presetBrowser->updatePresetsContent();
}

void PluginHeader::updateUI()
{
    // The flag is lowered before the name and the modified state are read: a change arriving meanwhile raises it
    // again for the next tick instead of being lost.
    if (presetManager != nullptr && presetManager->presetNameChanged.exchange (false))
    {
        // Without a current preset (after a delete) the state is saved as the default one: say so.
        checkPresetName (presetManager->currentPreset != nullptr ? presetManager->currentPreset->name
                                                                 : juce::String ("DEFAULT"));
    }

    // The button is shown at most once here; its click reads helpLink at click time and still goes
    // through the address check in openPage.
    if (helpLink.isNotEmpty() && ! helpButton.isVisible() && WebLink::isSafeAddress (helpLink))
    {
        helpButton.setVisible (true);
        helpButton.onClick = [this] { openPage (helpLink); };
    }

    // Shown once and then never hidden or retitled here, even if latestVersion changes later.
    if (latestVersion.isNotEmpty() && ! updateButton.isVisible() &&
        VersionHelper::lessThanVersion (runningVersion, latestVersion.toStdString()))
    {
        updateButton.setButtonText ("NEW VERSION " + latestVersion + " AVAILABLE");
        updateButton.setVisible (true);
    }
}

void PluginHeader::onChangePresetClick (bool next)
{
    // Steps relative to the preset last requested, passing null when there is no manager.
    auto* requested = presetManager != nullptr ? presetManager->requestedPreset : nullptr;
    if (next)
        presetBrowser->nextPreset (requested);
    else
        presetBrowser->previousPreset (requested);
}

void PluginHeader::onPresetClick()
{
    // toggle returns false when this click closed the browser, and only then is the delegate told.
    if (! overlaysManager->toggle (OverlaysManager::PresetBrowser) && delegate != nullptr)
        delegate->onPresetBrowserOpened();
}

void PluginHeader::onAboutClick()
{
    overlaysManager->toggle (OverlaysManager::About);
}

void PluginHeader::onRandomizeClick()
{
    if (delegate != nullptr)
        delegate->onRandomize();
}

void PluginHeader::onUndoClick()
{
    if (delegate != nullptr)
        delegate->onUndo();
}

void PluginHeader::onRedoClick()
{
    if (delegate != nullptr)
        delegate->onRedo();
}

juce::Image PluginHeader::drawImage (const juce::Path& path, float size, float strokeFactor)
{
    // The image side is size truncated to whole pixels; the stroke is size / 30 times the factor,
    // so 100 and 1.5 give a 5 px line, in the path's own coordinates.
    const int side = static_cast<int> (size);
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (size / 30.0f * strokeFactor));
    return image;
}

void PluginHeader::onPresetDirectorySelected (PresetDirectory* directory)
{
    if (delegate != nullptr)
        delegate->onPresetDirectorySelected (directory);
    if (presetManager == nullptr || presetManager->requestedPreset == nullptr)
        return;
    auto* requested = presetManager->requestedPreset;
    // The requested preset is reselected only if a preset with the same name, matched by name
    // rather than pointer, is among presets as held once the delegate has returned.
    if (std::any_of (presets.begin(), presets.end(),
                     [requested] (const Preset* each) { return each->name == requested->name; }))
        presetBrowser->setSelectedPreset (requested);
}

void PluginHeader::onPresetSelected (Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetSelected (preset);
}

void PluginHeader::onSavePreset()
{
    if (delegate == nullptr || presetManager == nullptr)
        return;
    // A current preset is overwritten in place; with none, the state is saved under the last
    // remembered name with the manager's selected categories.
    if (presetManager->currentPreset != nullptr)
        delegate->savePreset (presetManager->currentPreset);
    else
        delegate->savePresetAs (lastSaveAsName, presetManager->selectedCategories);
}

void PluginHeader::onSavePresetAs (juce::String name, std::vector<juce::String> categories)
{
    if (delegate == nullptr)
        return;
    lastSaveAsName = name;
    delegate->savePresetAs (std::move (name), std::move (categories));
}

void PluginHeader::onDeletePreset()
{
    if (delegate == nullptr || presetManager == nullptr || presetManager->currentPreset == nullptr)
        return;
    delegate->deletePreset (presetManager->currentPreset);
    // The deleted preset's name must not stay on the bar while nothing is current.
    if (presetManager->currentPreset == nullptr)
        checkPresetName ("DEFAULT");
}

void PluginHeader::onSelectedCategoriesChanged (std::vector<juce::String> categories)
{
    if (delegate != nullptr)
        delegate->onSelectedCategoriesChanged (std::move (categories));
}

void PluginHeader::onSearchStringChanged (juce::String text)
{
    if (delegate != nullptr)
        delegate->onSearchStringChanged (std::move (text));
}

void PluginHeader::onPresetFav (Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetFav (preset);
}

void PluginHeader::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const float h = CommonLookAndFeel::getHorizontalMargin();
    const float v = CommonLookAndFeel::getVerticalMargin();
    const int hi = static_cast<int> (h);
    const int vi = static_cast<int> (v);
    const int x0 = hi;
    const int y0 = vi;
    // The inner width and height exclude a margin on each side and never go below 0.
    const int iw = std::max (0, W - 2 * hi);
    const int ih = std::max (0, H - 2 * vi);
    const auto t = [] (float value) { return static_cast<int> (value); };

    // Worked example with margins 10 and 5 in a 1000 by 50 header: iw = 980, ih = 40, and the logo
    // is a 40 px square at x = 30.
    const int logoX = t (2.0f * h + static_cast<float> (x0));
    logoImageButton.setBounds (logoX, y0, ih, ih);
    appLogoButton.setBounds (logoX, y0, ih, ih);

    // The preset bar takes a quarter of the inner width, centred: 245 wide at x = 377 in the
    // example.
    const float pw = 0.25f * static_cast<float> (iw);
    const float px = (static_cast<float> (iw) - pw) * 0.5f + static_cast<float> (x0);
    presetBar.setBounds (t (px), y0, t (pw), ih);

    // The name starts 4 px past the logo and ends 4 px before the preset bar, at x = 74 with width
    // 299 in the example; the update offer covers exactly the same area.
    const float E = 2.0f * h + static_cast<float> (x0 + ih + 4);
    nameButton.setBounds (t (E), y0, t (px - E - 4.0f), ih);
    updateButton.setBounds (nameButton.getBounds());

    // Randomize, undo and redo follow the bar with gaps of 0.6 times ih, and redo touches undo: x
    // = 646, 710 and 750 in the example.
    const float a = 0.6f * static_cast<float> (ih);
    randomizeButton.setBounds (t (px + pw + a), y0, ih, ih);
    undoButton.setBounds (t (static_cast<float> (randomizeButton.getRight()) + a), y0, ih, ih);
    redoButton.setBounds (undoButton.getRight(), y0, ih, ih);

    const float s = 0.5f * static_cast<float> (ih);
    // Help is a square of half ih, centred vertically, one ih left of the maker's logo: 20 px at x
    // = 890, y = 15 in the example, with the logo at x = 930.
    helpButton.setBounds (iw - 2 * ih - x0, t ((static_cast<float> (ih) - s) * 0.5f + static_cast<float> (y0)), t (s),
                          t (s));
    makerLogoButton.setBounds (iw - ih - x0, y0, ih, ih);

    const int arrow = t (a);
    // The bar's own top margin is added once more: the arrows sit low in the bar, their bottom on its bottom edge.
    const int ay = (ih - arrow) / 2 + y0;
    const int barWidth = t (pw);
    // These positions are relative to the bar: the arrows are 24 px at y = 13 in the example, with
    // previous at x = 0 and next at x = 221.
    previousButton.setBounds (0, ay, arrow, arrow);
    nextButton.setBounds (barWidth - arrow, ay, arrow, arrow);
    const int left = previousButton.getRight() + 2;
    const int right = nextButton.getX() - 4;
    // The name fills the gap 2 px after previous and 4 px before next, at x = 26 with width 191 in
    // the example; min and abs keep the width at 0 or more when the bar is too narrow.
    presetButton.setBounds (std::min (left, right), 0, std::abs (right - left), ih);
}
