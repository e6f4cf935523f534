#pragma once

#include "AboutOverlay.h"
#include "AlertOverlay.h"
#include "Browser/PresetBrowser.h"

#include <vector>

/** Creates the alert, about and preset-browser overlays and switches them so that opening one closes the others.
    The editor window adds the overlays to itself and sets their bounds. Message thread only. */
class OverlaysManager
{
public:
    enum EOverlay
    {
        About = 0,
        Alert = 1,
        PresetBrowser = 2
    };

    /** logoSvg may be null. Adds nothing to any parent and changes no visibility. */
    OverlaysManager (PresetBrowserDelegate* browserDelegate, const juce::XmlElement* logoSvg,
                     const juce::Image& logoPicture, bool showPackInfo, std::vector<juce::String> categories);
    virtual ~OverlaysManager();

    OverlaysManager (const OverlaysManager&) = delete;
    OverlaysManager& operator= (const OverlaysManager&) = delete;

    /** The overlay of the identifier; null for any other value. */
    Overlay* toOverlay (EOverlay overlay) const;
    /** Shows the identified overlay and hides the others; an unknown identifier hides all. */
    void show (EOverlay overlay);
    /** Flips the identified overlay and hides the others; whether it is open afterwards. */
    bool toggle (EOverlay overlay);
    void hideAll();

    /** Always alert, about, browser. Not owning. */
    std::vector<Overlay*> overlays;
    AboutOverlay* aboutOverlay = nullptr;
    ::PresetBrowser* presetBrowser = nullptr;
    AlertOverlay* alertOverlay = nullptr;
};
