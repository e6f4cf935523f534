#pragma once

#include "UI/Design/PluginDesign.h"

#include <memory>
#include <vector>

class MutableGroup;
class ParameterGroup;
class Section;

/** The product's window: 720 by 330 at scale 1, between 0.8 and 1.5, on three pages (the effect, the two LFOs, the
    envelope follower) with knobs, drop-downs, switches and meters for the effect's main parameters, an LFO's free
    and synced rates sharing one slot, and each modulation amount greyed while its destination is None. */
class VeltraneDesign : public PluginDesign
{
public:
    VeltraneDesign();
    ~VeltraneDesign() override;

    std::vector<ParameterGroup*> getParameterGroups() override;
    std::vector<MutableGroup*> getMutableGroups() override;
    std::vector<Page*> getUiStack() override;
    std::map<int, ParameterUISettings> getUiSettings() override;
    std::vector<juce::String> getCategories() override;

private:
    std::vector<std::unique_ptr<Section>> sections;
    std::vector<std::unique_ptr<Page>> ownedPages;
    /** Deleted by the editor. */
    std::vector<ParameterGroup*> parameterGroups;
    std::vector<MutableGroup*> mutableGroups;
};
