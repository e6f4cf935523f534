#pragma once

#include "ControlWidgetTestSupport.h"

#include <memory>

/** A processor whose tree (with an undo manager) holds the parameters the pads are tested with: two float axes,
    an integer and an on/off parameter, a float trigger and a frequency and level pair on the filter pad's axis. */
class PadProcessor : public SilentProcessor
{
public:
    PadProcessor() : treeState (*this, &undoManager, "Parameters", layout()) {}

    const juce::String getName() const override { return "Pads"; }

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState treeState;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        const auto number = [&parameters] (const char* id, float min, float max, float initial)
        {
            parameters.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID (id, 1), id, juce::NormalisableRange<float> (min, max), initial));
        };
        number ("PadX", 0.0f, 10.0f, 5.0f);
        number ("PadY", -1.0f, 1.0f, 0.0f);
        number ("Amount", 0.0f, 1.0f, 0.0f);
        number ("Frequency", 12.0f, 24576.0f, 1000.0f);
        number ("WideFrequency", 1.0f, 30000.0f, 1000.0f);
        number ("Level", -24.0f, 24.0f, 0.0f);
        parameters.add (
            std::make_unique<juce::AudioParameterInt> (juce::ParameterID ("Semitones", 1), "Semitones", -12, 12, 0));
        parameters.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("Hold", 1), "Hold", true));
        parameters.add (
            std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("Trigger", 1), "Trigger", false));
        return parameters;
    }
};

/** The DSP side of PadProcessor's parameters. */
struct PadParameters
{
    Parameter padX{0, "PadX", 0.0f, 10.0f, 5.0f, ParameterUnit::Plain, {}, 1.0f};
    Parameter padY{1, "PadY", -1.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f};
    Parameter amount{2, "Amount", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f};
    Parameter frequency{3, "Frequency", 12.0f, 24576.0f, 1000.0f, ParameterUnit::Hertz, {}, 1.0f};
    Parameter wideFrequency{4, "WideFrequency", 1.0f, 30000.0f, 1000.0f, ParameterUnit::Hertz, {}, 1.0f};
    Parameter level{5, "Level", -24.0f, 24.0f, 0.0f, ParameterUnit::Decibels, {}, 1.0f};
    Parameter semitones{6, "Semitones", -12.0f, 12.0f, 0.0f, ParameterUnit::Integer, {}, 1.0f};
    Parameter hold{7, "Hold", 0.0f, 1.0f, 1.0f, ParameterUnit::OnOff, {}, 1.0f};
    Parameter trigger{8, "Trigger", 0.0f, 1.0f, 0.0f, ParameterUnit::OnOff, {}, 1.0f};
    /** A parameter the tree does not have. */
    Parameter absent{9, "Absent", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f};
};

class PadTest : public ProcessorWidgetTest<PadProcessor>
{
protected:
    /** A point of a view at a location 0..1 (y up), in the coordinates of the cell holding it. */
    static juce::Point<float> at (const juce::Component& view, float x, float y)
    {
        const auto b = view.getBounds().toFloat();
        return {b.getX() + x * b.getWidth(), b.getY() + (1.0f - y) * b.getHeight()};
    }

    PadParameters dsp;
};
