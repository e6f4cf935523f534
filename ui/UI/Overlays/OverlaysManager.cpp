/*
 * Owns the three overlays through raw pointers created in the constructor and deleted in the
 * destructor. The overlays vector only lists them for show, toggle and hideAll, and those three
 * leave at most one overlay visible.
 */
#include "OverlaysManager.h"

OverlaysManager::OverlaysManager (PresetBrowserDelegate* browserDelegate, const juce::XmlElement* logoSvg,
                                  const juce::Image& logoPicture, bool showPackInfo,
                                  std::vector<juce::String> categories)
{
    alertOverlay = new AlertOverlay();
    aboutOverlay = new AboutOverlay (logoSvg, logoPicture);
    presetBrowser = new ::PresetBrowser (std::move (categories), showPackInfo);
    presetBrowser->setDelegate (browserDelegate);
    overlays = {alertOverlay, aboutOverlay, presetBrowser};
}

OverlaysManager::~OverlaysManager()
{
    delete aboutOverlay;
    delete presetBrowser;
    delete alertOverlay;
}

Overlay* OverlaysManager::toOverlay (EOverlay overlay) const
{
    switch (overlay)
    {
    case About:
        return aboutOverlay;
    case Alert:
        return alertOverlay;
    case PresetBrowser:
        return presetBrowser;
    }
    // Reached only for a value outside the enum; show and toggle then hide every overlay.
    return nullptr;
}

void OverlaysManager::show (EOverlay overlay)
{
    const auto* shown = toOverlay (overlay);
    for (auto* each : overlays)
        each->setVisible (each == shown);
}

bool OverlaysManager::toggle (EOverlay overlay)
{
    const auto* flipped = toOverlay (overlay);
    // Only the identified overlay flips; a null target matches none, so all are hidden and false
    // is returned.
    for (auto* each : overlays)
        each->setVisible (each == flipped ? ! each->isVisible() : false);
    return flipped != nullptr && flipped->isVisible();
}

void OverlaysManager::hideAll()
{
    for (auto* each : overlays)
        each->setVisible (false);
}
