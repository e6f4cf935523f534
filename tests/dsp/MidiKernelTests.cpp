/*
 * Drives a test kernel with raw three-byte MIDI messages and checks where notes, controllers,
 * pitch bend, pressure and curves end up in its note list and per-channel fields. A few tests also
 * call NotesState directly. Every message goes through handleMIDIEvent by way of send, and note
 * lists are compared as plain number lists built by numbers. Later tests run a block through
 * process to see which output samples get cleared. The last ones check that setup and midiPanic
 * empty a MidiKernel's notes, while a TestFilterKernel ignores MIDI and keeps its notes.
 */
#include "Instrument/BufferList.h"
#include "TestKernel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace test_kernel;

namespace
{
// Packs a status byte and two data bytes into one message. data2 defaults to 0, so two-byte
// messages such as program change or channel pressure use the same call.
void send (MidiKernel& kernel, unsigned char status, unsigned char data1, unsigned char data2 = 0)
{
    unsigned char bytes[]{status, data1, data2};
    kernel.handleMIDIEvent (bytes, 0, 0);
}

// Collects note numbers in the order the notes sit in state.notes, so a test can compare the whole
// list, order included, in one assertion.
std::vector<unsigned> numbers (const NotesState& state)
{
    std::vector<unsigned> out;
    for (const auto& note : state.notes)
        out.push_back (note.noteNumber);
    return out;
}
} // namespace

TEST (MidiKernel, ANoteOnWithVelocityZeroEndsTheNoteAndStillResetsTheChannel)
{
    TestKernel kernel;
    // Status 0x92 is a note on for channel 2. The extra modulation controller is sent after it
    // because it only takes effect while the channel has a note, as the channel 3 check in a later
    // test shows.
    send (kernel, 0x92, 60, 100);
    send (kernel, 0xB2, 75, 127); // extra modulation, now that the channel has a note
    send (kernel, 0xB2, 74, 100);
    ASSERT_EQ (kernel.extraModulation[2], 1.0f);

    // A note on with velocity 0 acts as a note off. The note leaves both lists, and channel 2's
    // extra modulation and note-off velocity go back to 0. The timbre captured from controller 74
    // and the last note and channel are kept.
    send (kernel, 0x92, 60, 0);
    EXPECT_TRUE (kernel.notesState.notes.empty());
    EXPECT_TRUE (kernel.notesState.activeNotes.empty());
    EXPECT_EQ (kernel.removedNotes, 1);
    EXPECT_EQ (kernel.extraModulation[2], 0.0f);
    EXPECT_EQ (kernel.noteOffVelocity[2], 0.0f);
    EXPECT_EQ (kernel.timbreAtNoteOn[2], 100.0f / 127.0f);
    EXPECT_EQ (kernel.notesState.lastNoteNumber, 60u);
    EXPECT_EQ (kernel.notesState.lastChannel, 2u);
}

TEST (MidiKernel, NoteOffStoresItsVelocityAndOutOfRangeDataIsIgnored)
{
    TestKernel kernel;
    send (kernel, 0x90, 64, 90);
    // Data above 127 is outside MIDI's 7-bit range. Note 128 and velocity 200 each drop their
    // whole message, leaving only note 64.
    send (kernel, 0x90, 128, 90);
    send (kernel, 0x90, 65, 200);
    EXPECT_EQ (numbers (kernel.notesState), (std::vector<unsigned>{64}));

    // A note off on channel 5 still ends note 64, which began on channel 0, so note offs match by
    // number. Its velocity 127 is stored for channel 5 as 127/127 = 1.
    send (kernel, 0x85, 64, 127);
    EXPECT_TRUE (kernel.notesState.notes.empty());
    EXPECT_EQ (kernel.noteOffVelocity[5], 1.0f);
}

TEST (MidiKernel, TheSustainPedalHoldsReleasedNotesUntilItLifts)
{
    TestKernel kernel;
    send (kernel, 0x90, 60, 100);
    send (kernel, 0x90, 67, 100);
    // Controller 64 at 127 presses the sustain pedal before note 60 is released.
    send (kernel, 0xB0, 64, 127);
    send (kernel, 0x80, 60, 0);

    // While the pedal is down, the released note stays in notes, is flagged released and still
    // counts as active.
    ASSERT_EQ (numbers (kernel.notesState), (std::vector<unsigned>{60, 67}));
    EXPECT_TRUE (kernel.notesState.notes[0].released);
    EXPECT_EQ (kernel.notesState.activeNotes, (std::vector<unsigned>{60, 67})) << "the key is held by the pedal";

    // Lifting the pedal with value 0 removes every note released in the meantime, here only 60.
    send (kernel, 0xB0, 64, 0);
    EXPECT_EQ (numbers (kernel.notesState), (std::vector<unsigned>{67}));
    EXPECT_EQ (kernel.notesState.activeNotes, (std::vector<unsigned>{67}));
}

