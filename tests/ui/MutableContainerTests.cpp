/*
 * Tests a container that shows a subset of its three sliders, three knobs, radio and on/off
 * sub-containers, chosen by a named list in a configuration map. Each list entry carries a kind
 * and a weight for its share of the height. It may also carry a Value with default, range, unit,
 * display conversions and a linked control. An entry's position in the list picks both the
 * sub-container index and the parameter it binds. setMutation switches lists, update pulls stored
 * host values into texts and greying, and a right click offers the control under the pointer to
 * the delegate.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/MutableContainer/MutableContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"
#include "UI/Overlays/ControlEditorParameter.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace test_kernel;

namespace
{
using Entry = MutableConfiguration::Control;
using Value = MutableConfiguration::ControlValue;

// Kind codes stored in each entry; any other number, such as 9, is an unknown kind that adds no
// control.
constexpr int sliderKind = Entry::slider;
constexpr int knobKind = Entry::knob;
constexpr int onOffKind = Entry::onOff;
constexpr int radioKind = Entry::radio;

/** Cents to a semitone fraction and back: a conversion that is not the linear default. */
void centsToDisplay (float, float, float* values, std::size_t count)
{
    // Squares each 0..1 value and scales it by 100, ignoring min and max: 0.5 becomes 25.
    for (std::size_t i = 0; i < count; ++i)
        values[i] = values[i] * values[i] * 100.0f;
}

// Inverse of centsToDisplay: 25 becomes sqrt (0.25) = 0.5.
void centsFromDisplay (float, float, float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        values[i] = std::sqrt (values[i] / 100.0f);
}

/** A mutable container on Always (0..1), Enabled (on/off) and Gain (0..100), 80 x 300, with a configuration whose
    lists the tests fill. */
class MutableContainerTest : public ControlWidgetTest
{
protected:
    // The container reads lists through a pointer to the fixture's map, so lists set after
    // construction still reach it.
    MutableContainerTest()
    {
        container.configuration = &configuration;
        container.setBounds (0, 0, 80, 300);
    }

    /** Sets key's list from (kind, weight) pairs; every entry titled by its position and showing percent. */
    void setList (const std::string& key, const std::vector<std::pair<int, int>>& kinds)
    {
        // list.clear only drops pointers; entries keeps every Entry alive, so pointers from
        // replaced lists never dangle. Titles use the entry's index in its own list, so the second
        // entry is titled "Entry 1".
        auto& list = configuration[key];
        list.clear();
        for (const auto& [kind, weight] : kinds)
        {
            entries.push_back (std::make_unique<Entry> (
                Entry{kind, weight, "Entry " + std::to_string (list.size()), &percent}));
            list.push_back (entries.back().get());
        }
    }

    Entry& entry (const std::string& key, std::size_t position) { return *configuration.at (key).at (position); }

    // Fixed order behind every case's indices: 0 to 2 are the sliders at positions 0 to 2, 3 to 5
    // the knobs, 6 the radio and 7 the on/off.
    std::vector<UIContainer*> all()
    {
        return {&container.getSlider (0), &container.getSlider (1), &container.getSlider (2),
                &container.getKnob (0),   &container.getKnob (1),   &container.getKnob (2),
                &container.getRadio(),    &container.getOnOff()};
    }

    // Fields in the order the tests read them back: defaultValue 0.5, minValue 0, maxValue 100,
    // unit, toDisplay, fromDisplay and linkedControl -1.
    Value percent{0.5f, 0.0f, 100.0f, "%", nullptr, nullptr, -1};
    std::vector<std::unique_ptr<Entry>> entries;
    MutableConfiguration::Map configuration;
    // Positions 0, 1 and 2 bind Always, Enabled and Gain.
    MutableContainer container{{dspParameter (alwaysId), dspParameter (enabledId), dspParameter (gainId)}, "Mutable"};
};

struct LayoutCase
{
    const char* name;
    std::vector<std::pair<int, int>> list;
    /** Index into all() and bounds, top to bottom. */
    std::vector<std::pair<int, juce::Rectangle<int>>> shown;
};
} // namespace

