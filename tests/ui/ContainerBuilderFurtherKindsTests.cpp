// The builder's kinds for the graphic editors and the content views: which container each makes from an entry, how
// many extras it needs, and what an entry of the wrong types gives.
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/ADSR/ADSRContainer.h"
#include "UI/Controls/Compressor/CompressorViewContainer.h"
#include "UI/Controls/Compressor/DoubleCompressorViewContainer.h"
#include "UI/Controls/Compressor/MultibandCompressorContainer.h"
#include "UI/Controls/Curve/SimpleCurveContainer.h"
#include "UI/Controls/Filter/DoubleFilterContainer.h"
#include "UI/Controls/Filter/FilterContainer.h"
#include "UI/Controls/Granulizer/GranulizerViewContainer.h"
#include "UI/Controls/Oscilloscopes/MultiOscilloscopeContainer.h"
#include "UI/Controls/Phaser/PhaserViewContainer.h"
#include "UI/Controls/Sample/SampleViewContainer.h"
#include "UI/Controls/StepSequencer/StepSequencerContainer.h"
#include "UI/Controls/Waveshaper/TableWaveshaperViewContainer.h"
#include "UI/Controls/Waveshaper/WaveshaperViewContainer.h"
#include "UI/Controls/Wavetable/WavetableViewContainer.h"
#include "UI/Controls/XY/TimeStopXYControlContainer.h"
#include "UI/Controls/XY/XYControlContainer.h"
#include "UI/Controls/XY/XYControlView.h"
#include "UI/Controls/XY/XYMidiContainer.h"
#include "UI/Controls/Zavavez/ZavavezViewContainer.h"
#include "product/Editor/ContainerBuilder.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace
{
using namespace test_kernel;

// Fixture for the graphic-editor and content-view kinds. It keeps one builder and a table of
// kinds, so each test loops over the table and streams the kind number into every failure message.
class FurtherKindsTest : public ControlWidgetTest
{
protected:
    // Wraps the builder's raw result in a unique_ptr so the test owns and frees each container.
    // The title is always "Label", and the strings and colours are always passed empty, so these
    // kinds are tested only on their parameters.
    std::unique_ptr<UIContainer> build (ParameterBase* parameter, ContainerKind kind,
                                        std::vector<ParameterBase*> extras = {})
    {
        return std::unique_ptr<UIContainer> (builder.build (parameter, "Label", kind, std::move (extras), {}, {}));
    }

    /** n host parameters for extras. */
    std::vector<ParameterBase*> hostExtras (std::size_t n) { return std::vector<ParameterBase*> (n, dspParameter (gainId)); }

    /** Binds, ticks and draws the container at a usable size: what the editor does with every cell it places. */
    void exercise (UIContainer& container)
    {
        // The bounds match the 240 by 180 image below, so the paint covers the whole container.
        // Attach comes before update so update runs on a bound container, as the editor does.
        container.setBounds (0, 0, 240, 180);
        container.attach (processor.treeState);
        container.update();
        juce::Image image (juce::Image::ARGB, 240, 180, true);
        juce::Graphics g (image);
        container.paintEntireComponent (g, false);
    }

    // One row of the kind table. It holds the kind number, the fewest extras, whether the main
    // parameter must be the editor-only meter value rather than a host parameter, and a check on
    // the built container's dynamic type.
    struct Kind
    {
        ContainerKind kind;
        /** The fewest extras the kind takes; more than none means one fewer is a table error. */
        std::size_t fewest;
        // When true, mainOf hands over the meter parameter. The wrong-type test then swaps in a
        // host parameter and expects nullptr, and the reverse applies when false.
        bool fedByEditorValue;
        std::function<bool (UIContainer*)> isExpected;
    };

    // Builds a type check from a container type by dynamic_cast, so a class derived from Container
    // passes too.
    template <typename Container> static std::function<bool (UIContainer*)> is()
    {
        return [] (UIContainer* c) { return dynamic_cast<Container*> (c) != nullptr; };
    }

    // Each row is read as kind, fewest extras, editor-value flag and type check. For example, the
    // row for kind 30 needs six extras, so the out-of-range test builds it with five and expects
    // std::out_of_range.
    const std::vector<Kind> kinds{
        {8, 1, false, is<XYControlContainer<XYControlView>>()},
        {9, 2, false, is<TimeStopXYControlContainer>()},
        {10, 1, false, is<XYMidiContainer>()},
        {11, 1, false, is<FilterContainer>()},
        {17, 0, true, is<MultiOscilloscopeContainer>()},
        {18, 0, true, is<GranulizerViewContainer>()},
        {19, 0, false, is<StepSequencerContainer>()},
        {21, 0, false, is<WaveshaperViewContainer>()},
        {22, 1, false, is<PhaserViewContainer>()},
        {24, 0, false, is<ADSRContainer>()},
        {25, 0, true, is<ZavavezViewContainer>()},
        {26, 1, false, is<WavetableViewContainer>()},
        {27, 2, false, is<TableWaveshaperViewContainer>()},
        {28, 0, false, is<SimpleCurveContainer>()},
        {29, 2, true, is<CompressorViewContainer>()},
        {30, 6, true, is<MultibandCompressorContainer>()},
        {31, 0, true, is<DoubleCompressorViewContainer>()},
        {32, 8, true, is<SampleViewContainer>()},
    };

    // Picks a main parameter of the type the kind accepts: the meter parameter for editor-fed
    // kinds, and the gain host parameter otherwise.
    ParameterBase* mainOf (const Kind& k)
    {
        if (k.fedByEditorValue)
            return meterParameter();
        return dspParameter (gainId);
    }

    ContainerBuilder builder;
};

/** A parameter of a unit, outside any list (only the builder's sorting reads it). */
std::unique_ptr<Parameter> loose (const char* name, ParameterUnit unit)
{
    // Only the name and unit vary between calls. The caller keeps the unique_ptr, so the raw
    // pointers handed to the builder stay valid until the test ends.
    return std::make_unique<Parameter> (0, name, 0.0f, 1.0f, 0.0f, unit, std::vector<ParameterFlags>{}, 1.0f);
}
} // namespace

