/*
 * Turns incoming MIDI bytes into the kernel's notes and controller fields, calling an empty
 * virtual hook after each change so a derived kernel can react. Note messages and the sustain
 * pedal only set notesStateChanged. For bus 0, process then runs the note, channel pitch bend,
 * pressure and timbre hooks once and clears the flag. setup, midiPanic and handleMIDIEvent do
 * nothing when acceptsMidi returns false. The constructor points the notes state at this kernel's
 * curve amounts, which addNote reads for each new note.
 */
#include "MidiKernel.h"

#include "../Common/Math/SignalProcessing.h"
#include "BufferList.h"

#include <algorithm>

namespace
{
constexpr unsigned char noteOff = 0x80;
constexpr unsigned char noteOn = 0x90;
constexpr unsigned char controller = 0xB0;
constexpr unsigned char channelPressureMessage = 0xD0;
constexpr unsigned char pitchBendMessage = 0xE0;

constexpr unsigned char modWheelController = 1;
constexpr unsigned char sustainController = 64;
constexpr unsigned char timbreController = 74;
constexpr unsigned char extraModulationController = 75;
constexpr unsigned char xAxisController = 113;
constexpr unsigned char yAxisController = 114;

constexpr float channelPitchBendRange = 48.0f;

// Maps 0..127 onto 0..1, so 64 gives about 0.504.
float unipolar (unsigned char v) noexcept
{
    return static_cast<float> (v) / 127.0f;
}

/** -1..1 with 64 at 0 exactly. */
float bipolar (unsigned char v) noexcept
{
    // The lower half is divided by 64 and the upper by 63, so 0 gives -1 and 127 gives 1; 96 gives
    // about 0.508.
    const float centred = static_cast<float> (v) - 64.0f;
    return v >= 64 ? centred / 63.0f : centred / 64.0f;
}
} // namespace

MidiKernel::MidiKernel()
{
    notesState.keyTrackCurve = &keyTrackCurveAmount;
    notesState.valueCurve = &valueCurveAmount;
}

void MidiKernel::setup()
{
    if (! acceptsMidi())
        return;
    notesState.removeAll();
    notesStateChanged = true;
}

void MidiKernel::midiPanic()
{
    if (! acceptsMidi())
        return;
    notesState.removeAll();
    notesStateChanged = true;
    clear();
}

void MidiKernel::process (unsigned long frames, unsigned long offset, long bus)
{
    if (frames == 0)
        return;
    DSPKernel::process (frames, offset, bus);

    // std::min keeps the index within BufferList's two pointers, a null channel is skipped, and
    // only the block's range from offset is zeroed.
    if (outputBuffers != nullptr)
        for (int c = 0; c < std::min (channels, 2); ++c)
            if (float* channel = outputBuffers->channels[c])
                SignalProcessing::clear (channel + offset, frames);

    // Restricting the hooks to bus 0 runs them once per block even when process is called per bus;
    // clearing the flag last lets the next change trigger them again.
    if (bus == 0 && acceptsMidi() && notesStateChanged)
    {
        checkNotesStateUpdate();
        updateChannelPitchBendState();
        updateChannelPressureState();
        updateMPETimbreState();
        notesStateChanged = false;
    }
}

