#pragma once

#include "ParameterBuffer.h"
#include "ParameterElement.h"

#include <cstdint>
#include <memory>
#include <vector>

/** The per-block table of the parameters' block buffers, indexed by parameter id, with per-voice copies of
    the modulated parameters into which modulation adds its signals.

    Threads: checkSize and setModulatedParameters allocate and belong to set-up; every entry the audio thread
    asks for must exist by then. The other operations belong to the audio thread and never allocate: an id
    without entry is ignored by writeAt and gives null from getBuffer.
*/
class ParameterBufferList
{
public:
    virtual ~ParameterBufferList() = default;

    /** Appends entries until one exists for id. Allocates. */
    void checkSize (std::uint64_t id);

    /** Starts a block of frames: every voice copy is stale, as after a writeAt of every entry. */
    void startBlock (std::uint64_t frames)
    {
        blockLength = frames;
        ++blockNumber;
    }

    /** Stores this block's buffer of the parameter (when changed) and marks its voice copies stale. */
    void writeAt (std::uint64_t id, float* buffer, bool changed, std::uint64_t frames);

    /** The parameter's block: the ramper's own buffer, or for a modulated parameter the voice's copy, refreshed
        on its first access in a block (a voice beyond the entry's count uses voice 0). Null without a block. */
    float* getBuffer (std::uint64_t voice, std::uint64_t id)
    {
        auto* entry = find (id);
        if (entry == nullptr || entry->source == nullptr)
            return nullptr;
        if (! entry->modulated)
            return entry->source;
        const auto v = voice < entry->voiceCount ? voice : 0;
        return entry->voiceCopiedInBlock[v] == blockNumber ? entry->voiceBuffers[v].get() : voiceCopy (*entry, v);
    }
    float* operator[] (std::uint64_t id) { return getBuffer (0, id); }
    /** getBuffer for a writer that gives the block's first `frames` samples (at most the block's length) values of
        its own from those getBuffer would have held: *values is where these lie, the source when the voice's copy is
        not made in this block yet (which then takes only the later samples from it), else the block itself. */
    float* writeBuffer (std::uint64_t voice, std::uint64_t id, std::uint64_t frames, const float** values)
    {
        auto* entry = find (id);
        if (entry == nullptr || entry->source == nullptr)
            return nullptr;
        if (! entry->modulated)
        {
            *values = entry->source;
            return entry->source;
        }
        const auto v = voice < entry->voiceCount ? voice : 0;
        float* copy = entry->voiceBuffers[v].get();
        if (entry->voiceCopiedInBlock[v] == blockNumber)
        {
            *values = copy;
            return copy;
        }
        *values = entry->source;
        return voiceCopyFrom (*entry, v, frames);
    }

    /** The parameter's block for reading only, with getBuffer's values: a modulated parameter whose voice copy is
        not made in this block (no modulation has written into it) gives its source, which the copy would repeat.
        Read it after the block's modulation. Null without a block. */
    const float* readBuffer (std::uint64_t voice, std::uint64_t id) const
    {
        const auto* entry = find (id);
        if (entry == nullptr || entry->source == nullptr)
            return nullptr;
        if (! entry->modulated)
            return entry->source;
        const auto v = voice < entry->voiceCount ? voice : 0;
        return entry->voiceCopiedInBlock[v] == blockNumber ? entry->voiceBuffers[v].get() : entry->source;
    }

    /** Gives each element's entry its zero-filled voice buffers (voices of them when perVoice, else one).
        Allocates: set-up only. */
    void setModulatedParameters (std::vector<ParameterElement> elements, std::uint64_t voices);

    /** Sample index of the element's modulated block, for the last played voice when per voice; 0 without block. */
    float getModulatedValue (ParameterElement element, std::uint64_t index)
    {
        const auto voice = element.perVoice ? lastPlayedVoice : 0;
        auto* entry = find (element.id);
        if (entry == nullptr || entry->source == nullptr)
            return 0.0f;
        if (! entry->modulated)
            return entry->source[index];
        // A voice whose copy of this block is not made yet holds the source's values: read them without copying.
        const auto v = voice < entry->voiceCount ? voice : 0;
        return entry->voiceCopiedInBlock[v] != blockNumber ? entry->source[index] : entry->voiceBuffers[v][index];
    }

    void setLastPlayedVoice (std::uint64_t voice) { lastPlayedVoice = voice; }
    bool isParameterModulatedPerVoice (std::uint64_t id) const;

    std::vector<std::unique_ptr<ParameterBuffer>> buffers;
    std::uint64_t voiceCount = 1;
    std::uint64_t lastPlayedVoice = 0;
    /** The frames of the last writeAt. */
    std::uint64_t blockLength = 0;

private:
    /** Refreshes the voice's copy (voice within the entry's count) from the source, for this block. */
    float* voiceCopy (ParameterBuffer& entry, std::uint64_t voice) { return voiceCopyFrom (entry, voice, 0); }
    /** voiceCopy of the samples from `first` on: the writer gives the others. */
    float* voiceCopyFrom (ParameterBuffer& entry, std::uint64_t voice, std::uint64_t first);

    /** Numbers the blocks, so that a voice copy made in an earlier one is known stale without a pass over all. */
    std::uint64_t blockNumber = 1;

    ParameterBuffer* find (std::uint64_t id) const { return id < buffers.size() ? buffers[id].get() : nullptr; }
};
