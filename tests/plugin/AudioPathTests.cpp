/*
 * Drives TestEffectProcessor through processBlock and checks, through its recorder, how a host
 * block reaches the kernel. The checks cover in-place channel pointers, splitting into pieces of
 * at most 4096 frames, cutting at note events, forwarding of the host position and latency, and
 * which bus layouts are accepted. FixedPlayHead lets a test set the exact PositionInfo the
 * processor reads. MidiRecordingProcessor logs the messages handed over before each kernel call.
 */
#include "ProcessorTestSupport.h"
#include "TestEffectProcessor.h"

#include <thread>
#include <vector>

namespace
{
/** A play head that reports a fixed position, with the fields a test chooses. */
struct FixedPlayHead : juce::AudioPlayHead
{
    // Returns info as it stands at each call, so a test may change fields between blocks.
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

/** Records which MIDI each slice received before it was processed. */
class MidiRecordingProcessor : public TestEffectProcessor
{
public:
    void handleMidiMessages (const std::vector<juce::MidiMessage>& messages) override
    {
        TestEffectProcessor::handleMidiMessages (messages);
        std::vector<int> bytes;
        for (const auto& m : messages)
            bytes.push_back (m.getRawData()[0] << 8 | m.getRawData()[1]);
        received.push_back (bytes);
    }
    std::vector<std::vector<int>> received;
};

} // namespace

TEST_F (ProcessorTest, ABlockWithoutMidiIsOneKernelCallOverTheWholeBlock)
{
    TestEffectProcessor processor;
    prepare (processor);
    auto buffer = rampBuffer (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    const auto& kernel = processor.recorder();
    ASSERT_EQ (kernel.callCount, 1u);
    // Offset 0 and the buffer's own pointers show that the kernel works in place on the host's
    // channels.
    EXPECT_EQ (kernel.calls[0].frames, 512u);
    EXPECT_EQ (kernel.calls[0].offset, 0u);
    EXPECT_EQ (kernel.calls[0].input[0], buffer.getReadPointer (0));
    EXPECT_EQ (kernel.calls[0].input[1], buffer.getReadPointer (1));
    EXPECT_EQ (kernel.calls[0].output[1], buffer.getWritePointer (1));
}

TEST_F (ProcessorTest, ABlockLongerThanTheKernelBuffersRunsAsConsecutivePiecesWithTheTransportMovedOn)
{
    TestEffectProcessor processor;
    prepare (processor, 48000.0, 10000);
    FixedPlayHead head;
    head.info.setIsPlaying (true);
    head.info.setBpm (90.0);
    head.info.setTimeInSamples (96000);
    head.info.setPpqPosition (3.0);
    processor.setPlayHead (&head);

    auto buffer = rampBuffer (2, 10000);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    const auto& kernel = processor.recorder();
    struct Piece
    {
        unsigned long frames;
        int start;
    };
    // With 10000 frames, the pieces are 4096, 4096 and 10000 - 8192 = 1808, each starting where
    // the last ended.
    const Piece pieces[] = {{4096, 0}, {4096, 4096}, {1808, 8192}};
    ASSERT_EQ (kernel.callCount, std::size (pieces));
    for (std::size_t i = 0; i < std::size (pieces); ++i)
    {
        const auto& call = kernel.calls[i];
        EXPECT_EQ (call.frames, pieces[i].frames) << i;
        EXPECT_EQ (call.offset, 0u) << i;
        EXPECT_EQ (call.input[0], buffer.getReadPointer (0) + pieces[i].start) << i;
        EXPECT_EQ (call.output[1], buffer.getWritePointer (1) + pieces[i].start) << i;
        // Each piece's position moves on by its start in samples. In beats that is start * bpm /
        // 60 / sampleRate, so the second piece starts at 3 + 4096 * 90 / 60 / 48000 = 3.128.
        EXPECT_DOUBLE_EQ (call.samplePosition, 96000.0 + pieces[i].start) << i;
        EXPECT_DOUBLE_EQ (call.ppqPosition, 3.0 + pieces[i].start * 90.0 / 60.0 / 48000.0) << i;
    }
}

TEST_F (ProcessorTest, ALongBlockGivesTheSameOutputAsTheSameAudioInKernelSizedBlocks)
{
    auto whole = rampBuffer (2, 10000);
    // Copying an AudioBuffer copies its samples, so both runs start from the same ramp.
    auto pieces = whole;
    {
        TestEffectProcessor processor;
        prepare (processor, 48000.0, 10000);
        juce::MidiBuffer midi;
        processor.processBlock (whole, midi);
    }
    {
        TestEffectProcessor processor;
        prepare (processor, 48000.0, 4096);
        // Each block wraps the copy's channel pointers from start for frames samples, so
        // processing writes straight into pieces.
        for (const auto& [start, frames] : {std::pair{0, 4096}, std::pair{4096, 4096}, std::pair{8192, 1808}})
        {
            juce::AudioBuffer<float> block (pieces.getArrayOfWritePointers(), 2, start, frames);
            juce::MidiBuffer midi;
            processor.processBlock (block, midi);
        }
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 10000; ++i)
            ASSERT_EQ (whole.getSample (c, i), pieces.getSample (c, i)) << c << ", " << i;
}

TEST_F (ProcessorTest, AZeroFrameBlockDoesNothing)
{
    TestEffectProcessor processor;
    prepare (processor);
    FixedPlayHead head;
    head.info.setIsPlaying (true);
    head.info.setBpm (77.0);
    processor.setPlayHead (&head);
    // A latency is set so that a zero-frame block could report it. The checks show that it does
    // not, that the tempo keeps its default 120, and that the MIDI buffer is still cleared.
    processor.recorder().latency = 300;

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
    processor.processBlock (empty, midi);

    EXPECT_EQ (processor.recorder().callCount, 0u);
    EXPECT_EQ (processor.recorder().musicalContext.tempo, 120.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (ProcessorTest, ChannelsTheCurrentLayoutLacksAreNullNotLeftFromAnEarlierBlock)
{
    TestEffectProcessor processor;
    prepare (processor);
    auto stereo = rampBuffer (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (stereo, midi);
    // The stereo block fills the second channel pointer, so the later null check shows the
    // pointers are rebuilt for each block.
    ASSERT_NE (processor.recorder().calls[0].input[1], nullptr);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));
    // Prepared again for the new layout before the mono block runs.
    prepare (processor);
    auto monoBuffer = rampBuffer (1, 256);
    processor.processBlock (monoBuffer, midi);

    const auto& call = processor.recorder().calls[1];
    EXPECT_EQ (call.input[0], monoBuffer.getReadPointer (0));
    EXPECT_EQ (call.input[1], nullptr);
    EXPECT_EQ (call.output[1], nullptr);
    EXPECT_EQ (processor.recorder().channels, 1);
}

TEST_F (ProcessorTest, OnlyMonoToMonoAndStereoToStereoLayoutsAreAccepted)
{
    TestEffectProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input;
        Set output;
        bool accepted;
    };
    // Only matching mono or stereo pairs pass; mismatched, disabled and 5.1 buses are refused.
    for (const auto& c :
         {Case{Set::mono(), Set::mono(), true}, Case{Set::stereo(), Set::stereo(), true},
          Case{Set::mono(), Set::stereo(), false}, Case{Set::stereo(), Set::mono(), false},
          Case{Set::disabled(), Set::stereo(), false}, Case{Set::create5point1(), Set::create5point1(), false},
          Case{Set::stereo(), Set::disabled(), false}})
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " to " << c.output.getDescription();
    }
    // A layout with an output bus and no input bus at all is refused too.
    juce::AudioProcessor::BusesLayout noInput;
    noInput.outputBuses.add (Set::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (noInput));
}

TEST_F (ProcessorTest, TheHostsPositionReachesTheKernelAndMissingFieldsKeepTheirValues)
{
    TestEffectProcessor processor;
    prepare (processor);
    FixedPlayHead head;
    processor.setPlayHead (&head);
    auto buffer = rampBuffer (2, 64);
    juce::MidiBuffer midi;

    head.info.setIsPlaying (true);
    head.info.setPpqPosition (8.5);
    processor.processBlock (buffer, midi);
    const auto& kernel = processor.recorder();
    EXPECT_EQ (kernel.calls[0].tempo, 120.0); // no tempo from the host
    EXPECT_TRUE (kernel.calls[0].playing);
    EXPECT_EQ (kernel.calls[0].ppqPosition, 8.5);

    // Resetting info clears every field, so this block carries no ppq position and no playing
    // flag. The kernel keeps the earlier 8.5, while playing falls to the default false.
    head.info = {};
    head.info.setBpm (140.0);
    head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature{7, 8});
    head.info.setTimeInSamples (4800);
    head.info.setLoopPoints (juce::AudioPlayHead::LoopPoints{2.0, 6.0});
    processor.processBlock (buffer, midi);
    EXPECT_EQ (kernel.musicalContext.tempo, 140.0);
    EXPECT_EQ (kernel.musicalContext.timeSignatureNumerator, 7.0);
    EXPECT_EQ (kernel.musicalContext.timeSignatureDenominator, 8);
    EXPECT_EQ (kernel.musicalContext.ppqPosition, 8.5);
    EXPECT_EQ (kernel.transportState.samplePosition, 4800.0);
    EXPECT_EQ (kernel.transportState.loopStartPpq, 2.0);
    EXPECT_EQ (kernel.transportState.loopEndPpq, 6.0);
    EXPECT_FALSE (kernel.transportState.playing);
}