void MidiKernel::handleMIDIEvent (unsigned char* bytes, std::int64_t time, std::int64_t)
{
    if (! acceptsMidi())
        return;

    const unsigned char type = bytes[0] & 0xF0;
    const unsigned ch = bytes[0] & 0x0F;

    switch (type)
    {
    case noteOff:
    {
        const unsigned char note = bytes[1], velocity = bytes[2];
        // Data bytes of 128 or more carry the status bit, so the message is dropped.
        if (note >= 128 || velocity >= 128)
            return;
        // Not forced, so while the pedal is down the note is only marked released.
        notesState.removeNote (note, false);
        didRemoveNote (time);
        notesStateChanged = true;
        noteOffVelocity[ch] = unipolar (velocity);
        updateNoteOffVelocity();
        break;
    }
    case noteOn:
    {
        // A new note resets the channel's expression, whatever its data.
        extraModulation[ch] = 0.0f;
        updateChannelExtraModulationState();
        noteOffVelocity[ch] = 0.0f;
        updateNoteOffVelocity();
        // The last raw timbre becomes the reference that relative timbre is measured from.
        timbreAtNoteOn[ch] = lastTimbre[ch];
        if (relativeTimbre)
            timbre[ch] = 0.0f;
        updateMPETimbreState();

        const unsigned char note = bytes[1], velocity = bytes[2];
        if (note >= 128 || velocity >= 128)
            return;
        if (velocity > 0)
        {
            float v = velocity;
            if (velocityCurveAmount != 0.0f)
                v = std::max (1.0f, 127.0f * NotesState::bend (unipolar (velocity), velocityCurveAmount));
            notesState.addNote (note, static_cast<unsigned> (v), ch, 0);
            didAddNote (time);
        }
        else
        {
            notesState.removeNote (note, false);
            didRemoveNote (time);
        }
        notesStateChanged = true;
        break;
    }
    case controller:
    {
        const unsigned char v = bytes[2];
        switch (bytes[1])
        {
        case modWheelController:
            modWheel = unipolar (v);
            updateModWheelState();
            break;
        case sustainController:
            // Values 64..127 hold the pedal.
            notesState.setSustainState (unipolar (v) > 0.5f);
            notesStateChanged = true;
            break;
        case timbreController:
            lastTimbre[ch] = unipolar (v);
            // Relative mode doubles the change since note-on: a note started at 0.2 and now at 0.5
            // gives 0.6, now at 0.9 gives 1.4, clamped to 1.
            timbre[ch] =
                relativeTimbre ? std::clamp (2.0f * (unipolar (v) - timbreAtNoteOn[ch]), -1.0f, 1.0f) : unipolar (v);
            updateMPETimbreState();
            break;
        case extraModulationController:
            // Ignored on a channel without notes; a note-on resets it to 0 anyway.
            if (notesState.hasNotesOnChannel (ch))
            {
                extraModulation[ch] = bipolar (v);
                updateChannelExtraModulationState();
            }
            break;
        case xAxisController:
            xAxis = bipolar (v);
            updateXAxisState();
            break;
        case yAxisController:
            yAxis = bipolar (v);
            updateYAxisState();
            break;
        default:
            break;
        }
        break;
    }
    case channelPressureMessage:
    {
        const float pressure = unipolar (bytes[1]);
        // Squared, so half pressure counts for a quarter: 64 gives about 0.254.
        channelPressure[ch] = pressure * pressure;
        updateChannelPressureState();
        break;
    }
    case pitchBendMessage:
    {
        // Channel 0 reads only the high byte through bipolar; other channels combine both bytes
        // into 0..16383 and scale to plus or minus 48 semitones, so 8192 gives 0 and 16383 about
        // 47.99.
        if (ch == 0)
        {
            pitchBend = bipolar (bytes[2]);
            updatePitchBendState();
        }
        else
        {
            const float w = static_cast<float> (bytes[2] * 128 + bytes[1]);
            channelPitchBend[ch] = (w / 16384.0f - 0.5f) * 2.0f * channelPitchBendRange;
            updateChannelPitchBendState();
        }
        break;
    }
    default:
        break;
    }
}

// The hooks do nothing here; a derived kernel overrides those it needs.
void MidiKernel::didAddNote (std::int64_t) {}
void MidiKernel::didRemoveNote (std::int64_t) {}
void MidiKernel::updateNoteOffVelocity() {}
void MidiKernel::updatePitchBendState() {}
void MidiKernel::updateChannelPitchBendState() {}
void MidiKernel::updateMPETimbreState() {}
void MidiKernel::updateChannelPressureState() {}
void MidiKernel::updateChannelExtraModulationState() {}
void MidiKernel::updateModWheelState() {}
void MidiKernel::updateXAxisState() {}
void MidiKernel::updateYAxisState() {}
void MidiKernel::checkNotesStateUpdate() {}

bool MidiKernel::acceptsMidi()
{
    return true;
}

void MidiKernel::setBuffers (BufferList* outputs)
{
    outputBuffers = outputs;
}

void MidiKernel::updateNotesState()
{
    notesStateChanged = true;
}
