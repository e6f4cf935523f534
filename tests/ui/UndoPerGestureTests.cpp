// Every gesture of every kind of widget that edits host parameters is one undo step, however quickly the next
// gesture follows: the tree records changed values only on its timer, which does not run between two quick
// gestures.
#include "GraphicEditorTestSupport.h"
#include "PadTestSupport.h"

#include "UI/Controls/ADSR/ADSRContainer.h"
#include "UI/Controls/Curve/SimpleCurveContainer.h"
#include "UI/Controls/CurveSequencer/CurveSequencerContainer.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Filter/DoubleFilterContainer.h"
#include "UI/Controls/Filter/FilterContainer.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/MutableContainer/MutableContainer.h"
#include "UI/Controls/OnOff/BitFlagsContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/Phaser/PhaserViewContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Slider/DoubleSliderContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"
#include "UI/Controls/StepSequencer/StepSequencerContainer.h"
#include "UI/Controls/Waveshaper/WaveshaperViewContainer.h"
#include "UI/Controls/XY/XYControlContainer.h"
#include "product/Engine/VeltraneParameterList.h"
#include "product/Processor/VeltraneProcessor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
/** Cells of one kind bound to a parameter tree with an undo manager, in a window of their own, and two gestures
    on them. */
class Bench
{
public:
    // Benches are owned through unique_ptr<Bench>, so the derived destructor has to run; it closes
    // the window before its processor goes.
    virtual ~Bench() = default;

    // Each BenchOn supplies its processor's tree. undoManager() dereferences that tree's undo
    // manager, so the tree must have one.
    virtual juce::AudioProcessorValueTreeState& tree() = 0;
    juce::UndoManager& undoManager() { return *tree().undoManager; }

    /** Every host parameter's normalised value. */
    std::vector<float> values()
    {
        // Normalised values in the processor's parameter order, so two snapshots compare index by
        // index.
        std::vector<float> all;
        for (auto* p : tree().processor.getParameters())
            all.push_back (p->getValue());
        return all;
    }

    void setHost (const char* id, float value)
    {
        // The id must exist in the tree; the plain value is converted to 0…1 through the
        // parameter's own range before the host is notified.
        auto* p = tree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    /** Places cell at bounds in the window's content and attaches it, as the editor does. */
    template <typename Cell> Cell& add (std::unique_ptr<Cell> cell, juce::Rectangle<int> bounds)
    {
        // The cell is sized and placed before it is attached, then updated so it shows the tree's
        // values before any gesture. Ownership moves into cells, but the object itself stays where
        // it is, so the returned reference stays valid.
        auto& placed = *cell;
        placed.setBounds (bounds);
        content.addAndMakeVisible (placed);
        placed.attach (tree());
        placed.update();
        cells.push_back (std::move (cell));
        return placed;
    }

    /** Opens the window once the cells are placed. */
    void open()
    {
        // The content is sized from the origin to the furthest right and bottom edges of the
        // cells, and the window takes its bounds from it. So every cell must be added before
        // open(), or a later one would lie outside the window.
        int right = 0, bottom = 0;
        for (const auto& cell : cells)
        {
            right = std::max (right, cell->getRight());
            bottom = std::max (bottom, cell->getBottom());
        }
        content.setSize (right, bottom);
        window = std::make_unique<TestWindow> (content);
        mouse = std::make_unique<MouseEvents> (*window);
    }

    /** A left press at from, a drag to to and the release there, in part's coordinates. */
    void drag (const juce::Component& part, juce::Point<float> from, juce::Point<float> to)
    {
        // Points go from the part's coordinates into the content's, which are also the window's
        // because the content sits at the window's top left.
        const auto a = content.getLocalPoint (&part, from);
        const auto b = content.getLocalPoint (&part, to);
        // The drag passes through the midpoint on its way, so the widget sees a move between press
        // and release; from (10, 10) to (30, 50) it goes by (20, 30).
        mouse->drag (a, {(a + b) / 2.0f, b}, juce::ModifierKeys::leftButtonModifier);
    }

    /** A left press and release at at, in part's coordinates. */
    void click (const juce::Component& part, juce::Point<float> at)
    {
        mouse->drag (content.getLocalPoint (&part, at), {}, juce::ModifierKeys::leftButtonModifier);
    }

    /** A drag from the middle of a slider, 30 pixels up. */
    void dragUp (SliderContainer& cell)
    {
        const auto& slider = cell.getSlider();
        const auto centre = slider.getLocalBounds().toFloat().getCentre();
        drag (slider, centre, centre.translated (0.0f, -30.0f));
    }

    /** A notch of the mouse wheel, up, over the middle of a slider. */
    void wheelUp (SliderContainer& cell)
    {
        const auto& slider = cell.getSlider();
        const auto at = content.getLocalPoint (&slider, slider.getLocalBounds().toFloat().getCentre());
        // The wheel event goes straight to the peer, 20 ms after the last event on the shared
        // mouse clock. The details are deltaX 0, deltaY 0.5, not reversed, not smooth and not
        // inertial.
        window->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at,
                                             nextMouseEventTime (20), {0.0f, 0.5f, false, false, false});
    }

