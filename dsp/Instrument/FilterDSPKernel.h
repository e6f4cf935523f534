#pragma once

#include "MidiKernel.h"

#include <vector>

struct BufferList;

/** The base of an effect kernel: it refuses MIDI and holds the channels of every input and output bus.

    Threads: setBuffers runs on the audio thread before each block; room for a few buses is reserved at
    construction, so it does not allocate there.
*/
class FilterDSPKernel : public MidiKernel
{
public:
    FilterDSPKernel();

    bool acceptsMidi() override;

    using MidiKernel::setBuffers;
    /** Copies the buses' channel lists of the coming block. */
    void setBuffers (const std::vector<BufferList*>& inputs, const std::vector<BufferList*>& outputs);

    std::vector<BufferList*> busInputs;
    std::vector<BufferList*> busOutputs;
};
