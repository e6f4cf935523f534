#include "AllocationCounter.h"
#include "ProcessorTestSupport.h"
#include "TestEffectProcessor.h"

#include "product/Processor/VeltraneProcessor.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct PlayingHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (128.0);
        info.setTimeInSamples (samples);
        info.setPpqPosition (static_cast<double> (samples) / 48000.0 * 128.0 / 60.0);
        return info;
    }
    std::int64_t samples = 0;
};

/** Runs blocks of several sizes on a thread of its own, as a host's audio thread, automating the listed
    parameters every block, while the calling (message) thread runs loadPreset halfway through. Returns the heap
    calls made on the audio thread. */
template <typename LoadPreset>
std::size_t audioThreadHeapCalls (juce::AudioProcessor& processor, const std::vector<juce::String>& automated,
                                  int blocks, LoadPreset&& loadPreset)
{
    prepare (processor, 48000.0, 10000);
    PlayingHead head;
    processor.setPlayHead (&head);

    juce::AudioBuffer<float> buffer (2, 10000);
    juce::MidiBuffer midi;
    std::vector<juce::RangedAudioParameter*> parameters;
    for (const auto& id : automated)
        parameters.push_back (&hostParameter (processor, id));

    std::atomic<int> done{0};
    std::size_t heapCalls = 0;
    std::thread audio (
        [&]
        {
            juce::Random random (7);
            allocation_counter::ScopedAllocationCount count;
            for (int b = 0; b < blocks; ++b)
            {
                const int frames = (b % 50 == 0) ? 10000 : (b % 3 == 0 ? 64 : 512);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < frames; ++i)
                        buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
                for (auto* p : parameters)
                    p->setValueNotifyingHost (random.nextFloat());

                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, frames);
                processor.processBlock (block, midi);
                head.samples += frames;
                done = b + 1;
            }
            heapCalls = count.count();
        });

    while (done < blocks / 2)
        std::this_thread::yield();
    loadPreset();
    audio.join();
    processor.setPlayHead (nullptr);
    return heapCalls;
}
} // namespace

TEST (AllocationCounter, CountsTheHeapCallsOfItsOwnThreadOnly)
{
    if (! allocation_counter::isAvailable())
        GTEST_SKIP() << "a sanitizer owns the allocator";

    std::atomic<bool> go{false};
    std::atomic<bool> finished{false};
    std::thread other (
        [&]
        {
            while (! go)
                std::this_thread::yield();
            std::vector<char> elsewhere (1000);
            finished = true;
        });
    {
        allocation_counter::ScopedAllocationCount count;
        go = true;
        while (! finished)
            std::this_thread::yield();
        volatile std::size_t size = 100;
        {
            std::vector<char> made (size);
        }
        EXPECT_EQ (count.count(), 2u); // one allocation and its release, none of the other thread's
    }
    other.join();
}

TEST_F (ProcessorTest, TheAudioThreadNeverTouchesTheHeapUnderAutomationAndAPresetLoad)
{
    if (! allocation_counter::isAvailable())
        GTEST_SKIP() << "a sanitizer owns the allocator";

    TestEffectProcessor processor;
    const auto calls = audioThreadHeapCalls (processor, {"Gain", "Cutoff", "Steps", "Enabled", "Sync Rate", "Time"},
                                             3000, [&] { processor.presetManager->setPreset ("Default", true); });
    EXPECT_EQ (calls, 0u);
}

TEST_F (ProcessorTest, ThePlugInsAudioThreadNeverTouchesTheHeapWithEveryParameterAutomatedAndAPresetLoad)
{
    if (! allocation_counter::isAvailable())
        GTEST_SKIP() << "a sanitizer owns the allocator";

    VeltraneProcessor processor;
    std::vector<juce::String> everyParameter;
    for (auto* p : hostParameters (processor))
        everyParameter.push_back (dynamic_cast<juce::RangedAudioParameter&> (*p).paramID);
    ASSERT_EQ (everyParameter.size(), 80u);

    bool loaded = false;
    const auto calls = audioThreadHeapCalls (
        processor, everyParameter, 3000, [&] { loaded = processor.presetManager->setPreset ("Higher Voice", true); });
    EXPECT_TRUE (loaded);
    EXPECT_EQ (calls, 0u);
}
