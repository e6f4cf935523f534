/*
 * Tests the base widget cell through a subclass that adds no behaviour of its own. It covers how
 * names become spaced, upper-cased titles and how a right click anywhere in the cell reaches the
 * delegate. It also covers how children are let go and how the title row, margins, grey state,
 * edge lines and icon lay out and draw. The fixture builds a container with a parameter and a
 * recording delegate at a fixed window height. Pixel checks read rendered images through render,
 * anyPaint and strongestAlphaOf.
 */
#include "UITestSupport.h"

#include "ScopedLocale.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterUI.h"
#include "UI/Controls/Icons/StarPath.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIView.h"

#include <memory>
#include <vector>

namespace
{
/** The smallest concrete container: the base's behaviour alone. */
class PlainContainer : public UIContainer
{
public:
    using UIContainer::UIContainer;
    // The body is empty, so no test here binds the container to a parameter tree; only the base
    // class acts.
    void attach (juce::AudioProcessorValueTreeState&) override {}
};

class ContainerTest : public UITest
{
protected:
    ContainerTest()
    {
        // Set first, so every container made in these tests is laid out for the same window
        // height.
        setWindowHeight (330.0f);
        // With the recorder as delegate, each right click that reaches it is counted in
        // recorder.calls, and its report is kept in recorder.last.
        container.delegate = &recorder;
        // The click positions and pixel areas in the tests below are chosen inside this 80 by 120
        // cell.
        container.setBounds (0, 0, 80, 120);
    }

