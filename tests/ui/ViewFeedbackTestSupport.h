#pragma once

#include "ControlWidgetTestSupport.h"
#include "SilentProcessor.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterUI.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

/** A feedback block of any length lent to a kernel in place of one entry's block, with an editor entry of that id
    that declares as many values as the block holds (or fewer, to show a short declaration). */
class LentViewFeed
{
public:
    LentViewFeed (DSPKernel& k, int entry, std::size_t length, int declared = -1)
        : kernel (k), id (entry), block (length, 0.0f),
          feed (entry, "Meter", declared < 0 ? static_cast<int> (length) : declared)
    {
        original = std::exchange (kernel.feedbackValues.at (static_cast<std::size_t> (id)), block.data());
    }
    ~LentViewFeed() { kernel.feedbackValues.at (static_cast<std::size_t> (id)) = original; }

    float& operator[] (std::size_t i) { return block.at (i); }
    ParameterUI* parameter() { return &feed; }

private:
    DSPKernel& kernel;
    int id;
    std::vector<float> block;
    ParameterUI feed;
    float* original = nullptr;
};

/** A processor whose tree holds the host parameters of the dynamics views: two compressor controls and the lower
    and upper thresholds of three bands (all -60 ... 0 dB), with an undo manager. */
class DynamicsProcessor : public SilentProcessor
{
public:
    DynamicsProcessor() : treeState (*this, &undoManager, "Parameters", layout()) {}

    const juce::String getName() const override { return "Dynamics"; }

    static std::vector<std::string> thresholdNames()
    {
        return {"LowLower", "LowUpper", "MidLower", "MidUpper", "HighLower", "HighUpper"};
    }

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState treeState;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        const auto add = [&] (const std::string& name, juce::NormalisableRange<float> range, float value) {
            parameters.add (
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID (name, 1), name, range, value));
        };
        add ("Threshold", {-60.0f, 0.0f}, -30.0f);
        add ("Ratio", {1.0f, 20.0f}, 4.0f);
        const float defaults[] = {-40.0f, -20.0f, -40.0f, -20.0f, -40.0f, -20.0f};
        for (std::size_t i = 0; i < 6; ++i)
            add (thresholdNames()[i], {-60.0f, 0.0f}, defaults[i]);
        return parameters;
    }
};

/** The DSP-side entries named like the dynamics processor's host parameters. */
struct DynamicsParameters
{
    DynamicsParameters()
    {
        int id = 0;
        for (const auto& name : {std::string ("Threshold"), std::string ("Ratio")})
            controls.push_back (std::make_unique<Parameter> (id++, name, -60.0f, 0.0f, 0.0f, ParameterUnit::Decibels,
                                                             std::vector<ParameterFlags>{}, 1.0f));
        for (const auto& name : DynamicsProcessor::thresholdNames())
            thresholds.push_back (std::make_unique<Parameter> (id++, name, -60.0f, 0.0f, 0.0f, ParameterUnit::Decibels,
                                                               std::vector<ParameterFlags>{}, 1.0f));
    }

    std::vector<Parameter*> thresholdList()
    {
        std::vector<Parameter*> list;
        for (auto& p : thresholds)
            list.push_back (p.get());
        return list;
    }

    std::vector<std::unique_ptr<Parameter>> controls;
    std::vector<std::unique_ptr<Parameter>> thresholds;
};

/** Counts the repaints a component asks for of its whole area (a child's repaint reaches it as a part of its
    area and is not counted), installed as its cached image (the component owns it; it also stands in for the
    component when a parent paints it). */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    /** Installs a recorder on c and returns it, counting from zero. */
    static RepaintRecorder& install (juce::Component& c)
    {
        auto* recorder = new RepaintRecorder();
        c.setCachedComponentImage (recorder);
        recorder->repaints = 0;
        return *recorder;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++repaints;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    int repaints = 0;
};

/** Every point of a path in order, control points included, as the path stores them. */
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        using E = juce::Path::Iterator::PathElementType;
        if (it.elementType == E::startNewSubPath || it.elementType == E::lineTo)
            points.push_back ({it.x1, it.y1});
        else if (it.elementType == E::quadraticTo)
            points.insert (points.end(), {{it.x1, it.y1}, {it.x2, it.y2}});
        else if (it.elementType == E::cubicTo)
            points.insert (points.end(), {{it.x1, it.y1}, {it.x2, it.y2}, {it.x3, it.y3}});
    }
    return points;
}

/** A mouse event on component at position with the buttons of mods, for handlers called directly; stamped by the
    test program's mouse clock. */
inline juce::MouseEvent
mouseEventOn (juce::Component& component, juce::Point<float> position,
              juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const juce::Time now (nextMouseEventTime (20));
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1,
                             false);
}
