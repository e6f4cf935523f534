// Every widget kind of the library in one editor: the gallery design opened in the real framework editor.
#include "UITestSupport.h"
#include "gallery/GalleryDesign.h"
#include "gallery/GalleryProcessor.h"
#include "plugin/TemporaryHome.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Design/Page.h"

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
    auto editor = open();
    ASSERT_NE (editor, nullptr);
    const auto settings = GalleryDesign().getUiSettings();
    const auto& pages = editor->design->pages;
    for (int page = 0; page < static_cast<int> (pages.size()); ++page)
    {
        editor->onPageSelected (page);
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
    auto editor = open();
    ASSERT_NE (editor, nullptr);
    auto& kernel = processor.galleryKernel();
    const int pageCount = static_cast<int> (editor->design->pages.size());
    for (int tick = 0; tick < 120; ++tick)
    {
        kernel.moveFeedback (tick / 60.0);
        if (tick % 30 == 0)
            editor->onPageSelected ((tick / 30) % pageCount);
        editor->timerCallback();
    }
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        const int w = static_cast<int> (960.0f * scale);
        const int h = static_cast<int> (540.0f * scale);
        editor->setSize (w, h);
        for (int page = 0; page < pageCount; ++page)
        {
            editor->onPageSelected (page);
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
