#include "HeaderTestSupport.h"

#include "Preset/PresetDirectory.h"
#include "UI/Overlays/Browser/CategoriesSelector.h"
#include "UI/Overlays/Browser/PresetPackInfoView.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace HeaderTestSupport;

namespace
{
struct RecordingSelectorDelegate : CategoriesSelectorDelegate
{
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

    window.leftClick (centre (4));
    window.leftClick (centre (0));
    window.leftClick (centre (4));
    const std::vector<std::vector<juce::String>> expected = {
        {"sequence"}, {"sequence", "for basses"}, {"for basses"}};
    EXPECT_EQ (delegate.reports, expected);

    selector.selectCategories ({"for drums", "no such tag"});
    EXPECT_EQ (delegate.reports.size(), 3u) << "selecting from code reports nothing";
    EXPECT_EQ (selector.selectedCategories, (std::vector<juce::String>{"for drums", "no such tag"}));
    EXPECT_TRUE (selector.buttons[3]->getToggleState());
    EXPECT_FALSE (selector.buttons[0]->getToggleState());

    selector.highlightCategories ({"for leads"});
    for (std::size_t i = 0; i < selector.buttons.size(); ++i)
        EXPECT_EQ (selector.buttons[i]->findColour (juce::TextButton::textColourOffId),
                   i == 1 ? juce::Colours::white : juce::Colours::transparentBlack)
            << i;
}

TEST_F (BrowserParts, TagsWrapIntoCentredRowsOrShareOneRowByTheirLengths)
{
    CategoriesSelector rows;
    rows.setCategories (productCategories());
    rows.setBounds (0, 0, 300, 90);
    std::vector<int> tops;
    for (auto& button : rows.buttons)
        tops.push_back (button->getY());
    EXPECT_EQ (tops, (std::vector<int>{0, 0, 30, 30, 60, 60})) << "three rows of two";
    const int left = rows.buttons[0]->getX();
    const int right = 300 - rows.buttons[1]->getRight();
    EXPECT_LE (std::abs (left - right), 1) << "each row is centred";

    CategoriesSelector single;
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
    pumpMessages (20); // a triggered click arrives as a message
    view.fillPackInfo (&hostile);
    view.webLinkButton.triggerClick();
    pumpMessages (20);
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
    const auto colourOf = [&model] (int row, bool selected)
    {
        const auto image = render (20, 10, [&] (juce::Graphics& g) { model.paintListBoxItem (row, g, 20, 10, selected); });
        return image.getPixelAt (10, 5);
    };
    EXPECT_TRUE (sameRgb (colourOf (0, false), Torvik::background.brighter (0.04f)));
    EXPECT_TRUE (sameRgb (colourOf (1, false), Torvik::background.brighter (0.08f)));
    EXPECT_TRUE (sameRgb (colourOf (1, true), Torvik::blue));
    EXPECT_EQ (colourOf (2, false).getAlpha(), 0) << "no row beyond the elements";
}
} // namespace
