// The product's container builder: which container each kind makes and how it casts the entry's parameters.
#include "ControlWidgetTestSupport.h"

#include "Common/SharedValue.h"
#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/CurveSequencer/CurveSequencerContainer.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/Knob/WaveformKnobContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/MutableContainer/MutableContainer.h"
#include "UI/Controls/OnOff/BitFlagsGroupContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/OnOff/OnOffGroupContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Slider/DoubleSliderContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"
#include "product/Editor/ContainerBuilder.h"

#include <memory>
#include <stdexcept>

namespace
{
using namespace test_kernel;

// Fixture for the product's basic kinds. It owns one ContainerBuilder, returns each result in a
// unique_ptr, and passes strings through while the colours stay empty.
class ContainerBuilderTest : public ControlWidgetTest
{
protected:
    std::unique_ptr<UIContainer> build (ParameterBase* parameter, ContainerKind kind,
                                        std::vector<ParameterBase*> extras = {},
                                        std::vector<std::string> strings = {})
    {
        return std::unique_ptr<UIContainer> (
            builder.build (parameter, "Label", kind, std::move (extras), std::move (strings), {}));
    }

    ContainerBuilder builder;
};
} // namespace

// Each row pairs a kind with the strings it needs and a type check. Every container is built on
// the mode host parameter, must keep it as its parameter, and must show the label uppercased.
TEST_F (ContainerBuilderTest, EachKindOfTheProductMakesItsContainerTitledWithTheLabel)
{
    struct Case
    {
        ContainerKind kind;
        std::vector<std::string> strings;
        std::function<bool (UIContainer*)> isExpected;
    };
    // The kind 0 check also rejects any KnobContainer, so a container like the one kind 2 makes
    // cannot pass for kind 0.
    const Case cases[] = {
        {0, {}, [] (UIContainer* c) { return dynamic_cast<SliderContainer*> (c) != nullptr
                                             && dynamic_cast<KnobContainer*> (c) == nullptr; }},
        {2, {}, [] (UIContainer* c) { return dynamic_cast<KnobContainer*> (c) != nullptr; }},
        {3, {"waveform|sin|tri"}, [] (UIContainer* c) { return dynamic_cast<WaveformKnobContainer*> (c) != nullptr; }},
        {4, {"ON", "OFF"}, [] (UIContainer* c) { return dynamic_cast<OnOffContainer*> (c) != nullptr; }},
        {7, {}, [] (UIContainer* c) { return dynamic_cast<SimpleButtonContainer*> (c) != nullptr; }},
        {13, {"A", "B", "C"}, [] (UIContainer* c) { return dynamic_cast<RadioContainer*> (c) != nullptr; }},
        {16, {"A", "B", "C"}, [] (UIContainer* c) { return dynamic_cast<DropdownListContainer*> (c) != nullptr; }},
    };
    for (const auto& c : cases)
    {
        const auto container = build (dspParameter (modeId), c.kind, {}, c.strings);
        ASSERT_NE (container, nullptr) << "kind " << c.kind;
        EXPECT_TRUE (c.isExpected (container.get())) << "kind " << c.kind;
        EXPECT_EQ (container->title, "LABEL") << "kind " << c.kind;
        EXPECT_EQ (container->parameter, dspParameter (modeId)) << "kind " << c.kind;
    }
}

TEST_F (ContainerBuilderTest, KindsOutsideTheTableAndUnsignedOutOfRangeMakeNothing)
{
    // Values just outside the tested kinds (-1 and 33) and far outside them (1000 and -1000) all
    // give nullptr rather than a throw.
    for (const ContainerKind kind : {-1, 33, 1000, -1000})
        EXPECT_EQ (build (dspParameter (modeId), kind), nullptr) << "kind " << kind;
}

// Kinds 14 and 15 keep the meter value as their parameter. Given a host parameter, kind 14 still
// makes a container, but with a nullptr parameter, and attach and update must still run without
// it.
TEST_F (ContainerBuilderTest, MetersTakeTheEditorOnlyValueAndAHostParameterLeavesThemWithout)
{
    const auto meter = build (meterParameter(), 14);
    ASSERT_NE (dynamic_cast<PeakMeterContainer*> (meter.get()), nullptr);
    EXPECT_EQ (meter->parameter, meterParameter());
    const auto led = build (meterParameter(), 15);
    ASSERT_NE (dynamic_cast<LEDContainer*> (led.get()), nullptr);
    EXPECT_EQ (led->parameter, meterParameter());

    const auto castAway = build (dspParameter (gainId), 14);
    ASSERT_NE (castAway, nullptr);
    EXPECT_EQ (castAway->parameter, nullptr) << "a host parameter is no meter value";
    castAway->attach (processor.treeState);
    castAway->update();
}

TEST_F (ContainerBuilderTest, AKnobGetsAnActivityDotOnlyFromAnEditorOnlyExtra)
{
    // A reference to the meter's first feedback slot, so storing to it sets the value the knob
    // reads for its activity dot on update.
    float& activity = feedback (meterId)[0];
    struct Case
    {
        const char* name;
        std::vector<ParameterBase*> extras;
        float level;
    };
    // Only an editor-only extra gives a level of 1.0 after update. A host parameter, no extra or a
    // nullptr extra all leave the level at 0.0 even though the slot is set.
    const Case cases[] = {{"editor-only extra", {meterParameter()}, 1.0f},
                          {"host parameter extra", {dspParameter (modeId)}, 0.0f},
                          {"no extra", {}, 0.0f},
                          {"null extra", {nullptr}, 0.0f}};
    for (const auto& c : cases)
    {
        const auto built = build (dspParameter (gainId), 2, c.extras);
        auto* knob = dynamic_cast<KnobContainer*> (built.get());
        ASSERT_NE (knob, nullptr) << c.name;
        knob->attach (processor.treeState);
        // The slot is set before update so the level read there is 1.0. It is reset after each
        // case so the next case starts from zero.
        SharedValue::store (activity, 1.0f);
        knob->update();
        EXPECT_EQ (knob->getActivityLevel(), c.level) << c.name;
        SharedValue::store (activity, 0.0f);
    }
}

