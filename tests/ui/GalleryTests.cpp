// Every widget kind of the library in one editor: the gallery design opened in the real framework editor.
#include "UITestSupport.h"
#include "gallery/GalleryDesign.h"
#include "gallery/GalleryProcessor.h"
#include "plugin/ProcessorTestSupport.h"
#include "plugin/TemporaryHome.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Design/Page.h"

#include <cmath>
#include <memory>
#include <set>

namespace
{
class GalleryTest : public UITest
{
protected:
    std::unique_ptr<GalleryEditor> open()
    {
        std::unique_ptr<GalleryEditor> editor (dynamic_cast<GalleryEditor*> (processor.createEditor()));
        EXPECT_NE (editor, nullptr);
        if (editor != nullptr)
            editor->stopTimer();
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

    TemporaryHome home;
    GalleryProcessor processor;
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

TEST_F (GalleryTest, TicksWithMovingValuesAndEveryPageIsPhotographedAtThreeScales)
{
    processor.setPlayConfigDetails (2, 2, 48000.0, 800);
    processor.prepareToPlay (48000.0, 800);
    auto editor = open();
    ASSERT_NE (editor, nullptr);
    const int pageCount = static_cast<int> (editor->design->pages.size());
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
        editor->feedViews (tick / 60.0);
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
            int drawn = 0;
            for (int y = h / 4; y < h; y += 7)
                for (int x = 0; x < w; x += 7)
                    drawn += image.getPixelAt (x, y).getARGB() != Torvik::background.getARGB() ? 1 : 0;
            EXPECT_GT (drawn, 50) << "page " << page << " at " << scale;
            saveScreenshot (image, "gallery-page" + juce::String (page) + "-" + juce::String (scale, 1));
        }
    }
}
