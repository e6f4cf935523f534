/*
 * Builds one of each widget container and renders each in three states, normal, grey and changed,
 * at three window scales. The results are laid out as three-image columns on one saved sheet. Each
 * Widget pairs a cell with its size at scale 1, a function that moves it to its modulated or
 * active state, and a flag for whether its colour should dim when grey. Most parameters come from
 * the shared test kernel; the range slider's two attach to their own processor. resetValues
 * returns everything to rest before each scale builds a fresh list.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/Knob/WaveformKnobContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/OnOff/BitFlagsGroupContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/OnOff/OnOffGroupContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Slider/DoubleSliderContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"

#include "Common/SharedValue.h"

#include <functional>
#include <memory>

namespace
{
using namespace test_kernel;

/** One widget of the sheet: its cell at scale 1, how to show it modulated (or active), and whether its parts
    grey with the cell. */
struct Widget
{
    const char* name;
    // A unique_ptr makes Widget move-only, so the list is built from temporaries and moved.
    std::unique_ptr<UIContainer> cell;
    // Sizes are at scale 1; the test multiplies them by the scale and rounds.
    int width;
    int height;
    // Passed to renderNormalGreyAndChanged to produce the third image of the column.
    std::function<void()> modulate;
    // When true, the normal render's colour must be more than 40 alpha stronger than the grey
    // render's.
    bool greys;
    /** Sets what the normal row shows, where the defaults do not say it. */
    std::function<void()> rest = [] {};
};

class ControlWidgetSheetTest : public ControlWidgetTest
{
protected:
    // A fresh list on each call; the lambdas capture this, so they run only while the fixture
    // lives.
    std::vector<Widget> widgets()
    {
        std::vector<Widget> list;
        auto* meter = meterParameter();

        // The shared meter parameter is the knob's second argument, and its feedback is set to 1
        // along with gain's 0.85 when the knob is modulated.
        auto knob =
            std::make_unique<KnobContainer> (dspParameter (gainId), meter, "Gain", false, std::vector<std::string>{});
        list.push_back ({"knob", std::move (knob), 72, 96,
                         [this]
                         {
                             SharedValue::store (*kernel().modulatedFlags[gainId], true);
                             SharedValue::store (feedback (gainId)[0], 0.85f);
                             SharedValue::store (feedback (meterId)[0], 1.0f);
                         },
                         true});

        list.push_back ({"waveform",
                         std::make_unique<WaveformKnobContainer> (dspParameter (alwaysId), "Wave", false,
                                                                  "waveform|sin|tri|saw|sqr"),
                         72, 96, [this] { setHost ("Always", 0.6f); }, true});

        list.push_back (
            {"slider",
             std::make_unique<SliderContainer> (dspParameter (timeId), "Time", false, std::vector<std::string>{}), 48,
             140,
             [this]
             {
                 SharedValue::store (*kernel().modulatedFlags[timeId], true);
                 SharedValue::store (feedback (timeId)[0], 0.8f);
             },
             true});

        auto centred =
            std::make_unique<SliderContainer> (dspParameter (alwaysId), "Pan", false, std::vector<std::string>{});
        centred->setIsHorizontal (true, true);
        list.push_back ({"centred", std::move (centred), 110, 48, [this] { setHost ("Always", 0.8f); }, true});

        list.push_back (
            {"on/off", std::make_unique<OnOffContainer> (dspParameter (enabledId), "Sync", std::vector<std::string>{}),
             60, 64, [this] { setHost ("Enabled", 0.0f); }, true});

        auto power = std::make_unique<OnOffContainer> (dspParameter (enabledId), "State", std::vector<std::string>{});
        power->setIsStateButton();
        // The state button does not grey, so its colour is not compared between the normal and
        // grey renders.
        list.push_back ({"state", std::move (power), 40, 40, [this] { setHost ("Enabled", 1.0f); }, false});

        list.push_back ({"radio",
                         std::make_unique<RadioContainer> (dspParameter (modeId), "Mode",
                                                           std::vector<std::string>{"LEFT", "MEAN", "RIGHT"}),
                         72, 110, [this] { setHost ("Mode", 0.0f); }, true});

        auto waves = std::make_unique<RadioContainer> (dspParameter (modeId), "Shape",
                                                       std::vector<std::string>{"sin", "tri", "saw"});
        waves->setIsWaveform (true);
        waves->setIsHorizontal (true);
        list.push_back ({"wave radio", std::move (waves), 120, 52, [this] { setHost ("Mode", 2.0f); }, true});

        list.push_back ({"drop-down",
                         std::make_unique<DropdownListContainer> (
                             dspParameter (destinationId), "Target",
                             std::vector<std::string>{"None", "Gain", "Cutoff", "Mode"}, std::vector<juce::Colour>{}),
                         140, 52, [this] { setHost ("Destination", 2.0f); }, true});

        list.push_back (
            {"reset", std::make_unique<SimpleButtonContainer> (dspParameter (gainId), "RESET"), 70, 32, [] {}, true});

        auto level = std::make_unique<PeakMeterContainer> (meter, "Env");
        // Meters take a level in rest for the normal row and another in modulate for the changed
        // row: 100 then 55 here.
        list.push_back ({"meter", std::move (level), 34, 120,
                         [this] { SharedValue::store (feedback (meterId)[0], 55.0f); }, false,
                         [this] { SharedValue::store (feedback (meterId)[0], 100.0f); }});

        auto lfo = std::make_unique<PeakMeterContainer> (meter, "Lfo");
        lfo->setIsDecibel (false);
        lfo->setIsSymmetric (true);
        // With decibels off and a symmetric scale, the bipolar meter shows 0.3 normally and -0.6
        // when changed.
        list.push_back ({"bipolar", std::move (lfo), 34, 120,
                         [this] { SharedValue::store (feedback (meterId)[0], -0.6f); }, false,
                         [this] { SharedValue::store (feedback (meterId)[0], 0.3f); }});

        auto led = std::make_unique<LEDContainer> (meter, "");
        led->setDisplayTitle (false);
        led->setTrigMode (true);
        // The LED's feedback is 1 when changed and 0 at rest, with its title hidden.
        list.push_back ({"led", std::move (led), 24, 24, [this] { SharedValue::store (feedback (meterId)[0], 1.0f); },
                         false, [this] { SharedValue::store (feedback (meterId)[0], 0.0f); }});

        auto bits = std::make_unique<BitFlagsGroupContainer> (dspParameter (stepsId), "Steps",
                                                              std::vector<std::string>{"1", "2", "4"});
        bits->setUseSelectAllButton();
        // Steps 5 is binary 101, so the 1 and 4 toggles light.
        list.push_back ({"bit flags", std::move (bits), 120, 110, [this] { setHost ("Steps", 5.0f); }, true});

        list.push_back ({"on/off group",
                         std::make_unique<OnOffGroupContainer> (
                             std::vector<Parameter*>{dspParameter (enabledId), dspParameter (modeId)}, "Switches",
                             std::vector<std::string>{"LOOP", "HOLD"}),
                         120, 64, [this] { setHost ("Enabled", 0.0f); }, true});

        list.push_back (
            {"range",
             std::make_unique<DoubleSliderContainer> (
                 &rangeLow, &rangeHigh, "Band", std::vector<juce::Colour>{Torvik::green, Torvik::blue, Torvik::red}),
             220, 56, [this] { rangeProcessor.tree.getParameter ("HighCut")->setValueNotifyingHost (0.9f); }, false});
        return list;
    }

