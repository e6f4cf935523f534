#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/** One parameter's entry in a ParameterBufferList: the block checked out from its ramper and, when the
    parameter is modulated, one copy per voice into which modulation adds. */
struct ParameterBuffer
{
    /** The ramper's block buffer, not owned; null until first written. */
    float* source = nullptr;
    bool written = false;
    bool modulated = false;
    /** voiceCount buffers of 4096 floats each. */
    std::vector<std::unique_ptr<float[]>> voiceBuffers;
    /** For each voice, the list's block number when it last copied the source (0: not since the last writeAt). */
    std::vector<std::uint64_t> voiceCopiedInBlock;
    std::uint64_t voiceCount = 1;
};