// Each row is built with exactly its fewest extras, all copies of the gain host parameter. The
// test checks the container's type and that the title comes out uppercased from "Label", then
// exercises it so binding, updating and painting all run.
TEST_F (FurtherKindsTest, EachKindWithItsFewestExtrasMakesItsContainerTitledWithTheLabel)
{
    for (const auto& k : kinds)
    {
        const auto container = build (mainOf (k), k.kind, hostExtras (k.fewest));
        ASSERT_NE (container, nullptr) << "kind " << k.kind;
        EXPECT_TRUE (k.isExpected (container.get())) << "kind " << k.kind;
        EXPECT_EQ (container->title, "LABEL") << "kind " << k.kind;
        exercise (*container);
    }
}

TEST_F (FurtherKindsTest, OneExtraTooFewIsAnOutOfRangeErrorForTheKindsThatNeedThem)
{
    for (const auto& k : kinds)
    {
        // The zero rows are skipped because fewest - 1 would wrap around to a huge std::size_t
        // rather than give minus one.
        if (k.fewest > 0)
        {
            EXPECT_THROW (build (mainOf (k), k.kind, hostExtras (k.fewest - 1)), std::out_of_range)
                << "kind " << k.kind;
        }
    }
    // The waveshaper's two drag parameters come together or not at all.
    EXPECT_THROW (build (dspParameter (gainId), 21, hostExtras (1)), std::out_of_range);
    // The row for kind 21 says zero extras, and here two also build. So zero and two are accepted,
    // while one alone throws.
    EXPECT_NE (build (dspParameter (gainId), 21, hostExtras (2)), nullptr);
    // The double filter needs two frequencies, however many other extras there are.
    EXPECT_EQ (build (dspParameter (cutoffId), 12, hostExtras (5)), nullptr);
}

// For each row, the main parameter is switched to the other type, and nullptr is also tried. Both
// must give nullptr, not a container or a throw. The fewest extras are supplied so an out-of-range
// error cannot come first.
TEST_F (FurtherKindsTest, AMainParameterOfTheOtherTypeGivesNoContainer)
{
    for (const auto& k : kinds)
    {
        ParameterBase* wrong = k.fedByEditorValue ? static_cast<ParameterBase*> (dspParameter (gainId))
                                                  : static_cast<ParameterBase*> (meterParameter());
        EXPECT_EQ (build (wrong, k.kind, hostExtras (k.fewest)), nullptr) << "kind " << k.kind;
        EXPECT_EQ (build (nullptr, k.kind, hostExtras (k.fewest)), nullptr) << "kind " << k.kind;
    }
}

