// The product's design as data: the settings table, the pages, the groups, the categories and the logo.
#include "UITestSupport.h"

#include "Input/UnicodeString.h"
#include "UI/Design/MutableGroup.h"
#include "UI/Design/Page.h"
#include "UI/Design/ParameterGroup.h"
#include "UI/Design/Section.h"
#include "product/Editor/VeltraneDesign.h"
#include "product/Engine/VeltraneParameterList.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace
{
namespace id = VeltraneParameterId;

/** A design as the editor gets it; the groups it hands out are the receiver's to delete. */
class VeltraneDesignTest : public UITest
{
protected:
    // Each getter is called once here. The group test below shows that repeat calls return the
    // same pointers, so every group is deleted exactly once, even when a test fetched the groups
    // earlier.
    ~VeltraneDesignTest() override
    {
        for (auto* group : design.getParameterGroups())
            delete group;
        for (auto* group : design.getMutableGroups())
            delete group;
    }

    // The fixture builds a fresh design for each test. A test that changes a group's state, as the
    // algorithm test does, therefore never affects another test.
    VeltraneDesign design;
};
} // namespace

TEST_F (VeltraneDesignTest, TheWindowIsSevenTwentyByThreeThirtyBetweenFourFifthsAndOneAndAHalf)
{
    EXPECT_EQ (design.width, 720);
    EXPECT_EQ (design.height, 330);
    EXPECT_FLOAT_EQ (design.minScale, 0.8f);
    EXPECT_FLOAT_EQ (design.maxScale, 1.5f);
    EXPECT_EQ (design.getRefreshRate(), 60);
}

TEST_F (VeltraneDesignTest, TheSettingsAreFiftyFourEntriesOfTheseKindsOnEveryCall)
{
    const auto settings = design.getUiSettings();
    ASSERT_EQ (settings.size(), 54u);
    std::map<ContainerKind, int> perKind;
    for (const auto& [index, entry] : settings)
    {
        ++perKind[entry.kind];
        EXPECT_EQ (entry.colour, juce::Colours::black) << index << ": the editor writes the section colour";
        EXPECT_TRUE (entry.colours.empty()) << index;
        EXPECT_EQ (entry.customContainer, nullptr) << index;
        EXPECT_EQ (entry.edgeFlags.size(), 2u) << index;
    }
    // The counts add up to 54 (2+29+1+1+1+6+4+9+1), so every entry counted above falls into one of
    // these kinds and no kind is missing.
    const std::map<ContainerKind, int> expected{{0, 2},  {2, 29}, {3, 1},  {4, 1}, {7, 1},
                                                {13, 6}, {14, 4}, {16, 9}, {20, 1}};
    EXPECT_EQ (perKind, expected);

    auto again = design.getUiSettings();
    ASSERT_EQ (again.size(), settings.size());
    // The edit goes only to the copy in again. If getUiSettings returned a shared table, the next
    // call would read "changed" instead of "Amount".
    again.at (static_cast<int> (id::Amount)).label = "changed";
    EXPECT_EQ (design.getUiSettings().at (static_cast<int> (id::Amount)).label, "Amount") << "a new table each time";
}

TEST_F (VeltraneDesignTest, TheSequencerCarriesTheOtherValuesThenEveryCurveAndTheStepsHaveNoEntryOfTheirOwn)
{
    const auto settings = design.getUiSettings();
    const auto& sequencer = settings.at (static_cast<int> (id::FirstStepValue));
    // The expected list is the values of steps 2 to 16 (15 ids), then the curves of steps 1 to 16
    // (16 ids), 31 in all. Step 1's value is the entry's own index.
    std::vector<int> expected;
    for (int step = 2; step <= 16; ++step)
        expected.push_back (static_cast<int> (id::FirstStepValue) + 2 * (step - 1));
    for (int step = 1; step <= 16; ++step)
        expected.push_back (static_cast<int> (id::FirstStepCurve) + 2 * (step - 1));
    EXPECT_EQ (sequencer.extraParameters, expected);
    // The checks below pin the numbers. A front of 47 makes FirstStepValue 45, so element 14 is
    // step 16's value (45+30=75). Element 15 is FirstStepCurve at 44, and the last curve is
    // 44+30=74. Each step's curve therefore sits just before its value.
    EXPECT_EQ (sequencer.extraParameters.front(), 47);
    EXPECT_EQ (sequencer.extraParameters[14], 75);
    EXPECT_EQ (sequencer.extraParameters[15], 44);
    EXPECT_EQ (sequencer.extraParameters.back(), 74);

    const int first = static_cast<int> (id::FirstStepValue);
    // Across the sequencer's id range, only the first step value has an entry of its own. The
    // lines after this check that no other entry carries extra parameters.
    for (int index = static_cast<int> (id::FirstStepCurve); index < static_cast<int> (id::SequencerSnap); ++index)
        EXPECT_TRUE (index == first || settings.count (index) == 0) << index;
    for (const auto& [index, entry] : settings)
        EXPECT_TRUE (index == first || entry.extraParameters.empty()) << index;
}

