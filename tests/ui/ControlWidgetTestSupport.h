#pragma once

#include "SilentProcessor.h"
#include "UITestSupport.h"
#include "WaitForTree.h"
#include "plugin/ProcessorTestSupport.h"
#include "plugin/TemporaryHome.h"
#include "plugin/TestEffectProcessor.h"

#include "Common/DSPKernel.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/ParameterUI.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIContainerDelegate.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

/** A processor with nothing but two frequency parameters in a tree with an undo manager. */
class RangeProcessor : public SilentProcessor
{
public:
    RangeProcessor() : tree (*this, &undoManager, "Parameters", layout()) {}

    const juce::String getName() const override { return "Range"; }

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState tree;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        const juce::NormalisableRange<float> range (20.0f, 20000.0f);
        parameters.add (
            std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("LowCut", 1), "LowCut", range, 250.0f));
        parameters.add (
            std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("HighCut", 1), "HighCut", range, 4000.0f));
        return parameters;
    }
};

/** Mouse events sent one by one through a test window's peer, for gestures a click does not cover (drags,
    double clicks), on the test program's mouse clock (TestMouseClock.h): their times keep increasing, also across
    the clicks of a window and the events of other sources. */
class MouseEvents
{
public:
    explicit MouseEvents (TestWindow& testWindow) : window (testWindow) {}

    /** An event at position (in the content's coordinates) with the buttons of mods, ms after the last mouse event
        of any source. */
    void send (juce::Point<float> position, juce::ModifierKeys mods, int ms = 20)
    {
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, nextMouseEventTime (ms));
    }

    /** A press at from, a drag through each point of path, and the release at the last point, with button. */
    void drag (juce::Point<float> from, std::initializer_list<juce::Point<float>> path,
               juce::ModifierKeys::Flags button)
    {
        send (from, {}, 1000); // the pointer arrives first
        send (from, juce::ModifierKeys (button));
        auto last = from;
        for (const auto& at : path)
            send (last = at, juce::ModifierKeys (button));
        send (last, {});
    }

private:
    TestWindow& window;
};

/** Widgets bound to the parameter tree (with its undo manager) of a processor of type ProcessorType, in a home of
    their own, at the metrics of a window 330 pixels high. */
template <typename ProcessorType> class ProcessorWidgetTest : public UITest
{
protected:
    ProcessorWidgetTest() { setWindowHeight (330.0f); }

    juce::RangedAudioParameter& host (const juce::String& id)
    {
        auto* p = processor.treeState.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no host parameter " + id).toStdString());
        return *p;
    }

    float plain (const juce::String& id)
    {
        auto& p = host (id);
        return p.convertFrom0to1 (p.getValue());
    }

    /** Sets a host parameter as host automation would (its listeners run at once, on this thread). */
    void setHost (const juce::String& id, float value)
    {
        auto& p = host (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    /** Delivers what the gestures so far posted, then runs the message loop until the tree's timer has recorded
        every parameter's value: a gesture's values are then in its undo step, however long the timer took to come. */
    void treeRecordsEveryValue()
    {
        deliverPostedMessages();
        ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState)) << "the tree's timer never recorded";
    }

    /** Lets the tree record what changed so far, then forgets it: undo counts start here. */
    void settleUndoHistory()
    {
        treeRecordsEveryValue();
        processor.undoManager.clearUndoHistory();
    }

    /** The number of undo steps the tree recorded, counted by undoing them all once the tree's timer has recorded
        every value. */
    int undoSteps()
    {
        treeRecordsEveryValue();
        int steps = 0;
        while (processor.undoManager.canUndo() && steps < 100)
        {
            processor.undoManager.undo();
            ++steps;
        }
        return steps;
    }

    TemporaryHome home;
    ProcessorType processor;
    RightClickRecorder recorder;
};

/** Widgets bound to the test processor's parameter tree (its kernel has a parameter of every kind). */
class ControlWidgetTest : public ProcessorWidgetTest<TestEffectProcessor>
{
protected:
    DSPKernel& kernel() { return *processor.getKernel(); }

    Parameter* dspParameter (test_kernel::Id id)
    {
        return kernel().getParameters()->getDSPParameter (static_cast<int> (id));
    }

    ParameterUI* meterParameter()
    {
        return dynamic_cast<ParameterUI*> (kernel().getParameters()->parametersById.at (test_kernel::meterId));
    }

    /** The feedback block of id. */
    float* feedback (int id) { return kernel().feedbackValues.at (static_cast<std::size_t> (id)); }
};

/** The colours the sheets give their cells in turn, as the editor's sections do. */
inline const juce::Colour sectionColours[] = {Torvik::blue,  Torvik::orange, Torvik::green,
                                              Torvik::mauve, Torvik::red,    Torvik::yellow};

/** A cell drawn as it stands, greyed, and after change with the grey taken off. */
struct CellStates
{
    juce::Image normal;
    juce::Image grey;
    juce::Image changed;
};

/** Renders the three states of cell, updating it before each. */
inline CellStates renderNormalGreyAndChanged (UIContainer& cell, const std::function<void()>& change)
{
    CellStates states;
    cell.update();
    states.normal = render (cell);
    cell.setIsGrey (true);
    cell.update();
    states.grey = render (cell);
    cell.setIsGrey (false);
    change();
    cell.update();
    states.changed = render (cell);
    return states;
}
