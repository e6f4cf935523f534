/*
 * Lets an effect kernel refuse MIDI and keep, for each block, the channel lists of its input and
 * output buses.
 */
#include "FilterDSPKernel.h"

namespace
{
constexpr std::size_t reservedBuses = 8;
}

FilterDSPKernel::FilterDSPKernel()
{
    busInputs.reserve (reservedBuses);
    busOutputs.reserve (reservedBuses);
}

bool FilterDSPKernel::acceptsMidi()
{
    return false;
}

void FilterDSPKernel::setBuffers (const std::vector<BufferList*>& inputs, const std::vector<BufferList*>& outputs)
{
    busInputs = inputs;
    busOutputs = outputs;
}
