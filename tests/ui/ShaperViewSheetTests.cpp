/*
 * Builds one of each waveshaper, table, wavetable and phaser view, lays them out in rows on one
 * image, and checks at three window scales that each draws something inside its central half, then
 * saves the sheet as a screenshot. entries() makes fresh containers on each call. The table and
 * wavetable views get pointers to sample buffers, counts and flags that are fixture members, so
 * those members must outlive the list. Cells named "offset" and "phaser" attach to the shapers
 * processor's tree, whose parameters they drag; the rest attach to the kernel processor.
 */
#include "ShaperViewTestSupport.h"

#include "UI/Controls/Phaser/PhaserViewContainer.h"
#include "UI/Controls/Waveshaper/TableWaveshaperViewContainer.h"
#include "UI/Controls/Waveshaper/WaveshaperViewContainer.h"
#include "UI/Controls/Wavetable/WavetableViewContainer.h"

#include "Common/SharedValue.h"

#include <cmath>
#include <functional>

namespace
{
using namespace test_kernel;

/** Curves of a table that morph from a sine to a saw-like wave (wavetable) or from a straight line to a hard
    fold (waveshaper), count x 400 samples. */
std::vector<float> morphingTable (int count, bool waves)
{
    // One row of 400 samples per curve; the size_t cast keeps count * 400 from being computed in
    // int.
    std::vector<float> samples (static_cast<std::size_t> (count) * 400);
    for (int c = 0; c < count; ++c)
        for (int j = 0; j < 400; ++j)
        {
            // t runs from 0 to 1 across the curves. max (1, count - 1) keeps a single curve from
            // dividing by zero and gives it t = 0. With count 8, curve 7 gets t = 1.
            const float t = static_cast<float> (c) / static_cast<float> (std::max (1, count - 1));
            // x covers [0, 1) and never reaches 1, so a wave row spans exactly one period without
            // repeating its first sample.
            const float x = static_cast<float> (j) / 400.0f;
            float v = 0.0f;
            if (waves)
            {
                const float phase = juce::MathConstants<float>::twoPi * x;
                // Blends the plain sine with a sum of three harmonics scaled by 0.6, so the first
                // curve (t = 0) is a pure sine.
                v = (1.0f - t) * std::sin (phase) +
                    t * (std::sin (phase) + 0.5f * std::sin (2.0f * phase) + 0.33f * std::sin (3.0f * phase)) * 0.6f;
            }
            else
            {
                // Maps x onto [-1, 1).
                const float u = 2.0f * x - 1.0f;
                // Dividing by tanh of the same gain sends u = 1 to 1. The gain runs from 1 at t =
                // 0 to 7 at t = 1, so later curves bend harder.
                v = std::tanh (u * (1.0f + 6.0f * t)) / std::tanh (1.0f + 6.0f * t);
            }
            samples[static_cast<std::size_t> (c * 400 + j)] = v;
        }
    return samples;
}

// One cell of the sheet: its label, the container it owns and its size in pixels before scaling.
struct SheetEntry
{
    juce::String name;
    std::unique_ptr<UIContainer> cell;
    int width;
    int height;
};

class ShaperViewSheetTest : public ControlWidgetTest
{
protected:
    std::vector<SheetEntry> entries()
    {
        std::vector<SheetEntry> list;
        const char* names[] = {"HARD CLIP", "SOFT CLIP", "TANH",    "EXPONENTIAL", "SINOID FOLD", "ORDER 2",
                               "ORDER 3",   "ORDER 4",   "ORDER 5", "SIGMOID",     "POWER",       "ASYM 1"};
        // The same index picks the label and is cast to the algorithm.
        for (int a = 0; a <= 11; ++a)
        {
            auto shaper = std::make_unique<WaveshaperViewContainer> (dspParameter (gainId), names[a]);
            shaper->setAlgorithm (static_cast<WaveshaperWindow::Algorithm> (a));
            // Indices 1, 4, 7 and 10 get 0.3 as their second value; the others get 0.
            shaper->setValues (0.0f, a % 3 == 1 ? 0.3f : 0.0f, 0.4f, 0.4f);
            list.push_back ({names[a], std::move (shaper), 110, 110});
        }
        auto dragged =
            std::make_unique<WaveshaperViewContainer> (dspParameter (gainId), &names2.offset, &names2.shift, "Offset");
        dragged->setAlgorithm (WaveshaperWindow::HyperbolicTangent);
        dragged->setValues (0.4f, 0.0f, 0.0f, 0.2f);
        list.push_back ({"offset", std::move (dragged), 110, 110});

        for (const bool threeD : {false, true})
        {
            auto table = std::make_unique<TableWaveshaperViewContainer> (dspParameter (gainId), dspParameter (cutoffId),
                                                                         dspParameter (enabledId), "Table");
            // Each mode reads its own flag, so one view's flag never changes the other's;
            // tableThreeD starts true and tableFlat false.
            auto& flag = threeD ? tableThreeD : tableFlat;
            // The view keeps these member addresses, so it must not outlive the fixture.
            table->setTableData (tableSamples.data(), &tableCount, &tableChanged, &flag, &tableRedraw);
            list.push_back ({threeD ? "table 3D" : "table 2D", std::move (table), 360, 220});
        }
        for (const bool threeD : {true, false})
        {
            auto waves =
                std::make_unique<WavetableViewContainer> (dspParameter (gainId), dspParameter (cutoffId), "Wavetable");
            auto& flag = threeD ? wavesThreeD : wavesFlat;
            waves->setWavetableData (waveSamples.data(), &waveCount, &wavesChanged, &flag);
            list.push_back ({threeD ? "waves 3D" : "waves 2D", std::move (waves), 300, 190});
        }
        auto phaser = std::make_unique<PhaserViewContainer> (dspParameter (gainId), &names2.frequency, "Phaser");
        phaser->setNotchesCount (4);
        phaser->setFeedback (60.0f);
        phaser->setDepth (90.0f);
        phaser->setValues (phaserNotes, phaserSpreads);
        list.push_back ({"phaser", std::move (phaser), 260, 120});
        return list;
    }

