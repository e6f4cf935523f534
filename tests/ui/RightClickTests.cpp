/*
 * Checks that a right click on any kind of button cell only opens exact value entry. It must
 * change no parameter, no toggle and no click count, and it must be reported to the delegate once.
 * Each case builds a cell and names the button to hit. The test snapshots the state as a string,
 * right-clicks the button's centre, and compares. It then left-clicks the same spot and expects a
 * change, which shows the snapshot can detect one.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/OnOff/BitFlagsGroupContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"

#include <functional>
#include <memory>

namespace
{
using namespace test_kernel;

struct ClickCounter : SimpleButtonContainerDelegate
{
    // Counts the momentary button's clicks, so a click that writes no parameter still shows in the
    // state string.
    void onButtonClicked (UIContainer*) override { ++clicks; }
    int clicks = 0;
};

/** Every toggle state under component, in order. */
void collectToggles (juce::Component& component, juce::String& states)
{
    // Visits the tree depth first, parent before children, appending 1 or 0 for every juce::Button
    // found.
    if (auto* button = dynamic_cast<juce::Button*> (&component))
        states << (button->getToggleState() ? "1" : "0");
    for (auto* child : component.getChildren())
        collectToggles (*child, states);
}

/** One kind of button in its cell, and the button a click lands on. */
struct Target
{
    std::unique_ptr<UIContainer> cell;
    juce::Component* clicked = nullptr;
};

struct Case
{
    const char* name;
    // Builds a cell and its target button; it gets the counter so a momentary cell can report
    // clicks to it.
    std::function<Target (ControlWidgetTest&, ClickCounter&)> make;
};
} // namespace

class RightClickTest : public ControlWidgetTest
{
public:
    // Lets the case lambdas reach dspParameter: they get the fixture as ControlWidgetTest& and
    // cast it back to RightClickTest, which is what the loop passes.
    Parameter* parameterOf (Id id) { return dspParameter (id); }

protected:
    /** What a click can change: the parameters the cells write, their toggles and the momentary clicks. */
    juce::String state (UIContainer& cell, const ClickCounter& counter)
    {
        juce::String s;
        // Joins the three written parameters, the click count and every toggle state with slashes,
        // so any change anywhere alters the string.
        s << plain ("Enabled") << "/" << plain ("Mode") << "/" << plain ("Steps") << "/" << counter.clicks << "/";
        collectToggles (cell, s);
        return s;
    }
};

TEST_F (RightClickTest, ARightClickOnAnyButtonOnlyOpensExactValueEntry)
{
    const Case cases[] = {
        {"on/off",
         [] (ControlWidgetTest& t, ClickCounter&)
         {
             auto cell = std::make_unique<OnOffContainer> (static_cast<RightClickTest&> (t).parameterOf (enabledId),
                                                           "Enabled", std::vector<std::string>{});
             auto* button = &cell->getButton();
             return Target{std::move (cell), button};
         }},
        {"radio",
         [] (ControlWidgetTest& t, ClickCounter&)
         {
             auto cell = std::make_unique<RadioContainer> (static_cast<RightClickTest&> (t).parameterOf (modeId),
                                                           "Mode", std::vector<std::string>{"A", "B", "C"});
             // The click goes to the first of the radio cell's three option buttons.
             auto* button = &cell->getButton (0);
             return Target{std::move (cell), button};
         }},
        {"momentary",
         [] (ControlWidgetTest& t, ClickCounter& counter)
         {
             auto cell = std::make_unique<SimpleButtonContainer> (static_cast<RightClickTest&> (t).parameterOf (gainId),
                                                                  "Reset");
             cell->clickDelegate = &counter;
             auto* button = &cell->getButton();
             return Target{std::move (cell), button};
         }},
        {"previous arrow",
         [] (ControlWidgetTest& t, ClickCounter&)
         {
             auto cell = std::make_unique<DropdownListContainer> (static_cast<RightClickTest&> (t).parameterOf (modeId),
                                                                  "Mode", std::vector<std::string>{"A", "B", "C"},
                                                                  std::vector<juce::Colour>{});
             auto* button = &cell->getPreviousButton();
             return Target{std::move (cell), button};
         }},
        {"next arrow",
         [] (ControlWidgetTest& t, ClickCounter&)
         {
             auto cell = std::make_unique<DropdownListContainer> (static_cast<RightClickTest&> (t).parameterOf (modeId),
                                                                  "Mode", std::vector<std::string>{"A", "B", "C"},
                                                                  std::vector<juce::Colour>{});
             auto* button = &cell->getNextButton();
             return Target{std::move (cell), button};
         }},
        {"bit flag",
         [] (ControlWidgetTest& t, ClickCounter&)
         {
             auto cell =
                 std::make_unique<BitFlagsGroupContainer> (static_cast<RightClickTest&> (t).parameterOf (stepsId),
                                                           "Steps", std::vector<std::string>{"1", "2", "4"});
             // The middle flag, "2", is the one clicked.
             auto* button = &cell->getButton (1);
             return Target{std::move (cell), button};
         }},
        {"all",
         [] (ControlWidgetTest& t, ClickCounter&)
         {
             auto cell =
                 std::make_unique<BitFlagsGroupContainer> (static_cast<RightClickTest&> (t).parameterOf (stepsId),
                                                           "Steps", std::vector<std::string>{"1", "2", "4"});
             // The select-all button exists only after this call, so it must come before
             // getSelectAllButton.
             cell->setUseSelectAllButton();
             auto* button = cell->getSelectAllButton();
             return Target{std::move (cell), button};
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ClickCounter counter;
        // The counter is declared first, so it outlives the cell that points to it.
        auto target = c.make (*this, counter);
        auto& cell = *target.cell;
        cell.setBounds (0, 0, 120, 160);
        cell.setVisible (true);
        cell.attach (processor.treeState);
        // Brings the cell in line with the tree before the snapshot, so the snapshot reflects the
        // parameter values.
        cell.update();
        // As in the editor, only the outermost cell has a delegate: a group reports for its toggles.
        cell.delegate = &recorder;
        recorder.calls = 0;

        TestWindow peer (cell);
        // The button's centre in the cell's coordinates, the frame the window's clicks use.
        const auto where = cell.getLocalPoint (target.clicked, target.clicked->getLocalBounds().getCentre()).toFloat();
        const auto before = state (cell, counter);

        peer.rightClick (where);
        deliverPostedMessages(); // anything the click posted has run
        // Reads the parameters back into the cell, so a change made through the tree also shows in
        // its toggles.
        cell.update();
        EXPECT_EQ (state (cell, counter), before);
        EXPECT_EQ (recorder.calls, 1) << "a right click is reported once";

        // The same click with the left button does change something, so the check above can fail.
        peer.leftClick (where);
        deliverPostedMessages();
        cell.update();
        EXPECT_NE (state (cell, counter), before);
    }
}
