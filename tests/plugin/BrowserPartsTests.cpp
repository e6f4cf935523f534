/*
 * Checks parts of the preset browser on their own. These are the category tag selector's reports,
 * its capitals across C locales and its row layouts; the pack information panel's link handling;
 * the list rows' colours; and the bounds that PresetBrowser, ConfirmDialog and SaveAsDialog give
 * their children at set sizes. RecordingSelectorDelegate keeps every list the selector reports, so
 * a test can compare the whole sequence. Clicks are made on a TestWindow at a button's centre.
 */
#include "HeaderTestSupport.h"
#include "ScopedLocale.h"
#include "WaitForMessages.h"

#include "Preset/PresetDirectory.h"
#include "UI/Overlays/Browser/CategoriesSelector.h"
#include "UI/Overlays/Browser/ConfirmDialog.h"
#include "UI/Overlays/Browser/PresetPackInfoView.h"
#include "UI/Overlays/Browser/SaveAsDialog.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace HeaderTestSupport;

namespace
{
struct RecordingSelectorDelegate : CategoriesSelectorDelegate
{
    // Takes the list by value, so each report is stored as it was at that call.
    void onSelectedCategoriesChanged (std::vector<juce::String> categories) override { reports.push_back (categories); }
    std::vector<std::vector<juce::String>> reports;
};

class BrowserParts : public UITest
{
};

TEST_F (BrowserParts, ATagSwitchedOnAndOffReportsItsLowerCasedTextAppendedThenRemoved)
{
    CategoriesSelector selector;
    RecordingSelectorDelegate delegate;
    selector.delegate = &delegate;
    selector.setCategories (productCategories());
    selector.setBounds (0, 0, 240, 90);
    TestWindow window (selector);
    const auto centre = [&selector] (int i) { return selector.buttons[static_cast<std::size_t> (i)]->getBounds().getCentre().toFloat(); };

    // Button 4, then 0, then 4 again. Each switch-on appends its lower-cased tag to the end of the
    // list and the switch-off removes it, which gives the three reports below.
    window.leftClick (centre (4));
    window.leftClick (centre (0));
    window.leftClick (centre (4));
    const std::vector<std::vector<juce::String>> expected = {
        {"sequence"}, {"sequence", "for basses"}, {"for basses"}};
    EXPECT_EQ (delegate.reports, expected);

    // A name with no button is still kept in selectedCategories; only matching buttons change
    // their toggle state.
    selector.selectCategories ({"for drums", "no such tag"});
    EXPECT_EQ (delegate.reports.size(), 3u) << "selecting from code reports nothing";
    EXPECT_EQ (selector.selectedCategories, (std::vector<juce::String>{"for drums", "no such tag"}));
    EXPECT_TRUE (selector.buttons[3]->getToggleState());
    EXPECT_FALSE (selector.buttons[0]->getToggleState());

    // Highlighting colours only the matching button's text, here button 1; every other button's
    // off-text colour is transparent black.
    selector.highlightCategories ({"for leads"});
    for (std::size_t i = 0; i < selector.buttons.size(); ++i)
        EXPECT_EQ (selector.buttons[i]->findColour (juce::TextButton::textColourOffId),
                   i == 1 ? juce::Colours::white : juce::Colours::transparentBlack)
            << i;
}

TEST_F (BrowserParts, TagsShowTheSameCapitalsAndReportTheSameCategoriesInEveryHost)
{
    // A Turkish host would show INTENSE as İNTENSE and report it as ıntense; a host without a locale would leave é.
    ScopedLocale::forEach (
        {"tr_TR.UTF-8", "C", "en_US.UTF-8"},
        [this]
        {
            // The same body runs under each of the three locales, so the capitals and the reports
            // must not depend on the process locale.
            CategoriesSelector selector;
            RecordingSelectorDelegate delegate;
            selector.delegate = &delegate;
            selector.setCategories ({"Intense", juce::String::fromUTF8 ("Caf\xc3\xa9 Bits")});
            selector.setBounds (0, 0, 240, 90);
            ASSERT_EQ (selector.buttons.size(), 2u);
            // Texts are upper-cased for display, while reports and selections use the lower-cased
            // form, and both must map back to the same buttons.
            EXPECT_EQ (selector.buttons[0]->getButtonText(), "INTENSE");
            EXPECT_EQ (selector.buttons[1]->getButtonText(), juce::String::fromUTF8 ("CAF\xc3\x89 BITS"));

            TestWindow window (selector);
            for (const auto& button : selector.buttons)
                window.leftClick (button->getBounds().getCentre().toFloat());
            ASSERT_EQ (delegate.reports.size(), 2u);
            EXPECT_EQ (delegate.reports.back(),
                       (std::vector<juce::String>{"intense", juce::String::fromUTF8 ("caf\xc3\xa9 bits")}));

            // The library's lists (folded, as preset files are read) name the same tags.
            selector.selectCategories ({"intense"});
            EXPECT_TRUE (selector.buttons[0]->getToggleState());
            EXPECT_FALSE (selector.buttons[1]->getToggleState());
            selector.highlightCategories ({juce::String::fromUTF8 ("caf\xc3\xa9 bits")});
            EXPECT_EQ (selector.buttons[1]->findColour (juce::TextButton::textColourOffId), juce::Colours::white);
        });
}

TEST_F (BrowserParts, TagsWrapIntoCentredRowsOrShareOneRowByTheirLengths)
{
    CategoriesSelector rows;
    rows.setCategories (productCategories());
    rows.setBounds (0, 0, 300, 90);
    std::vector<int> tops;
    for (auto& button : rows.buttons)
        tops.push_back (button->getY());
    // At width 300, two tags fit on each row, and the rows are 30 pixels apart.
    EXPECT_EQ (tops, (std::vector<int>{0, 0, 30, 30, 60, 60})) << "three rows of two";
    const int left = rows.buttons[0]->getX();
    const int right = 300 - rows.buttons[1]->getRight();
    // left is the first button's gap to the left edge and right is the second button's gap to the
    // right edge; they may differ by one pixel of rounding.
    EXPECT_LE (std::abs (left - right), 1) << "each row is centred";

    CategoriesSelector single;
    // singleRow places every tag side by side in one row, each starting where the last one ended.
    single.singleRow = true;
    single.setCategories (productCategories());
    single.setBounds (0, 0, 500, 20);
    int x = 0;
    for (auto& button : single.buttons)
    {
        EXPECT_EQ (button->getY(), 0);
        EXPECT_LE (std::abs (button->getX() - x), 1);
        x = button->getRight();
    }
    EXPECT_GE (x, 498) << "the tags fill the row";
    // "FOR BASSES" (10 letters) and "SEQUENCE" (8) share the width as 11 to 9.
    EXPECT_NEAR (single.buttons[0]->getWidth() / static_cast<double> (single.buttons[4]->getWidth()), 11.0 / 9.0, 0.05);
}

TEST_F (BrowserParts, ThePackPanelShowsCountAndLinkAndOpensOnlyAPlainHttpsAddress)
{
    PresetPackInfoView view;
    std::vector<juce::String> opened;
    view.linkOpener = [&opened] (const juce::String& address)
    {
        opened.push_back (address);
        return true;
    };
    view.setBounds (0, 0, 200, 300);

    // The hand-made directories give the panel a pack with a link, one whose address is not a
    // plain https one, and one with neither name nor link.
    PresetDirectory linked (PackInfo::folder, "PACK");
    linked.packInfo.packName = "Pack";
    linked.packInfo.webUrl = juce::URL ("https://packs.torvik.example/pack");
    PresetDirectory hostile (PackInfo::folder, "HOSTILE");
    hostile.packInfo.webUrl = juce::URL ("https://x.example/\"$(touch /tmp/owned)\"");
    PresetDirectory plain (PackInfo::folder, "PLAIN");

    view.fillPackInfo (&plain);
    EXPECT_EQ (view.countLabel.getText(), "") << "an empty pack shows no count";
    EXPECT_FALSE (view.webLinkButton.isVisible());

    view.fillPackInfo (&linked);
    EXPECT_EQ (view.nameLabel.getText(), "Pack");
    EXPECT_TRUE (view.webLinkButton.isVisible());
    view.webLinkButton.triggerClick();
    // The click is handled through a posted message, so messages are drained before the next
    // fillPackInfo replaces the link.
    ASSERT_TRUE (WaitFor::postedMessages()); // a triggered click arrives as a posted message
    view.fillPackInfo (&hostile);
    view.webLinkButton.triggerClick();
    ASSERT_TRUE (WaitFor::postedMessages());
    // Only the plain address reached linkOpener; the second click opened nothing.
    EXPECT_EQ (opened, (std::vector<juce::String>{"https://packs.torvik.example/pack"}));

    const auto picture = view.packImage.getBounds();
    EXPECT_EQ (picture.getWidth(), picture.getHeight()) << "the picture keeps its square";
    EXPECT_TRUE (view.webLinkButton.getBounds().intersects (picture)) << "the link sits on the picture's corner";
}

TEST_F (BrowserParts, RowsAlternateInBrightnessAndTheSelectedRowIsBlue)
{
    BrowserListBoxModel model;
    PresetDirectory a (PackInfo::allPresets, {}), b (PackInfo::userPresets, {});
    model.setElements ({&a, &b});
    // Paints one row into a 20 by 10 image and samples its middle pixel.
    const auto colourOf = [&model] (int row, bool selected)
    {
        const auto image = render (20, 10, [&] (juce::Graphics& g) { model.paintListBoxItem (row, g, 20, 10, selected); });
        return image.getPixelAt (10, 5);
    };
    EXPECT_TRUE (sameRgb (colourOf (0, false), Torvik::background.brighter (0.04f)));
    EXPECT_TRUE (sameRgb (colourOf (1, false), Torvik::background.brighter (0.08f)));
    EXPECT_TRUE (sameRgb (colourOf (1, true), Torvik::blue));
    // The model holds two elements, so row 2 paints nothing and the pixel stays fully transparent.
    EXPECT_EQ (colourOf (2, false).getAlpha(), 0) << "no row beyond the elements";
}
} // namespace

