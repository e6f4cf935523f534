#include "PluginHost.h"
#include "TestTone.h"
#include "WaitForMessages.h"
#include "plugin/AllocationCounter.h"
#include "plugin/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
const juce::File bundle (VELTRANE_VST3_BUNDLE);

class HostAudioThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! allocation_counter::isAvailable())
            GTEST_SKIP() << "a sanitizer owns the allocator";
    }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const std::string bundleFolder = bundle.getFullPathName().toStdString();
};
} // namespace

TEST_F (HostAudioThread, TheBundleAllocatesThroughTheCountedAllocator)
{
    PluginHost host;
    juce::String error;
    ASSERT_TRUE (host.load (bundle, 48000.0, 512, 2, error)) << error;
    // Saving its state allocates inside the plug-in: the counter sees the bundle's own heap calls.
    allocation_counter::ScopedAllocationCount count;
    host.pluginState();
    EXPECT_GT (count.countFromCodeUnder (bundleFolder), 0u);
}

TEST_F (HostAudioThread, NoBlockThroughTheVst3WrapperTouchesTheHeapWhileEveryParameterIsAutomated)
{
    struct Case
    {
        int channels;
        int blockSize;
    };
    for (const auto& c : {Case{2, 512}, Case{2, 1}, Case{2, 64}, Case{2, 4096}, Case{1, 512}})
    {
        PluginHost host;
        juce::String error;
        ASSERT_TRUE (host.load (bundle, 48000.0, c.blockSize, c.channels, error)) << error;
        auto& parameters = host.instance().getParameters();
        const auto tone = TestTone::make (48000.0, 1.0);
        juce::AudioBuffer<float> audio (2, c.blockSize);

        // A host's audio thread, automating every parameter (Algorithm and Intensity change the latency), while this
        // (message) thread runs the message loop.
        std::atomic<bool> finished{false};
        std::size_t heapCalls = 0, fromPlugIn = 0;
        std::thread audioThread (
            [&]
            {
                int position = 0;
                const auto block = [&] (int b)
                {
                    for (int i = 0; i < parameters.size(); ++i)
                        parameters[i]->setValue (static_cast<float> ((b + 3 * i) % 11) / 10.0f);
                    for (int ch = 0; ch < c.channels; ++ch)
                        for (int s = 0; s < c.blockSize; ++s)
                            audio.setSample (ch, s, tone.getSample (ch, (position + s) % tone.getNumSamples()));
                    position += c.blockSize;
                    host.render (audio, c.blockSize);
                };
                // The thread's first block sets up its thread-local storage in the loaded module (the dynamic
                // loader allocates it on first use); every later block must be free of heap calls.
                block (0);
                allocation_counter::ScopedAllocationCount count;
                for (int b = 1; b < 300; ++b)
                    block (b);
                heapCalls = count.count();
                fromPlugIn = count.countFromCodeUnder (bundleFolder);
                finished = true;
            });
        // The message loop runs meanwhile, as a host's does while its audio thread plays.
        EXPECT_TRUE (WaitFor::messagesUntil ([&finished] { return finished.load(); }));
        audioThread.join();
        EXPECT_EQ (heapCalls, 0u) << c.channels << " channels, blocks of " << c.blockSize << "; " << fromPlugIn
                                  << " made inside the plug-in";
    }
}
