/*
 * Builds the product's processor. The constructor hands the base a new DSP kernel, the product
 * identifier, a preset manager over the factory archive embedded in the binary, stereo buses and
 * the online fetch timeouts. It then keeps a typed pointer to the kernel the base holds.
 * createEditor gives each new editor its own design and builder.
 */
#include "VeltraneProcessor.h"

#include "Editor/ContainerBuilder.h"
#include "Editor/VeltraneDesign.h"
#include "Editor/VeltraneEditor.h"
#include "Engine/VeltraneDSPKernel.h"
#include "Preset/PresetParser.h"
#include "Processors/ProductInfo.h"
#include "VeltraneFactoryPresets.h"

namespace
{
PresetManager* makePresetLibrary()
{
    const PresetManager::PresetsBinData archive{VeltraneFactoryPresets::FactoryPresets_zip,
                                                VeltraneFactoryPresets::FactoryPresets_zipSize};
    // The third argument names the preset loaded at start-up.
    return new PresetManager ("vlprs", archive, "Subtle Lower Voice", new PresetParser());
}
} // namespace

juce::AudioProcessor::BusesProperties VeltraneProcessor::stereoBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

VeltraneProcessor::VeltraneProcessor() : VeltraneProcessor (OnlineFetch::defaultTimeouts) {}

// The static_cast is valid because the base was built with the VeltraneDSPKernel made in this
// list, and a base is constructed before any member.
VeltraneProcessor::VeltraneProcessor (OnlineFetch::Timeouts onlineTimeouts)
    : EffectProcessor (new VeltraneDSPKernel(), ProductInfo::identifier, makePresetLibrary(), stereoBuses(),
                       onlineTimeouts),
      effectKernel (static_cast<VeltraneDSPKernel*> (kernel.get()))
{
}

VeltraneProcessor::~VeltraneProcessor() = default;

juce::AudioProcessorEditor* VeltraneProcessor::createEditor()
{
    // The factory makes the design and the builder; the editor owns both.
    return new VeltraneEditor (*this, new VeltraneDesign(), new ContainerBuilder());
}