    // Id 3, range 0 to 20, default 4, shown as an integer; its name SyncRate is what an untitled
    // cell reports as SYNC RATE.
    Parameter syncRate{3, "SyncRate", 0.0f, 20.0f, 4.0f, ParameterUnit::Integer, {}, 1.0f};
    // Declared after syncRate, so the parameter is already built when this constructor takes its
    // address, since members initialise in declaration order.
    PlainContainer container{&syncRate, "Rate"};
    RightClickRecorder recorder;
};

TEST (UIContainerText, NamesAreSpacedBeforeEachCapitalAndUpperCased)
{
    struct Case
    {
        const char* name;
        const char* shown;
    };
    // A capital after the first letter starts a new word, so SyncRate gives SYNC RATE and LFO
    // gives L F O. A digit does not start one, so Lfo1Rate splits only before R. The empty name
    // and a single letter only change case.
    for (const auto& c : {Case{"SyncRate", "SYNC RATE"}, Case{"LFO", "L F O"}, Case{"gain", "GAIN"},
                          Case{"Lfo1Rate", "LFO1 RATE"}, Case{"", ""}, Case{"A", "A"}})
        EXPECT_EQ (UIContainer::convertStringForDisplay (c.name), c.shown) << c.name;
}

TEST_F (ContainerTest, TitlesAreInCapitalsUnderATurkishHostLocaleToo)
{
    // There the capital of i is not I: a host that sets its user's locale must not turn "Pitch" into "PiTCH". And
    // the C locale leaves é as it is: every host shows the same capitals.
    ScopedLocale::forEach ({"tr_TR.UTF-8", "C", "en_US.UTF-8"},
                           [&]
                           {
                               // Both the static conversion and the title-only constructor are
                               // checked, so neither path may pick up the host's locale.
                               EXPECT_EQ (UIContainer::convertStringForDisplay ("PitchFilter"), "PITCH FILTER");
                               EXPECT_EQ (PlainContainer (std::string ("Fine tune")).title, "FINE TUNE");
                               // The accented letters are written as UTF-8 byte escapes, so the
                               // source file's encoding cannot alter the input or the expected
                               // capitals.
                               EXPECT_EQ (PlainContainer (std::string ("Mix \xC3\xA9t\xC3\xA9")).title,
                                          "MIX \xC3\x89T\xC3\x89");
                           });
}

TEST_F (ContainerTest, TitleIsShownUpperCasedAndTheContainerStartsInTheTheme)
{
    EXPECT_EQ (container.title, "RATE");
    EXPECT_EQ (container.titleLabel->getText(), "RATE");
    EXPECT_EQ (container.mainColour, Torvik::blue);
    EXPECT_EQ (container.parameter, &syncRate);
    // setTitle runs the new text through the same conversion, so the label shows FINE TUNE rather
    // than the text as passed.
    container.setTitle ("Fine tune");
    EXPECT_EQ (container.titleLabel->getText(), "FINE TUNE");

    // A bare UIView is checked as well: it starts with the same mainColour and is not grey.
    UIView view;
    EXPECT_EQ (view.mainColour, Torvik::blue);
    EXPECT_FALSE (view.isGrey);
}

TEST_F (ContainerTest, ARightClickAnywhereInTheCellReportsItsValueOnce)
{
    // A child added after construction, with a child of its own, as widgets add their sliders and views.
    juce::Component view;
    // The knob sits at 10,10 inside view, and view sits at 0,40 in the container, so the knob
    // covers x 10 to 50 and y 50 to 90 in container coordinates.
    juce::Component knob;
    view.addAndMakeVisible (knob);
    knob.setBounds (10, 10, 40, 40);
    // Added after the container was built, so a report from here depends on the container picking
    // up later children.
    container.addAndMakeVisible (view);
    view.setBounds (0, 40, 80, 80);

    TestWindow peer (container);
    struct Place
    {
        const char* name;
        juce::Point<float> position;
    };
    // {40, 35} is above the view, {40, 5} is on the title label, and {5, 45} is inside view but
    // left of the knob. {30, 70} is view-local 30,30, which is knob-local 20,20, inside the knob.
    for (const auto& place : {Place{"the container itself", {40, 35}}, Place{"the title", {40, 5}},
                              Place{"a child", {5, 45}}, Place{"a child's child", {30, 70}}})
    {
        SCOPED_TRACE (place.name);
        // Reset for each place, so a count of exactly 1 shows one report per click, not one per
        // component the click passes through.
        recorder.calls = 0;
        peer.rightClick (place.position);
        EXPECT_EQ (recorder.calls, 1);
        // ASSERT ends this place before last[0] is read if the report is empty.
        ASSERT_EQ (recorder.last.size(), 1u);
        EXPECT_EQ (recorder.last[0].name, "RATE");
        EXPECT_EQ (recorder.last[0].parameter, &syncRate);
        EXPECT_FALSE (recorder.last[0].hasCustomRange);
    }

    recorder.calls = 0;
    // The knob and the container itself take left clicks at the same spots as above, and neither
    // may report.
    peer.leftClick ({30, 70});
    peer.leftClick ({40, 35});
    EXPECT_EQ (recorder.calls, 0) << "left clicks do nothing in the base";
}

TEST_F (ContainerTest, AChildThatLeftTheContainerNoLongerReportsToIt)
{
    // Declared before both containers, so it outlives each of them and can still be clicked after
    // they are destroyed.
    auto child = std::make_unique<juce::Component>();
    child->setBounds (0, 0, 30, 30);
    // Each call opens a window showing the child by itself, so a report could only come through a
    // link the container left on it.
    const auto clickChildAlone = [&child]
    {
        TestWindow window (*child);
        window.rightClick ({10, 10});
    };
    {
        PlainContainer shortLived (&syncRate, "Rate");
        shortLived.delegate = &recorder;
        shortLived.addAndMakeVisible (*child);
        // The child is removed while the container still exists; the next check runs after the
        // container's destructor.
        shortLived.removeChildComponent (child.get());
        clickChildAlone();
        EXPECT_EQ (recorder.calls, 0) << "removed while the container lives";
    }
    clickChildAlone();
    EXPECT_EQ (recorder.calls, 0);

    // A child still inside when the container goes is let go as well.
    {
        PlainContainer shortLived (&syncRate, "Rate");
        shortLived.delegate = &recorder;
        shortLived.addAndMakeVisible (*child);
    }
    // Destroying the container leaves the child with no parent, and this is checked before
    // clicking it.
    EXPECT_EQ (child->getParentComponent(), nullptr);
    clickChildAlone();
    EXPECT_EQ (recorder.calls, 0);
}

TEST_F (ContainerTest, AContainerOnScreenCanBeDeletedWithItsChildren)
{
    // This container also holds a label it does not own, declared after it, and is reset while its
    // window still shows it. Getting past the reset is the result.
    auto shown = std::make_unique<PlainContainer> (&syncRate, "Rate");
    shown->setBounds (0, 0, 80, 120);
    juce::Label extra;
    shown->addAndMakeVisible (extra);
    TestWindow window (*shown);
    ASSERT_TRUE (shown->isShowing());
    window.rightClick ({40, 60});
    shown.reset();
    SUCCEED();
}

TEST_F (ContainerTest, RightClicksNeedADelegateAndAParameter)
{
    TestWindow peer (container);
    // Cleared after the window exists, so the click reaches a container that has no delegate.
    container.delegate = nullptr;
    peer.rightClick ({40, 60});
    EXPECT_EQ (recorder.calls, 0);

    // A container built from a title alone has no parameter, so a click reports nothing until
    // setParameter gives it one.
    PlainContainer titleOnly ("Rate");
    titleOnly.delegate = &recorder;
    titleOnly.setBounds (0, 0, 80, 120);
    TestWindow titlePeer (titleOnly);
    titlePeer.rightClick ({40, 60});
    EXPECT_EQ (recorder.calls, 0);
    titleOnly.setParameter (&syncRate);
    titlePeer.rightClick ({40, 60});
    // The two earlier clicks added nothing, so this count of 1 is the single click made after
    // setParameter.
    EXPECT_EQ (recorder.calls, 1);
}

TEST_F (ContainerTest, DisplayNamesComeFromTheTitleOrTheParameterName)
{
    // With an empty title, the report falls back to the parameter's name, spaced and upper-cased:
    // SyncRate gives SYNC RATE.
    PlainContainer untitled (&syncRate, "");
    untitled.delegate = &recorder;
    untitled.setBounds (0, 0, 60, 60);
    TestWindow peer (untitled);
    peer.rightClick ({30, 40});
    ASSERT_EQ (recorder.last.size(), 1u);
    EXPECT_EQ (recorder.last[0].name, "SYNC RATE");

    // A display-only value is reported without a parameter: the editor then opens nothing.
    ParameterUI meter (80, "LfoMeter");
    // The cell's own title, Lfo, gives the reported name LFO, even though its value is a
    // ParameterUI.
    PlainContainer meterCell (&meter, "Lfo");
    meterCell.delegate = &recorder;
    meterCell.setBounds (0, 0, 60, 60);
    TestWindow meterPeer (meterCell);
    meterPeer.rightClick ({30, 40});
    ASSERT_EQ (recorder.last.size(), 1u);
    EXPECT_EQ (recorder.last[0].name, "LFO");
    EXPECT_EQ (recorder.last[0].parameter, nullptr);
}

TEST_F (ContainerTest, TitleHeightFollowsTheValueFontAndMarginsTheirFlags)
{
    container.resized();
    // The title row is 1.2 times the value font's height, and the label's font is 0.8 of that row.
    // For a 10 px value font, the row is 12 and the label font 9.6.
    const float labelHeight = 1.2f * CommonLookAndFeel::getValueFont().getHeight();
    EXPECT_FLOAT_EQ (container.getLabelHeight(), labelHeight);
    EXPECT_FLOAT_EQ (container.titleHeight, labelHeight);
    // The label spans the full 80 px width at the top, with its height truncated to an int.
    EXPECT_EQ (container.titleLabel->getBounds(), juce::Rectangle<int> (0, 0, 80, static_cast<int> (labelHeight)));
    EXPECT_FLOAT_EQ (container.titleLabel->getFont().getHeight(), 0.8f * labelHeight);

    // Hiding the title makes both getLabelHeight and titleHeight zero; showing it again restores
    // titleHeight to the label height.
    container.setDisplayTitle (false);
    EXPECT_EQ (container.getLabelHeight(), 0.0f);
    EXPECT_EQ (container.titleHeight, 0.0f);
    EXPECT_FALSE (container.titleLabel->isVisible());
    container.setDisplayTitle (true);
    EXPECT_EQ (container.titleHeight, container.getLabelHeight());

    // With two arguments, the horizontal flag sets left and right and the vertical flag sets top
    // and bottom. With four, the checks show the order is left, right, top, bottom.
    container.setUseMargins (true, false);
    EXPECT_FLOAT_EQ (container.getLeftMargin(), CommonLookAndFeel::getHorizontalMargin());
    EXPECT_FLOAT_EQ (container.getRightMargin(), CommonLookAndFeel::getHorizontalMargin());
    EXPECT_EQ (container.getTopMargin(), 0.0f);
    EXPECT_EQ (container.getBottomMargin(), 0.0f);
    container.setUseMargins (false, true, true, false);
    EXPECT_EQ (container.getLeftMargin(), 0.0f);
    EXPECT_FLOAT_EQ (container.getRightMargin(), CommonLookAndFeel::getHorizontalMargin());
    EXPECT_FLOAT_EQ (container.getTopMargin(), CommonLookAndFeel::getVerticalMargin());
    EXPECT_EQ (container.getBottomMargin(), 0.0f);
}

TEST_F (ContainerTest, GreyDimsTheTitle)
{
    // Grey sets the title's text colour to white at 0.4 alpha, and clearing it restores plain
    // white.
    container.setIsGrey (true);
    EXPECT_TRUE (container.isGrey);
    EXPECT_EQ (container.titleLabel->findColour (juce::Label::textColourId), juce::Colours::white.withAlpha (0.4f));
    container.setIsGrey (false);
    EXPECT_EQ (container.titleLabel->findColour (juce::Label::textColourId), juce::Colours::white);
}

TEST_F (ContainerTest, EdgeLinesSitBelowTheTitleInTheMainColour)
{
    container.setMainColor (Torvik::orange);
    EXPECT_EQ (container.getMainColor(), Torvik::orange);
    // The title is turned off and its label hidden, so only edge lines can paint.
    container.setDisplayTitle (false);
    container.titleLabel->setVisible (false);

    // Nothing to draw: nothing drawn.
    EXPECT_FALSE (anyPaint (render (container), container.getLocalBounds()));

    // The checks show edgeFlags is {left, right}: {true, false} paints only at x 0, and {false,
    // true} only at x 78 to 80.
    container.edgeFlags = {true, false};
    auto image = render (container);
    // With the title hidden the line is at half the height, and at most 0.8 of a margin long.
    EXPECT_GE (strongestAlphaOf (image, Torvik::orange, {0, 58, 2, 4}), 200);
    EXPECT_LT (strongestAlphaOf (image, Torvik::orange, {0, 0, 80, 50}), 0);
    EXPECT_FALSE (anyPaint (image, {5, 0, 75, 120}));

    container.edgeFlags = {false, true};
    image = render (container);
    EXPECT_GE (strongestAlphaOf (image, Torvik::orange, {78, 58, 2, 4}), 200);
    EXPECT_FALSE (anyPaint (image, {0, 0, 75, 120}));
}

TEST_F (ContainerTest, AnIconTakesThePlaceOfTheTitle)
{
    container.resized();
    // Setting an icon hides the title label; the star is then drawn in white inside the
    // label-height square at the top left.
    container.setIconPath (new StarPath());
    EXPECT_FALSE (container.titleLabel->isVisible());
    const auto image = render (container);
    const int labelHeight = static_cast<int> (container.getLabelHeight());
    EXPECT_GE (strongestAlphaOf (image, juce::Colours::white, {0, 0, labelHeight, labelHeight}), 200);
    // Nothing paints from 2 px below that square to the bottom, so the icon stays within the title
    // row.
    EXPECT_FALSE (anyPaint (image, {0, labelHeight + 2, 80, 120 - labelHeight - 2}));
}

TEST_F (UITest, ContainerSheetAtEachWindowScale)
{
    Parameter gain (0, "Gain", -60.0f, 12.0f, 0.0f, ParameterUnit::Decibels, {}, 1.0f);
    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        setWindowHeight (330.0f * scale);
        // At scale 1 the sheet is 360 by 130, so scale 0.8 gives 288 by 104 and scale 1.5 gives
        // 540 by 195.
        juce::Image sheet (juce::Image::ARGB, juce::roundToInt (360 * scale), juce::roundToInt (130 * scale), true);
        juce::Graphics g (sheet);
        g.fillAll (Torvik::background);
        // Each cell is rendered alone and must paint something. It is then copied onto the sheet
        // at x times scale, 10 scaled px from the top.
        const auto place = [&] (PlainContainer& cell, int x)
        {
            cell.setBounds (0, 0, juce::roundToInt (80 * scale), juce::roundToInt (110 * scale));
            const auto alone = render (cell);
            EXPECT_TRUE (anyPaint (alone, alone.getBounds()));
            g.drawImageAt (alone, juce::roundToInt (static_cast<float> (x) * scale), juce::roundToInt (10 * scale));
        };
        // Four variants side by side: titled with both edge lines, grey green with a left line,
        // untitled orange with a right line, and one with an icon.
        PlainContainer titled (&gain, "Gain");
        titled.edgeFlags = {true, true};
        place (titled, 10);
        PlainContainer grey (&gain, "Output gain");
        grey.setMainColor (Torvik::green);
        grey.edgeFlags = {true, false};
        grey.setIsGrey (true);
        place (grey, 100);
        PlainContainer untitled (&gain, "");
        untitled.setMainColor (Torvik::orange);
        untitled.edgeFlags = {false, true};
        untitled.setDisplayTitle (false);
        place (untitled, 190);
        PlainContainer withIcon (&gain, "Fav");
        withIcon.setIconPath (new StarPath());
        place (withIcon, 280);
        // The file name carries the scale as a percent, for example containers-150 at 1.5.
        saveScreenshot (sheet, "containers-" + juce::String (juce::roundToInt (scale * 100)));
    }
}
} // namespace
