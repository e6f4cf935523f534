#pragma once

#include "PluginProcessor.h"

#include "Instrument/BufferList.h"

class MidiKernel;

/** The processor of a kernel driven by notes: it hands the kernel its MIDI, tells an optional on-screen keyboard
    about notes and wheels, and sends the kernel's outgoing MIDI to the host.

    Threads: as PluginProcessor; the audio-thread operations never allocate as long as the kernel produces no
    more outgoing MIDI than the buffer reserved at construction holds.
*/
class MidiProcessor : public PluginProcessor
{
public:
    /** Told about notes and wheel movements for an on-screen keyboard. */
    class KeyboardListener
    {
    public:
        virtual ~KeyboardListener() = default;
        virtual void noteOn (int noteNumber, bool fromKernel) = 0;
        virtual void noteOff (int noteNumber, bool fromKernel) = 0;
        /** 0..1. */
        virtual void pitchWheel (float value) = 0;
        /** 0..1. */
        virtual void modulationWheel (float value) = 0;
    };

    /** Takes ownership of kernel and presets. Allocates. */
    MidiProcessor (MidiKernel* midiKernel, std::string product, PresetManager* presets, const BusesProperties& buses,
                   OnlineFetch::Timeouts onlineTimeouts = OnlineFetch::defaultTimeouts);

    virtual void xAxisValueChanged (float value);
    virtual void yAxisValueChanged (float value);
    virtual bool hasAudioOutput();

    bool supportsMPE() const override;
    bool hasKeyboard() override;
    void handleMidiMessages (const std::vector<juce::MidiMessage>& messages) override;
    void process (juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset) override;
    void midiPanic() override;
    void checkOutMidiEvents (juce::MidiBuffer& midiMessages) override;

    /** Not owned; null unless a product sets one. */
    KeyboardListener* keyboardListener = nullptr;

protected:
    MidiKernel& midiKernel();

private:
    /** The main output's channels for a kernel with audio output; made here so the audio thread never does. */
    BufferList outputChannelList;
};
