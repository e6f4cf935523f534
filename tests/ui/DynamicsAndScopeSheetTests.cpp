/*
 * Renders each dynamics and scope view in two states at three window scales and stacks the renders
 * into one screenshot sheet. views() builds fresh cells on each call; each cell comes with its
 * size at scale 1 and two lambdas that set its first and second states. The states are set either
 * through the shared LentViewFeed values or through the view's own setters. The test scales each
 * size and places the cell in a section twice its height. It attaches the cell to a tree state,
 * renders after each state, and requires the two renders to differ in more than 50 pixels before
 * adding them to the sheet as a column.
 */
#include "ViewFeedbackTestSupport.h"

#include "UI/Controls/Compressor/CompressorViewContainer.h"
#include "UI/Controls/Compressor/DoubleCompressorViewContainer.h"
#include "UI/Controls/Compressor/MultibandCompressorContainer.h"
#include "UI/Controls/Oscilloscopes/MultiOscilloscopeContainer.h"
#include "UI/Controls/Zavavez/ZavavezViewContainer.h"

#include <functional>
#include <memory>

namespace
{
using namespace test_kernel;

/** One view of the sheet: its cell at scale 1, what the first row shows, and a second state for the second row. */
struct View
{
    const char* name;
    // The cell owns the view, while the state lambdas capture a plain pointer to it. They stay
    // valid only while the View holding that cell is alive.
    std::unique_ptr<UIContainer> cell;
    // The width and height are at scale 1 and are scaled by the test before use.
    int width;
    int height;
    std::function<void()> first;
    std::function<void()> second;
};

class DynamicsAndScopeSheetTest : public ControlWidgetTest
{
protected:
    // Writes the values into the feed in order from slot 0; slots past the list keep whatever they
    // held before.
    void setBlock (std::initializer_list<float> values)
    {
        std::size_t i = 0;
        for (const float v : values)
            feed[i++] = v;
    }

    std::vector<View> views()
    {
        std::vector<View> list;

        auto pitch = std::make_unique<ZavavezViewContainer> (feed.parameter(), "Pitch");
        list.push_back ({"two-frequency", std::move (pitch), 300, 150,
                         [this] {
                             setBlock ({0.0f, 0.3f, 445.0f, 110.0f});
                         },
                         [this] {
                             setBlock ({0.7f, 1.0f, 27.5f, 4186.0f});
                         }});

        auto comp = std::make_unique<CompressorViewContainer> (feed.parameter(), nullptr, nullptr, "Compressor");
        list.push_back ({"compressor", std::move (comp), 160, 190,
                         [this] {
                             setBlock ({-20.0f, 0.25f, 6.0f, 70.0f, 0.0f});
                         },
                         [this] {
                             setBlock ({-36.0f, 0.5f, 0.0f, 100.0f, 6.0f});
                         }});

        auto gate = std::make_unique<DoubleCompressorViewContainer> (feed.parameter(), "Expander");
        // The pointer is taken before the move; moving the unique_ptr leaves the view where it is,
        // so g stays valid.
        auto* g = gate.get();
        list.push_back ({"double compressor", std::move (gate), 160, 190,
                         [this, g]
                         {
                             setBlock ({-24.0f});
                             g->setBelowThreshold (-40.0f);
                             g->setBelowRatio (0.5f);
                             g->setAboveThreshold (-20.0f);
                             g->setAboveRatio (4.0f);
                             g->setKneeValue (6.0f);
                         },
                         [g] { g->setCompressorViewState (false); }});

        // This view has no parameter. It gets the threshold list from dynamics and, in the test,
        // the dynamics processor's tree state.
        auto bands = std::make_unique<MultibandCompressorContainer> (nullptr, dynamics.thresholdList(), "Bands");
        auto* b = bands.get();
        // Sets each band's peak and places its marker 6 above it; for example, a peak of -30 puts
        // the marker at -24.
        const auto levels = [b] (float low, float mid, float high)
        {
            const float peaks[] = {low, mid, high};
            for (std::size_t i = 0; i < 3; ++i)
            {
                b->bands[i]->view->peakValue = peaks[i];
                b->bands[i]->view->markerValue = peaks[i] + 6.0f;
            }
        };
        list.push_back ({"three-band", std::move (bands), 240, 220,
                         [b, levels]
                         {
                             b->setBandColour (0, Torvik::blue);
                             b->setBandColour (1, Torvik::green);
                             b->setBandColour (2, Torvik::orange);
                             levels (-30.0f, -12.0f, -45.0f);
                         },
                         [b, levels]
                         {
                             b->setBandSolo (1, true);
                             b->setBandMute (2, true);
                             b->setBandCompressorState (0, false);
                             // Band data is recomputed after the solo, mute and compressor
                             // switches change and before the new levels are set.
                             b->computeBandDatas();
                             levels (-18.0f, -8.0f, -50.0f);
                         }});

        auto scope = std::make_unique<MultiOscilloscopeContainer> (nullptr, "Scope");
        auto* s = scope.get();
        // A fixed clock of 250 makes each render of the curves repeat exactly.
        s->curves->setClock ([] { return 250; });
        list.push_back ({"oscilloscope", std::move (scope), 260, 150, [s] { s->curves->update(); },
                         [s]
                         {
                             // The second state replaces the curves with two new ones and sets a
                             // delay time.
                             s->curves->initCurves (2, 0.0f, 0.25f, 0.8f, 0.8f, true, 1.0f, 1.0f);
                             s->setDelayTime (5.0f);
                         }});
        return list;
    }