TEST_F (ContainerBuilderTest, ADropdownListTakesItsParameterUncastAndTheColours)
{
    // The builder is called directly because the fixture's build always passes empty colours. Two
    // titles and two colours are given here.
    const auto list = std::unique_ptr<UIContainer> (
        builder.build (meterParameter(), "Meter", 16, {}, {"A", "B"}, {juce::Colours::red, juce::Colours::green}));
    auto* dropdown = dynamic_cast<DropdownListContainer*> (list.get());
    ASSERT_NE (dropdown, nullptr);
    EXPECT_EQ (dropdown->parameter, meterParameter()) << "an editor-only entry is passed on as it is";
    EXPECT_EQ (dropdown->getTitles().size(), 2);
}

TEST_F (ContainerBuilderTest, ATableThatGivesTooLittleIsAnOutOfRangeError)
{
    // With no strings, kind 3 throws std::out_of_range, while the first test gave it one picture
    // text and it built.
    EXPECT_THROW (build (dspParameter (gainId), 3), std::out_of_range) << "the waveform knob needs its picture text";
}

TEST_F (ContainerBuilderTest, AMutableContainerTakesTheMainParameterAndTheExtrasAsHostParameters)
{
    const auto built = build (dspParameter (gainId), 23, {dspParameter (modeId), meterParameter(), dspParameter (enabledId)});
    auto* mutableContainer = dynamic_cast<MutableContainer*> (built.get());
    ASSERT_NE (mutableContainer, nullptr);
    EXPECT_EQ (mutableContainer->title, "LABEL");
    EXPECT_EQ (mutableContainer->parameter, dspParameter (gainId));
    // The editor-only extra stands as a missing parameter: its controls stay unbound.
    mutableContainer->attach (processor.treeState);
    // Attach and update must run with the one unbound slot left by the meter extra.
    mutableContainer->update();
}

TEST_F (ContainerBuilderTest, TheCurveSequencerTakesEveryExtraInOrderAsAStepParameter)
{
    // Value and curve for each of sixteen steps give every step a footer; fifteen further values alone do not.
    for (const std::size_t extras : {31u, 15u})
    {
        // Every extra is the gain parameter except the last, which is a meter value, so the last
        // step slot gets no host parameter.
        std::vector<ParameterBase*> steps (extras, dspParameter (gainId));
        steps.back() = meterParameter();
        const auto built = build (dspParameter (modeId), 20, steps);
        auto* sequencer = dynamic_cast<CurveSequencerContainer*> (built.get());
        ASSERT_NE (sequencer, nullptr) << extras;
        // The shape ratio is 0.88 with footers and 1.0 without. The main parameter comes before
        // the extras, so step 0 holds modeId and step 1 holds the first extra.
        EXPECT_FLOAT_EQ (sequencer->shapeRatio, extras == 31u ? 0.88f : 1.0f) << extras;
        EXPECT_EQ (sequencer->getStep (0).parameters[0], dspParameter (modeId)) << "the main parameter is step 1";
        EXPECT_EQ (sequencer->getStep (1).parameters[0], dspParameter (gainId));
    }
}

TEST_F (ContainerBuilderTest, TheRangeSliderAndTheButtonGroupsAreMadeFromTheEntry)
{
    // Kind 1 takes the main parameter as the low end and needs at least one extra for the high
    // end, so with no extras it throws.
    const auto range = build (dspParameter (cutoffId), 1, {dspParameter (timeId), dspParameter (gainId)});
    ASSERT_NE (dynamic_cast<DoubleSliderContainer*> (range.get()), nullptr);
    EXPECT_EQ (range->title, "LABEL");
    EXPECT_EQ (range->parameter, dspParameter (cutoffId)) << "the low end is the container's parameter";
    EXPECT_THROW (build (dspParameter (cutoffId), 1), std::out_of_range) << "a range needs its high end";

    // Kind 5 gets the enabled parameter as main and twice more as extras, with three labels, and
    // attach and update must run on it.
    const auto group = build (dspParameter (enabledId), 5, {dspParameter (enabledId), dspParameter (enabledId)},
                              {"A", "B", "C"});
    ASSERT_NE (dynamic_cast<OnOffGroupContainer*> (group.get()), nullptr);
    EXPECT_EQ (group->parameter, dspParameter (enabledId));
    group->attach (processor.treeState);
    group->update();

    // Kind 6 takes no extras: its three strings label the flags of the single steps parameter.
    const auto flags = build (dspParameter (stepsId), 6, {}, {"1", "2", "4"});
    ASSERT_NE (dynamic_cast<BitFlagsGroupContainer*> (flags.get()), nullptr);
    EXPECT_EQ (flags->parameter, dspParameter (stepsId));
    flags->attach (processor.treeState);
    flags->update();
}
