#pragma once

#include "ControlWidgetTestSupport.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterUI.h"
#include "UI/Controls/Sample/SampleViewContainer.h"
#include "UI/Controls/Sample/SampleViewDelegate.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>
#include <vector>

/** A processor whose tree holds a sampler's eight parameters (with an undo manager), as a sample editor binds to
    them: reverse, gain (dB), start, end and loop start (percent), play mode (0 to 2), loop, crossfade (percent). */
class SamplerProcessor : public SilentProcessor
{
public:
    SamplerProcessor() : tree (*this, &undoManager, "Parameters", layout()) {}

    const juce::String getName() const override { return "Sampler"; }

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState tree;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        const auto percent = [&parameters] (const char* id, float defaultValue)
        {
            parameters.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID (id, 1), id, juce::NormalisableRange<float> (0.0f, 100.0f), defaultValue));
        };
        parameters.add (
            std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("Reverse", 1), "Reverse", false));
        parameters.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID ("Gain", 1), "Gain", juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f));
        percent ("Start", 0.0f);
        percent ("End", 100.0f);
        percent ("LoopStart", 0.0f);
        parameters.add (
            std::make_unique<juce::AudioParameterInt> (juce::ParameterID ("PlayMode", 1), "PlayMode", 0, 2, 0));
        parameters.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("Loop", 1), "Loop", false));
        percent ("Crossfade", 0.0f);
        return parameters;
    }
};

/** The DSP side of the sampler's eight parameters, in the order a sample editor takes them. */
struct SamplerParameters
{
    std::vector<Parameter*> list() { return {&reverse, &gain, &start, &end, &loopStart, &playMode, &loop, &crossfade}; }

    ParameterUI display{0, "SampleDisplay"};
    Parameter reverse{1, "Reverse", 0.0f, 1.0f, 0.0f, ParameterUnit::OnOff, {}, 1.0f};
    Parameter gain{2, "Gain", -24.0f, 24.0f, 0.0f, ParameterUnit::Decibels, {}, 1.0f};
    Parameter start{3, "Start", 0.0f, 100.0f, 0.0f, ParameterUnit::Percent, {}, 1.0f};
    Parameter end{4, "End", 0.0f, 100.0f, 100.0f, ParameterUnit::Percent, {}, 1.0f};
    Parameter loopStart{5, "LoopStart", 0.0f, 100.0f, 0.0f, ParameterUnit::Percent, {}, 1.0f};
    Parameter playMode{6, "PlayMode", 0.0f, 2.0f, 0.0f, ParameterUnit::Integer, {}, 1.0f};
    Parameter loop{7, "Loop", 0.0f, 1.0f, 0.0f, ParameterUnit::OnOff, {}, 1.0f};
    Parameter crossfade{8, "Crossfade", 0.0f, 100.0f, 0.0f, ParameterUnit::Percent, {}, 1.0f};
};

/** A small sampler behind a sample editor. It trusts the view to hand over only readers whose declared sample it
    takes (SampleView::isAcceptable): one beyond the view's limits fails the test and is not read. A loaded
    sample is shown in the container, if one is set. */
class TestSampler : public SampleViewDelegate
{
public:
    /** Whether a reader handed over stays within the view's limits. */
    static bool withinLimits (const juce::AudioFormatReader* reader)
    {
        return reader->numChannels >= 1 && reader->numChannels <= SampleView::maxSampleChannels &&
               reader->lengthInSamples >= 1 && reader->lengthInSamples <= SampleView::maxSampleFrames;
    }

    bool canLoadSample (juce::AudioFormatReader* reader) override
    {
        const std::unique_ptr<juce::AudioFormatReader> owned (reader);
        ++asked;
        if (reader == nullptr)
            return false;
        EXPECT_TRUE (withinLimits (reader)) << "the view offered a sample beyond its limits";
        return withinLimits (reader);
    }

    void loadSampleFromReader (juce::AudioFormatReader* reader) override
    {
        const std::unique_ptr<juce::AudioFormatReader> owned (reader);
        ++loadCalls;
        if (! withinLimits (reader))
        {
            ADD_FAILURE() << "the view handed over a sample beyond its limits";
            return;
        }
        const auto channels = static_cast<int> (reader->numChannels);
        const auto frames = static_cast<int> (reader->lengthInSamples);
        juce::AudioBuffer<float> read (channels, frames);
        if (! reader->read (&read, 0, frames, 0, true, channels > 1))
            return;
        sample = std::move (read);
        ++loaded;
        channelPointers.clear();
        for (int c = 0; c < channels; ++c)
            channelPointers.push_back (sample.getWritePointer (c));
        if (container != nullptr)
            container->updateSampleBuf (channelPointers.data(), static_cast<unsigned int> (channels),
                                        static_cast<unsigned long> (frames));
    }

    void onCropSample (float start, float end) override { crops.emplace_back (start, end); }

    SampleViewContainer* container = nullptr;
    juce::AudioBuffer<float> sample;
    std::vector<float*> channelPointers;
    int asked = 0;
    int loadCalls = 0;
    int loaded = 0;
    std::vector<std::pair<float, float>> crops;
};