// Each kind gets two more than its fewest extras, all the meter parameter or all nullptr, so every
// extra slot it reads is of the wrong type. The container must still be made, and attach, update
// and paint must still run.
TEST_F (FurtherKindsTest, ExtrasOfTheWrongTypeOrNoneLeaveTheirPartsUnboundWithoutACrash)
{
    for (const auto& k : kinds)
    {
        for (ParameterBase* extra : {static_cast<ParameterBase*> (meterParameter()), static_cast<ParameterBase*> (nullptr)})
        {
            const auto container = build (mainOf (k), k.kind, std::vector<ParameterBase*> (k.fewest + 2, extra));
            ASSERT_NE (container, nullptr) << "kind " << k.kind;
            exercise (*container);
        }
    }
}

// Kind 10 needs its first extra, and the hold button exists only when a second extra is given. The
// button is bound to that second extra, enabledId, while the third, modeId, has no effect this
// test checks.
TEST_F (FurtherKindsTest, TheMidiPadTakesItsHoldFromTheSecondExtraAndIgnoresMore)
{
    const auto plain = build (dspParameter (gainId), 10, {dspParameter (timeId)});
    auto* plainPad = dynamic_cast<XYMidiContainer*> (plain.get());
    ASSERT_NE (plainPad, nullptr);
    EXPECT_EQ (plainPad->getHoldButton(), nullptr);

    const auto held = build (dspParameter (gainId), 10, {dspParameter (timeId), dspParameter (enabledId), dspParameter (modeId)});
    auto* heldPad = dynamic_cast<XYMidiContainer*> (held.get());
    ASSERT_NE (heldPad, nullptr);
    ASSERT_NE (heldPad->getHoldButton(), nullptr);
    EXPECT_EQ (heldPad->getHoldButton()->parameter, dspParameter (enabledId));
    // The default empty extras make kind 10 throw, which matches its fewest of one in the table.
    EXPECT_THROW (build (dspParameter (gainId), 10), std::out_of_range);
}

// Kind 28 builds with zero, one or more extras. The switch exists exactly when a second extra is
// given, whether the first is the meter value or a host parameter, and a third extra changes
// nothing.
TEST_F (FurtherKindsTest, TheCurveEditorTakesItsDotsAndItsSwitchFromTheFirstTwoExtras)
{
    struct Case
    {
        std::vector<ParameterBase*> extras;
        bool hasSwitch;
    };
    // For example, the third case gives the meter value and then enabledId. The first slot goes to
    // the dots and the second to the switch, so hasSwitch is true.
    const Case cases[] = {{{}, false},
                          {{meterParameter()}, false},
                          {{meterParameter(), dspParameter (enabledId)}, true},
                          {{meterParameter(), dspParameter (enabledId), dspParameter (modeId)}, true},
                          {{dspParameter (gainId), dspParameter (enabledId)}, true}};
    for (const auto& c : cases)
    {
        const auto built = build (dspParameter (gainId), 28, c.extras);
        auto* curve = dynamic_cast<SimpleCurveContainer*> (built.get());
        // The cases have no names, so the extras count is streamed as the failure label.
        ASSERT_NE (curve, nullptr) << c.extras.size();
        EXPECT_EQ (curve->getSwitch() != nullptr, c.hasSwitch) << c.extras.size();
        exercise (*curve);
    }
}