TEST_F (MutableContainerTest, AMutationShowsExactlyItsControlsStackedByWeight)
{
    // Each height is the truncated share of 300. With weights 1, 2 and 4 (sum 7), the tops are
    // trunc (300 × 1 / 7) = 42 and trunc (300 × 3 / 7) = 128. The heights are trunc (300 × 2 / 7)
    // = 85 and trunc (300 × 4 / 7) = 171, so row 127 stays empty. Unknown kinds and skipped
    // entries add no weight, but later entries keep their positions: the knob after kind 9 is at
    // position 2, index 5.
    const std::vector<LayoutCase> cases{
        {"slider, knob: the first slider and the second knob",
         {{sliderKind, 1}, {knobKind, 2}},
         {{0, {0, 0, 80, 100}}, {4, {0, 100, 80, 200}}}},
        {"three sliders share the height",
         {{sliderKind, 1}, {sliderKind, 1}, {sliderKind, 1}},
         {{0, {0, 0, 80, 100}}, {1, {0, 100, 80, 100}}, {2, {0, 200, 80, 100}}}},
        {"a slider after a knob takes the slider of its own parameter",
         {{knobKind, 1}, {sliderKind, 1}},
         {{3, {0, 0, 80, 150}}, {1, {0, 150, 80, 150}}}},
        {"on/off and radio, truncated shares",
         {{onOffKind, 1}, {radioKind, 2}, {knobKind, 4}},
         {{7, {0, 0, 80, 42}}, {6, {0, 42, 80, 85}}, {5, {0, 128, 80, 171}}}},
        {"an unknown kind adds nothing and leaves the others on their positions",
         {{sliderKind, 1}, {9, 5}, {knobKind, 1}},
         {{0, {0, 0, 80, 150}}, {5, {0, 150, 80, 150}}}},
        {"a second on/off entry and a knob beyond the third position add nothing",
         {{onOffKind, 1}, {onOffKind, 1}, {sliderKind, 1}, {knobKind, 1}},
         {{7, {0, 0, 80, 150}}, {2, {0, 150, 80, 150}}}},
        {"weights of 0 share nothing", {{sliderKind, 0}, {knobKind, 0}}, {{0, {}}, {4, {}}}},
        {"an empty list", {}, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setList ("Case", c.list);
        container.setMutation ("Case");
        const auto cells = all();
        // Each sub-container is then visible exactly when the case names it, and at the named
        // bounds.
        ASSERT_EQ (container.getControls().size(), c.shown.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            const auto expected = std::find_if (c.shown.begin(), c.shown.end(),
                                                [i] (const auto& s) { return s.first == static_cast<int> (i); });
            EXPECT_EQ (cells[i]->isVisible(), expected != c.shown.end()) << "sub-container " << i;
            if (expected != c.shown.end())
            {
                EXPECT_EQ (cells[i]->getBounds(), expected->second) << "sub-container " << i;
            }
        }
        // getControls follows the list's order, not the index order of all().
        for (std::size_t k = 0; k < c.shown.size(); ++k)
            EXPECT_EQ (container.getControls()[k]->container, cells[static_cast<std::size_t> (c.shown[k].first)]);
    }
}

TEST_F (MutableContainerTest, TitlesAndDoubleClickValuesComeFromTheListAndSwitchingHidesTheOldControls)
{
    Value fine{0.75f, -100.0f, 100.0f, " ct", nullptr, nullptr, -1};
    configuration["Volume"] = {};
    setList ("Volume", {{knobKind, 1}, {onOffKind, 1}});
    setList ("Pitch", {{sliderKind, 2}, {radioKind, 1}});
    // Titles are shown upper-cased, and the slider's double-click return takes this Value's
    // default, 0.75.
    entry ("Pitch", 0).title = "Fine";
    entry ("Pitch", 0).value = &fine;

    container.setMutation ("Volume");
    EXPECT_TRUE (container.getKnob (0).isVisible());
    EXPECT_TRUE (container.getOnOff().isVisible());
    EXPECT_EQ (container.getOnOff().title, "ENTRY 1");

    // Switching lists hides the old list's knob and on/off.
    container.setMutation ("Pitch");
    EXPECT_EQ (container.getMutation(), "Pitch");
    EXPECT_FALSE (container.getKnob (0).isVisible());
    EXPECT_FALSE (container.getOnOff().isVisible());
    EXPECT_TRUE (container.getSlider (0).isVisible());
    EXPECT_TRUE (container.getRadio().isVisible());
    EXPECT_EQ (container.getSlider (0).title, "FINE");
    EXPECT_EQ (container.getRadio().title, "ENTRY 1");
    auto& slider = container.getSlider (0).getSlider();
    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), 0.75);
    // Slider weight 2 and radio weight 1 split 300 rows as 200 and 100.
    EXPECT_EQ (container.getSlider (0).getBounds(), juce::Rectangle<int> (0, 0, 80, 200));

    // The layout follows the container's size.
    container.setSize (60, 150);
    // At 150 rows the same weights give 100 and 50.
    EXPECT_EQ (container.getSlider (0).getBounds(), juce::Rectangle<int> (0, 0, 60, 100));
    EXPECT_EQ (container.getRadio().getBounds(), juce::Rectangle<int> (0, 100, 60, 50));
}