    // The two gestures, set by each factory; the test requires each of them to change at least one
    // host value.
    std::function<void()> first, second;

protected:
    /** The window and the cells go before the processor. */
    void close()
    {
        // The mouse events refer to the window, the window shows the content with its cells, and
        // the cells are attached to the processor's tree. So all of them go while BenchOn's
        // members still exist; left to Bench's own destructor, they would outlive the processor.
        mouse.reset();
        window.reset();
        cells.clear();
    }

private:
    // Declared first, so it is destroyed after the members below.
    juce::Component content;
    std::vector<std::unique_ptr<UIContainer>> cells;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<MouseEvents> mouse;
};

// Empty parameter set for benches whose cells only use the processor's own parameters.
struct NoParameters
{
};

/** The frequency pair of RangeProcessor. */
struct RangeParameters
{
    Parameter low{0, "LowCut", 20.0f, 20000.0f, 250.0f, ParameterUnit::Hertz, {}, 1.0f};
    Parameter high{1, "HighCut", 20.0f, 20000.0f, 4000.0f, ParameterUnit::Hertz, {}, 1.0f};
};

// Most processors here keep their tree in treeState; RangeProcessor keeps it in tree. The
// non-template overload below is an exact match and wins for it.
template <typename Processor> juce::AudioProcessorValueTreeState& treeOf (Processor& processor)
{
    return processor.treeState;
}

juce::AudioProcessorValueTreeState& treeOf (RangeProcessor& processor)
{
    return processor.tree;
}

/** A bench on a processor of type Processor, with DSP parameters of type Parameters for the cells. */
template <typename Processor, typename Parameters = NoParameters> class BenchOn : public Bench
{
public:
    // close() runs here, while processor and parameters are still alive.
    ~BenchOn() override { close(); }

    juce::AudioProcessorValueTreeState& tree() override { return treeOf (processor); }

    /** The kernel's DSP parameter of id, for a processor with a kernel. */
    Parameter* dsp (unsigned long id)
    {
        // As a member of a class template, dsp is compiled only where it is called, so a processor
        // without getKernel() is still fine in a bench that never calls it.
        return processor.getKernel()->getParameters()->getDSPParameter (static_cast<int> (id));
    }

    Processor processor;
    Parameters parameters;
};

using EffectBench = BenchOn<TestEffectProcessor>;
using GraphicBench = BenchOn<GraphicEditorProcessor>;
using PadBench = BenchOn<PadProcessor, PadParameters>;

/** A point at a share of a component's width and height, from the top left. */
juce::Point<float> share (const juce::Component& part, float x, float y)
{
    // On a 200 × 150 part, share (part, 0.25f, 0.5f) is (50, 75).
    return {x * static_cast<float> (part.getWidth()), y * static_cast<float> (part.getHeight())};
}

std::unique_ptr<Bench> sliders (bool knobs, bool wheel = false)
{
    using namespace test_kernel;
    // The two cells are on different kernel parameters, so each gesture changes a value of its
    // own. KnobContainer is driven through the SliderContainer interface it derives from, and
    // wheel swaps each drag for one wheel notch.
    auto bench = std::make_unique<EffectBench>();
    auto& b = *bench;
    auto make = [&b, knobs] (unsigned long id) -> std::unique_ptr<SliderContainer>
    {
        if (knobs)
            return std::make_unique<KnobContainer> (b.dsp (id), "Knob", false, std::vector<std::string>{});
        return std::make_unique<SliderContainer> (b.dsp (id), "Slider", false, std::vector<std::string>{});
    };
    auto& one = b.add (make (alwaysId), {0, 0, 60, 200});
    auto& two = b.add (make (gainId), {60, 0, 60, 200});
    b.open();
    // The lambdas capture b and the cells by reference. They stay valid as long as the bench
    // lives, because the bench is on the heap and owns the cells.
    b.first = [&b, &one, wheel] { wheel ? b.wheelUp (one) : b.dragUp (one); };
    b.second = [&b, &two, wheel] { wheel ? b.wheelUp (two) : b.dragUp (two); };
    return bench;
}

