#pragma once

#include "GalleryKernel.h"

#include "Editors/Editor.h"
#include "Processors/EffectProcessor.h"
#include "UI/Controls/MutableContainer/MutableConfiguration.h"

#include <memory>
#include <vector>

/** The gallery's editor: the framework editor over the gallery design, with the mutable container configured as a
    product's editor would. */
class GalleryEditor : public Editor
{
public:
    explicit GalleryEditor (PluginProcessor& owner);
    ~GalleryEditor() override;

    /** The container of the parameter with that id, or null. */
    template <typename Container> Container* containerOf (unsigned long id)
    {
        const auto found = containers.find (static_cast<int> (id));
        return found == containers.end() ? nullptr : dynamic_cast<Container*> (found->second);
    }

private:
    MutableConfiguration::Map mutations;
    std::vector<std::unique_ptr<MutableConfiguration::Control>> mutationControls;
    std::vector<std::unique_ptr<MutableConfiguration::ControlValue>> mutationValues;
};

/** A stereo effect over the gallery kernel, without presets, whose editor is the gallery. */
class GalleryProcessor : public EffectProcessor
{
public:
    GalleryProcessor();

    juce::AudioProcessorEditor* createEditor() override;
    const juce::String getName() const override { return "Gallery"; }

    gallery::GalleryKernel& galleryKernel() { return static_cast<gallery::GalleryKernel&> (*kernel); }
};
