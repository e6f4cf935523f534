/*
 * Puts a recording kernel behind the real EffectProcessor so that tests can see each kernel call
 * the processor makes. RecordingKernel first runs the base kernel, then records the first 64 calls
 * that have frames into a fixed array, and on bus 0 it writes output that carries the call's
 * index. TestEffectProcessor hands a new RecordingKernel and a PresetManager to the base, with
 * input and output in the same layout, and recorder() gives the tests that kernel back. The
 * online-fetch timeouts can be passed in, so that tests can run against a local server.
 */
#pragma once

#include "Processors/EffectProcessor.h"
#include "dsp/TestKernel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** The small test kernel as an effect: output = input × Gain + the call's index, so every call and its samples
    can be seen; each call's frames, offset, channel pointers and transport are recorded (without allocating). */
class RecordingKernel : public test_kernel::TestFilterKernel
{
public:
    /* One recorded kernel call. The pointers are the first two channels of the input of bus 0 and
       of the output of the called bus, and they are null where no such buffer existed. */
    struct Call
    {
        unsigned long frames = 0;
        unsigned long offset = 0;
        long bus = 0;
        const float* input[2] = {};
        float* output[2] = {};
        double samplePosition = 0.0;
        double ppqPosition = 0.0;
        double tempo = 0.0;
        bool playing = false;
    };

    static constexpr std::size_t maxCalls = 64;

    void process (unsigned long frames, unsigned long offset, long bus) override
    {
        /* The base kernel runs first, even for zero frames. Calls with no frames then return
           before they are recorded or counted. */
        test_kernel::TestFilterKernel::process (frames, offset, bus);
        if (frames == 0)
            return;

        /* Input always comes from bus 0, while output comes from the bus the call names; either
           one is null when the kernel has no such buffer. */
        const auto* in = busInputs.empty() ? nullptr : busInputs[0];
        auto* out =
            busOutputs.size() > static_cast<std::size_t> (bus) ? busOutputs[static_cast<std::size_t> (bus)] : nullptr;
        /* Calls past maxCalls are not recorded but are still counted and marked, so the 70th call
           writes mark 69 while calls holds only the first 64. */
        if (callCount < maxCalls)
        {
            auto& call = calls[callCount];
            call = Call{frames, offset, bus};
            for (int c = 0; c < 2; ++c)
            {
                call.input[c] = in != nullptr ? in->channels[c] : nullptr;
                call.output[c] = out != nullptr ? out->channels[c] : nullptr;
            }
            call.samplePosition = transportState.samplePosition;
            call.ppqPosition = musicalContext.ppqPosition;
            call.tempo = musicalContext.tempo;
            call.playing = transportState.playing;
        }
        /* The count is read before it is incremented, so the first call with frames adds 0 and the
           second adds 1. */
        const float mark = static_cast<float> (callCount++);

        /* Calls on other buses, or with a missing buffer, are recorded but write no output. */
        if (bus != 0 || in == nullptr || out == nullptr)
            return;
        /* Gain is read as a percent: a value of 50 gives a factor of 0.5. */
        const float gain = getParameter (test_kernel::gainId) * 0.01f;
        /* Indices are absolute within the buffer. With offset 128 and 64 frames, samples 128 to
           191 are written, and samples outside that range keep what they held. The loop stops at
           two channels, the count that Call records. */
        for (int c = 0; c < channels && c < 2; ++c)
            if (in->channels[c] != nullptr && out->channels[c] != nullptr)
                for (unsigned long i = offset; i < offset + frames; ++i)
                    out->channels[c][i] = in->channels[c][i] * gain + mark;
    }

    /* Atomic, so that a test can change the reported latency from its own thread while the
       processor reads it. */
    int getLatency() override { return latency.load(); }

    std::array<Call, maxCalls> calls{};
    std::size_t callCount = 0;
    std::atomic<int> latency{0};
};

/** An effect processor over the recording kernel, without factory presets. */
class TestEffectProcessor : public EffectProcessor
{
public:
    /* Uses the fetch's default timeouts and otherwise builds the same processor as the constructor
       below. */
    explicit TestEffectProcessor (const juce::AudioChannelSet& layout = juce::AudioChannelSet::stereo())
        : TestEffectProcessor (OnlineFetch::defaultTimeouts, layout)
    {
    }

    /** With other timeouts for the online fetch (see PluginProcessor). */
    explicit TestEffectProcessor (OnlineFetch::Timeouts onlineTimeouts,
                                  const juce::AudioChannelSet& layout = juce::AudioChannelSet::stereo())
        : EffectProcessor (new RecordingKernel(), "testproduct", new PresetManager(),
                           BusesProperties().withInput ("Input", layout, true).withOutput ("Output", layout, true),
                           onlineTimeouts)
    {
    }

    juce::AudioProcessorEditor* createEditor() override { return new juce::GenericAudioProcessorEditor (*this); }

    /* Relies on kernel being the RecordingKernel passed to the base constructor. */
    RecordingKernel& recorder() { return static_cast<RecordingKernel&> (*kernel); }
};
