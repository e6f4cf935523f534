/*
 * Checks that a VST3 component state whose private-section size field has been overwritten still
 * restores the plug-in's own settings. One host randomises the parameters and saves its state. A
 * second host keeps its untouched state for resets. For each stored size, that second host is
 * reset, given the patched bytes through setState and read back through getState, and its XML must
 * match the saved one.
 */
#include "PluginHost.h"
#include "VST3ByteStream.h"
#include "WaitForMessages.h"
#include "plugin/TemporaryHome.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
const juce::File bundle (VELTRANE_VST3_BUNDLE);

/** The plug-in's own part of a component state, which starts with the framework's binary XML. */
std::unique_ptr<juce::XmlElement> pluginPartOf (const std::vector<char>& state)
{
    // JUCE's binary XML carries its own length, so the trailing bytes of the component state are
    // left unread; a null result means the bytes did not begin with that form.
    return juce::AudioProcessor::getXmlFromBinary (state.data(), static_cast<int> (state.size()));
}

class ComponentStateTest : public ::testing::Test
{
protected:
    void load (PluginHost& host)
    {
        juce::String error;
        ASSERT_TRUE (host.load (bundle, 48000.0, 512, 2, error)) << error;
    }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};
} // namespace

TEST_F (ComponentStateTest, APrivateSectionSizeThatDoesNotFitTheStateIsNeverReadAndThePlugInStateStillRestores)
{
    PluginHost source;
    load (source);
    auto* sourceComponent = source.component();
    ASSERT_NE (sourceComponent, nullptr);
    juce::Random random (11);
    for (int i = 0; i < 80; ++i)
        source.instance().getParameters()[i]->setValueNotifyingHost (random.nextFloat());
    juce::AudioBuffer<float> audio (2, 256);
    audio.clear();
    source.render (audio, 256);
    ASSERT_TRUE (WaitFor::postedMessages()); // what the plug-in posted to the host has reached it
    VST3ByteStream written;
    ASSERT_EQ (sourceComponent->getState (&written), Steinberg::kResultOk);
    const auto saved = pluginPartOf (written.bytes);
    ASSERT_NE (saved, nullptr);

    // The component's state ends with the private section's 64-bit size and then the marker.
    const std::string marker ("JUCEPrivateData");
    // Leaves room for the marker, the eight size bytes and more, so the subtraction below cannot
    // wrap.
    ASSERT_GT (written.bytes.size(), marker.size() + 16);
    ASSERT_EQ (std::string (written.bytes.end() - static_cast<long> (marker.size()), written.bytes.end()), marker);
    // sizeAt indexes the first of the eight size bytes: for a 100-byte state it is 100 - 15 - 8 =
    // 77.
    const auto sizeAt = written.bytes.size() - marker.size() - sizeof (std::uint64_t);

    PluginHost target;
    load (target);
    auto* component = target.component();
    ASSERT_NE (component, nullptr);
    VST3ByteStream initial;
    ASSERT_EQ (component->getState (&initial), Steinberg::kResultOk);
    const auto before = pluginPartOf (initial.bytes);
    ASSERT_NE (before, nullptr);
    // The target must start from different values, or a restore that did nothing would still pass.
    ASSERT_FALSE (before->isEquivalentTo (saved.get(), false));

    for (const std::uint64_t storedSize :
         {std::uint64_t{29}, std::uint64_t{1} << 16, std::uint64_t{1} << 24, std::uint64_t{1} << 31, ~std::uint64_t{0}})
    {
        SCOPED_TRACE (::testing::Message()
                      << "stored size " << storedSize << " in a state of " << written.bytes.size() << " bytes");
        // Each case starts from the target's initial state, so one case's restore cannot carry
        // into the next.
        VST3ByteStream reset (initial.bytes);
        ASSERT_EQ (component->setState (&reset), Steinberg::kResultTrue);

        VST3ByteStream project (written.bytes);
        // Writes the size least significant byte first: 29 becomes 0x1d followed by seven zero
        // bytes, and ~0 fills all eight with 0xff.
        for (std::size_t i = 0; i < sizeof (storedSize); ++i)
            project.bytes[sizeAt + i] = static_cast<char> ((storedSize >> (8 * i)) & 0xff);
        EXPECT_EQ (component->setState (&project), Steinberg::kResultTrue);

        VST3ByteStream restored;
        ASSERT_EQ (component->getState (&restored), Steinberg::kResultOk);
        const auto after = pluginPartOf (restored.bytes);
        ASSERT_NE (after, nullptr);
        EXPECT_TRUE (after->isEquivalentTo (saved.get(), false)) << after->toString();
    }
}