TEST (MidiKernel, ASecondNoteOnOfTheSameNumberReplacesTheFirst)
{
    TestKernel kernel;
    send (kernel, 0x90, 60, 50);
    // The second note on with the same number replaces the first in place and takes the new
    // velocity, while addedNotes still counts both.
    send (kernel, 0x90, 60, 110);
    ASSERT_EQ (kernel.notesState.notes.size(), 1u);
    EXPECT_EQ (kernel.notesState.notes[0].velocity, 110u);
    EXPECT_EQ (kernel.addedNotes, 2);
}

TEST (MidiKernel, RelativeTimbreMovesFromTheValueAtTheNoteStart)
{
    struct Case
    {
        unsigned char value;
        float timbre;
    };
    // In relative mode the result is twice the change from 64/127. So 127 gives 2 × 63/127, about
    // 0.992. Value 0 would give about -1.008 but is expected at exactly -1.
    for (const auto& c : {Case{64, 0.0f}, Case{127, 2.0f * (1.0f - 64.0f / 127.0f)}, Case{0, -1.0f}})
    {
        TestKernel kernel;
        kernel.relativeTimbre = true;
        // The timbre controller is set to 64 before the note on, so the note starts from 64/127.
        // Timbre reads 0 right after the note on because relative mode measures from that start.
        send (kernel, 0xB1, 74, 64);
        send (kernel, 0x91, 60, 100);
        EXPECT_EQ (kernel.timbre[1], 0.0f);
        send (kernel, 0xB1, 74, c.value);
        EXPECT_FLOAT_EQ (kernel.timbre[1], c.timbre) << "controller value " << int (c.value);
    }

    // Without relative mode the same controller gives the plain value, 127 → 1.
    TestKernel absolute;
    send (absolute, 0xB1, 74, 127);
    EXPECT_EQ (absolute.timbre[1], 1.0f);
}

TEST (MidiKernel, ExpressionControllersMapTheirValuesAndTouchNothingElse)
{
    struct Case
    {
        unsigned char value;
        float bipolar;
    };
    // Controllers 113 and 114 map 0..127 onto -1..1 with 64 at the centre and 32 at -0.5. The
    // checks that follow show that controller 114 sets only yAxis.
    for (const auto& c : {Case{0, -1.0f}, Case{32, -0.5f}, Case{64, 0.0f}, Case{127, 1.0f}})
    {
        TestKernel kernel;
        send (kernel, 0xB0, 114, c.value);
        EXPECT_EQ (kernel.yAxis, c.bipolar);
        EXPECT_EQ (kernel.xAxis, 0.0f);
        EXPECT_EQ (kernel.timbre[0], 0.0f);
        EXPECT_EQ (kernel.lastTimbre[0], 0.0f);

        send (kernel, 0xB0, 113, c.value);
        EXPECT_EQ (kernel.xAxis, c.bipolar);
    }

    TestKernel kernel;
    send (kernel, 0xB3, 1, 127);
    EXPECT_EQ (kernel.modWheel, 1.0f);
    send (kernel, 0xB3, 75, 127);
    EXPECT_EQ (kernel.extraModulation[3], 0.0f) << "no note sounds on the channel";
    // Controller 7, polyphonic aftertouch (0xA3) and program change (0xC3) must leave the mod
    // wheel at the 1 set by controller 1.
    send (kernel, 0xB3, 7, 127);
    send (kernel, 0xA3, 60, 127);
    send (kernel, 0xC3, 5);
    EXPECT_EQ (kernel.modWheel, 1.0f);
}

