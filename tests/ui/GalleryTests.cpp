// Every widget kind of the library in one editor: the gallery design opened in the real framework editor.
#include "UITestSupport.h"
#include "gallery/GalleryDesign.h"
#include "gallery/GalleryProcessor.h"
#include "plugin/ProcessorTestSupport.h"
#include "plugin/TemporaryHome.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Design/Page.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace
{
/** What each kind paints below its title in the gallery, as shares of that area: at least and at most so much
    changes when the cell is hidden, and at least so much of it is the cell's main colour or white laid over what
    lies under it (0: not characteristic of the kind). The gallery's values move, so these are about half and
    twice what the kinds paint there. */
struct KindPaint
{
    ContainerKind kind;
    double leastChanged, mostChanged, leastMain, leastWhite;
};

const KindPaint kindPaints[] = {
    {0, 0.19f, 0.78f, 0.17f, 0.011f},      // Slider
    {1, 0.45f, 1.0f, 0.16f, 0.017f},       // Range
    {2, 0.027f, 0.14f, 0.024f, 0.0028f},   // Knob
    {3, 0.031f, 0.15f, 0.019f, 0.011f},    // Shape
    {4, 0.43f, 1.0f, 0.43f, 0.0f},         // Power
    {5, 0.21f, 0.89f, 0.21f, 0.0f},        // Group
    {6, 0.21f, 0.89f, 0.21f, 0.0f},        // Flags
    {7, 0.35f, 1.0f, 0.34f, 0.0f},         // Trigger
    {8, 0.0067f, 0.036f, 0.0f, 0.0067f},   // XY Pad
    {9, 0.089f, 0.5f, 0.023f, 0.064f},     // Time Stop
    {10, 0.021f, 0.11f, 0.0077f, 0.013f},  // Play Pad
    {11, 0.17f, 0.7f, 0.15f, 0.014f},      // Filter
    {12, 0.13f, 0.55f, 0.11f, 0.012f},     // Two Filters
    {13, 0.17f, 0.71f, 0.16f, 0.0f},       // Mode
    {14, 0.21f, 0.9f, 0.21f, 0.0f},        // Level
    {15, 0.093f, 0.39f, 0.093f, 0.0f},     // Pulse
    {16, 0.038f, 0.2f, 0.034f, 0.0f},      // Choice
    {17, 0.47f, 1.0f, 0.021f, 0.008f},     // Delay Lines
    {18, 0.029f, 0.15f, 0.0047f, 0.0057f}, // Grains
    {19, 0.19f, 0.86f, 0.0f, 0.0f},        // Steps
    {20, 0.27f, 1.0f, 0.24f, 0.022f},      // Curve sequencer
    {21, 0.042f, 0.19f, 0.012f, 0.022f},   // Shaper
    {22, 0.099f, 0.44f, 0.008f, 0.077f},   // Phaser
    {23, 0.1f, 0.44f, 0.085f, 0.014f},     // Mutable
    {24, 0.27f, 1.0f, 0.0f, 0.1f},         // Envelope
    {25, 0.065f, 0.29f, 0.056f, 0.0032f},  // Two Frequencies
    {26, 0.14f, 0.63f, 0.12f, 0.02f},      // Wavetable
    {27, 0.1f, 0.46f, 0.085f, 0.015f},     // Table
    {28, 0.038f, 0.16f, 0.0095f, 0.0067f}, // Curve and its switch
    {29, 0.022f, 0.11f, 0.0076f, 0.013f},  // Compressor
    {30, 0.25f, 1.0f, 0.0f, 0.019f},       // Bands
    {31, 0.13f, 0.8f, 0.11f, 0.01f},       // Expander
    {32, 0.31f, 1.0f, 0.0f, 0.019f},       // Sample
};

class GalleryTest : public UITest
{
protected:
    std::unique_ptr<GalleryEditor> open()
    {
        std::unique_ptr<GalleryEditor> editor (dynamic_cast<GalleryEditor*> (processor.createEditor()));
        EXPECT_NE (editor, nullptr);
        if (editor != nullptr)
        {
            // The test ticks the window itself, at times it sets.
            editor->stopTimer();
            editor->setClock ([this] { return seconds; });
        }
        return editor;
    }

    /** Visible itself and through every parent up to the editor (nothing here is on a screen). */
    static bool shownIn (juce::Component& editor, juce::Component* component)
    {
        for (; component != nullptr && component != &editor; component = component->getParentComponent())
            if (! component->isVisible())
                return false;
        return component == &editor;
    }

    /** What a cell paints below its title: the share of that area whose colour changes when the cell is hidden,
        and the shares that then show the cell's main colour and white. */
    struct CellPaint
    {
        double changed = 0.0;
        double main = 0.0;
        double white = 0.0;
    };

    /** Whether over is under with colour drawn on it at some alpha: the change points from under toward colour. */
    static bool tintedToward (juce::Colour under, juce::Colour over, juce::Colour colour)
    {
        const float d[] = {static_cast<float> (over.getRed() - under.getRed()),
                           static_cast<float> (over.getGreen() - under.getGreen()),
                           static_cast<float> (over.getBlue() - under.getBlue())};
        const float t[] = {static_cast<float> (colour.getRed() - under.getRed()),
                           static_cast<float> (colour.getGreen() - under.getGreen()),
                           static_cast<float> (colour.getBlue() - under.getBlue())};
        const float length = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
        if (length < 900.0f)
            return false; // the colour hardly differs from what lies under it
        const float alpha = (d[0] * t[0] + d[1] * t[1] + d[2] * t[2]) / length;
        if (alpha < 0.05f || alpha > 1.05f)
            return false;
        for (int i = 0; i < 3; ++i)
            if (std::abs (d[i] - alpha * t[i]) > 8.0f)
                return false;
        return true;
    }

    static CellPaint paintOf (GalleryEditor& editor, UIContainer& cell)
    {
        const auto area =
            editor.getLocalArea (&cell, cell.getLocalBounds().withTrimmedTop (static_cast<int> (cell.titleHeight)));
        if (area.isEmpty())
            return {};
        const auto shown = editor.createComponentSnapshot (area, true, 1.0f);
        cell.setVisible (false);
        const auto hidden = editor.createComponentSnapshot (area, true, 1.0f);
        cell.setVisible (true);
        int changed = 0;
        int main = 0;
        int white = 0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
            {
                const auto pixel = shown.getPixelAt (x, y);
                if (sameRgb (pixel, hidden.getPixelAt (x, y), 6))
                    continue;
                ++changed;
                main += tintedToward (hidden.getPixelAt (x, y), pixel, cell.mainColour) ? 1 : 0;
                white += tintedToward (hidden.getPixelAt (x, y), pixel, juce::Colours::white) ? 1 : 0;
            }
        const double size = static_cast<double> (shown.getWidth() * shown.getHeight());
        return {changed / size, main / size, white / size};
    }

    TemporaryHome home;
    GalleryProcessor processor;
    /** The time since the window opened that its views are fed at. */
    double seconds = 0.0;
};
} // namespace