    /** Every parameter at its default and every feedback value at 0, as after opening the editor. */
    void resetValues()
    {
        // Both trees are reset, so the range slider also returns to its defaults of 250 and 4000.
        for (auto* tree : {&processor.treeState, &rangeProcessor.tree})
            for (auto* p : tree->processor.getParameters())
                p->setValueNotifyingHost (p->getDefaultValue());
        for (std::size_t id = 0; id < kernel().feedbackValues.size(); ++id)
        {
            // Only ids with a feedback block get a value, but every id's modulated flag is
            // cleared.
            if (auto* block = kernel().feedbackValues[id])
                SharedValue::store (block[0], 0.0f);
            SharedValue::store (*kernel().modulatedFlags[id], false);
        }
    }

    RangeProcessor rangeProcessor;
    Parameter rangeLow{0, "LowCut", 20.0f, 20000.0f, 250.0f, ParameterUnit::Hertz, {}, 1.0f};
    Parameter rangeHigh{1, "HighCut", 20.0f, 20000.0f, 4000.0f, ParameterUnit::Hertz, {}, 1.0f};
};

} // namespace

TEST_F (ControlWidgetSheetTest, EveryWidgetDrawsNormalGreyAndModulatedAtEachWindowScale)
{
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        const auto scaled = [scale] (int v) { return juce::roundToInt (static_cast<float> (v) * scale); };

        // Run before widgets(), because the previous scale's change functions left values set.
        resetValues();
        auto list = widgets();
        std::vector<juce::Point<int>> sizes;
        for (const auto& w : list)
            sizes.push_back ({scaled (w.width), scaled (w.height)});
        // One column per widget at its scaled size; each column later gets its three images.
        StateSheet sheet (sizes, 3, scaled (12));

        for (std::size_t i = 0; i < list.size(); ++i)
        {
            auto& w = list[i];
            SCOPED_TRACE (w.name);
            auto& cell = *w.cell;
            // Colours repeat every std::size(sectionColours) widgets.
            const auto colour = sectionColours[i % std::size (sectionColours)];
            cell.setBounds (0, 0, scaled (w.width), scaled (w.height));
            cell.setMainColor (colour);
            // The range cell's parameters live in rangeProcessor, so it attaches there; every
            // other cell uses the kernel's tree.
            if (std::string (w.name) == "range")
                cell.attach (rangeProcessor.tree);
            else
                cell.attach (processor.treeState);
            // Runs after attach, so the values it sets are what the normal render shows.
            w.rest();
            const auto [normal, grey, modulated] = renderNormalGreyAndChanged (cell, w.modulate);

            EXPECT_TRUE (anyPaint (normal, normal.getBounds()));
            EXPECT_TRUE (anyPaint (modulated, modulated.getBounds()));
            if (w.greys)
            {
                EXPECT_GT (strongestAlphaOf (normal, colour), strongestAlphaOf (grey, colour) + 40)
                    << "the grey cell draws its colour at a lower alpha";
            }

            sheet.addColumn ({&normal, &grey, &modulated}, scaled (w.width));
        }
        saveScreenshot (sheet.image, "control-widgets-" + juce::String (juce::roundToInt (scale * 100.0f)));
    }
}
