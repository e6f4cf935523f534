// The framework editor over a design whose settings table has faults: an entry with too few extras or texts for its
// kind, and extra indices outside the parameter list.
#include "UITestSupport.h"
#include "gallery/GalleryDesign.h"
#include "gallery/GalleryProcessor.h"
#include "plugin/ProcessorTestSupport.h"
#include "plugin/TemporaryHome.h"

#include "Common/Parameters/Parameter.h"
#include "Editors/Editor.h"
#include "UI/Controls/ADSR/ADSRContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/XY/XYMidiContainer.h"
#include "UI/Design/Page.h"
#include "product/Editor/ContainerBuilder.h"

#include <functional>
#include <memory>
#include <set>

namespace
{
using Settings = std::map<int, ParameterUISettings>;

/** The gallery's design with its settings table changed by a test. */
class AlteredGalleryDesign : public GalleryDesign
{
public:
    // The alteration runs on a fresh copy of the gallery's table each time getUiSettings is
    // called, so the stored gallery settings are never changed.
    explicit AlteredGalleryDesign (std::function<void (Settings&)> alteration) : alter (std::move (alteration)) {}

    Settings getUiSettings() override
    {
        auto settings = GalleryDesign::getUiSettings();
        alter (settings);
        return settings;
    }

private:
    std::function<void (Settings&)> alter;
};

// Gallery ids are unsigned long, while the settings table and the editor's containers are keyed by
// int.
int index (unsigned long id)
{
    return static_cast<int> (id);
}

class FaultyDesignEntryTest : public UITest
{
protected:
    // Building the editor inside EXPECT_NO_THROW records a throwing constructor as a failure and
    // returns null instead of ending the test.
    std::unique_ptr<Editor> open (std::function<void (Settings&)> alteration)
    {
        std::unique_ptr<Editor> editor;
        EXPECT_NO_THROW (editor = std::make_unique<Editor> (
                             processor, new AlteredGalleryDesign (std::move (alteration)), new ContainerBuilder()));
        // The timer is stopped so tests decide when timerCallback runs.
        if (editor != nullptr)
            editor->stopTimer();
        return editor;
    }

    // Returns null both when no container was built for the id and when the container is of
    // another type.
    template <typename Container> static Container* containerOf (Editor& editor, unsigned long id)
    {
        const auto found = editor.containers.find (index (id));
        return found == editor.containers.end() ? nullptr : dynamic_cast<Container*> (found->second);
    }

    /** Every cell of the gallery but the faulty ones is built and placed, and every page draws. */
    static void expectWholeBut (Editor& editor, const std::set<int>& faulty);

    TemporaryHome home;
    GalleryProcessor processor;
};
} // namespace

// Three different faults: padX loses all its extras, waveformShape all its texts, and sampleFeed
// only its last extra.
TEST_F (FaultyDesignEntryTest, EntriesWithTooFewExtrasOrTextsLeaveTheirCellsEmptyAndTheRestOfTheWindowWhole)
{
    const std::set<int> faulty{index (gallery::padX), index (gallery::waveformShape), index (gallery::sampleFeed)};
    auto editor = open (
        [] (Settings& settings)
        {
            settings[index (gallery::padX)].extraParameters.clear();
            settings[index (gallery::waveformShape)].strings.clear();
            settings[index (gallery::sampleFeed)].extraParameters.pop_back();
        });
    // If construction threw, open already recorded the failure and only the teardown check below
    // runs.
    if (editor != nullptr)
        expectWholeBut (*editor, faulty);

    // The host keeps moving parameters after the window has gone (or failed to be built), the faulty cells' and the
    // others': no listener may be left on a window that no longer exists.
    editor.reset();
    // Covers both the faulty cells' parameters and ones that belonged to cells that were built.
    for (const char* id : {"PadX", "PadY", "WaveformShape", "SampleStart", "ModeRadio", "LowFrequency"})
        setPlainValue (processor, id, 0.5f);
}