/** The two lists the mutable container shows: two sliders. */
struct MutableLists
{
    MutableConfiguration::Control first{MutableConfiguration::Control::slider, 1, "One", nullptr};
    MutableConfiguration::Control second{MutableConfiguration::Control::slider, 1, "Two", nullptr};
    // map holds pointers to first and second inside the same object, so it is valid only while
    // that object stays where it is.
    MutableConfiguration::Map map{{"Sliders", {&first, &second}}};
};

std::unique_ptr<Bench> mutableSliders()
{
    using namespace test_kernel;
    auto bench = std::make_unique<BenchOn<TestEffectProcessor, MutableLists>>();
    auto& b = *bench;
    auto cell = std::make_unique<MutableContainer> (
        std::vector<Parameter*>{b.dsp (alwaysId), b.dsp (gainId), b.dsp (timeId)}, "Mutable");
    // configuration points into the bench's parameters, which outlive the cell because close()
    // runs first.
    cell->configuration = &b.parameters.map;
    auto& container = b.add (std::move (cell), {0, 0, 80, 300});
    // The Sliders list is chosen after attaching, and the gestures use its two sliders.
    container.setMutation ("Sliders");
    b.open();
    b.first = [&b, &container] { b.dragUp (container.getSlider (0)); };
    b.second = [&b, &container] { b.dragUp (container.getSlider (1)); };
    return bench;
}

std::unique_ptr<Bench> onOff()
{
    auto bench = std::make_unique<EffectBench>();
    auto& b = *bench;
    auto& toggle =
        b.add (std::make_unique<OnOffContainer> (b.dsp (test_kernel::enabledId), "Enabled", std::vector<std::string>{}),
               {0, 0, 60, 80});
    b.open();
    // The same toggle is clicked twice. Each click flips the value, so the two gestures leave
    // different values, as the test needs.
    auto gesture = [&b, &toggle]
    {
        b.click (toggle.getButton(), toggle.getButton().getLocalBounds().toFloat().getCentre());
        toggle.update();
    };
    b.first = gesture;
    b.second = gesture;
    return bench;
}

std::unique_ptr<Bench> bitFlags()
{
    using namespace test_kernel;
    auto bench = std::make_unique<EffectBench>();
    auto& b = *bench;
    const std::vector<std::string> none;
    // Both toggles edit one parameter and differ only by their last argument, so two changes to
    // one parameter must still make two undo steps.
    auto& one = b.add (std::make_unique<BitFlagsContainer> (b.dsp (stepsId), "One", none, 1), {0, 0, 60, 80});
    auto& two = b.add (std::make_unique<BitFlagsContainer> (b.dsp (stepsId), "Two", none, 2), {60, 0, 60, 80});
    b.open();
    auto press = [&b] (OnOffContainer& toggle)
    {
        b.click (toggle.getButton(), toggle.getButton().getLocalBounds().toFloat().getCentre());
        toggle.update();
    };
    b.first = [press, &one] { press (one); };
    b.second = [press, &two] { press (two); };
    return bench;
}

std::unique_ptr<Bench> radio()
{
    auto bench = std::make_unique<EffectBench>();
    auto& b = *bench;
    auto& group = b.add (std::make_unique<RadioContainer> (b.dsp (test_kernel::modeId), "Mode",
                                                           std::vector<std::string>{"SLOW", "MID", "FAST"}),
                         {0, 0, 60, 120});
    b.open();
    auto press = [&b, &group] (int i)
    {
        auto& button = group.getButton (i);
        b.click (button, button.getLocalBounds().toFloat().getCentre());
        group.update();
    };
    // Button 2 and then button 0, so the second press moves the mode away from what the first set.
    b.first = [press] { press (2); };
    b.second = [press] { press (0); };
    return bench;
}