TEST_F (VeltraneDesignTest, EveryTargetListLinksToTheAmountBesideItByEdgeLines)
{
    const auto settings = design.getUiSettings();
    int targets = 0;
    for (const auto& [index, entry] : settings)
    {
        const bool isTarget = entry.label == "Target";
        // The second edge flag marks exactly the Target lists, so a non-target with that flag
        // fails here before the loop skips it.
        EXPECT_EQ (entry.edgeFlags[1], isTarget) << index;
        if (! isTarget)
            continue;
        ++targets;
        // Each list's amount is the parameter after it, and only the amounts have a left line.
        const auto& amount = settings.at (index + 1);
        EXPECT_TRUE (amount.edgeFlags[0]) << index + 1;
        // The label is compared in upper case so that the check does not depend on how the
        // amount's label is cased.
        EXPECT_EQ (UnicodeString::upperCase (amount.label), "AMOUNT") << index + 1;
    }
    // There are eight target lists, and each one has been matched with the amount at the next
    // index.
    EXPECT_EQ (targets, 8);
}

TEST_F (VeltraneDesignTest, ThreePagesHoldSixSectionsAndEveryEntryIsPlacedExactlyOnce)
{
    const auto pages = design.getUiStack();
    ASSERT_EQ (pages.size(), 3u);
    EXPECT_EQ (pages[0]->name, "EFFECT");
    EXPECT_EQ (pages[1]->name, "LFO / ENV");
    EXPECT_EQ (pages[2]->name, "SEQUENCER");
    const std::vector<std::vector<std::string>> titles{{"VELTRANE", "OUTPUT"}, {"LFO 1", "LFO 2", "ENVELOPE"},
                                                       {"SEQUENCER"}};
    // A multiset keeps duplicates. Its total size equals the number of entries and each entry's
    // index counts once, so no section repeats an index or lists one that has no entry.
    std::multiset<int> placed;
    for (std::size_t p = 0; p < pages.size(); ++p)
    {
        ASSERT_EQ (pages[p]->sections.size(), titles[p].size());
        for (std::size_t s = 0; s < titles[p].size(); ++s)
        {
            const auto* section = pages[p]->sections[s].section;
            EXPECT_EQ (section->title, titles[p][s]);
            EXPECT_EQ (section->ownGroup, nullptr) << "no state parameter, no group of its own";
            for (const int index : section->getParams())
                placed.insert (index);
        }
    }
    const auto settings = design.getUiSettings();
    ASSERT_EQ (placed.size(), settings.size());
    for (const auto& [index, entry] : settings)
        EXPECT_EQ (placed.count (index), 1u) << index;
}

TEST_F (VeltraneDesignTest, TheGroupsAreTheSameObjectsOnEveryCall)
{
    const auto groups = design.getParameterGroups();
    ASSERT_EQ (groups.size(), 3u);
    EXPECT_EQ (design.getParameterGroups(), groups);
    // These are the parameters each group switches on and off. The algorithm group covers five of
    // them, listed in the order the design gives them.
    EXPECT_EQ (groups[0]->controlledParameters, (std::vector<int>{3, 4, 8, 5, 6}));
    EXPECT_EQ (groups[1]->controlledParameters, (std::vector<int>{16}));
    EXPECT_EQ (groups[2]->controlledParameters, (std::vector<int>{26}));
    const auto mutables = design.getMutableGroups();
    ASSERT_EQ (mutables.size(), 2u);
    EXPECT_EQ (design.getMutableGroups(), mutables);
    // Each mutable group has three states. States 0 and 2 show the same parameter, and state 1
    // shows the one just below it.
    EXPECT_EQ (mutables[0]->parametersPerState, (std::vector<std::vector<int>>{{17}, {15}, {17}}));
    EXPECT_EQ (mutables[1]->parametersPerState, (std::vector<std::vector<int>>{{27}, {25}, {27}}));
}

TEST_F (VeltraneDesignTest, TheAlgorithmGroupIsActiveForTheFirstTwoAlgorithmsOnly)
{
    auto* algorithm = design.getParameterGroups()[0];
    for (const int value : {0, 1, 2})
    {
        // The state value is written directly so that isActive can be read for each algorithm
        // without going through a host.
        algorithm->stateParameters[0].currentValue = value;
        EXPECT_EQ (algorithm->isActive(), value != 2) << value;
    }
}

TEST_F (VeltraneDesignTest, CategoriesLogoAndDestinationColours)
{
    EXPECT_EQ (design.getCategories(), (std::vector<juce::String>{"For Basses", "For Leads", "For Vocals", "For Drums",
                                                                  "Sequence", "Experimental"}));
    auto* logo = design.getAppLogo();
    ASSERT_NE (logo, nullptr);
    EXPECT_TRUE (logo->hasTagName ("svg"));
    EXPECT_EQ (logo->getStringAttribute ("viewBox"), "0 0 400 400");
    // The logo must also parse as a drawable with non-empty bounds, not only carry the right tag
    // and viewBox.
    const auto drawable = juce::Drawable::createFromSVG (*logo);
    ASSERT_NE (drawable, nullptr);
    EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
    // A destination of "None" takes the background colour, while "Amount" is drawn in white.
    EXPECT_EQ (design.getCustomColorForModulationDestination ("None"), Torvik::background);
    EXPECT_EQ (design.getCustomColorForModulationDestination ("Amount"), Torvik::white);
}
