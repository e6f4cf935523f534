/*
 * Hands incoming MIDI to the kernel through PluginProcessor, echoes notes and wheel moves to an
 * optional on-screen keyboard, and turns the kernel's outgoing events into host MIDI. For each
 * slice of a block, PluginProcessor calls handleMidiMessages and then process; checkOutMidiEvents
 * runs once after the whole block. With hasAudioOutput false, as here, process only runs the
 * kernel; a subclass returning true gets the main output's channels wired into outputChannelList
 * first.
 */
#include "MidiProcessor.h"

#include "Instrument/MidiKernel.h"

MidiProcessor::MidiProcessor (MidiKernel* kernelToUse, std::string product, PresetManager* presets,
                              const BusesProperties& buses, OnlineFetch::Timeouts onlineTimeouts)
    : PluginProcessor (kernelToUse, std::move (product), presets, buses, onlineTimeouts)
{
}

void MidiProcessor::xAxisValueChanged (float) {}

void MidiProcessor::yAxisValueChanged (float) {}

bool MidiProcessor::hasAudioOutput()
{
    return false;
}

bool MidiProcessor::supportsMPE() const
{
    return true;
}

bool MidiProcessor::hasKeyboard()
{
    return true;
}

MidiKernel& MidiProcessor::midiKernel()
{
    return static_cast<MidiKernel&> (*kernel);
}

void MidiProcessor::handleMidiMessages (const std::vector<juce::MidiMessage>& messages)
{
    PluginProcessor::handleMidiMessages (messages);
    // The base call above has already passed every message to the kernel, so only the echo to the
    // keyboard is skipped.
    if (! hasKeyboard() || keyboardListener == nullptr)
        return;

    for (const auto& message : messages)
    {
        // isNoteOn(false) ignores a note-on with velocity 0, and isNoteOff(true) counts it as a
        // note-off, so such a message is reported as a release.
        if (message.isNoteOn (false))
            keyboardListener->noteOn (message.getNoteNumber(), false);
        else if (message.isNoteOff (true))
            keyboardListener->noteOff (message.getNoteNumber(), false);
        else if (message.isPitchWheel() && message.getChannel() == 1)
            keyboardListener->pitchWheel (static_cast<float> (message.getPitchWheelValue()) / 16383.0f);
        else if (message.isController() && message.getChannel() == 1 && message.getControllerNumber() == 1)
            keyboardListener->modulationWheel (static_cast<float> (message.getControllerValue()) / 127.0f);
        else if (message.isController() && message.getControllerNumber() == 113)
            xAxisValueChanged (static_cast<float> (message.getControllerValue()) / 127.0f * 2.0f - 1.0f);
        else if (message.isController() && message.getControllerNumber() == 114)
            yAxisValueChanged (static_cast<float> (message.getControllerValue()) / 127.0f * 2.0f - 1.0f);
    }
}

void MidiProcessor::process (juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset)
{
    if (hasAudioOutput())
    {
        // A mono output fills only the first entry; the second is null, so no pointer from an
        // earlier layout survives.
        const int count = getMainBusNumOutputChannels();
        for (int i = 0; i < 2; ++i)
            outputChannelList.channels[i] =
                i < count ? buffer.getWritePointer (getChannelIndexInProcessBlockBuffer (false, 0, i)) : nullptr;
        midiKernel().setBuffers (&outputChannelList);
    }
    midiKernel().process (frames, offset, 0);
}

void MidiProcessor::midiPanic()
{
    PluginProcessor::midiPanic();
    if (keyboardListener == nullptr)
        return;
    // Turns off all 128 note numbers so no key stays lit on the on-screen keyboard.
    for (int note = 0; note < 128; ++note)
        keyboardListener->noteOff (note, false);
}

void MidiProcessor::checkOutMidiEvents (juce::MidiBuffer& midiMessages)
{
    auto& events = midiKernel().outgoingEvents;
    for (const auto& event : events)
    {
        // Only two- and three-byte messages are forwarded; events whose status byte implies any
        // other length are dropped.
        const auto bytes = juce::MidiMessage::getMessageLengthFromFirstByte (event.status);
        const auto position = static_cast<int> (event.position);
        if (bytes == 3)
            midiMessages.addEvent (juce::MidiMessage (event.status, event.data1, event.data2), position);
        else if (bytes == 2)
            midiMessages.addEvent (juce::MidiMessage (event.status, event.data1), position);
    }
    // Cleared so the next block does not send the same events again.
    events.clear();

    if (! hasKeyboard() || keyboardListener == nullptr)
        return;
    // Runs over the whole host buffer, which processBlock clears before filling it, so these are
    // the kernel's own notes, reported with fromKernel true.
    for (const auto metadata : midiMessages)
    {
        const auto message = metadata.getMessage();
        if (message.isNoteOn (false))
            keyboardListener->noteOn (message.getNoteNumber(), true);
        else if (message.isNoteOff (true))
            keyboardListener->noteOff (message.getNoteNumber(), true);
    }
}