// The unaltered gallery table lists every id that should exist, so a faulty entry is checked for
// absence and every other one for a built and placed container.
void FaultyDesignEntryTest::expectWholeBut (Editor& editor, const std::set<int>& faulty)
{
    for (const auto& [id, entry] : GalleryDesign().getUiSettings())
    {
        const auto found = editor.containers.find (id);
        // A faulty id must have no container at all, not an empty or partly built one.
        if (faulty.count (id) != 0)
        {
            EXPECT_EQ (found, editor.containers.end()) << entry.label << " has too little to be built";
            continue;
        }
        // ASSERT_NE returns from this helper at the first missing container, skipping the page
        // drawing below.
        ASSERT_NE (found, editor.containers.end()) << entry.label << " (kind " << entry.kind << ") was not built";
        bool placed = false;
        // isParentOf checks all ancestors, so a container nested anywhere inside a page counts as
        // placed.
        for (auto* page : editor.design->pages)
            placed = placed || page->isParentOf (found->second);
        EXPECT_TRUE (placed) << entry.label;
    }
    // Each page is selected and given one timer tick before its snapshot, so whatever the timer
    // updates is drawn too.
    for (int page = 0; page < static_cast<int> (editor.design->pages.size()); ++page)
    {
        editor.onPageSelected (page);
        editor.timerCallback();
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (anyPaint (image, image.getBounds())) << "page " << page;
    }
}

// midiX's first extra points past the end of the parameter list and envelopeAttack's second extra
// is -1; the extras after them keep their positions.
TEST_F (FaultyDesignEntryTest, AnExtraIndexOutsideTheParameterListLeavesItsRoleEmptyAndTheLaterExtrasInTheirOwn)
{
    auto editor = open (
        [] (Settings& settings)
        {
            settings[index (gallery::midiX)].extraParameters = {index (gallery::idCount) + 3,
                                                                index (gallery::midiHold)};
            settings[index (gallery::envelopeAttack)].extraParameters = {index (gallery::envelopeDecay), -1,
                                                                         index (gallery::envelopeRelease)};
        });
    ASSERT_NE (editor, nullptr);
    // Expected parameters are read from the kernel's own list by id.
    auto& list = *processor.getKernel()->getParameters();

    auto* pad = containerOf<XYMidiContainer> (*editor, gallery::midiX);
    ASSERT_NE (pad, nullptr);
    // The main entry still drives the horizontal axis, whatever its extras hold.
    EXPECT_EQ (pad->getView().xDSPParameter, list.parametersById[gallery::midiX]);
    EXPECT_EQ (pad->getView().yDSPParameter, nullptr) << "the vertical axis has no parameter";
    ASSERT_NE (pad->getHoldButton(), nullptr) << "the second extra is still the hold switch";
    EXPECT_EQ (pad->getHoldButton()->parameter, list.parametersById[gallery::midiHold]);

    auto* envelope = containerOf<ADSRContainer> (*editor, gallery::envelopeAttack);
    ASSERT_NE (envelope, nullptr);
    // Slider positions follow the extras list in order: attack is the entry itself, then decay,
    // the invalid slot, and release.
    EXPECT_EQ (envelope->getSlider (0).parameter, list.parametersById[gallery::envelopeAttack]);
    EXPECT_EQ (envelope->getSlider (1).parameter, list.parametersById[gallery::envelopeDecay]);
    EXPECT_EQ (envelope->getSlider (2).parameter, nullptr) << "the sustain has no parameter";
    EXPECT_EQ (envelope->getSlider (3).parameter, list.parametersById[gallery::envelopeRelease]);

    // One timer tick runs with the null parameters in place before teardown.
    editor->timerCallback();
    editor.reset();
    // After the editor is gone, moving the hold switch must reach no listener left by it.
    setPlainValue (processor, "MidiHold", 0.0f);
}
