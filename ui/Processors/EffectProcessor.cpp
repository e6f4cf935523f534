#include "EffectProcessor.h"

#include "Instrument/FilterDSPKernel.h"

namespace
{
constexpr int channelsPerList = 2;
}

EffectProcessor::EffectProcessor (FilterDSPKernel* filterKernel, std::string product, PresetManager* presets,
                                  const BusesProperties& buses)
    : MidiProcessor (filterKernel, std::move (product), presets, buses)
{
    for (int i = 0; i < getBusCount (true); ++i)
        inputBufferLists.push_back (new BufferList());
    for (int i = 0; i < getBusCount (false); ++i)
        outputBufferLists.push_back (new BufferList());
}

EffectProcessor::~EffectProcessor()
{
    for (auto* list : inputBufferLists)
        delete list;
    for (auto* list : outputBufferLists)
        delete list;
}

bool EffectProcessor::supportsMPE() const
{
    return false;
}

bool EffectProcessor::hasKeyboard()
{
    return false;
}

void EffectProcessor::fillChannelList (BufferList& list, juce::AudioBuffer<float>& buffer, bool isInput, int busIndex,
                                       int channelCount)
{
    const auto* bus = getBus (isInput, busIndex);
    const int available = bus != nullptr && bus->isEnabled() ? bus->getNumberOfChannels() : 0;
    for (int c = 0; c < channelsPerList; ++c)
        list.channels[c] = c < channelCount && c < available
                               ? buffer.getWritePointer (getChannelIndexInProcessBlockBuffer (isInput, busIndex, c))
                               : nullptr;
}

void EffectProcessor::process (juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset)
{
    const int inputs = getMainBusNumInputChannels();
    const int outputs = getMainBusNumOutputChannels();
    for (int c = inputs; c < outputs; ++c)
        buffer.clear (getChannelIndexInProcessBlockBuffer (false, 0, c), static_cast<int> (offset),
                      static_cast<int> (frames));

    for (std::size_t i = 0; i < inputBufferLists.size(); ++i)
        fillChannelList (*inputBufferLists[i], buffer, true, static_cast<int> (i), channelsPerList);
    for (std::size_t j = 0; j < outputBufferLists.size(); ++j)
        fillChannelList (*outputBufferLists[j], buffer, false, static_cast<int> (j), outputs);

    auto& effectKernel = static_cast<FilterDSPKernel&> (*kernel);
    effectKernel.setBuffers (inputBufferLists, outputBufferLists);
    for (std::size_t k = 0; k < outputBufferLists.size(); ++k)
        effectKernel.process (frames, offset, static_cast<long> (k));
}
