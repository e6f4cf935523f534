/*
 * Adapts the MidiProcessor to a filter kernel that works on per-bus lists of two channel pointers.
 * The constructor makes one BufferList per input and output bus. mapChannels turns the current bus
 * layout into buffer channel indices, and it runs again whenever the layout changes. process fills
 * the lists with pointers into each block's buffer and runs the kernel once per output bus. The
 * lists are owned here and deleted in the destructor.
 */
#include "EffectProcessor.h"

#include "Instrument/FilterDSPKernel.h"

namespace
{
constexpr int channelsPerList = 2;
}

EffectProcessor::EffectProcessor (FilterDSPKernel* filterKernel, std::string product, PresetManager* presets,
                                  const BusesProperties& buses, OnlineFetch::Timeouts onlineTimeouts)
    : MidiProcessor (filterKernel, std::move (product), presets, buses, onlineTimeouts)
{
    for (int i = 0; i < getBusCount (true); ++i)
        inputBufferLists.push_back (new BufferList());
    for (int i = 0; i < getBusCount (false); ++i)
        outputBufferLists.push_back (new BufferList());
    // -1 marks a missing channel, which fill later turns into a null pointer.
    channelMap.inputs.assign (inputBufferLists.size(), {-1, -1});
    channelMap.outputs.assign (outputBufferLists.size(), {-1, -1});
    mapChannels();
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

void EffectProcessor::processorLayoutsChanged()
{
    MidiProcessor::processorLayoutsChanged();
    mapChannels();
}

std::array<int, 2> EffectProcessor::channelIndices (bool isInput, int busIndex, int channelCount) const
{
    const auto* bus = getBus (isInput, busIndex);
    // A missing or disabled bus counts as zero channels. For example, an enabled mono bus with
    // channelCount 2 gives {its buffer index, -1}.
    const int available = bus != nullptr && bus->isEnabled() ? bus->getNumberOfChannels() : 0;
    std::array<int, 2> indices{-1, -1};
    for (int c = 0; c < channelsPerList; ++c)
        if (c < channelCount && c < available)
            indices[static_cast<std::size_t> (c)] = getChannelIndexInProcessBlockBuffer (isInput, busIndex, c);
    return indices;
}

void EffectProcessor::mapChannels()
{
    // Written in place (one entry per list, sized at construction), so the map's storage never moves.
    channelMap.mainInputs = getMainBusNumInputChannels();
    channelMap.mainOutputs = getMainBusNumOutputChannels();
    for (std::size_t i = 0; i < channelMap.inputs.size(); ++i)
        channelMap.inputs[i] = channelIndices (true, static_cast<int> (i), channelsPerList);
    for (std::size_t j = 0; j < channelMap.outputs.size(); ++j)
        channelMap.outputs[j] = channelIndices (false, static_cast<int> (j), channelMap.mainOutputs);
}

void EffectProcessor::process (juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset)
{
    // The main output bus comes first in the buffer: its channel c is buffer channel c.
    for (int c = channelMap.mainInputs; c < channelMap.mainOutputs; ++c)
        buffer.clear (c, static_cast<int> (offset), static_cast<int> (frames));

    const auto fill = [&buffer] (BufferList& list, const std::array<int, 2>& indices)
    {
        for (int c = 0; c < channelsPerList; ++c)
        {
            const int index = indices[static_cast<std::size_t> (c)];
            // Pointers are fetched again every block, since the buffer's storage can differ
            // between calls.
            list.channels[c] = index >= 0 ? buffer.getWritePointer (index) : nullptr;
        }
    };
    for (std::size_t i = 0; i < inputBufferLists.size(); ++i)
        fill (*inputBufferLists[i], channelMap.inputs[i]);
    for (std::size_t j = 0; j < outputBufferLists.size(); ++j)
        fill (*outputBufferLists[j], channelMap.outputs[j]);

    auto& effectKernel = static_cast<FilterDSPKernel&> (*kernel);
    // setBuffers runs only when the kernel's stored vectors of list pointers differ from these, as
    // before the first block. The channel pointers inside the lists were already refreshed above
    // either way.
    if (effectKernel.busInputs != inputBufferLists || effectKernel.busOutputs != outputBufferLists)
        effectKernel.setBuffers (inputBufferLists, outputBufferLists);
    // k is passed as the output bus index, so the kernel runs once for each output list.
    for (std::size_t k = 0; k < outputBufferLists.size(); ++k)
        effectKernel.process (frames, offset, static_cast<long> (k));
}
