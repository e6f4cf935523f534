#pragma once

#include "ControlWidgetTestSupport.h"

#include "Common/Parameters/Parameter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/** A processor whose tree holds the parameters of the graphic editors (two filters and a gain wider than the filter
    graph, an envelope, a curve with a whole-number switch, sixteen steps of which one is whole and one on/off),
    each with a DSP parameter of the same name, range and unit: whole-number units become integer host parameters
    and on/off units bool ones. */
class GraphicEditorProcessor : public SilentProcessor
{
public:
    struct Declaration
    {
        std::string name;
        float min, max, defaultValue;
        ParameterUnit unit;
    };

    GraphicEditorProcessor() : treeState (*this, &undoManager, "Parameters", layout())
    {
        // The curve editor's switch names its two buttons.
        dsp ("Bipolar")->textFunction = [] (int index) { return std::string (index == 0 ? "UNI" : "BIPOLAR"); };
    }

    const juce::String getName() const override { return "GraphicEditors"; }

    /** The DSP parameter of that name. */
    Parameter* dsp (const std::string& name) { return dspParameters.at (name).get(); }

    static std::vector<Declaration> declarations()
    {
        std::vector<Declaration> list{
            {"LowFreq", 20.0f, 20000.0f, 1000.0f, ParameterUnit::Hertz},
            {"LowRes", -24.0f, 24.0f, 6.0f, ParameterUnit::Decibels},
            {"LowGain", -24.0f, 24.0f, 0.0f, ParameterUnit::Decibels},
            {"LowOn", 0.0f, 1.0f, 1.0f, ParameterUnit::OnOff},
            {"HighFreq", 20.0f, 20000.0f, 100.0f, ParameterUnit::Hertz},
            {"HighRes", -24.0f, 24.0f, 0.0f, ParameterUnit::Decibels},
            {"HighOn", 0.0f, 1.0f, 1.0f, ParameterUnit::Integer},
            {"WideFreq", 0.0f, 30000.0f, 0.0f, ParameterUnit::Hertz},
            {"Attack", 0.0f, 1.0f, 0.2f, ParameterUnit::Plain},
            {"Decay", 0.0f, 1.0f, 0.4f, ParameterUnit::Plain},
            {"Sustain", 0.0f, 1.0f, 0.6f, ParameterUnit::Plain},
            {"Release", 0.0f, 1.0f, 0.5f, ParameterUnit::Plain},
            {"AttackVelocity", 0.0f, 1.0f, 0.3f, ParameterUnit::Plain},
            {"ReleaseVelocity", 0.0f, 1.0f, 0.7f, ParameterUnit::Plain},
            {"Curve", -1.0f, 1.0f, 0.0f, ParameterUnit::Plain},
            {"Bipolar", 0.0f, 1.0f, 0.0f, ParameterUnit::Integer},
            {"WholeX", 0.0f, 8.0f, 0.0f, ParameterUnit::Integer},
        };
        for (int i = 1; i <= 16; ++i)
        {
            const auto name = "Step" + std::to_string (i);
            if (i == 2)
                list.push_back ({name, 0.0f, 8.0f, 0.0f, ParameterUnit::Integer});
            else if (i == 3)
                list.push_back ({name, 0.0f, 1.0f, 0.0f, ParameterUnit::OnOff});
            else
                list.push_back ({name, 0.0f, 1.0f, i % 2 == 0 ? 1.0f : 0.25f, ParameterUnit::Plain});
        }
        // A gain that reaches beyond the filter graph's ±24 dB.
        list.push_back ({"WideGain", -48.0f, 48.0f, 0.0f, ParameterUnit::Decibels});
        return list;
    }

    /** The sixteen step parameters after the first. */
    std::vector<Parameter*> stepExtras (int count = 16)
    {
        std::vector<Parameter*> list;
        for (int k = 2; k <= count; ++k)
            list.push_back (dsp ("Step" + std::to_string (k)));
        return list;
    }

    juce::UndoManager undoManager;

private:
    std::map<std::string, std::unique_ptr<Parameter>> dspParameters;

public:
    juce::AudioProcessorValueTreeState treeState;

private:
    juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        int id = 0;
        for (const auto& s : declarations())
        {
            dspParameters[s.name] = std::make_unique<Parameter> (id++, s.name, s.min, s.max, s.defaultValue, s.unit,
                                                                 std::vector<ParameterFlags>{}, 1.0f);
            const juce::ParameterID pid (s.name, 1);
            const juce::String hostName (s.name);
            if (s.unit == ParameterUnit::OnOff)
                parameters.add (std::make_unique<juce::AudioParameterBool> (pid, hostName, s.defaultValue >= 0.5f));
            else if (s.unit == ParameterUnit::Integer)
                parameters.add (std::make_unique<juce::AudioParameterInt> (pid, hostName, static_cast<int> (s.min),
                                                                           static_cast<int> (s.max),
                                                                           static_cast<int> (s.defaultValue)));
            else
                parameters.add (std::make_unique<juce::AudioParameterFloat> (
                    pid, hostName, juce::NormalisableRange<float> (s.min, s.max), s.defaultValue));
        }
        return parameters;
    }
};

/** Widgets bound to the graphic editors' tree, with its undo manager. */
using GraphicEditorTest = ProcessorWidgetTest<GraphicEditorProcessor>;

/** The end points of the straight segments of a path, in order. */
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}
