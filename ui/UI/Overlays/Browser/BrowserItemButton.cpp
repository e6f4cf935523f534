/*
 * Draws the left-hand icon of a browser row from the object it points at. A directory is drawn by
 * its pack type, as an image, a pack outline or a star. A preset is drawn as a star outline that
 * is filled for a favourite and darkens under the mouse.
 */
#include "BrowserItemButton.h"

#include "BinaryData.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Preset/Preset.h"
#include "Preset/PresetDirectory.h"
#include "UI/Controls/Icons/PresetPackPath.h"
#include "UI/Controls/Icons/StarPath.h"

BrowserItemButton::BrowserItemButton() : juce::ToggleButton (juce::String()) {}

void BrowserItemButton::paint (juce::Graphics& g)
{
    if (object == nullptr)
        return;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    juce::Path path;
    auto colour = juce::Colours::white;

    // Only the directory kind is cast to PresetDirectory; every other object is treated as a
    // Preset.
    if (object->objectKind == PresetObject::directoryKind)
    {
        switch (static_cast<const PresetDirectory*> (object)->packInfo.directoryType)
        {
        case PackInfo::userPresets:
        {
            const auto icon = juce::ImageCache::getFromMemory (BinaryData::USER_png, BinaryData::USER_pngSize);
            g.drawImage (icon, 0, 0, getWidth(), getHeight(), 0, 0, icon.getWidth(), icon.getHeight());
            break;
        }
        case PackInfo::folder:
            path = PresetPackPath().path (0.0f, 0.0f, w, h);
            break;
        case PackInfo::favourites:
            // The centre's x also uses h, so the star sits in the left h-by-h square; in a 30 px
            // row its radii are 4.5 and 10.5.
            path.addStar ({0.5f * h, 0.5f * h}, 5, 0.15f * h, 0.35f * h, 0.0f);
            g.setColour (colour);
            g.fillPath (path);
            break;
        // Leaves the path empty, so the final stroke draws nothing.
        case PackInfo::allPresets:
            break;
        }
    }
    else
    {
        if (isMouseOver())
            colour = colour.darker (0.2f);
        path = StarPath().path (0.0f, 0.0f, w, h);
        g.setColour (colour);
        if (static_cast<const Preset*> (object)->isFavourite)
            g.fillPath (path);
    }

    // Outlines whichever path was built. After the user-presets image or an all-presets row the
    // path is empty and nothing is stroked.
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (CommonLookAndFeel::getLineWidth(), juce::PathStrokeType::curved,
                                              juce::PathStrokeType::butt));
}