TEST (MidiKernel, PitchBendIsCoarseOnTheFirstChannelAndFortyEightSemitonesOnTheOthers)
{
    TestKernel kernel;
    // On channel 0 only the high data byte counts: 0x7F gives 1 and 0x40 gives the centre,
    // whatever the low byte is.
    send (kernel, 0xE0, 0x00, 0x7F);
    EXPECT_EQ (kernel.pitchBend, 1.0f);
    send (kernel, 0xE0, 0x7F, 0x40);
    EXPECT_EQ (kernel.pitchBend, 0.0f) << "the low byte is ignored on the first channel";

    // On channels 1..15 both bytes form a 14-bit value around 8192. Low 0x00 with high 0x40 is
    // 8192 → 0, 0x7F with 0x7F is 16383 → about 47.99 semitones (hence EXPECT_NEAR), and 0 with 0
    // is 0 → -48. The global pitchBend stays untouched.
    send (kernel, 0xE1, 0x00, 0x40);
    EXPECT_EQ (kernel.channelPitchBend[1], 0.0f);
    send (kernel, 0xE1, 0x7F, 0x7F);
    EXPECT_NEAR (kernel.channelPitchBend[1], 48.0f, 0.01f);
    send (kernel, 0xEF, 0x00, 0x00);
    EXPECT_EQ (kernel.channelPitchBend[15], -48.0f);
    EXPECT_EQ (kernel.pitchBend, 0.0f);
}

TEST (MidiKernel, ChannelPressureIsSquared)
{
    TestKernel kernel;
    // Pressure 127 gives 1, and 64 gives (64/127)², about 0.254, rather than the linear 0.504.
    send (kernel, 0xD4, 127);
    EXPECT_EQ (kernel.channelPressure[4], 1.0f);
    send (kernel, 0xD4, 64);
    EXPECT_FLOAT_EQ (kernel.channelPressure[4], (64.0f / 127.0f) * (64.0f / 127.0f));
}

TEST (MidiKernel, CurvesBendVelocityAndKeyTrackingAroundTheirFixedPoints)
{
    // bend with amount 0 returns its input unchanged. For each nonzero amount tested, -1, 0 and 1
    // stay fixed, a positive amount pulls 0.5 below itself and a negative one lifts it.
    EXPECT_EQ (NotesState::bend (0.3f, 0.0f), 0.3f);
    for (float c : {-0.9f, -0.3f, 0.4f, 0.9f})
    {
        EXPECT_FLOAT_EQ (NotesState::bend (1.0f, c), 1.0f);
        EXPECT_FLOAT_EQ (NotesState::bend (-1.0f, c), -1.0f);
        EXPECT_EQ (NotesState::bend (0.0f, c), 0.0f);
        EXPECT_EQ (NotesState::bend (0.5f, c) < 0.5f, c > 0.0f) << c;
    }

    TestKernel kernel;
    // A curve this strong would bend velocity 1 towards 0, but the stored velocity is kept at no
    // less than 1.
    kernel.velocityCurveAmount = 0.99f;
    send (kernel, 0x90, 60, 1);
    EXPECT_EQ (kernel.notesState.notes.back().velocity, 1u) << "a bent velocity stays at least 1";

    // Key tracking goes through the same bend: note 120 comes out at 1, and note 90 enters the
    // curve as 0.5.
    kernel.keyTrackCurveAmount = 0.5f;
    send (kernel, 0x90, 120, 100);
    EXPECT_EQ (kernel.notesState.notes.back().keyTrack, 1.0f);
    send (kernel, 0x90, 90, 100);
    EXPECT_FLOAT_EQ (kernel.notesState.notes.back().keyTrack, NotesState::bend (0.5f, 0.5f));
}

TEST (NotesState, NotesKeepTheirAgeOffsetAndValueForTheNotesHeldBefore)
{
    NotesState state;
    float curve = 0.0f;
    state.valueCurve = &curve;
    // Each new note's noteValue is this function of the number of notes held before it, 0.25 per
    // note, so the third note gets 0.5. valueCurve points at a curve amount of 0, which keeps the
    // line straight.
    state.noteValueFunction = [] (int count) { return 0.25f * static_cast<float> (count); };

    // The arguments are number, velocity, channel and offset. Offsets are held within 0..8192, so
    // -5 becomes 0 and 9000 becomes 8192.
    state.addNote (60, 100, 0, -5);
    state.addNote (62, 100, 1, 9000);
    state.addNote (64, 100, 1, 10);

    ASSERT_EQ (state.notes.size(), 3u);
    EXPECT_EQ (state.notes[0].offset, 0);
    EXPECT_EQ (state.notes[1].offset, 8192);
    EXPECT_LT (state.notes[0].order, state.notes[1].order);
    EXPECT_LT (state.notes[1].order, state.notes[2].order);
    EXPECT_EQ (state.notes[2].noteValue, 0.5f);
    EXPECT_EQ (state.notesForChannel (1).size(), 2u);

    // Number 60 at a new offset is added beside the existing 60 instead of replacing it.
    state.addNote (60, 90, 0, 4);
    EXPECT_EQ (state.notes.size(), 4u) << "the same number at another offset is another note";

    // After removeNote for 60, no 60 remains in activeNotes. notesProcessed then clears the
    // changed flag.
    state.removeNote (60, true);
    EXPECT_EQ (state.activeNotes, (std::vector<unsigned>{62, 64}));
    state.notesProcessed();
    EXPECT_FALSE (state.changed);

    // removeAll also lifts the sustain pedal and marks the state changed.
    state.setSustainState (true);
    state.removeAll();
    EXPECT_TRUE (state.notes.empty());
    EXPECT_FALSE (state.sustainOn);
    EXPECT_TRUE (state.changed);
}

