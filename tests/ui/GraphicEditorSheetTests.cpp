/*
 * Renders each graphic editor three ways (as attached, greyed and after a change) at three window
 * scales, and saves the results as one screenshot sheet per scale. `editors` builds a fresh list
 * of cells on each call. Each entry pairs a cell with the tree it binds to, its size at scale 1
 * and a callback that moves its parameters or feedback away from the defaults. `resetValues` must
 * run before each scale so every list starts from the same parameter and feedback state.
 */
#include "GraphicEditorTestSupport.h"

#include "UI/Controls/ADSR/ADSRContainer.h"
#include "UI/Controls/Curve/SimpleCurveContainer.h"
#include "UI/Controls/Filter/DoubleFilterContainer.h"
#include "UI/Controls/StepSequencer/StepSequencerContainer.h"

#include "Common/SharedValue.h"

#include <functional>
#include <memory>

namespace
{
/** One editor of the sheet: its cell at scale 1, the tree it binds to, and how to show it active. */
struct Editor
{
    // Shown in the scoped trace, so a failure names the editor it came from.
    const char* name;
    std::unique_ptr<UIContainer> cell;
    // The tree passed to `attach`: either the test processor's tree or the graphic editor
    // processor's tree, matching where the cell's parameters come from.
    juce::AudioProcessorValueTreeState* tree;
    // Width and height are in pixels at scale 1; the test multiplies both by the window scale.
    int width;
    int height;
    // Runs between the grey and the active render; it gets the cell so editors with their own
    // setters can be driven directly.
    std::function<void (UIContainer&)> activate;
};

class GraphicEditorSheetTest : public ControlWidgetTest
{
protected:
    // Builds new cells every time, because each scale attaches, recolours and resizes its own set
    // and a cell is used by only one scale.
    std::vector<Editor> editors()
    {
        std::vector<Editor> list;
        auto& tree = graphic.treeState;
        // Looks up a DSP parameter by declared name in the graphic editor processor; `at` in `dsp`
        // throws on a name that is not declared.
        const auto p = [this] (const char* name) { return graphic.dsp (name); };

        list.push_back ({"double filter",
                         std::make_unique<DoubleFilterContainer> (
                             FilterParameterGroup{p ("LowFreq"), p ("LowRes"), p ("LowGain"), p ("LowOn")},
                             FilterParameterGroup{p ("HighFreq"), p ("HighRes"), nullptr, p ("HighOn")}, "Filters"),
                         &tree, 300, 170,
                         [this] (UIContainer&)
                         {
                             // `setGraphic` takes plain values: 3000 Hz in the linear 20 to 20000
                             // range gives a normalised value of about 0.149.
                             setGraphic ("LowFreq", 3000.0f);
                             setGraphic ("LowRes", 12.0f);
                             // `HighOn` is declared as a whole-number unit, so it is an integer
                             // host parameter, and 0 switches the high filter off.
                             setGraphic ("HighOn", 0.0f);
                         }});

        // Binds to the test processor's own parameters rather than the graphic tree, so its
        // activation goes through the feedback blocks rather than host values.
        auto modulated = std::make_unique<DoubleFilterContainer> (
            FilterParameterGroup{dspParameter (test_kernel::cutoffId), dspParameter (test_kernel::gainId), nullptr,
                                 nullptr},
            FilterParameterGroup{}, "Modulated");
        modulated->setCurrentState (0, true);
        list.push_back ({"modulated filter", std::move (modulated), &processor.treeState, 220, 170,
                         [this] (UIContainer&)
                         {
                             // Writes the first slot of each feedback block; `resetValues` zeroes
                             // the same slots before the next scale.
                             SharedValue::store (feedback (test_kernel::cutoffId)[0], 100.0f);
                             SharedValue::store (feedback (test_kernel::gainId)[0], 9.0f);
                         }});

        list.push_back (
            {"adsr",
             std::make_unique<ADSRContainer> (
                 p ("Attack"), std::vector<Parameter*>{p ("Decay"), p ("Sustain"), p ("Release"), p ("AttackVelocity")},
                 "Envelope"),
             &tree, 220, 170, [this] (UIContainer&) { setGraphic ("Sustain", 0.9f); }});

        list.push_back ({"curve", std::make_unique<SimpleCurveContainer> (p ("Curve"), "Curve", nullptr, p ("Bipolar")),
                         &tree, 150, 170,
                         [this] (UIContainer&)
                         {
                             setGraphic ("Curve", 0.7f);
                             setGraphic ("Bipolar", 1.0f);
                         }});

        list.push_back ({"curve with dots",
                         std::make_unique<SimpleCurveContainer> (dspParameter (test_kernel::alwaysId), "Amount",
                                                                 meterParameter(), nullptr),
                         &processor.treeState, 150, 170,
                         [this] (UIContainer&)
                         {
                             setHost ("Always", 0.6f);
                             SharedValue::store (feedback (test_kernel::alwaysId)[0], 0.2f);
                             SharedValue::store (feedback (test_kernel::meterId)[0], 0.5f);
                         }});

        list.push_back ({"steps", std::make_unique<StepSequencerContainer> (p ("Step1"), graphic.stepExtras(), "Steps"),
                         &tree, 320, 170,
                         [] (UIContainer& cell)
                         {
                             // The cast holds because this callback is only ever paired with the
                             // `StepSequencerContainer` cell built just above.
                             auto& steps = static_cast<StepSequencerContainer&> (cell);
                             steps.setResolution (4.0f);
                             steps.blinkStep (5);
                             steps.setSequencerLength (12);
                         }});
        return list;
    }

