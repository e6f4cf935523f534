#pragma once

#include "Preset/PresetManager.h"
#include "Preset/PresetManagerDelegate.h"
#include "Processors/AppProperties.h"
#include "Processors/OnlineFetch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DSPKernel;

/** The host-facing processor of a product: it exposes every host parameter of the kernel's list through a
    parameter tree, forwards each change to the kernel, saves and restores the host state, offers undo, redo and
    randomize to the editor, sends queued values and the kernel's latency to the host from a 60 Hz timer, and lets
    the preset library replace the state and store favourites. Derived classes add the audio path (process).

    Threads: construction, the timer, undo, redo, randomize, preset and state operations run on the message
    thread; processBlock runs on the audio thread, where nothing allocates, locks or does I/O once prepareToPlay
    has run; parameterChanged runs on whichever thread changed the parameter. The online fetch runs on a thread
    of its own and hands its two texts over through getLatestVersion and getNoticeLink.
*/
class PluginProcessor : public juce::AudioProcessor,
                        public PresetManagerDelegate,
                        private juce::AudioProcessorValueTreeState::Listener,
                        private juce::Timer
{
public:
    /** The most frames the kernel processes in one call; longer host blocks are cut into pieces. */
    static constexpr int maxSliceFrames = 4096;

    /** One slice of a host block, between two note events, with the MIDI handed to the kernel before it. */
    struct MidiEventBlock
    {
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        std::vector<juce::MidiMessage> messages;
    };

    struct EditorSize
    {
        bool known = false;
        float width = -1.0f;
        float height = -1.0f;
    };

    /** Takes ownership of kernel and presets; the online fetch waits as long as onlineTimeouts allow (a test gives
        timeouts no test reaches, so that only a cancel ends a request). Allocates. */
    PluginProcessor (DSPKernel* dspKernel, std::string product, PresetManager* presets, const BusesProperties& buses,
                     OnlineFetch::Timeouts onlineTimeouts = OnlineFetch::defaultTimeouts);
    ~PluginProcessor() override;

    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    double getTailLengthSeconds() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    bool hasEditor() const override;
    /** Prepares the kernel for the rate and the main output's channels, reports its latency for the current
        settings, and runs the preset library's pending re-sort here, so the audio thread never reads the
        favourites file. Message thread; allocates. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    /** Audio thread, with subnormals flushed to zero: transport, then slices of at most maxSliceFrames between note
        events. The kernel's latency reaches the host from the message thread (prepareToPlay and the timer). */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Restores a saved state. The data is outside input: a state of another type is ignored; a value that is
        not a finite number, and a parameter the state does not name, take the parameter's default (the same state
        always opens the same way); every other value is clamped to its parameter's range. */
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** The XML of a saved state's bytes (the framework's binary XML), read by the reader for outside input; null
        when they hold none. Any thread but the audio thread. */
    static std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);
    /** The tree to restore from xml: one "PARAM" child per host parameter (see setStateInformation). Changes
        nothing. Message thread. */
    juce::ValueTree sanitisedState (const juce::XmlElement& xml) const;

    virtual bool hasKeyboard();
    /** Message thread: new values for the kernel's randomizable parameters, in one undo transaction. */
    virtual void randomize();
    void replaceTreeState (juce::ValueTree state) override;
    void saveFavoritePresets (juce::String text) override;
    void retrieveFavoritePresets() override;
    ParameterList* getParameters() override;
    juce::ValueTree getCurrentTreeState() override;
    /** Audio thread: hands each message to the kernel. */
    virtual void handleMidiMessages (const std::vector<juce::MidiMessage>& messages);
    /** Audio thread: runs the kernel on frames from offset of buffer, which is at most maxSliceFrames long. */
    virtual void process (juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset) = 0;
    virtual void midiPanic();
    /** Audio thread: adds the MIDI the kernel produced. */
    virtual void checkOutMidiEvents (juce::MidiBuffer& midiMessages);

    /** The plain value of the host parameter named after the kernel parameter index; throws std::out_of_range
        for an index outside the list. */
    float getParameterValue (int index);
    /** Queues value for the host parameter of index, sent by the timer as one gesture. Message thread. */
    void setParameterValue (int index, float value);
    /** Whether id names the parameter of index; false for an index outside the list. Any thread. */
    bool idMatchesParameter (const juce::String& id, int index) noexcept;
    /** The kernel, alive as long as the processor: the editor's widgets read its feedback values. */
    DSPKernel* getKernel() const noexcept { return kernel.get(); }
    /** Message thread: take back or bring back one step, after recording the values still waiting for the
        tree's timer. */
    void undo();
    void redo();

    /** The latest version the service announced, or empty. Any thread but the audio thread. */
    juce::String getLatestVersion() const;
    /** The help address the service announced, or empty. Any thread but the audio thread. */
    juce::String getNoticeLink() const;
    /** Background thread: asks the service for the two texts and keeps the well-formed ones. */
    void retrieveOnlineData();

protected:
    std::unique_ptr<DSPKernel> kernel;

public:
    juce::UndoManager undoManager{30000, 30};
    juce::AudioProcessorValueTreeState treeState;
    std::unique_ptr<PresetManager> presetManager;
    const std::string productIdentifier;
    int currentPage = 0;
    EditorSize editorSize;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;
    /** Copies the host's position into the kernel. */
    void checkTransport();
    /** Cuts a piece of at most maxSliceFrames at its note events and runs each slice with its MIDI. */
    void processPiece (juce::AudioBuffer<float>& piece, const juce::MidiBuffer& midiMessages, int pieceStart);
    mutable std::mutex onlineTextsLock;
    juce::String noticeLink;
    juce::String latestVersion;
    std::map<std::string, float> pendingParameterValues;
    AppProperties appProperties;
    OnlineFetch onlineFetch;
    std::vector<std::future<void>> backgroundTasks;
    double midiTimeOrigin = 0.0;

    /** Reused every block so slicing never allocates (their messages reserved when the processor accepts MIDI);
        a block with more note events merges its last ones. */
    std::vector<MidiEventBlock> slices;
    juce::MidiBuffer outgoingMidi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