TEST (MidiKernel, ABlockClearsTheOutputsAndRunsTheNotesHooksOnceAfterAChange)
{
    TestKernel kernel;
    // Two output channels. Both buffers start filled with 1, so cleared samples show up as 0.
    kernel.init (2, 44100.0);
    std::vector<float> left (128, 1.0f), right (128, 1.0f);
    BufferList outputs;
    outputs.channels[0] = left.data();
    outputs.channels[1] = right.data();
    kernel.setBuffers (&outputs);

    send (kernel, 0x90, 60, 100);
    // 64 frames at offset 32 clear samples 32..95 of each channel and nothing outside them. The
    // notes hook runs once for the pending note on, and the changed flag is reset.
    kernel.process (64, 32, 0);
    EXPECT_EQ (left[31], 1.0f);
    EXPECT_EQ (left[32], 0.0f);
    EXPECT_EQ (right[95], 0.0f);
    EXPECT_EQ (right[96], 1.0f);
    EXPECT_EQ (kernel.notesUpdates, 1);
    EXPECT_FALSE (kernel.notesStateChanged);

    // A second block with no new MIDI leaves notesUpdates at 1.
    kernel.process (64, 0, 0);
    EXPECT_EQ (kernel.notesUpdates, 1);
}

TEST (MidiKernel, SetupAndPanicEmptyTheNotes)
{
    TestKernel kernel;
    send (kernel, 0x90, 60, 100);
    // setup drops the sounding note. midiPanic does the same and raises clearCount by exactly one.
    kernel.setup();
    EXPECT_TRUE (kernel.notesState.notes.empty());

    send (kernel, 0x90, 60, 100);
    const int clears = kernel.clearCount;
    kernel.midiPanic();
    EXPECT_TRUE (kernel.notesState.notes.empty());
    EXPECT_EQ (kernel.clearCount, clears + 1);
}

TEST (FilterDSPKernel, IgnoresMidiAndKeepsItsNotesThroughSetupAndPanic)
{
    TestFilterKernel kernel;
    // A note on, a mod wheel move and a pitch bend all leave the filter kernel untouched, and
    // notesStateChanged stays false.
    send (kernel, 0x90, 60, 100);
    send (kernel, 0xB0, 1, 127);
    send (kernel, 0xE0, 0, 127);
    EXPECT_TRUE (kernel.notesState.notes.empty());
    EXPECT_EQ (kernel.modWheel, 0.0f);
    EXPECT_EQ (kernel.pitchBend, 0.0f);
    EXPECT_FALSE (kernel.notesStateChanged);

    // A note added directly survives both setup and midiPanic, and neither call clears anything.
    kernel.notesState.addNote (60, 100, 0, 0);
    const int clears = kernel.clearCount;
    kernel.setup();
    kernel.midiPanic();
    EXPECT_EQ (kernel.notesState.notes.size(), 1u);
    EXPECT_EQ (kernel.clearCount, clears);
}

TEST (FilterDSPKernel, KeepsTheBusChannelListsOfTheBlock)
{
    TestFilterKernel kernel;
    BufferList in, out;
    // The bus lists are stored as given, order included, even with one BufferList on both sides.
    kernel.setBuffers ({&in}, {&out, &in});
    EXPECT_EQ (kernel.busInputs, (std::vector<BufferList*>{&in}));
    EXPECT_EQ (kernel.busOutputs, (std::vector<BufferList*>{&out, &in}));
}
