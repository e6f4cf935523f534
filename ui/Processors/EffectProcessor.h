#pragma once

#include "MidiProcessor.h"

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
                     const BusesProperties& buses);
    ~EffectProcessor() override;

    bool supportsMPE() const override;
    bool hasKeyboard() override;
    /** Every channel list is rewritten: an entry the current layout does not provide is null, never a pointer
        left from an earlier block. */
    void process (juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset) override;

    std::vector<BufferList*> inputBufferLists;
    std::vector<BufferList*> outputBufferLists;

private:
    void fillChannelList (BufferList& list, juce::AudioBuffer<float>& buffer, bool isInput, int busIndex,
                          int channelCount);
};