    // Provides the tree with Offset, Shift and Frequency, which the "offset" and "phaser" cells
    // attach to.
    ShaperViewProcessor shapers;
    ShaperViewParameters names2;
    // Each count must equal the curve count passed to morphingTable for its buffer.
    int tableCount = 8;
    std::vector<float> tableSamples = morphingTable (8, false);
    int waveCount = 10;
    std::vector<float> waveSamples = morphingTable (10, true);
    bool tableChanged = false;
    bool tableRedraw = false;
    bool wavesChanged = false;
    bool tableThreeD = true;
    bool tableFlat = false;
    bool wavesThreeD = true;
    bool wavesFlat = false;
    const float phaserNotes[2] = {62.0f, 86.0f};
    const float phaserSpreads[2] = {2.0f, 8.0f};
};

// Cells cycle through these six colours by their index in the list.
const juce::Colour sheetColours[] = {Torvik::blue,  Torvik::orange, Torvik::green,
                                     Torvik::mauve, Torvik::red,    Torvik::yellow};
} // namespace

TEST_F (ShaperViewSheetTest, EveryShaperAndPhaserViewDrawsAtEachWindowScale)
{
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        SCOPED_TRACE (scale);
        // The window is 330 pixels tall times the scale; every cell size and gap below is scaled
        // by the same factor.
        setWindowHeight (330.0f * scale);
        const auto scaled = [scale] (int v) { return juce::roundToInt (static_cast<float> (v) * scale); };
        // Seeds the first gain feedback slot before the views read it during update.
        SharedValue::store (feedback (gainId)[0], 0.35f);

        // Fresh containers for each scale, so no bounds or attach state carries over from the
        // previous pass.
        auto list = entries();
        const int gap = scaled (12);
        const int sheetWidth = scaled (1040);
        // Lay the cells out in rows, wrapping at the sheet's width.
        std::vector<juce::Rectangle<int>> places;
        int x = gap;
        int y = gap;
        int rowHeight = 0;
        for (const auto& e : list)
        {
            const int w = scaled (e.width);
            const int h = scaled (e.height);
            // Wraps when the cell plus its trailing gap would pass the sheet's width. At scale 1,
            // eight 110-pixel cells fit in the first row: the ninth would start at x = 988, and
            // 988 + 110 + 12 > 1040.
            if (x + w + gap > sheetWidth)
            {
                x = gap;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            places.emplace_back (x, y, w, h);
            x += w + gap;
            rowHeight = std::max (rowHeight, h);
        }
        // The height covers the last row plus a bottom gap; true clears the image to transparent
        // before the background fill.
        juce::Image sheet (juce::Image::ARGB, sheetWidth, y + rowHeight + gap, true);
        juce::Graphics g (sheet);
        g.fillAll (Torvik::background);

        for (std::size_t i = 0; i < list.size(); ++i)
        {
            auto& e = list[i];
            SCOPED_TRACE (e.name);
            auto& cell = *e.cell;
            // Each cell is rendered alone at the origin, then copied into its place on the sheet.
            cell.setBounds (places[i].withZeroOrigin());
            cell.setMainColor (sheetColours[i % std::size (sheetColours)]);
            cell.attach (e.name == "offset" || e.name == "phaser" ? shapers.treeState : processor.treeState);
            cell.update();
            const auto image = render (cell);
            // Checks only the central half, the bounds reduced by a quarter on each side, so a
            // border or frame alone does not pass.
            EXPECT_TRUE (anyPaint (image, image.getBounds().reduced (image.getWidth() / 4, image.getHeight() / 4)))
                << "something is drawn inside the frame";
            g.drawImageAt (image, places[i].getX(), places[i].getY());
        }
        // Names the file after the scale in percent: 80, 100 or 150.
        saveScreenshot (sheet, "shaper-views-" + juce::String (juce::roundToInt (scale * 100.0f)));
    }
}