TEST_F (GalleryTest, EveryKindTheDesignNamesGetsAPlacedCellOfNonEmptySize)
{
    std::vector<ContainerKind> everyKind;
    for (ContainerKind kind = 0; kind <= 32; ++kind)
        everyKind.push_back (kind);
    EXPECT_EQ (GalleryDesign::kindsShown(), everyKind) << "the gallery shows every widget kind once";

    auto editor = open();
    ASSERT_NE (editor, nullptr);
    const auto settings = GalleryDesign().getUiSettings();
    const auto& pages = editor->design->pages;
    for (int page = 0; page < static_cast<int> (pages.size()); ++page)
    {
        editor->showPage (page);
        editor->timerCallback();
        for (const auto& [index, entry] : settings)
        {
            const auto found = editor->containers.find (index);
            ASSERT_NE (found, editor->containers.end()) << entry.label << " (kind " << entry.kind << ") was not built";
            auto* container = found->second;
            if (! pages[static_cast<std::size_t> (page)]->isParentOf (container))
                continue;
            EXPECT_FALSE (container->getBounds().isEmpty()) << entry.label << " (kind " << entry.kind << ")";
            EXPECT_TRUE (shownIn (*editor, container)) << entry.label << " (kind " << entry.kind << ")";
        }
    }
    // Each cell lies on some page.
    for (const auto& [index, entry] : settings)
    {
        bool placed = false;
        for (auto* page : pages)
            placed = placed || page->isParentOf (editor->containers.at (index));
        EXPECT_TRUE (placed) << entry.label << " (kind " << entry.kind << ")";
    }
}

TEST_F (GalleryTest, TicksWithMovingValuesAndEveryCellPaintsWhatItsKindPaintsAtThreeScales)
{
    processor.setPlayConfigDetails (2, 2, 48000.0, 800);
    processor.prepareToPlay (48000.0, 800);
    auto editor = open();
    ASSERT_NE (editor, nullptr);
    const int pageCount = static_cast<int> (editor->design->pages.size());
    const auto settings = GalleryDesign().getUiSettings();
    juce::AudioBuffer<float> audio (2, 800);
    juce::MidiBuffer midi;
    for (int tick = 0; tick < 120; ++tick)
    {
        // A sixtieth of a second of audio between ticks, with the host moving a few parameters.
        audio.clear();
        processor.processBlock (audio, midi);
        setPlainValue (processor, "PadX", 0.5f + 0.4f * std::sin (tick * 0.1f));
        setPlainValue (processor, "LowFrequency", 100.0f + 5.0f * static_cast<float> (tick));
        setPlainValue (processor, "TablePosition", static_cast<float> (tick % 60) / 60.0f);
        seconds = tick / 60.0; // however long the machine takes between ticks
        if (tick % 17 == 0)
            editor->showPage ((tick / 17) % pageCount);
        editor->timerCallback();
    }
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        const int w = static_cast<int> (960.0f * scale);
        const int h = static_cast<int> (540.0f * scale);
        editor->setSize (w, h);
        for (int page = 0; page < pageCount; ++page)
        {
            editor->showPage (page);
            editor->timerCallback();
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            ASSERT_EQ (image.getWidth(), w);
            // Each cell against the same place with the cell hidden: its section's background.
            for (const auto& [index, entry] : settings)
            {
                auto* cell = editor->containers.at (index);
                if (! editor->design->pages[static_cast<std::size_t> (page)]->isParentOf (cell))
                    continue;
                SCOPED_TRACE (entry.label + " (kind " + std::to_string (entry.kind) + ") on page " +
                              std::to_string (page) + " at " + std::to_string (scale));
                const auto kind = entry.kind;
                const auto* expected = std::find_if (std::begin (kindPaints), std::end (kindPaints),
                                                     [kind] (const KindPaint& k) { return k.kind == kind; });
                ASSERT_NE (expected, std::end (kindPaints));
                const auto painted = paintOf (*editor, *cell);
                EXPECT_GE (painted.changed, expected->leastChanged);
                EXPECT_LE (painted.changed, expected->mostChanged);
                EXPECT_GE (painted.main, expected->leastMain);
                EXPECT_GE (painted.white, expected->leastWhite);
            }
            saveScreenshot (image, "gallery-page" + juce::String (page) + "-" + juce::String (scale, 1));
        }
    }
}
