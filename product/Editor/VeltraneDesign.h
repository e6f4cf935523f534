#pragma once

#include "UI/Design/PluginDesign.h"

#include <memory>
#include <vector>

class MutableGroup;
class Page;
class ParameterGroup;
class Section;

/** The product's window as data: 720 by 330 at scale 1, between 0.8 and 1.5; which widget each parameter gets, with
    its label, texts and edge lines; six sections on the pages EFFECT, LFO / ENV and SEQUENCER; the groups that grey
    the modulator's controls under the third algorithm and an LFO's offset while it runs free; the LFOs' free and
    synced rates sharing one slot; the preset categories and the product's logo.

    The editor reads it once while it builds the window and deletes it. The design owns its sections, pages and
    logo; the editor deletes the groups it hands out. Message thread only. */
class VeltraneDesign : public PluginDesign
{
public:
    VeltraneDesign();
    ~VeltraneDesign() override;

    std::vector<ParameterGroup*> getParameterGroups() override;
    std::vector<MutableGroup*> getMutableGroups() override;
    std::vector<Page*> getUiStack() override;
    /** A new table of 54 entries on every call. */
    std::map<int, ParameterUISettings> getUiSettings() override;
    /** Null when the logo's text does not parse. */
    juce::XmlElement* getAppLogo() override;
    std::vector<juce::String> getCategories() override;

private:
    // Declared so that they go in reverse: each page before its sections, the logo last.
    std::unique_ptr<juce::XmlElement> appLogo;
    std::unique_ptr<Section> veltraneSection;
    std::unique_ptr<Section> outputSection;
    std::unique_ptr<Page> effectPage;
    std::unique_ptr<Section> lfo1Section;
    std::unique_ptr<Section> lfo2Section;
    std::unique_ptr<Section> envelopeSection;
    std::unique_ptr<Page> modulatorsPage;
    std::unique_ptr<Section> sequencerSection;
    std::unique_ptr<Page> sequencerPage;
    /** Deleted by the editor. */
    ParameterGroup* algorithmGroup = nullptr;
    ParameterGroup* lfo1OffsetGroup = nullptr;
    ParameterGroup* lfo2OffsetGroup = nullptr;
    MutableGroup* lfo1RateGroup = nullptr;
    MutableGroup* lfo2RateGroup = nullptr;
};
