#pragma once

#include "../Common/DSPKernel.h"
#include "MidiEvent.h"
#include "NotesState.h"

#include <array>
#include <vector>

/** A kernel with the state an instrument takes from MIDI: the sounding notes (with sustain), pitch bend,
    modulation wheel, two expression axes and, per channel, pressure, pitch bend, timbre and an extra
    modulation for MPE controllers. Each change calls a hook that a product's kernel may override.

    Threads: handleMIDIEvent and process run on the audio thread and never allocate.
*/
class MidiKernel : public DSPKernel
{
public:
    static constexpr int channelCount = 16;

    MidiKernel();

    /** Empties the notes, when MIDI is accepted. */
    void setup() override;
    /** Empties the notes and clears the units, when MIDI is accepted. */
    void midiPanic() override;
    /** The base step, then silence in the output channels, then the notes hooks for bus 0 after a change. */
    void process (unsigned long frames, unsigned long offset, long bus) override;
    /** Applies one MIDI message (nothing when MIDI is not accepted). */
    void handleMIDIEvent (unsigned char* bytes, std::int64_t time, std::int64_t position) override;

    virtual void didAddNote (std::int64_t time);
    virtual void didRemoveNote (std::int64_t time);
    virtual void updateNoteOffVelocity();
    virtual void updatePitchBendState();
    virtual void updateChannelPitchBendState();
    virtual void updateMPETimbreState();
    virtual void updateChannelPressureState();
    virtual void updateChannelExtraModulationState();
    virtual void updateModWheelState();
    virtual void updateXAxisState();
    virtual void updateYAxisState();
    virtual void checkNotesStateUpdate();
    virtual bool acceptsMidi();

    /** The channels that process clears. */
    void setBuffers (BufferList* outputs);
    void updateNotesState();

    NotesState notesState;
    /** -1..1, from channel 1. */
    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    /** -1..1. */
    float xAxis = 0.0f;
    float yAxis = 0.0f;
    bool notesStateChanged = false;
    std::array<float, channelCount> noteOffVelocity{};
    /** Semitones. */
    std::array<float, channelCount> channelPitchBend{};
    std::array<float, channelCount> channelPressure{};
    /** 0..1, or -1..1 relative to the note's start when relativeTimbre is set. */
    std::array<float, channelCount> timbre{};
    /** -1..1. */
    std::array<float, channelCount> extraModulation{};
    float keyTrackCurveAmount = 0.0f;
    float velocityCurveAmount = 0.0f;
    float valueCurveAmount = 0.0f;
    bool relativeTimbre = false;
    /** The channel's raw timbre when its last note started. */
    std::array<float, channelCount> timbreAtNoteOn{};
    /** The channel's last raw timbre, 0..1. */
    std::array<float, channelCount> lastTimbre{};
    /** MIDI the kernel hands to the host; emptied by the processor after every block. */
    std::vector<MidiEvent> outgoingEvents;
};
