#include "PresetBrowser.h"

PresetBrowser::PresetBrowser (std::vector<juce::String> categoryTexts, bool showPackInformation)
    : showPackInfo (showPackInformation), categories (std::move (categoryTexts))
{
}

void PresetBrowser::setDelegate (PresetBrowserDelegate* newDelegate)
{
    delegate = newDelegate;
}