    DynamicsAndScopeSheetTest() : feed (kernel(), meterId, 6) {}

    LentViewFeed feed;
    // The three-band cell attaches to this processor's tree state instead of the fixture's.
    DynamicsProcessor dynamicsProcessor;
    DynamicsParameters dynamics;
};
} // namespace

TEST_F (DynamicsAndScopeSheetTest, EveryViewDrawsTwoStatesAtEachWindowScale)
{
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        SCOPED_TRACE (scale);
        // The window height is 330 times the scale, so 264, 330 and 495.
        setWindowHeight (330.0f * scale);
        // Sizes are rounded to the nearest pixel; for example, a gap of 12 at 0.8 is 9.6, which
        // becomes 10.
        const auto scaled = [scale] (int v) { return juce::roundToInt (static_cast<float> (v) * scale); };

        // Fresh views are built after the window height is set, one set per scale.
        auto list = views();
        std::vector<juce::Point<int>> sizes;
        for (const auto& v : list)
            sizes.push_back ({scaled (v.width), scaled (v.height)});
        StateSheet sheet (sizes, 2, scaled (12));

        for (auto& v : list)
        {
            SCOPED_TRACE (v.name);
            auto& cell = *v.cell;
            cell.setMainColor (Torvik::blue);
            // Cells stand in a section taller than themselves, whose height sizes the two-frequency labels.
            juce::Component section;
            section.setSize (scaled (v.width), 2 * scaled (v.height));
            section.addAndMakeVisible (cell);
            cell.setBounds (0, 0, scaled (v.width), scaled (v.height));
            // The three-band cell was built on the dynamics threshold list, so it attaches to the
            // dynamics processor's tree; every other cell uses the fixture processor.
            cell.attach (std::string (v.name) == "three-band" ? dynamicsProcessor.treeState : processor.treeState);
            v.first();
            cell.update();
            const auto firstImage = render (cell);
            v.second();
            cell.update();
            const auto secondImage = render (cell);

            EXPECT_TRUE (anyPaint (firstImage, firstImage.getBounds()));
            int differing = 0;
            for (int py = 0; py < firstImage.getHeight(); ++py)
                for (int px = 0; px < firstImage.getWidth(); ++px)
                    differing += firstImage.getPixelAt (px, py) != secondImage.getPixelAt (px, py) ? 1 : 0;
            // At least 51 pixels must change between the two renders.
            EXPECT_GT (differing, 50) << "the second state shows";

            sheet.addColumn ({&firstImage, &secondImage}, scaled (v.width));
            // The cell is detached from the local section, which dies at the end of this pass
            // while the cell lives on in list.
            section.removeChildComponent (&cell);
        }
        // The file name carries the scale as a percentage: 80, 100 or 150.
        saveScreenshot (sheet.image, "dynamics-and-scope-views-" + juce::String (juce::roundToInt (scale * 100.0f)));
    }
}
