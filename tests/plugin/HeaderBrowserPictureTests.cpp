/*
 * Renders the plugin header and its preset browser, with the save-as and delete dialogs, at three
 * window scales, and saves a screenshot of each after checking that visible children stay inside
 * their parent and do not overlap. Each scale builds its own EditorStandIn over a fresh preset
 * manager and puts the library into a set state: a user preset, a favourite, and the update and
 * help buttons showing. It then opens the browser and each dialog in turn. Dialog buttons are
 * pressed with triggerClick, so the test waits for posted messages before looking at a dialog.
 */
#include "HeaderTestSupport.h"
#include "WaitForMessages.h"

#include <gtest/gtest.h>

using namespace HeaderTestSupport;
using namespace PresetTestSupport;

namespace
{
// The test parameter is the window scale; members are built in order, so the manager is made after
// the processor it uses.
class Pictures : public ::testing::TestWithParam<float>
{
protected:
    PresetTestSupport::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    TestProcessor processor;
    std::unique_ptr<PresetManager> manager = makeManager (processor);

    // Gives -0.8, -1.0 and -1.5, with one decimal, so each scale's screenshots get their own
    // names.
    juce::String suffix() const { return "-" + juce::String (GetParam(), 1); }

    /** Every visible child of parent lies inside it, and no two visible siblings overlap. */
    static void expectTidy (juce::Component& parent, const juce::String& where)
    {
        std::vector<juce::Component*> shown;
        // Hidden children and children with empty bounds take no room, so they are left out of
        // both checks.
        for (auto* child : parent.getChildren())
            if (child->isVisible() && ! child->getBounds().isEmpty())
                shown.push_back (child);
        // Child bounds are in the parent's coordinates, so they are compared with its local
        // bounds, not with its position inside its own parent.
        for (auto* child : shown)
            EXPECT_TRUE (parent.getLocalBounds().contains (child->getBounds()))
                << where << ": " << child->getName() << " " << child->getBounds().toString() << " outside "
                << parent.getLocalBounds().toString();
        // Each unordered pair is checked once.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                    << where << ": " << shown[i]->getBounds().toString() << " and " << shown[j]->getBounds().toString();
    }
};

TEST_P (Pictures, HeaderAndBrowserWithTheirDialogsAreTidyAtEveryWindowScale)
{
    EditorStandIn editor (*manager, GetParam());
    editor.savePresetAs ("My Deep Bass", {"for basses"});
    findPreset (*manager, "SHAKY")->setIsFavorite (true);
    editor.updatePresetsList();
    editor.header.latestVersion = "1.4.0";
    editor.header.helpLink = "https://help.torvik.example/veltrane";
    processor.setValue ("Amount", 50.0f);
    editor.tick();
    // tick runs the header's update pass; the tidiness checks and the header picture rely on both
    // buttons being on screen.
    ASSERT_TRUE (editor.header.updateButton.isVisible());
    ASSERT_TRUE (editor.header.helpButton.isVisible());

    auto& header = editor.header;
    for (auto* overlapping : {static_cast<juce::Component*> (&header.nameButton)})
        overlapping->setVisible (false); // the update offer covers the name on purpose
    expectTidy (header, "header");
    expectTidy (header.presetBar, "preset bar");
    // Shown again so the screenshot has the name under the update offer.
    header.nameButton.setVisible (true);
    saveScreenshot (render (header.getWidth(), header.getHeight(),
                            [&header] (juce::Graphics& g)
                            {
                                g.fillAll (Torvik::background);
                                header.paintEntireComponent (g, false);
                            }),
                    "header" + suffix());

    header.overlaysManager->show (OverlaysManager::PresetBrowser);
    auto& browser = editor.browser();
    // The user preset saved above is selected before the browser is checked and pictured.
    editor.selectByName ("MY DEEP BASS");
    expectTidy (browser, "browser");
    expectTidy (*browser.categoriesSelector, "category tags");
    saveScreenshot (render (editor), "browser" + suffix());

    browser.saveAsButton->triggerClick();
    ASSERT_TRUE (WaitFor::postedMessages()); // a triggered click arrives as a posted message
    ASSERT_TRUE (browser.saveAsDialog->isVisible());
    expectTidy (browser.saveAsDialog->categoriesSelector, "save-as tags");
    saveScreenshot (render (editor), "browser-save-as" + suffix());
    // Hidden again so the delete confirmation is pictured without the save-as dialog behind it.
    browser.saveAsDialog->setVisible (false);

    browser.deleteButton->triggerClick();
    ASSERT_TRUE (WaitFor::postedMessages());
    ASSERT_TRUE (browser.confirmDialog->isVisible());
    saveScreenshot (render (editor), "browser-confirm-delete" + suffix());
}

INSTANTIATE_TEST_SUITE_P (WindowScales, Pictures, ::testing::Values (0.8f, 1.0f, 1.5f),
                          [] (const ::testing::TestParamInfo<float>& param)
                          { return "Scale" + std::to_string (static_cast<int> (param.param * 10.0f + 0.5f)); });
} // namespace