std::unique_ptr<Bench> dropDown()
{
    auto bench = std::make_unique<EffectBench>();
    auto& b = *bench;
    auto& list = b.add (std::make_unique<DropdownListContainer> (b.dsp (test_kernel::modeId), "Mode",
                                                                 std::vector<std::string>{"Slow", "Mid", "Fast"},
                                                                 std::vector<juce::Colour>{}),
                        {0, 0, 120, 50});
    b.open();
    // What the pop-up does when the user picks an item.
    auto pick = [&list] (int id)
    {
        // With sendNotificationSync the combo box's listeners run within this call, as they would
        // for a pick from the open menu, without opening it.
        list.getComboBox().setSelectedId (id, juce::sendNotificationSync);
        list.update();
    };
    b.first = [pick] { pick (3); };
    b.second = [pick] { pick (1); };
    return bench;
}

std::unique_ptr<Bench> curveSequencer()
{
    using namespace VeltraneParameterId;
    auto bench = std::make_unique<BenchOn<VeltraneProcessor>>();
    auto& b = *bench;
    std::vector<Parameter*> others;
    // others takes the remaining 15 step values, two ids apart starting from FirstStepValue, then
    // the 16 step curves at the same stride from FirstStepCurve.
    for (unsigned long k = 1; k < 16; ++k)
        others.push_back (b.dsp (FirstStepValue + 2 * k));
    for (unsigned long k = 0; k < 16; ++k)
        others.push_back (b.dsp (FirstStepCurve + 2 * k));
    auto cell = std::make_unique<CurveSequencerContainer> (b.dsp (FirstStepValue), others, "");
    cell->setDisplayTitle (false);
    auto& sequencer = b.add (std::move (cell), {0, 0, 700, 230});
    b.open();
    // In the curve area of step k, at value v.
    auto press = [&b, &sequencer] (int k, float v)
    {
        // x is the centre of column k among grid.length equal columns, and y is measured down the
        // curve area (shapeRatio × grid height), so v = 1 is its top. With, say, 16 columns over
        // 700 pixels, step 2's centre is 2.5 × 43.75 ≈ 109.
        auto& grid = *sequencer.grid;
        const float curveArea = sequencer.shapeRatio * static_cast<float> (grid.getHeight());
        b.click (grid, {(static_cast<float> (k) + 0.5f) * static_cast<float> (grid.getWidth()) /
                            static_cast<float> (grid.length),
                        (1.0f - v) * curveArea});
    };
    b.first = [press] { press (2, 0.2f); };
    b.second = [press] { press (5, 0.8f); };
    return bench;
}

std::unique_ptr<Bench> rangeSlider()
{
    auto bench = std::make_unique<BenchOn<RangeProcessor, RangeParameters>>();
    auto& b = *bench;
    auto& range = b.add (
        std::make_unique<DoubleSliderContainer> (&b.parameters.low, &b.parameters.high, "Band",
                                                 std::vector<juce::Colour>{Torvik::green, Torvik::blue, Torvik::red}),
        {0, 0, 400, 60});
    b.open();
    // Clicks near the left and right ends of the band view. The cell is bound to the bench's own
    // RangeParameters, not to kernel parameters.
    b.first = [&b, &range] { b.click (range.getView(), share (range.getView(), 0.05f, 0.5f)); };
    b.second = [&b, &range] { b.click (range.getView(), share (range.getView(), 0.95f, 0.5f)); };
    return bench;
}

std::unique_ptr<Bench> xyPad()
{
    auto bench = std::make_unique<PadBench>();
    auto& b = *bench;
    auto& pad =
        b.add (std::make_unique<XYControlContainer<XYControlView>> (&b.parameters.padX, &b.parameters.padY, "Pad"),
               {0, 0, 200, 150});
    pad.getView().setHold (true);
    b.open();
    auto& view = pad.getView();
    // The two drags are in opposite corners, so each ends at different X and Y values.
    b.first = [&b, &view] { b.drag (view, share (view, 0.2f, 0.8f), share (view, 0.4f, 0.6f)); };
    b.second = [&b, &view] { b.drag (view, share (view, 0.7f, 0.3f), share (view, 0.9f, 0.1f)); };
    return bench;
}

std::unique_ptr<Bench> filterPad()
{
    auto bench = std::make_unique<PadBench>();
    auto& b = *bench;
    auto& pad = b.add (std::make_unique<FilterContainer> (&b.parameters.frequency, &b.parameters.level, "Filter"),
                       {0, 0, 360, 200});
    b.open();
    auto& view = pad.getView();
    b.first = [&b, &view] { b.drag (view, share (view, 0.2f, 0.5f), share (view, 0.3f, 0.4f)); };
    b.second = [&b, &view] { b.drag (view, share (view, 0.7f, 0.6f), share (view, 0.8f, 0.7f)); };
    return bench;
}

