// A host's saved state through the processor's setStateInformation, as a host restores a project. An input that
// does not start with the framework's binary XML header is wrapped in one, so most inputs exercise the XML text.
// After each restore the processor's own state must restore into itself unchanged.

#include "FuzzSupport.h"

#include <cstring>
#include <vector>

namespace
{
constexpr std::uint32_t binaryXmlMagic = 0x21324356;

std::vector<float> hostValues (juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = FuzzSupport::processor();
    if (size > (1u << 21))
        return -1;

    std::uint32_t magic = 0;
    if (size >= 4)
        std::memcpy (&magic, data, 4);
    if (magic == binaryXmlMagic)
        processor.setStateInformation (data, static_cast<int> (size));
    else
    {
        juce::MemoryBlock wrapped;
        juce::MemoryOutputStream out (wrapped, false);
        out.writeInt (static_cast<int> (binaryXmlMagic));
        out.writeInt (static_cast<int> (size));
        out.write (data, size);
        out.writeByte (0);
        out.flush();
        processor.setStateInformation (wrapped.getData(), static_cast<int> (wrapped.getSize()));
    }

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto before = hostValues (processor);
    const auto presetBefore = processor.presetManager->currentPreset;
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    if (hostValues (processor) != before)
        FuzzSupport::fail ("the processor's own state does not restore its parameters");
    if (processor.presetManager->currentPreset != presetBefore)
        FuzzSupport::fail ("the processor's own state does not restore its preset");
    return 0;
}