TEST_F (MutableContainerTest, AKeyOrAConfigurationThatIsMissingShowsNothing)
{
    setList ("Volume", {{sliderKind, 1}});
    container.setMutation ("Volume");
    ASSERT_TRUE (container.getSlider (0).isVisible());

    // Looking up a missing key must not insert it into the owner's map.
    container.setMutation ("Unknown");
    EXPECT_TRUE (container.getControls().empty());
    EXPECT_EQ (configuration.count ("Unknown"), 0u) << "the owner's map is only read";
    for (auto* cell : all())
        EXPECT_FALSE (cell->isVisible());

    // With no configuration, setMutation, attach, updateValue, update and a right click must show
    // nothing and call no delegate.
    container.configuration = nullptr;
    container.setMutation ("Volume");
    container.attach (processor.treeState);
    container.updateValue (0, 0.5f);
    setHost ("Always", 0.3f);
    container.update();
    container.delegate = &recorder;
    TestWindow window (container);
    window.rightClick ({40.0f, 40.0f});
    EXPECT_EQ (recorder.calls, 0);
    for (auto* cell : all())
        EXPECT_FALSE (cell->isVisible());
}

TEST_F (MutableContainerTest, ValueTextsAreInTheListsDisplayUnits)
{
    struct Case
    {
        const char* name;
        int kind;
        Value value;
        float hostValue;
        const char* text;
    };
    // The text is min + host value × (max − min) unless the Value has its own conversion: 20 +
    // 0.25 × 200 = 70, −100 + 0.1 × 200 = −80, and centsToDisplay turns 0.5 into 25. One decimal
    // is kept, and the unit is appended as written, with or without a leading space.
    const Case cases[] = {
        {"linear percent on a slider", sliderKind, {0, 0, 100, "%", nullptr, nullptr, -1}, 0.25f, "25.0%"},
        {"linear from an offset on a knob", knobKind, {0, 20, 220, "%", nullptr, nullptr, -1}, 0.25f, "70.0%"},
        {"negative range", sliderKind, {0, -100, 100, " ct", nullptr, nullptr, -1}, 0.1f, "-80.0 ct"},
        {"own conversion", knobKind, {0, 0, 1, " ct", centsToDisplay, centsFromDisplay, -1}, 0.5f, "25.0 ct"},
        {"rounded to one place", sliderKind, {0, 0, 1, "", nullptr, nullptr, -1}, 0.123f, "0.1"},
    };
    container.attach (processor.treeState);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A local copy per pass, since the entry only points at it and setList rebuilds the list
        // each time.
        Value value = c.value;
        setList ("Case", {{c.kind, 1}});
        entry ("Case", 0).value = &value;
        setHost ("Always", c.hostValue);
        container.setMutation ("Case");
        auto& shown = c.kind == sliderKind ? container.getSlider (0) : container.getKnob (0);
        EXPECT_EQ (shown.getValueText(), c.text) << "shown at once by the mutation";

        // The host is reset to 0 and applied, then the value is pushed through updateValue, so the
        // second check cannot pass on text left by setMutation.
        setHost ("Always", 0.0f);
        container.update();
        container.updateValue (0, c.hostValue);
        EXPECT_EQ (shown.getValueText(), c.text) << "and by each value update";
    }
}