TEST_F (ProcessorTest, NoteEventsCutTheBlockIntoSlicesEachPrecededByItsMessages)
{
    MidiRecordingProcessor processor;
    prepare (processor);
    auto buffer = rampBuffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 1), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 100);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.5f), 100);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 2), 200);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.0f), 300); // a note-off by velocity 0
    processor.processBlock (buffer, midi);

    const auto& kernel = processor.recorder();
    ASSERT_EQ (kernel.callCount, 3u);
    // Only note events cut the block; the controller at 200 does not. The slices therefore run
    // 0-100, 100-300 and 300-512, with lengths 100, 200 and 212.
    const std::pair<unsigned long, unsigned long> slices[] = {{0, 100}, {100, 200}, {300, 212}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (kernel.calls[i].offset, slices[i].first) << i;
        EXPECT_EQ (kernel.calls[i].frames, slices[i].second) << i;
    }
    // A slice receives every message from its own cut up to the next one. The controller at 200 is
    // handed over with the notes at 100 before the second slice runs, and the velocity-0 note-on
    // still reads as 0x903c.
    const std::vector<std::vector<int>> expected{{0xb007}, {0x903c, 0x9040, 0xb007}, {0x903c}};
    EXPECT_EQ (processor.received, expected);
    EXPECT_TRUE (midi.isEmpty()); // nothing produced, nothing passed through
}