TEST_F (BrowserParts, TheBrowserSplitsItsColumnIntoDirectoriesAndTagsBesideTheWiderPresetList)
{
    using Bounds = juce::Rectangle<int>;
    // Each case gives a window size, whether tags and the pack panel are shown, and the expected
    // bounds of each child. buttons lists save, save as, delete and done in that order.
    struct Case
    {
        const char* what;
        bool categories, packInfo;
        int width, height;
        Bounds search, directories, presets, tags;
        std::vector<Bounds> buttons;
    };
    // m = 0.03 of the height, T = 0.89 of it; directories take 0.57 of T with tags, 0.89 without.
    const Case cases[] = {
        {"600 by 300", true, false, 600, 300, {4, 4, 591, 24}, {4, 33, 201, 147}, {214, 33, 381, 233},
         {4, 186, 201, 80}, {{4, 271, 146, 24}, {154, 271, 146, 24}, {304, 271, 146, 24}, {454, 271, 146, 24}}},
        {"with the pack panel", true, true, 600, 300, {184, 4, 411, 24}, {184, 33, 138, 147}, {331, 33, 264, 233},
         {184, 186, 138, 80}, {{184, 271, 101, 24}, {289, 271, 101, 24}, {394, 271, 101, 24}, {499, 271, 101, 24}}},
        {"without categories", false, false, 600, 300, {4, 4, 591, 24}, {4, 33, 201, 233}, {214, 33, 381, 233},
         {}, {{4, 271, 146, 24}, {154, 271, 146, 24}, {304, 271, 146, 24}, {454, 271, 146, 24}}},
    };
    // These shared look-and-feel values are set to 1 so that the bounds depend only on the
    // browser's size. setWindowHeight at the end sets a window height again for later tests.
    CommonLookAndFeel::initialWindowHeight = CommonLookAndFeel::currentWindowHeight = 1.0f;
    CommonLookAndFeel::initialPluginRatio = 1.0f;
    CommonLookAndFeel::initialMargin = 1.0f;
    // In 600 by 300, the four bottom buttons are 146 wide with 4 between them, starting at 4, 154,
    // 304 and 454. The pack panel, from 4 to 175, moves every column's left edge to 184.
    for (const auto& c : cases)
    {
        PresetBrowser browser (c.categories ? productCategories() : std::vector<juce::String>{}, c.packInfo);
        browser.setBounds (0, 0, c.width, c.height);
        browser.resized();
        EXPECT_EQ (browser.searchBar->getBounds(), c.search) << c.what;
        EXPECT_EQ (browser.directoryList->getBounds(), c.directories) << c.what;
        EXPECT_EQ (browser.presetList->getBounds(), c.presets) << c.what;
        // The selector exists in every case but is added as a child only when there are
        // categories.
        EXPECT_EQ (browser.categoriesSelector->getParentComponent() == &browser, c.categories) << c.what;
        if (c.categories)
        {
            EXPECT_EQ (browser.categoriesSelector->getBounds(), c.tags) << c.what;
        }
        const std::vector<Bounds> buttons{browser.saveButton->getBounds(), browser.saveAsButton->getBounds(),
                                          browser.deleteButton->getBounds(), browser.doneButton->getBounds()};
        EXPECT_EQ (buttons, c.buttons) << c.what;
        if (c.packInfo)
        {
            EXPECT_EQ (browser.packInfoView->getBounds(), Bounds (4, 4, 171, 291));
        }
    }
    setWindowHeight (330.0f);
}

