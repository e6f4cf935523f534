#pragma once

#include "MidiProcessor.h"

#include <array>
#include <vector>

class FilterDSPKernel;

/** The processor of an audio effect: it hands the kernel the channels of every bus and runs it once per output
    bus.

    Threads: as PluginProcessor; process runs on the audio thread and never allocates.
*/
class EffectProcessor : public MidiProcessor
{
public:
    /** Takes ownership of kernel and presets; one channel list per bus of buses. Allocates. */
    EffectProcessor (FilterDSPKernel* filterKernel, std::string product, PresetManager* presets,
                     const BusesProperties& buses, OnlineFetch::Timeouts onlineTimeouts = OnlineFetch::defaultTimeouts);
    ~EffectProcessor() override;

    bool supportsMPE() const override;
    bool hasKeyboard() override;
    /** Every channel list is rewritten: an entry the current layout does not provide is null, never a pointer
        left from an earlier block. */
    void process (juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset) override;
    /** Message thread, between blocks (a layout changes only while no block runs): maps the new layout's channels. */
    void processorLayoutsChanged() override;

    std::vector<BufferList*> inputBufferLists;
    std::vector<BufferList*> outputBufferLists;

private:
    /** Each list's two channels as indices in the process buffer (-1 for a channel the layout does not provide),
        worked out once per layout rather than asked of the buses in every block. */
    struct ChannelMap
    {
        int mainInputs = 0;
        int mainOutputs = 0;
        std::vector<std::array<int, 2>> inputs;
        std::vector<std::array<int, 2>> outputs;
    };

    void mapChannels();
    std::array<int, 2> channelIndices (bool isInput, int busIndex, int channelCount) const;

    ChannelMap channelMap;
};