TEST_F (ProcessorTest, TheKernelsLatencyReachesTheHostFromTheMessageThread)
{
    struct LatencyListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (! details.latencyChanged)
                return;
            ++changes;
            offMessageThread += juce::MessageManager::getInstance()->isThisTheMessageThread() ? 0 : 1;
        }
        int changes = 0;
        int offMessageThread = 0;
    };

    TestEffectProcessor processor;
    LatencyListener listener;
    processor.addListener (&listener);
    prepare (processor);
    auto buffer = rampBuffer (2, 64);
    juce::MidiBuffer midi;

    // 2400 appears twice so that a repeated value must not raise a second change: five values give
    // four latency changes.
    for (int latency : {48, 479, 2400, 2400, 0})
    {
        processor.recorder().latency = latency;
        // Blocks run on a host's audio thread; the report follows on the message thread.
        std::thread audio ([&] { processor.processBlock (buffer, midi); });
        audio.join();
        // The latency reaches the processor only after message-thread work has run, so the test
        // waits for it instead of checking at once.
        EXPECT_TRUE (WaitFor::messagesUntil ([&] { return processor.getLatencySamples() == latency; })) << latency;
    }
    EXPECT_EQ (listener.changes, 4);
    EXPECT_EQ (listener.offMessageThread, 0);
    processor.removeListener (&listener);
}