TEST_F (BrowserParts, TheDialogsStackTheirRowsInsideTheirBox)
{
    using Bounds = juce::Rectangle<int>;
    struct Case
    {
        int width, height;
        Bounds message, action, cancel;
    };
    // The confirm box is (0.3, 0.4) of the panel, 0.4 by 0.2 of it: the message above, two buttons below.
    for (const auto& c : {Case{600, 300, {180, 120, 240, 28}, {180, 153, 118, 27}, {301, 153, 118, 27}},
                          Case{700, 350, {210, 140, 279, 33}, {210, 178, 138, 31}, {351, 178, 138, 31}}})
    {
        // For a 600 by 300 panel, the box starts at 0.3 * 600 = 180 and 0.4 * 300 = 120 and is 240
        // wide. The two buttons share that width around a 3-pixel gap, 118 each, so the second
        // starts at 180 + 118 + 3 = 301.
        ConfirmDialog confirm (nullptr);
        confirm.setBounds (0, 0, c.width, c.height);
        confirm.resized();
        EXPECT_EQ (confirm.getMessageLabel().getBounds(), c.message) << c.width;
        EXPECT_EQ (confirm.getActionButton().getBounds(), c.action) << c.width;
        EXPECT_EQ (confirm.getCancelButton().getBounds(), c.cancel) << c.width;
    }

    // The save-as box is (0.25, 0.3) of the panel, half by 0.4 of it, in four rows of r = 30: title, name, tags,
    // buttons, each padded by a tenth of a row. The tags reach a twentieth of the box beyond it on either side and
    // take the full row, so that their texts stay legible in the smallest window.
    SaveAsDialog saveAs (nullptr);
    // Here the box is 300 by 120 at (150, 90), so the tags reach 300 / 20 = 15 further out on each
    // side, giving x 135 and width 330.
    saveAs.setBounds (0, 0, 600, 300);
    saveAs.resized();
    // The rows start 30 apart, with the name at 120, the tags at 150 and the buttons at 180; each
    // widget sits one pixel inside its row.
    EXPECT_EQ (saveAs.getNameEditor().getBounds(), Bounds (150, 121, 300, 27));
    EXPECT_EQ (saveAs.categoriesSelector.getBounds(), Bounds (135, 151, 330, 27));
    EXPECT_EQ (saveAs.getSaveButton().getBounds(), Bounds (150, 181, 148, 27));
    EXPECT_EQ (saveAs.getCancelButton().getBounds(), Bounds (301, 181, 148, 27));
}
