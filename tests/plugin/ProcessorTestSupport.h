#pragma once

#include "TemporaryHome.h"
#include "WaitForTree.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

/** A test with its own HOME and a running JUCE message manager (timers fire while the message loop runs: see
    WaitForMessages.h and WaitForTree.h for waiting on what they do). */
class ProcessorTest : public ::testing::Test
{
protected:
    /** Runs the message loop for a while, only to let timers and posted messages interleave with other threads'
        work; never to wait for something a verdict reads (wait on the event itself for that). */
    static void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Runs the message loop until the tree's own timer has run once more from now, whether or not it had
        anything to record: a timer of ours, started now with a period longer than the tree timer's longest, falls
        due after it, and the framework calls due timers in the order they fall due, however late it calls them. */
    static bool treeTimerRuns (juce::AudioProcessorValueTreeState&)
    {
        struct After : juce::Timer
        {
            void timerCallback() override
            {
                fired = true;
                stopTimer();
            }
            bool fired = false;
        } after;
        after.startTimer (treeTimerLongestPeriodMs + 100);
        return WaitFor::messagesUntil ([&after] { return after.fired; });
    }

    /** The longest period of the tree's timer: it slows down by steps while nothing changes, up to this. */
    static constexpr int treeTimerLongestPeriodMs = 500;

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};

/** Counts change gestures and host notifications of one processor's parameters. */
struct ParameterEventCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        ++changes;
        lastIndex = index;
        lastValue = value;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestureBegins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestureEnds; }

    int changes = 0;
    int lastIndex = -1;
    float lastValue = 0.0f;
    int latencyChanges = 0;
    int gestureBegins = 0;
    int gestureEnds = 0;
};

/** The host's view of the parameters (a PluginProcessor's own getParameters is the kernel's list). */
inline const juce::Array<juce::AudioProcessorParameter*>& hostParameters (const juce::AudioProcessor& processor)
{
    return processor.getParameters();
}

inline juce::RangedAudioParameter& hostParameter (const juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : hostParameters (processor))
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->paramID == id)
            return *ranged;
    throw std::runtime_error (("no host parameter " + id).toStdString());
}

inline float plainValue (const juce::AudioProcessor& processor, const juce::String& id)
{
    auto& p = hostParameter (processor, id);
    return p.convertFrom0to1 (p.getValue());
}

/** Sets a host parameter as the host would, notifying the processor's listeners on the calling thread. */
inline void setPlainValue (const juce::AudioProcessor& processor, const juce::String& id, float value)
{
    auto& p = hostParameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

/** Sets the processor up for rate and block size as a host does before the first block. */
inline void prepare (juce::AudioProcessor& processor, double rate = 48000.0, int block = 512)
{
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
}

/** The normalised value of every host parameter, in order. */
inline std::vector<float> normalisedValues (const juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : hostParameters (processor))
        values.push_back (p->getValue());
    return values;
}

/** The number of parameters whose values differ between two snapshots of normalisedValues. */
inline int differences (const std::vector<float>& a, const std::vector<float>& b)
{
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

/** A buffer of channels × frames with a distinct ramp in every channel. */
inline juce::AudioBuffer<float> rampBuffer (int channels, int frames)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, static_cast<float> (c + 1) * 0.001f * static_cast<float> (i % 1000));
    return buffer;
}