    void setGraphic (const char* id, float value)
    {
        auto* parameter = graphic.treeState.getParameter (id);
        // Converts the plain value through the parameter's own range before notifying the host, so
        // callers pass values in declared units: `Sustain` 0.9 in 0 to 1 stays 0.9.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void resetValues()
    {
        // Walks both trees, because the editors bind to parameters in either processor.
        for (auto* tree : {&processor.treeState, &graphic.treeState})
            for (auto* parameter : tree->processor.getParameters())
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
        // Null feedback blocks are skipped; only slot 0 is cleared, the only slot the activation
        // callbacks write.
        for (auto* block : kernel().feedbackValues)
            if (block != nullptr)
                SharedValue::store (block[0], 0.0f);
    }

    // Owns the second tree. The constructor builds both its DSP and host parameters, so `editors`
    // can call `dsp` right away.
    GraphicEditorProcessor graphic;
};

} // namespace

TEST_F (GraphicEditorSheetTest, EveryEditorDrawsNormalGreyAndActiveAtEachWindowScale)
{
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        SCOPED_TRACE (scale);
        // At scale 0.8 the window is 264 high; at 1.5 it is 495.
        setWindowHeight (330.0f * scale);
        // Rounds to the nearest pixel: the 300-wide filter becomes 240 at 0.8, and the 150-wide
        // curve becomes 225 at 1.5.
        const auto scaled = [scale] (int v) { return juce::roundToInt (static_cast<float> (v) * scale); };

        // Clears changes left by the previous scale's activation callbacks before the new cells
        // attach and read their first values.
        resetValues();
        auto list = editors();
        std::vector<juce::Point<int>> sizes;
        for (const auto& e : list)
            sizes.push_back ({scaled (e.width), scaled (e.height)});
        // Sizes come from the same list as the columns added below, so entry i and column i stay
        // in step.
        StateSheet sheet (sizes, 3, scaled (12));

        for (std::size_t i = 0; i < list.size(); ++i)
        {
            auto& e = list[i];
            SCOPED_TRACE (e.name);
            auto& cell = *e.cell;
            cell.setBounds (0, 0, scaled (e.width), scaled (e.height));
            // Cycles through the section colours with the modulo, so more editors than colours
            // reuse them in order.
            cell.setMainColor (sectionColours[i % std::size (sectionColours)]);
            cell.attach (*e.tree);
            deliverPostedMessages(); // slider attachments follow the tree asynchronously
            // The callback delivers posted messages after activating, so the attachments have
            // applied the new values before the active render.
            const auto [normal, grey, active] = renderNormalGreyAndChanged (cell,
                                                                            [&]
                                                                            {
                                                                                e.activate (cell);
                                                                                deliverPostedMessages();
                                                                            });

            // Only checks that something was painted; the images themselves are compared by eye on
            // the saved sheet.
            EXPECT_TRUE (anyPaint (normal, normal.getBounds()));
            EXPECT_TRUE (anyPaint (active, active.getBounds()));
            sheet.addColumn ({&normal, &grey, &active}, scaled (e.width));
        }
        // The file name ends in the scale as a whole percentage: 80, 100 or 150.
        saveScreenshot (sheet.image, "graphic-editors-" + juce::String (juce::roundToInt (scale * 100.0f)));
    }
}
