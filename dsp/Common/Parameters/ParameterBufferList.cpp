/*
 * Keeps one entry per parameter id holding the block buffer last handed over by its ramper, plus,
 * for modulated parameters, per-voice copies made lazily. Each copy is stamped with the block
 * number it was made in, so that startBlock or writeAt makes every copy stale without touching its
 * samples.
 */
#include "ParameterBufferList.h"

#include "ParameterRamper.h"

#include <algorithm>
#include <cstring>

// Appends one entry per missing id, so every id up to id gets an entry; for example, id 5 on an
// empty list appends six entries.
void ParameterBufferList::checkSize (std::uint64_t id)
{
    while (buffers.size() <= id)
        buffers.push_back (std::make_unique<ParameterBuffer>());
}

void ParameterBufferList::writeAt (std::uint64_t id, float* buffer, bool changed, std::uint64_t frames)
{
    // Set before the lookup, so even an id without an entry sets the length that later voice
    // copies use.
    blockLength = frames;
    auto* entry = find (id);
    if (entry == nullptr)
        return;

    // An unchanged block keeps the source stored by an earlier writeAt.
    if (changed)
    {
        entry->source = buffer;
        entry->written = true;
    }
    if (entry->modulated)
        std::fill (entry->voiceCopiedInBlock.begin(), entry->voiceCopiedInBlock.end(), 0);
}

float* ParameterBufferList::voiceCopyFrom (ParameterBuffer& entry, std::uint64_t voice, std::uint64_t first)
{
    float* copy = entry.voiceBuffers[voice].get();
    // Capped at capacity because each voice buffer holds capacity floats. With blockLength 512 and
    // first 128, this copies 384 floats.
    const auto length = std::min<std::uint64_t> (blockLength, ParameterRamper::capacity);
    if (first < length)
        std::memcpy (copy + first, entry.source + first, (length - first) * sizeof (float));
    entry.voiceCopiedInBlock[voice] = blockNumber;
    return copy;
}

void ParameterBufferList::setModulatedParameters (std::vector<ParameterElement> elements, std::uint64_t voices)
{
    voiceCount = voices;
    // The elements are taken by value, so sorting leaves the caller's list alone. When an id
    // appears twice, the later element's settings replace the buffers of the earlier one.
    std::sort (elements.begin(), elements.end(), ParameterElement::compare);
    for (const auto& element : elements)
    {
        checkSize (element.id);
        auto& entry = *buffers[element.id];
        // At least one copy, so that voice 0 always exists.
        entry.voiceCount = element.perVoice && voices > 1 ? voices : 1;
        entry.voiceBuffers.clear();
        for (std::uint64_t v = 0; v < entry.voiceCount; ++v)
            entry.voiceBuffers.push_back (std::make_unique<float[]> (ParameterRamper::capacity));
        entry.voiceCopiedInBlock.assign (entry.voiceCount, 0);
        entry.modulated = true;
    }
}

bool ParameterBufferList::isParameterModulatedPerVoice (std::uint64_t id) const
{
    const auto* entry = find (id);
    // True only when a perVoice element was set up with more than one voice.
    return entry != nullptr && entry->voiceCount > 1;
}