std::unique_ptr<Bench> doubleFilter()
{
    auto bench = std::make_unique<GraphicBench>();
    auto& b = *bench;
    auto& p = b.processor;
    // One filter on, so every press takes the same handle wherever it lands.
    b.setHost ("HighOn", 0.0f);
    // The high group has no gain parameter, so its third place is nullptr.
    auto& filter =
        b.add (std::make_unique<DoubleFilterContainer> (
                   FilterParameterGroup{p.dsp ("LowFreq"), p.dsp ("LowRes"), p.dsp ("LowGain"), p.dsp ("LowOn")},
                   FilterParameterGroup{p.dsp ("HighFreq"), p.dsp ("HighRes"), nullptr, p.dsp ("HighOn")}, "Filters"),
               {0, 0, 440, 220});
    b.open();
    auto& view = filter.getView();
    b.first = [&b, &view] { b.drag (view, share (view, 0.3f, 0.4f), share (view, 0.4f, 0.5f)); };
    b.second = [&b, &view] { b.drag (view, share (view, 0.6f, 0.6f), share (view, 0.7f, 0.5f)); };
    return bench;
}

std::unique_ptr<Bench> adsr()
{
    auto bench = std::make_unique<GraphicBench>();
    auto& b = *bench;
    auto& p = b.processor;
    auto& envelope =
        b.add (std::make_unique<ADSRContainer> (
                   p.dsp ("Attack"), std::vector<Parameter*>{p.dsp ("Decay"), p.dsp ("Sustain"), p.dsp ("Release")},
                   "Envelope"),
               {0, 0, 240, 160});
    b.open();
    // Sliders 0 and 1 of the envelope, each dragged up once.
    b.first = [&b, &envelope] { b.dragUp (envelope.getSlider (0)); };
    b.second = [&b, &envelope] { b.dragUp (envelope.getSlider (1)); };
    return bench;
}

std::unique_ptr<Bench> curveEditor()
{
    auto bench = std::make_unique<GraphicBench>();
    auto& b = *bench;
    auto& p = b.processor;
    auto& curve = b.add (std::make_unique<SimpleCurveContainer> (p.dsp ("Curve"), "Curve", nullptr, p.dsp ("Bipolar")),
                         {0, 0, 200, 200});
    b.open();
    auto& view = curve.getView();
    // The first drag is vertical and the second horizontal; both start in the upper part of the
    // view.
    b.first = [&b, &view] { b.drag (view, share (view, 0.3f, 0.3f), share (view, 0.3f, 0.5f)); };
    b.second = [&b, &view] { b.drag (view, share (view, 0.5f, 0.3f), share (view, 0.35f, 0.3f)); };
    return bench;
}

std::unique_ptr<Bench> stepSequencer()
{
    auto bench = std::make_unique<GraphicBench>();
    auto& b = *bench;
    auto& p = b.processor;
    auto& sequencer =
        b.add (std::make_unique<StepSequencerContainer> (p.dsp ("Step1"), p.stepExtras(), "Steps"), {0, 0, 420, 160});
    b.open();
    auto press = [&b, &sequencer] (std::size_t i)
    {
        auto& step = sequencer.getStep (i);
        // Each press lands on the centre of its own step, 4 and then 6.
        b.click (step, step.getLocalBounds().toFloat().getCentre());
    };
    b.first = [press] { press (4); };
    b.second = [press] { press (6); };
    return bench;
}

std::unique_ptr<Bench> phaserView()
{
    auto bench = std::make_unique<GraphicBench>();
    auto& b = *bench;
    auto& p = b.processor;
    auto& cell =
        b.add (std::make_unique<PhaserViewContainer> (p.dsp ("WholeX"), p.dsp ("LowFreq"), "Phaser"), {0, 0, 254, 120});
    // The gestures are set before open(), which is fine because they only run later. Points are in
    // the cell's coordinates: 50 to 90 and then 150 to 126 along y = 60, inside the 254 × 120
    // cell.
    b.first = [&b, &cell] { b.drag (cell, {50.0f, 60.0f}, {90.0f, 60.0f}); };
    b.second = [&b, &cell] { b.drag (cell, {150.0f, 60.0f}, {126.0f, 60.0f}); };
    b.open();
    return bench;
}

