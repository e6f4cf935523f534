/*
 * Runs a processor's blocks on a worker thread that plays the host's audio thread, while the test
 * thread plays the message thread, so that saving and restoring state, loading and saving presets,
 * and randomising all overlap with automated blocks. AudioThread starts its worker as soon as it
 * is built and processes blocks until stop clears the running flag and joins. The test thread
 * reads the block count and the finite flag, which are atomics. Each test runs a minimum number of
 * rounds, then keeps going until at least 200 blocks have run, and only then stops the worker and
 * checks that no output sample became NaN or infinite.
 */
#include "ProcessorTestSupport.h"
#include "TestEffectProcessor.h"

#include "Preset/Preset.h"
#include "product/Processor/VeltraneProcessor.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
/** Plays the host's audio thread: blocks with every listed parameter automated, until stopped. */
class AudioThread
{
public:
    // The worker starts only after every id has been resolved. If hostParameter throws for an
    // unknown id, no thread exists yet, so destroying the half-built object cannot leave a
    // joinable thread behind.
    AudioThread (juce::AudioProcessor& processorToRun, std::vector<juce::String> automated) : processor (processorToRun)
    {
        for (const auto& id : automated)
            parameters.push_back (&hostParameter (processor, id));
        worker = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        // The worker finishes the block it is in, sees the flag and leaves its loop. After the
        // join the thread is no longer joinable, so a second stop, such as the one in the
        // destructor, does nothing.
        running = false;
        if (worker.joinable())
            worker.join();
    }

    int blocks() const { return done.load(); }
    bool outputWasFinite() const { return finite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // The fixed seed makes the noise and the parameter values repeat from run to run.
        juce::Random random (11);
        while (running)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, random.nextFloat() - 0.5f);
            // Each block first gives every automated parameter a new random normalised value from
            // this thread, so listeners are notified off the message thread, as they are under
            // host automation.
            for (auto* p : parameters)
                p->setValueNotifyingHost (random.nextFloat());
            processor.processBlock (buffer, midi);
            // Once any sample is not finite the flag stays false, so one bad block anywhere in the
            // run fails the test.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite = false;
            ++done;
        }
    }

    juce::AudioProcessor& processor;
    std::vector<juce::RangedAudioParameter*> parameters;
    std::atomic<bool> running{true};
    std::atomic<int> done{0};
    std::atomic<bool> finite{true};
    std::thread worker;
};
} // namespace

/** The tests that cross threads, run again under ThreadSanitizer by scripts/test.sh. */
using ProcessorThreads = ProcessorTest;

TEST_F (ProcessorThreads, AutomationOnTheAudioThreadWhileTheMessageThreadRestoresAndSavesState)
{
    TestEffectProcessor processor;
    prepare (processor, 48000.0, 256);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    {
        AudioThread audio (processor, {"Gain", "Cutoff", "Sync Rate", "Destination", "Enabled"});
        // Runs at least 40 rounds, and more until the worker has processed 200 blocks, so the two
        // threads overlap however fast either one runs.
        for (int round = 0; round < 40 || audio.blocks() < 200; ++round)
        {
            processor.presetManager->setPreset ("Default", round % 2 == 0);
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            // Each round restores the state saved before the worker started, so the restore always
            // goes back to the same content.
            processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
            processor.setParameterValue (test_kernel::stepsId, static_cast<float> (round % 12));
            if (round % 10 == 0)
                processor.randomize();
            pumpMessages (5);
        }
        // The worker is stopped before the flag is read, so no later block can change the verdict.
        audio.stop();
        EXPECT_TRUE (audio.outputWasFinite());
    }
}

TEST_F (ProcessorThreads, AutomationOnTheAudioThreadWhileTheMessageThreadLoadsAndSavesPresetsAndTheScanRuns)
{
    // Built here, so that the category scan it starts runs alongside.
    VeltraneProcessor processor;
    prepare (processor, 48000.0, 256);
    std::vector<juce::String> names;
    for (auto* preset : processor.presetManager->filterPresets())
        names.push_back (preset->name);
    // Asserted here because the modulo over names.size() below would divide by zero on an empty
    // list.
    ASSERT_FALSE (names.empty());

    AudioThread audio (processor, {"Amount", "Ratio", "Cutoff", "Intensity", "Algorithm", "Lfo1Destination1",
                                   "Lfo1Amount1", "SequencerLength", "Step03Value"});
    for (int round = 0; round < 30 || audio.blocks() < 200; ++round)
    {
        processor.presetManager->setPreset (names[static_cast<std::size_t> (round) % names.size()], true);
        // Cycles through three names, so later rounds save again under names already used while
        // the category scan may still be reading.
        processor.presetManager->savePresetAs ("Mine " + juce::String (round % 3), {"for leads"});
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        if (round % 10 == 0)
            processor.randomize();
        pumpMessages (5);
    }
    audio.stop();
    EXPECT_TRUE (audio.outputWasFinite());
}