// Kind 12 gets the first entry of each order as its main parameter and the rest as extras. In
// every order, both view groups must come out with frequency, resonance, gain and on/off filled
// according to unit and name.
TEST_F (FurtherKindsTest, TheDoubleFilterSortsItsRolesByUnitAndNameInAnyOrder)
{
    const auto f1 = loose ("LowFreq", ParameterUnit::Hertz);
    const auto f2 = loose ("HighFreq", ParameterUnit::Hertz);
    const auto r1 = loose ("LowRes", ParameterUnit::Decibels);
    const auto r2 = loose ("HighResonance", ParameterUnit::Decibels);
    const auto g1 = loose ("LowGain", ParameterUnit::Decibels);
    const auto g2 = loose ("HighGain", ParameterUnit::Decibels);
    const auto o1 = loose ("LowOn", ParameterUnit::OnOff);
    const auto o2 = loose ("HighOn", ParameterUnit::OnOff);
    const auto other = loose ("Mix", ParameterUnit::Percent);
    const auto lowercase = loose ("Lowres", ParameterUnit::Decibels); // "res" is no resonance: the match is exact

    struct Case
    {
        const char* name;
        std::vector<Parameter*> order;
        FilterParameterGroup first, second;
    };
    // Take the "interleaved" case: f2 is the first Hertz and r2 the first resonance, so they lead
    // the first group, and g1 and o1 join it as the first of their roles. With no second gain or
    // on/off, the second group holds nullptr there, and the Percent parameter goes nowhere.
    const Case cases[] = {
        {"grouped by filter",
         {f1.get(), r1.get(), g1.get(), o1.get(), f2.get(), r2.get(), g2.get(), o2.get()},
         {f1.get(), r1.get(), g1.get(), o1.get()},
         {f2.get(), r2.get(), g2.get(), o2.get()}},
        {"grouped by role",
         {f1.get(), f2.get(), o1.get(), o2.get(), g1.get(), g2.get(), r1.get(), r2.get()},
         {f1.get(), r1.get(), g1.get(), o1.get()},
         {f2.get(), r2.get(), g2.get(), o2.get()}},
        {"interleaved, with a parameter of another unit",
         {f2.get(), g1.get(), other.get(), r2.get(), o1.get(), f1.get(), r1.get()},
         {f2.get(), r2.get(), g1.get(), o1.get()},
         {f1.get(), r1.get(), nullptr, nullptr}},
        {"a third of a role replaces the second",
         {f1.get(), r1.get(), f2.get(), r2.get(), lowercase.get(), g1.get()},
         {f1.get(), r1.get(), lowercase.get(), nullptr},
         {f2.get(), r2.get(), g1.get(), nullptr}},
    };
    for (const auto& c : cases)
    {
        // The front of the order is the main parameter and the rest are extras, so the main
        // parameter is sorted along with them.
        std::vector<ParameterBase*> extras (c.order.begin() + 1, c.order.end());
        const auto built = build (c.order.front(), 12, extras);
        auto* filter = dynamic_cast<DoubleFilterContainer*> (built.get());
        ASSERT_NE (filter, nullptr) << c.name;
        const auto& view = filter->getView();
        // Each view group is paired with its expected group and a label, so one set of checks
        // covers both and names the group that failed.
        for (const auto& [got, want, which] :
             {std::tuple{view.firstGroup, c.first, "first"}, std::tuple{view.secondGroup, c.second, "second"}})
        {
            EXPECT_EQ (got.frequency, want.frequency) << c.name << ", " << which;
            EXPECT_EQ (got.resonance, want.resonance) << c.name << ", " << which;
            EXPECT_EQ (got.gain, want.gain) << c.name << ", " << which;
            EXPECT_EQ (got.onOff, want.onOff) << c.name << ", " << which;
        }
    }
}

// Kind 12 returns nullptr unless both filters get a frequency and a resonance. Gain and on/off may
// be missing, as the nullptr slots in the previous test show.
TEST_F (FurtherKindsTest, ADoubleFilterWithoutAFrequencyAndAResonanceForEachFilterIsNotMade)
{
    const auto f1 = loose ("LowFreq", ParameterUnit::Hertz);
    const auto f2 = loose ("HighFreq", ParameterUnit::Hertz);
    const auto r1 = loose ("LowRes", ParameterUnit::Decibels);
    const auto r2 = loose ("HighRes", ParameterUnit::Decibels);
    EXPECT_EQ (build (f1.get(), 12, {f2.get(), r1.get()}), nullptr) << "the second filter has no resonance";
    EXPECT_EQ (build (f1.get(), 12, {r1.get(), r2.get()}), nullptr) << "the second filter has no frequency";
    // The meter main parameter and the nullptr extra are skipped, which leaves only f1 and r1: one
    // filter, so nullptr. The next line adds f2 and r2, which completes both filters.
    EXPECT_EQ (build (meterParameter(), 12, {nullptr, f1.get(), r1.get()}), nullptr);
    EXPECT_NE (build (meterParameter(), 12, {nullptr, f1.get(), r1.get(), f2.get(), r2.get()}), nullptr)
        << "candidates that are no host parameter are skipped";
}
