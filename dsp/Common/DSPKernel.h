#pragma once

#include "Math/Random.h"
#include "Parameters/ParameterElement.h"
#include "TransportState.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct BufferList;
class Parameter;
class ParameterBufferList;
class ParameterList;

/** The audio engine the plug-in processor drives block by block: it owns the product's parameter list, turns
    parameter changes into ramps, keeps the host's transport, and keeps per-parameter feedback values and
    modulated flags that the editor polls.

    A derived kernel calls allocParameters first in its constructor and initParameters last; the processor then
    calls init and setup in its prepare step, and process once per output bus per block.

    Threads: setParameter and startRamp run on whichever thread changes the parameter (a ramped parameter's ramp
    is handed to the audio thread, which starts it in its next process); requestClear and randomize on the
    message thread; process and fillModulationFeedbacks on the audio thread, where nothing locks or allocates.
    The feedback values and modulated flags are shared with the editor through SharedValue.
*/
class DSPKernel
{
public:
    DSPKernel();
    virtual ~DSPKernel();

    DSPKernel (const DSPKernel&) = delete;
    DSPKernel& operator= (const DSPKernel&) = delete;

    /** Resets every DSP unit's state. */
    virtual void clear() = 0;
    /** Lets a product adjust a value randomize drew, given the values drawn so far by id. */
    virtual float getFineTunedRandomize (const std::map<int, float>& drawn, int id, float value);
    /** The name of the parameter a modulation destination of this name modulates. */
    virtual std::string destinationNameToParameter (const std::string& name);
    /** Called after init, outside the audio callback. */
    virtual void setup();
    virtual void midiPanic();
    /** Audio thread: runs a pending clear and, for bus 0, starts the ramps other threads asked for. */
    virtual void process (unsigned long frames, unsigned long offset, long bus);
    virtual void handleMIDIEvent (unsigned char* bytes, std::int64_t time, std::int64_t position);
    /** Applies a NotRamped parameter at once, on the thread that set it. */
    virtual void updateParameter (unsigned long id, float value) = 0;
    virtual int getLatency();
    /** Any thread: moves the parameter to value (user domain) over at least the kernel's ramp length, or sets a
        NotRamped parameter at once. An id outside the list does nothing. */
    virtual void startRamp (unsigned long id, float value, unsigned long samples);

    /** Takes ownership of list, makes the feedback storage and resolves the modulation destinations; when
        buffers is given, also makes its entry for every id, so the audio thread never has to. Aborts on a slot
        without parameter. Call first in the derived constructor. Allocates. */
    void allocParameters (ParameterList* list, ParameterBufferList* buffers = nullptr);
    /** Sets every parameter to its default without a ramp. Call last in the derived constructor. */
    void initParameters();
    /** From the prepare step, before setup: reseeds the random sources and derives the ramp length. Aborts
        unless allocParameters and initParameters ran. */
    void init (int channelCount, double newSampleRate);

    void setParameter (unsigned long id, float value);
    /** The parameter's target in the user domain (not the momentary ramped value); 0 for an unknown id. */
    float getParameter (unsigned long id);
    ParameterList* getParameters() { return parameters.get(); }
    /** Any thread: the next process clears. */
    void requestClear();
    /** Forgets pending ramp requests. Not while the audio thread runs. */
    void reset();
    /** Message thread: new user values for every parameter that may be randomized (nothing is set here) and a
        clear at the next block. Allocates. */
    std::vector<std::pair<Parameter*, float>> randomize();
    /** Audio thread, after each block: writes the elements' modulated values into their feedback values and
        flags the parameters some destination selector points at. Nothing while feedbacksEnabled is false. */
    void fillModulationFeedbacks (ParameterBufferList* buffers, const std::vector<ParameterElement>& elements);

    /** The audio thread's random source, for the product's units; reseeded by init. */
    Random& getRandom() noexcept { return random; }
    /** The message thread's random source, drawn by randomize; reseeded by init. */
    Random& getRandomizeRandom() noexcept { return randomizeRandom; }

    MusicalContextStruct musicalContext;
    TransportStateStruct transportState;
    /** The output channels of the current block for a MIDI kernel. */
    BufferList* outputBuffers = nullptr;
    float inverseNyquist = 0.0f;
    float nyquist = 0.0f;
    /** Samples of a parameter ramp: one less than 20 ms at the common rates. */
    std::uint64_t rampLength = 0;
    double sampleRate = 44100.0;
    int channels = 2;
    /** By id: valueCount floats for a parameter that has feedback values, else null. */
    std::vector<float*> feedbackValues;
    /** By id: whether the value shown for the parameter is currently modulated. */
    std::vector<bool*> modulatedFlags;
    /** Set while an editor exists. */
    std::atomic<bool> feedbacksEnabled{true};
    std::unique_ptr<ParameterList> parameters;
    bool parametersAlloc = false;
    bool parametersInit = false;
    std::atomic<bool> clearRequested{false};

private:
    /** getParameter's value of a parameter already found. */
    float currentValue (Parameter& p) const;
    Random random;
    Random randomizeRandom;
    /** The DSP parameters with a destination group, in add order (made by allocParameters). */
    std::vector<Parameter*> selectorParameters;
    /** By id (made by allocParameters): a host parameter's feedback value and modulated flag when it has a
        feedback value (else no parameter), and the last modulated value the feedback step converted with what it
        showed for it. */
    struct FeedbackSlot
    {
        const Parameter* parameter = nullptr;
        float* value = nullptr;
        bool* modulated = nullptr;
        std::uint32_t sourceBits = 0;
        float shown = 0.0f;
        bool known = false;
    };
    std::vector<FeedbackSlot> feedbackSlots;
};