TEST_F (MutableContainerTest, AHostChangeIsShownOnlyAtTheNextUpdate)
{
    EXPECT_TRUE (container.needsUpdate) << "the editor's tick must call update";
    setList ("Volume", {{sliderKind, 1}, {onOffKind, 1}, {knobKind, 1}});
    container.attach (processor.treeState);
    container.setMutation ("Volume");
    setHost ("Always", 0.5f);
    container.update();
    ASSERT_EQ (container.getSlider (0).getValueText(), "50.0%");

    // Three host writes without an update leave both the text and the toggle as they were.
    setHost ("Always", 0.25f);
    setHost ("Gain", 40.0f);
    setHost ("Enabled", 0.0f);
    EXPECT_EQ (container.getSlider (0).getValueText(), "50.0%") << "the listener only stores the value";
    EXPECT_TRUE (container.getOnOff().getButton().getToggleState());

    container.update();
    EXPECT_EQ (container.getSlider (0).getValueText(), "25.0%");
    // 0 + 40 × (100 − 0) = 4000: the plain value passes through the list's linear mapping as
    // though it were a 0..1 value.
    EXPECT_EQ (container.getKnob (2).getValueText(), "4000.0%") << "Gain's plain value 40 through 0..100";
    EXPECT_FALSE (container.getOnOff().getButton().getToggleState()) << "the active on/off button is updated too";
}

TEST_F (MutableContainerTest, ALinkedControlIsGreyWhileTheParameterIsZero)
{
    // Link 2 ties this on/off entry to the control at position 2, the knob.
    Value onOffValue{1.0f, 0.0f, 1.0f, "", nullptr, nullptr, 2};
    setList ("Volume", {{sliderKind, 1}, {onOffKind, 1}, {knobKind, 1}});
    entry ("Volume", 1).value = &onOffValue;
    setHost ("Enabled", 1.0f);
    container.attach (processor.treeState);
    container.setMutation ("Volume");
    auto& third = container.getKnob (2);
    EXPECT_FALSE (third.isGrey);

    // Knob greying follows Enabled at every update through 0, 1, 0, 1, while the slider is never
    // greyed.
    for (const float v : {0.0f, 1.0f, 0.0f, 1.0f})
    {
        setHost ("Enabled", v);
        container.update();
        EXPECT_EQ (third.isGrey, v == 0.0f) << v;
        EXPECT_FALSE (container.getSlider (0).isGrey);
    }

    // A mutation whose list links nothing shows the knob ungreyed.
    setHost ("Enabled", 0.0f);
    container.update();
    ASSERT_TRUE (third.isGrey);
    setList ("Plain", {{sliderKind, 1}, {onOffKind, 1}, {knobKind, 1}});
    // A list without links clears the grey even while Enabled is 0.
    container.setMutation ("Plain");
    EXPECT_FALSE (third.isGrey);

    // A link to a position without a control, or to none, greys nothing.
    container.setMutation ("Volume");
    // Returning to the linked list greys the knob at once, since Enabled is still 0.
    ASSERT_TRUE (third.isGrey);
    setHost ("Enabled", 1.0f);
    container.update();
    // Position 3 has no control in a three-entry list, 17 is far beyond it and -4 is negative;
    // none may grey any sub-container.
    for (const int link : {3, 17, -4})
    {
        onOffValue.linkedControl = link;
        setHost ("Enabled", 0.0f);
        container.update();
        for (auto* cell : all())
            EXPECT_FALSE (cell->isGrey) << link;
        setHost ("Enabled", 1.0f);
        container.update();
    }
}

