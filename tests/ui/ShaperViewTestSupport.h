#pragma once

#include "ControlWidgetTestSupport.h"

#include <vector>

/** A processor with the plain float parameters the shaper and phaser views drag, in a tree with an undo manager:
    an offset and a shift (the waveshaper's drags), a position and a second value (the table views') and a
    frequency from 0 Hz (the phaser's). */
class ShaperViewProcessor : public SilentProcessor
{
public:
    ShaperViewProcessor() : treeState (*this, &undoManager, "Parameters", layout()) {}

    const juce::String getName() const override { return "Shapers"; }

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState treeState;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        const auto add = [&parameters] (const char* id, float min, float max, float value)
        {
            parameters.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID (id, 1), id, juce::NormalisableRange<float> (min, max), value));
        };
        add ("Offset", -1000.0f, 1000.0f, 0.0f);
        add ("Shift", -10.0f, 10.0f, 0.0f);
        add ("Position", 0.0f, 100.0f, 50.0f);
        add ("Second", -100.0f, 100.0f, 50.0f);
        add ("Frequency", 0.0f, 20000.0f, 440.0f);
        return parameters;
    }
};

/** The DSP parameters that name the host parameters of ShaperViewProcessor. */
struct ShaperViewParameters
{
    Parameter shape{0, "Shape", 0.0f, 11.0f, 0.0f, ParameterUnit::Integer, {}, 1.0f};
    Parameter offset{1, "Offset", -1000.0f, 1000.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f};
    Parameter shift{2, "Shift", -10.0f, 10.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f};
    Parameter position{3, "Position", 0.0f, 100.0f, 50.0f, ParameterUnit::Percent, {}, 1.0f};
    Parameter second{4, "Second", -100.0f, 100.0f, 50.0f, ParameterUnit::Percent, {}, 1.0f};
    Parameter frequency{5, "Frequency", 0.0f, 20000.0f, 440.0f, ParameterUnit::Hertz, {}, 1.0f};
    Parameter missing{6, "NotInTheTree", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f};
};

class ShaperViewTest : public ProcessorWidgetTest<ShaperViewProcessor>
{
protected:
    ShaperViewParameters parameters;
};

/** The points of path in order, each sub-path's start included. */
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}

/** The index in pathPoints of each sub-path's start. */
inline std::vector<std::size_t> subPathStarts (const juce::Path& path)
{
    std::vector<std::size_t> starts;
    std::size_t index = 0;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            starts.push_back (index);
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            ++index;
    }
    return starts;
}
