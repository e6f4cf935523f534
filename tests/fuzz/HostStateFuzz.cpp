// A host's saved state through the processor's state reader: the framework's binary XML, the XML reader and the
// choice of each parameter's value. An input that does not start with the binary XML header is wrapped in one, so
// most inputs exercise the XML text. Nothing is restored: the reader alone runs on each input, so thousands run a
// second. The state read must name every host parameter once with a value inside its range, and reading the XML of
// that state again must give the same state.

#include "FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr std::uint32_t binaryXmlMagic = 0x21324356;

juce::ValueTree readState (const void* data, std::size_t size)
{
    auto& processor = FuzzSupport::processor();
    const auto xml = PluginProcessor::readStateXml (data, static_cast<int> (size));
    if (xml == nullptr || ! xml->hasTagName (processor.treeState.state.getType().toString()))
        return {};
    return processor.sanitisedState (*xml);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 21))
        return -1;

    std::uint32_t magic = 0;
    if (size >= 4)
        std::memcpy (&magic, data, 4);
    juce::ValueTree state;
    if (magic == binaryXmlMagic)
        state = readState (data, size);
    else
    {
        juce::MemoryBlock wrapped;
        juce::MemoryOutputStream out (wrapped, false);
        out.writeInt (static_cast<int> (binaryXmlMagic));
        out.writeInt (static_cast<int> (size));
        out.write (data, size);
        out.writeByte (0);
        out.flush();
        state = readState (wrapped.getData(), wrapped.getSize());
    }
    if (! state.isValid())
        return 0;

    auto& processor = FuzzSupport::processor();
    if (state.getNumChildren() != processor.treeState.state.getNumChildren())
        FuzzSupport::fail ("the state read does not name every parameter once");
    for (const auto& child : state)
    {
        auto* parameter = processor.treeState.getParameter (child.getProperty ("id").toString());
        if (parameter == nullptr)
            FuzzSupport::fail ("the state read names an unknown parameter");
        const auto value = static_cast<float> (child.getProperty ("value"));
        const auto range = parameter->getNormalisableRange();
        if (! std::isfinite (value) || value < range.start || value > range.end)
            FuzzSupport::fail ("a value read lies outside its parameter's range");
    }

    const auto xml = state.createXml();
    if (xml == nullptr || ! processor.sanitisedState (*xml).isEquivalentTo (state))
        FuzzSupport::fail ("the state read does not read back to itself");
    return 0;
}
