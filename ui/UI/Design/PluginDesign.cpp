/*
 * Default answers for a design's optional hooks (no groups, no logos, no categories, 60 Hz), and
 * build, which gathers the pages, the settings table and everything the header needs.
 */
#include "PluginDesign.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/PluginHeader.h"

PluginDesign::PluginDesign() = default;

PluginDesign::~PluginDesign() = default;

std::vector<ParameterGroup*> PluginDesign::getParameterGroups()
{
    return {};
}

std::vector<MutableGroup*> PluginDesign::getMutableGroups()
{
    return {};
}

juce::Colour PluginDesign::getCustomColorForModulationDestination (std::string destination)
{
    // An exact, case-sensitive match on "None".
    return destination == "None" ? Torvik::background : Torvik::white;
}

int PluginDesign::getRefreshRate()
{
    return 60;
}

juce::Image PluginDesign::getSmallLogo()
{
    return {};
}

juce::Image PluginDesign::getTransparentLogo()
{
    return {};
}

juce::XmlElement* PluginDesign::getAppLogo()
{
    return nullptr;
}

std::vector<juce::String> PluginDesign::getCategories()
{
    return {};
}

bool PluginDesign::showPresetPackInfo()
{
    return false;
}

void PluginDesign::build (std::string productIdentifier)
{
    // Each hook is called once here and the results are kept; the app logo pointer is passed to
    // the header while the design keeps owning it.
    pages = getUiStack();
    uiSettings = getUiSettings();
    const auto* appLogo = getAppLogo();
    const auto smallLogo = getSmallLogo();
    const auto transparentLogo = getTransparentLogo();
    auto categories = getCategories();
    const bool packInfo = showPresetPackInfo();
    header = std::make_unique<PluginHeader> (appLogo, smallLogo, transparentLogo, std::move (categories), packInfo,
                                             std::move (productIdentifier));
}
