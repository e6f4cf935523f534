/*
 * Draws the four pad kinds (XY, MIDI XY, time-stop XY and filter) at rest, greyed and in use at
 * three window scales, and joins each scale's renders into one screenshot sheet. pads() builds
 * fresh cells for each scale, and each cell comes with a lambda that puts it in a busy state by
 * writing host parameters, feedback values or the cell's own flags. resetValues must run before
 * pads() so that values set for one scale do not carry into the next.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/Filter/FilterContainer.h"
#include "UI/Controls/XY/TimeStopXYControlContainer.h"
#include "UI/Controls/XY/XYControlContainer.h"
#include "UI/Controls/XY/XYMidiContainer.h"

#include "Common/SharedValue.h"

#include <functional>
#include <memory>

namespace
{
using namespace test_kernel;

/** One pad of the sheet: its cell at scale 1 and how to show it in use. */
struct Pad
{
    const char* name;
    std::unique_ptr<UIContainer> cell;
    std::function<void()> use;
};

class PadSheetTest : public ControlWidgetTest
{
protected:
    // The raw pointers captured by the lambdas stay valid after each unique_ptr is moved into the
    // list, because the move does not relocate the cell itself.
    std::vector<Pad> pads()
    {
        std::vector<Pad> list;
        auto xy =
            std::make_unique<XYControlContainer<XYControlView>> (dspParameter (gainId), dspParameter (alwaysId), "XY");
        auto* xyView = &xy->getView();
        list.push_back ({"xy", std::move (xy),
                         [this, xyView]
                         {
                             xyView->isDragging = true; // a gesture in progress
                             setHost ("Gain", 70.0f);
                             setHost ("Always", 0.35f);
                         }});

        auto midi = std::make_unique<XYMidiContainer> (dspParameter (gainId), dspParameter (alwaysId),
                                                       dspParameter (enabledId), "Midi");
        list.push_back ({"midi", std::move (midi),
                         [this]
                         {
                             setHost ("Gain", 25.0f);
                             setHost ("Always", 0.8f);
                         }});

        auto freeze = std::make_unique<TimeStopXYControlContainer> (dspParameter (gainId), dspParameter (alwaysId),
                                                                    dspParameter (enabledId), "Freeze");
        auto* freezeCell = freeze.get();
        // The speed is set while building the cell, so all three renders use it.
        freeze->setSpeed (0.65f);
        list.push_back ({"time stop", std::move (freeze),
                         [this, freezeCell]
                         {
                             setHost ("Enabled", 0.0f); // released, and held by its owner
                             setHost ("Gain", 20.0f);
                             setHost ("Always", 0.4f);
                             freezeCell->setIsTriggerHolding (true);
                         }});

        auto filter = std::make_unique<FilterContainer> (dspParameter (cutoffId), dspParameter (gainId), "Filter");
        filter->setType (BiquadFilterType::LowPass);
        list.push_back ({"filter", std::move (filter),
                         [this]
                         {
                             setHost ("Cutoff", 1200.0f);
                             setHost ("Gain", 9.0f);
                             // Writes slot 0 of the cutoff and gain feedback blocks, so the filter
                             // also draws its measured values.
                             SharedValue::store (feedback (cutoffId)[0], 100.0f);
                             SharedValue::store (feedback (gainId)[0], 12.0f);
                         }});
        return list;
    }

    // Resets each parameter to its default and zeros slot 0 of every feedback block that exists.
    // Null blocks are skipped.
    void resetValues()
    {
        for (auto* p : processor.treeState.processor.getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());
        for (std::size_t id = 0; id < kernel().feedbackValues.size(); ++id)
            if (auto* block = kernel().feedbackValues[id])
                SharedValue::store (block[0], 0.0f);
    }
};

const juce::Colour padColours[] = {Torvik::blue, Torvik::orange, Torvik::mauve, Torvik::green};
} // namespace

TEST_F (PadSheetTest, EveryPadDrawsNormalGreyAndInUseAtEachWindowScale)
{
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        // Rounds every size to the scale: at 0.8 a pad is 176 x 136 with a 10-pixel gap, and at
        // 1.5 it is 330 x 255 with an 18-pixel gap.
        const auto scaled = [scale] (int v) { return juce::roundToInt (static_cast<float> (v) * scale); };
        const int width = scaled (220);
        const int height = scaled (170);

        resetValues();
        auto list = pads();
        StateSheet sheet (std::vector<juce::Point<int>> (list.size(), {width, height}), 3, scaled (12));

        for (std::size_t i = 0; i < list.size(); ++i)
        {
            auto& pad = list[i];
            SCOPED_TRACE (pad.name);
            auto& cell = *pad.cell;
            // Colours cycle through the four entries by pad index, so the filter, fourth, gets
            // green.
            const auto colour = padColours[i % std::size (padColours)];
            cell.setBounds (0, 0, width, height);
            cell.setMainColor (colour);
            // The colour is set before attaching to the tree, and all of it happens before the
            // renders.
            cell.attach (processor.treeState);
            const auto [normal, grey, inUse] = renderNormalGreyAndChanged (cell, pad.use);

            EXPECT_TRUE (anyPaint (normal, normal.getBounds()));
            EXPECT_TRUE (anyPaint (inUse, inUse.getBounds()));
            // Only the in-use render must show the pad's colour at high alpha.
            EXPECT_GT (strongestAlphaOf (inUse, colour), 200) << "the pad shows its colour in use";

            sheet.addColumn ({&normal, &grey, &inUse}, width);
        }
        saveScreenshot (sheet.image, "pads-" + juce::String (juce::roundToInt (scale * 100.0f)));
    }
}