TEST_F (MutableContainerTest, ARightClickOffersTheControlUnderThePointerForExactEntry)
{
    Value rate{0.2f, 20.0f, 220.0f, "Hz", nullptr, nullptr, -1};
    Value cents{0.5f, 0.0f, 1.0f, " ct", centsToDisplay, centsFromDisplay, -1};
    // Weights 1 and 2 give the slider rows 0 to 99 and the knob rows 100 to 299; the knob sits at
    // position 1 and so binds Enabled.
    setList ("Volume", {{sliderKind, 1}, {knobKind, 2}});
    entry ("Volume", 0).title = "Rate";
    entry ("Volume", 0).value = &rate;
    entry ("Volume", 1).title = "Detune";
    entry ("Volume", 1).value = &cents;
    container.attach (processor.treeState);
    container.setMutation ("Volume");
    container.delegate = &recorder;
    TestWindow window (container);

    struct Case
    {
        float y;
        const char* name;
        Parameter* parameter;
        const Value* value;
    };
    // 300 x 1 / 3 = 100 is not greater than 100, so y = 100 already belongs to the knob.
    const Case cases[] = {{5.0f, "Rate", dspParameter (alwaysId), &rate},
                          {99.0f, "Rate", dspParameter (alwaysId), &rate},
                          {100.0f, "Detune", dspParameter (enabledId), &cents},
                          {150.0f, "Detune", dspParameter (enabledId), &cents},
                          {298.0f, "Detune", dspParameter (enabledId), &cents}};
    // Each right click must add exactly one offer carrying the entry's title and every field of
    // its Value.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.y);
        const int before = recorder.calls;
        // The press lands on a control's slider, which passes it on relative to itself.
        window.rightClick ({40.0f, c.y});
        ASSERT_EQ (recorder.calls, before + 1);
        ASSERT_EQ (recorder.last.size(), 1u);
        const auto& offered = recorder.last[0];
        EXPECT_EQ (offered.name, c.name);
        EXPECT_EQ (offered.parameter, c.parameter);
        EXPECT_TRUE (offered.hasCustomRange);
        EXPECT_EQ (offered.defaultValue, c.value->defaultValue);
        EXPECT_EQ (offered.unit, c.value->unit);
        EXPECT_EQ (offered.minValue, c.value->minValue);
        EXPECT_EQ (offered.maxValue, c.value->maxValue);
        EXPECT_EQ (offered.fromDisplay, c.value->fromDisplay);
        EXPECT_EQ (offered.toDisplay, c.value->toDisplay);
    }

    window.leftClick ({40.0f, 250.0f});
    EXPECT_EQ (recorder.calls, 5) << "a left click opens nothing";

    // Without a value record the parameter's own range is offered.
    entry ("Volume", 0).value = nullptr;
    window.rightClick ({40.0f, 50.0f});
    ASSERT_EQ (recorder.calls, 6);
    EXPECT_FALSE (recorder.last.at (0).hasCustomRange);
    EXPECT_EQ (recorder.last.at (0).parameter, dspParameter (alwaysId));
}

