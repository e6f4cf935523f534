#include "GalleryProcessor.h"

#include "GalleryDesign.h"

#include "Preset/PresetManager.h"
#include "UI/Controls/MutableContainer/MutableContainer.h"
#include "product/Editor/ContainerBuilder.h"

GalleryEditor::GalleryEditor (PluginProcessor& owner)
    : Editor (owner, new GalleryDesign(), new ContainerBuilder())
{
    using Control = MutableConfiguration::Control;
    auto add = [this] (const std::string& key, int kind, int weight, const char* title, float minValue,
                       float maxValue, const char* unit) {
        auto value = std::make_unique<MutableConfiguration::ControlValue>();
        value->minValue = minValue;
        value->maxValue = maxValue;
        value->unit = unit;
        auto control = std::make_unique<Control>();
        control->kind = kind;
        control->weight = weight;
        control->title = title;
        control->value = value.get();
        mutations[key].push_back (control.get());
        mutationControls.push_back (std::move (control));
        mutationValues.push_back (std::move (value));
    };
    add ("FREE", Control::knob, 2, "RATE", 0.0f, 20.0f, " Hz");
    add ("FREE", Control::slider, 1, "DEPTH", 0.0f, 100.0f, " %");
    add ("FREE", Control::onOff, 1, "SYNC", 0.0f, 1.0f, "");
    if (auto* mutable_ = containerOf<MutableContainer> (gallery::mutableRate))
    {
        mutable_->configuration = &mutations;
        mutable_->setMutation ("FREE");
    }
}

GalleryEditor::~GalleryEditor() = default;

GalleryProcessor::GalleryProcessor()
    : EffectProcessor (new gallery::GalleryKernel(), "gallery", new PresetManager(),
                       BusesProperties()
                           .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                           .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

juce::AudioProcessorEditor* GalleryProcessor::createEditor()
{
    return new GalleryEditor (*this);
}
