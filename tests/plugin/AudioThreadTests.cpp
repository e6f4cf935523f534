#include "AllocationCounter.h"
#include "ProcessorTestSupport.h"
#include "TestEffectProcessor.h"

#include "Common/DSPKernel.h"
#include "Common/Parameters/ParameterList.h"
#include "UI/Controls/MutableContainer/MutableContainer.h"
#include "product/Processor/VeltraneProcessor.h"

#include <memory>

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
    parameters every block, while the calling (message) thread runs loadPreset halfway through: at least blocks / 2
    counted blocks run before the load starts and at least as many after it has ended, however the threads are
    scheduled. Returns the heap calls made on the audio thread after the first warmUpBlocks blocks, which run
    uncounted. */
template <typename LoadPreset>
std::size_t audioThreadHeapCalls (juce::AudioProcessor& processor, const std::vector<juce::String>& automated,
                                  int blocks, LoadPreset&& loadPreset, int warmUpBlocks = 0)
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
    std::atomic<bool> loaded{false};
    std::size_t heapCalls = 0;
    std::thread audio (
        [&]
        {
            juce::Random random (7);
            const auto runBlock = [&] (int b)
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
            };
            for (int b = 0; b < warmUpBlocks; ++b)
                runBlock (b);
            allocation_counter::ScopedAllocationCount count;
            int afterTheLoad = 0;
            for (int b = 0; b < blocks || afterTheLoad < blocks / 2; ++b)
            {
                const bool loadHadEnded = loaded.load();
                runBlock (b);
                done = b + 1;
                if (loadHadEnded)
                    ++afterTheLoad;
            }
            heapCalls = count.count();
        });

    while (done < blocks / 2)
        std::this_thread::yield();
    loadPreset();
    loaded = true;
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

TEST_F (ProcessorTest, TheAudioThreadNeverTouchesTheHeapWhileTheEditorListensToEveryParameter)
{
    if (! allocation_counter::isAvailable())
        GTEST_SKIP() << "a sanitizer owns the allocator";

    VeltraneProcessor processor;
    // The real window: every widget and the editor itself hear host automation on the audio thread.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    std::vector<juce::String> everyParameter;
    for (auto* p : hostParameters (processor))
        everyParameter.push_back (dynamic_cast<juce::RangedAudioParameter&> (*p).paramID);

    // The sliders' attachments post their updates to the message queue, which the framework grows once, in its own
    // code, to hold them all: a first round runs uncounted.
    const auto calls = audioThreadHeapCalls (
        processor, everyParameter, 1500, [&] { processor.presetManager->setPreset ("Higher Voice", true); }, 20);
    EXPECT_EQ (calls, 0u);
}

TEST_F (ProcessorTest, AMutableContainerHearsHostAutomationWithoutTouchingTheHeap)
{
    if (! allocation_counter::isAvailable())
        GTEST_SKIP() << "a sanitizer owns the allocator";

    VeltraneProcessor processor;
    const auto& dspParameters = processor.getKernel()->getParameters()->dspParameters;
    ASSERT_GE (dspParameters.size(), 3u);
    MutableContainer container ({dspParameters[0], dspParameters[1], dspParameters[2]}, "MUTABLE");
    container.attach (processor.treeState);

    std::vector<juce::String> automated;
    for (std::size_t i = 0; i < 3; ++i)
        automated.push_back (juce::String (dspParameters[i]->name));
    const auto calls = audioThreadHeapCalls (processor, automated, 1500, [] {});
    EXPECT_EQ (calls, 0u);
}