TEST_F (MutableContainerTest, ExactEntryShowsAndWritesTheValueInTheListsUnits)
{
    Value rate{0.2f, 20.0f, 220.0f, "Hz", nullptr, nullptr, -1};
    setList ("Volume", {{sliderKind, 1}});
    entry ("Volume", 0).title = "Rate";
    entry ("Volume", 0).value = &rate;
    container.attach (processor.treeState);
    container.setMutation ("Volume");
    container.delegate = &recorder;
    setHost ("Always", 0.25f);
    TestWindow window (container);
    // The single slider fills the container, so this click offers it; the row below then edits
    // Always through that offer.
    window.rightClick ({40.0f, 150.0f});
    ASSERT_EQ (recorder.calls, 1);

    ControlEditorParameter row;
    row.setControl (EditableParameter (&host ("Always"), recorder.last.at (0)));
    juce::TextEditor* field = nullptr;
    for (auto* child : row.getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            field = editor;
    ASSERT_NE (field, nullptr);
    // 0.25 in 20..220 Hz shows as 20 + 0.25 × 200 = 70.
    EXPECT_EQ (field->getText().getFloatValue(), 70.0f);

    // Typing 120 stores (120 − 20) / 200 = 0.5. Set-to-default stores the Value's 0.2, which
    // update then shows as 20 + 0.2 × 200 = 60.
    field->setText ("120");
    row.onConfirm();
    EXPECT_NEAR (plain ("Always"), 0.5f, 1e-6f);
    row.onSetToDefault();
    EXPECT_NEAR (plain ("Always"), 0.2f, 1e-6f);
    container.update();
    EXPECT_EQ (container.getSlider (0).getValueText(), "60.0Hz");
}

TEST_F (MutableContainerTest, ColoursReachEverySubContainer)
{
    container.setMainColor (Torvik::orange);
    for (auto* cell : all())
        EXPECT_EQ (cell->getMainColor(), Torvik::orange);
}

TEST_F (MutableContainerTest, FewerParametersThanPositionsLeaveTheMissingOnesUnbound)
{
    // One parameter for four positions: only position 0 binds Always.
    auto small = std::make_unique<MutableContainer> (std::vector<Parameter*>{dspParameter (alwaysId)}, "Small");
    small->configuration = &configuration;
    small->setBounds (0, 0, 80, 300);
    // Four weights of 1 give 75 rows each, so y 120 lands on position 1's unbound slider and y 20
    // on position 0's bound one.
    setList ("Volume", {{sliderKind, 1}, {sliderKind, 1}, {onOffKind, 1}, {radioKind, 1}});
    small->attach (processor.treeState);
    small->setMutation ("Volume");
    EXPECT_EQ (small->getControls().size(), 4u);
    setHost ("Always", 0.5f);
    small->update();
    EXPECT_EQ (small->getSlider (0).getValueText(), "50.0%");
    EXPECT_EQ (small->getSlider (1).getValueText(), "") << "no parameter, no value";

    small->delegate = &recorder;
    {
        TestWindow window (*small);
        window.rightClick ({40.0f, 120.0f});
        EXPECT_EQ (recorder.calls, 0) << "nothing to edit without a parameter";
        window.rightClick ({40.0f, 20.0f});
        EXPECT_EQ (recorder.calls, 1);
    }

    // Once destroyed it no longer listens.
    small.reset();
    setHost ("Always", 0.75f);
    EXPECT_NEAR (plain ("Always"), 0.75f, 1e-6f);
}

TEST_F (MutableContainerTest, HostAutomationOnAnotherThreadReachesTheTextsAtTheTicks)
{
    // Link 0 greys the control at position 0, the slider, whenever Enabled is 0.
    Value link{0.0f, 0.0f, 1.0f, "", nullptr, nullptr, 0};
    setList ("Volume", {{sliderKind, 1}, {onOffKind, 1}, {knobKind, 1}});
    entry ("Volume", 1).value = &link;
    container.attach (processor.treeState);
    container.setMutation ("Volume");

    std::atomic<bool> done{false};
    // The audio thread writes 3001 pairs of host values while the main thread keeps calling
    // update; the update after join picks up the last writes, which an earlier tick may have
    // missed.
    std::thread audio (
        [&]
        {
            for (int i = 0; i <= 3000; ++i)
            {
                setHost ("Always", static_cast<float> (i % 100) * 0.01f);
                setHost ("Enabled", static_cast<float> (i % 2));
            }
            done = true;
        });
    while (! done)
        container.update();
    audio.join();
    container.update();

    // The last values: Always 3000 % 100 = 0, Enabled 3000 % 2 = 0.
    EXPECT_EQ (container.getSlider (0).getValueText(), "0.0%");
    EXPECT_TRUE (container.getSlider (0).isGrey);
    EXPECT_FALSE (container.getOnOff().getButton().getToggleState());
}

namespace
{
// Exponential display over min..max: 0.5 on 20..20000 gives 20 × 1000^0.5, about 632.
void hertzToDisplay (float min, float max, float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        values[i] = min * std::pow (max / min, values[i]);
}

// Inverse of hertzToDisplay: log (v / min) / log (max / min) maps 632 back to about 0.5.
void hertzFromDisplay (float min, float max, float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        values[i] = std::log (values[i] / min) / std::log (max / min);
}
} // namespace

TEST_F (MutableContainerTest, ThreeMutationsDrawTheirControlsAtEachWindowScale)
{
    Value level{0.8f, 0.0f, 100.0f, "%", nullptr, nullptr, -1};
    Value mute{1.0f, 0.0f, 1.0f, "", nullptr, nullptr, 0};
    Value fine{0.5f, -100.0f, 100.0f, " ct", nullptr, nullptr, -1};
    Value glide{0.0f, 0.0f, 4.0f, " ms", nullptr, nullptr, -1};
    Value cutoff{0.5f, 20.0f, 20000.0f, " Hz", hertzToDisplay, hertzFromDisplay, -1};
    Value reso{0.0f, 0.0f, 1.0f, "%", nullptr, nullptr, -1};
    Value delay{100.0f, 0.0f, 1.0f, " ms", nullptr, nullptr, -1};
    Entry levelEntry{knobKind, 3, "Level", &level};
    Entry muteEntry{onOffKind, 1, "Output", &mute};
    Entry fineEntry{sliderKind, 3, "Fine", &fine};
    // With no Value, the radio keeps its parameter's own range.
    Entry scaleEntry{radioKind, 3, "Scale", nullptr};
    Entry glideEntry{knobKind, 2, "Glide", &glide};
    Entry cutoffEntry{knobKind, 1, "Cutoff", &cutoff};
    Entry resoEntry{knobKind, 1, "Reso", &reso};
    Entry delayEntry{knobKind, 1, "Delay", &delay};
    // The Entries are locals that outlive every cell built inside the loop, so the map's pointers
    // stay valid while it is read.
    configuration["Volume"] = {&levelEntry, &muteEntry};
    configuration["Pitch"] = {&fineEntry, &scaleEntry, &glideEntry};
    configuration["Filter"] = {&cutoffEntry, &resoEntry, &delayEntry};

    // At 0.8 the sizes round to 77 by 240 with gaps of 13, so the sheet is 13 + 3 × 90 = 283 wide
    // and 240 + 26 = 266 high.
    for (const float scale : {0.8f, 1.0f})
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        const auto scaled = [scale] (int v) { return juce::roundToInt (static_cast<float> (v) * scale); };
        const int width = scaled (96);
        const int height = scaled (300);
        const int gap = scaled (16);
        juce::Image sheet (juce::Image::ARGB, gap + 3 * (width + gap), height + 2 * gap, true);
        juce::Graphics g (sheet);
        g.fillAll (Torvik::background);

        setHost ("Always", 0.62f);
        setHost ("Enabled", 1.0f);
        setHost ("Gain", 35.0f);
        setHost ("Time", 300.0f);
        const juce::Colour colours[] = {Torvik::blue, Torvik::orange, Torvik::green};
        int x = gap;
        int column = 0;
        for (const char* key : {"Volume", "Pitch", "Filter"})
        {
            SCOPED_TRACE (key);
            const bool filter = std::string (key) == "Filter";
            // The Filter cell binds Always, Gain and Time instead of Always, Enabled and Gain, so
            // its third knob shows Time's host value.
            MutableContainer cell (filter ? std::vector<Parameter*>{dspParameter (alwaysId), dspParameter (gainId),
                                                                    dspParameter (timeId)}
                                          : std::vector<Parameter*>{dspParameter (alwaysId), dspParameter (enabledId),
                                                                    dspParameter (gainId)},
                                   key);
            cell.configuration = &configuration;
            cell.setBounds (0, 0, width, height);
            cell.setMainColor (colours[column++]);
            cell.attach (processor.treeState);
            cell.setMutation (key);
            cell.update();

            const auto image = render (cell);
            // Every shown control must paint inside its own bounds before the cell's image goes
            // into its column on the sheet.
            for (const auto& control : cell.getControls())
                EXPECT_TRUE (anyPaint (image, control->container->getBounds())) << control->container->title;
            g.drawImageAt (image, x, gap);
            x += width + gap;
        }
        // One sheet per scale, named by the scale in percent, 80 and 100.
        saveScreenshot (sheet, "mutable-container-" + juce::String (juce::roundToInt (scale * 100.0f)));
    }
}