std::unique_ptr<Bench> waveshaperView()
{
    auto bench = std::make_unique<GraphicBench>();
    auto& b = *bench;
    auto& p = b.processor;
    auto& cell = b.add (
        std::make_unique<WaveshaperViewContainer> (p.dsp ("WholeX"), p.dsp ("LowRes"), p.dsp ("LowGain"), "Shaper"),
        {0, 0, 320, 320});
    b.open();
    // Drags in the cell's own coordinates, both inside its 320 × 320 bounds.
    b.first = [&b, &cell] { b.drag (cell, {60.0f, 200.0f}, {100.0f, 180.0f}); };
    b.second = [&b, &cell] { b.drag (cell, {200.0f, 200.0f}, {170.0f, 220.0f}); };
    return bench;
}

struct Case
{
    const char* name;
    // A fresh bench per run, so no window, value or undo history carries from one case to the
    // next.
    std::function<std::unique_ptr<Bench>()> make;
};

// The loop below builds each bench in turn and destroys it at the end of its iteration, window
// before processor.
const Case gestureCases[] = {
    {"two sliders", [] { return sliders (false); }},
    {"two knobs", [] { return sliders (true); }},
    {"two sliders turned by the mouse wheel", [] { return sliders (false, true); }},
    {"the mutable container's two sliders", mutableSliders},
    {"one on/off button, twice", onOff},
    {"two bit toggles of one parameter", bitFlags},
    {"two buttons of a radio group", radio},
    {"a drop-down, twice", dropDown},
    {"two steps of the curve sequencer", curveSequencer},
    {"a frequency range slider, twice", rangeSlider},
    {"an XY pad, twice", xyPad},
    {"a filter pad, twice", filterPad},
    {"the double filter editor, twice", doubleFilter},
    {"two sliders of an ADSR editor", adsr},
    {"the curve editor, twice", curveEditor},
    {"two steps of the step sequencer", stepSequencer},
    {"the phaser view, twice", phaserView},
    {"the waveshaper view, twice", waveshaperView},
};

class UndoPerGestureTest : public UITest
{
protected:
    // Every bench is laid out at the same window metrics as the other UI tests.
    UndoPerGestureTest() { setWindowHeight (330.0f); }

    /** One failure for all the values that differ. */
    static void expectValues (const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
    {
        // ASSERT stops before indexing when the sizes differ. The 1e-5 tolerance allows for float
        // round-off in the normalised values.
        ASSERT_EQ (actual.size(), expected.size());
        juce::String differences;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (std::abs (actual[i] - expected[i]) > 1.0e-5f)
                differences << " parameter " << static_cast<int> (i) << ": " << actual[i] << " in place of "
                            << expected[i] << ";";
        EXPECT_TRUE (differences.isEmpty()) << what << ":" << differences;
    }

    TemporaryHome home;
};
} // namespace

TEST_F (UndoPerGestureTest, OneUndoTakesBackOnlyTheSecondOfTwoQuickGestures)
{
    // The order is: before, first gesture, afterFirst, second gesture, afterSecond, with no
    // message loop run between the gestures; only after that does WaitFor let the tree's timer
    // record. If both gestures fell into one transaction, the first undo would go straight back to
    // before and expectValues would list the first gesture's parameters.
    for (const auto& c : gestureCases)
    {
        SCOPED_TRACE (c.name);
        auto bench = c.make();
        // What attaching wrote is recorded, then forgotten: undo counts start here.
        bench->tree().copyState();
        bench->undoManager().clearUndoHistory();

        const auto before = bench->values();
        bench->first();
        const auto afterFirst = bench->values();
        bench->second(); // the message loop has not run since the first: the tree's timer has recorded nothing
        const auto afterSecond = bench->values();
        // A gesture that changed nothing would make the undo checks below pass or fail for the
        // wrong reason.
        EXPECT_NE (afterFirst, before) << "the first gesture changes a value";
        EXPECT_NE (afterSecond, afterFirst) << "so does the second";

        // Now the tree's timer records what is left.
        ASSERT_TRUE (WaitFor::treeRecordsEveryValue (bench->tree())) << "the tree's timer never recorded";
        // undo() returns false when there is nothing to undo, so two true results prove there were
        // at least two steps.
        EXPECT_TRUE (bench->undoManager().undo());
        expectValues (bench->values(), afterFirst, "one undo takes back the second gesture only");
        EXPECT_TRUE (bench->undoManager().undo()) << "the first gesture is a step of its own";
        expectValues (bench->values(), before, "the next takes back the first");
    }
}
