/*
 * Tests ParameterList registration and lookup, the ParameterTemplate built from a modulation
 * destination group, the GenericTemplates and NoteConversion transforms, and SyncRateParameter. A
 * list is sized by its id count. add and addTemplate create host parameters, which dspParameters
 * keeps in call order, while addUI entries live only in parametersById. twentyOneRates builds a
 * shared rate template whose mode chooses between a ramped list of rate values and a whole,
 * unramped index.
 */
#include "Common/Parameters/GenericTemplates.h"
#include "Common/Parameters/NoteConversion.h"
#include "Common/Parameters/ModulationDestinationGroup.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/ParameterUI.h"
#include "Common/Parameters/SyncRateParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace
{
class List : public ParameterList
{
public:
    explicit List (int count) : ParameterList (count) {}
    std::vector<std::int64_t> getFavourites() override { return {}; }
};

// Twenty-one rates, from 128/1 down to 1/64. values holds each as numerator / denominator, so
// index 12 is 3/16 = 0.1875, and maxValue is the last index, 20.
SyncRateParameterTemplate twentyOneRates (int mode)
{
    SyncRateParameterTemplate t;
    t.rates = {{128, 1}, {64, 1}, {32, 1}, {16, 1}, {8, 1},  {4, 1},  {2, 1},  {1, 1},  {1, 2},  {3, 8}, {1, 3},
               {1, 4},   {3, 16}, {1, 6},  {1, 8},  {3, 32}, {1, 12}, {1, 16}, {1, 24}, {1, 32}, {1, 64}};
    t.maxValue = static_cast<float> (t.rates.size() - 1);
    t.mode = mode;
    for (const auto& r : t.rates)
        t.values.push_back (static_cast<float> (r.numerator) / static_cast<float> (r.denominator));
    return t;
}
} // namespace

TEST (ParameterList, HostParametersKeepTheirAddOrderAndEditorEntriesStayOutOfIt)
{
    GenericTemplates t;
    List list (5);
    list.addTemplate (3, "Depth", t.percent, 50.0f, 1);
    list.add (0, "Drive Amount", 0.0f, 10.0f, 1.0f, ParameterUnit::Plain, {}, 1.0f);
    list.addUI (1, "Meter", 7);
    list.addTemplate (4, "Time_Left", t.milliseconds, 100.0f, 0);
    list.addTemplate (2, "Rate", twentyOneRates (1), {1, 2}, 0);

    // Four host parameters, in call order 3, 0, 4, 2; the editor entry with id 1 is not among
    // them.
    ASSERT_EQ (list.dspParameters.size(), 4u);
    EXPECT_EQ (list.dspParameters[0]->id, 3);
    EXPECT_EQ (list.dspParameters[1]->id, 0);
    EXPECT_EQ (list.dspParameters[2]->id, 4);
    EXPECT_EQ (list.dspParameters[3]->id, 2);

    EXPECT_EQ (list.getDSPParameter (1), nullptr) << "an editor-only entry";
    EXPECT_EQ (list.parametersById[1]->valueCount, 7) << "an editor entry has the feedback values it asks for";
    // A sync-rate template yields a SyncRateParameter.
    EXPECT_NE (dynamic_cast<SyncRateParameter*> (list.getDSPParameter (2)), nullptr);
    EXPECT_EQ (list.getDSPParameter (5), nullptr) << "an id beyond the table";
    // Both 5, one past a table of five, and -1 give null rather than failing.
    EXPECT_EQ (list.getDSPParameter (-1), nullptr);

    EXPECT_EQ (list.getParameter ("Meter"), list.parametersById[1]);
    EXPECT_EQ (list.getParameter ("Depth"), list.parametersById[3]);
    EXPECT_EQ (list.getParameter ("depth"), nullptr) << "names compare exactly";
}

TEST (ParameterList, AnEditorEntryKeepsTheFeedbackCountItIsGiven)
{
    struct Case
    {
        int given;
        int kept;
    };
    // Negative counts are kept as 0; all other counts are kept unchanged.
    const Case cases[] = {{1, 1}, {4, 4}, {6, 6}, {0, 0}, {-3, 0}};
    List list (static_cast<int> (std::size (cases)));
    for (std::size_t i = 0; i < std::size (cases); ++i)
        list.addUI (i, "View" + std::to_string (i), cases[i].given);
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        auto* entry = dynamic_cast<ParameterUI*> (list.parametersById[i]);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->valueCount, cases[i].kept) << "given " << cases[i].given;
    }
}

TEST (ParameterListDeathTest, ANameWithAColonAbortsTheProcess)
{
    List list (1);
    // A colon in the name ends the process rather than throwing.
    EXPECT_DEATH (list.add (0, "Mix:Wet", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f), "");
}

TEST (ParameterList, AnIdOutsideTheTableIsAnOutOfRangeError)
{
    List list (2);
    EXPECT_THROW (list.add (2, "Late", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f), std::out_of_range);
    EXPECT_THROW (list.addUI (9, "Meter", 1), std::out_of_range);
    // Ids at or past the table size throw std::out_of_range, and neither failed add leaves a host
    // parameter behind.
    EXPECT_TRUE (list.dspParameters.empty());
}

TEST (ParameterTemplates, ADestinationSelectorSpansItsGroupWithOneNamePerDestination)
{
    ModulationDestinationGroup group;
    for (int i = 0; i < 11; ++i)
        group.add ("Destination " + std::to_string (i), 1.0f, false, false, 0.0f, 1.0f);

    // With eleven destinations the selector is an integer from 0 to 10, with one name per
    // destination.
    const ParameterTemplate t (&group);
    EXPECT_EQ (t.minValue, 0.0f);
    EXPECT_EQ (t.maxValue, 10.0f);
    EXPECT_EQ (t.unit, ParameterUnit::Integer);
    EXPECT_EQ (t.flags, 10u);
    ASSERT_EQ (t.valueNames.size(), 11u);
    EXPECT_EQ (t.valueNames[4], "Destination 4");
    EXPECT_EQ (t.destinationGroup, &group);

    Parameter selector (0, "Selector", t, 0.0f, 0);
    // A selector built from the template has no ramper.
    EXPECT_EQ (selector.value->ramper, nullptr);
}

TEST (ParameterTemplates, TheTransformsMapTheMiddleOfTheirRangesAndBack)
{
    struct Case
    {
        ParameterTransform transform;
        float min, max, in, out, tolerance;
    };
    // powThree maps 0.5 to 0.125 of the range, 2000 of 16000. ratioToFrequencies maps 0.5 to the
    // geometric middle, sqrt(20 * 20000) ≈ 632.5 Hz. Out-of-range inputs are clipped first.
    const std::vector<Case> cases{
        {GenericTemplates::powThree, 0, 16000, 0.5f, 2000.0f, 1e-3f},
        {GenericTemplates::invertPowThree, 0, 16000, 2000.0f, 0.5f, 1e-6f},
        {GenericTemplates::powThree, 0, 16000, 1.5f, 16000.0f, 0.0f},          // clipped to 0..1 first
        {GenericTemplates::invertPowThree, 0, 16000, -5.0f, 0.0f, 0.0f},       // clipped to the range first
        {GenericTemplates::ratioToFrequencies, 20, 20000, 0.5f, 632.5f, 0.5f}, // the geometric middle
        {GenericTemplates::ratioToFrequencies, 20, 20000, 0.0f, 20.0f, 1e-3f},
        {GenericTemplates::ratioToFrequencies, 20, 20000, 1.0f, 20000.0f, 0.1f},
        {GenericTemplates::frequenciesToRatio, 20, 20000, 632.5f, 0.5f, 1e-4f},
        {GenericTemplates::frequenciesToRatio, 20, 20000, 50000.0f, 1.0f, 1e-5f},
    };
    for (const auto& c : cases)
    {
        float v = c.in;
        c.transform (c.min, c.max, &v, 1);
        EXPECT_NEAR (v, c.out, c.tolerance) << "input " << c.in;
    }
}

TEST (ParameterTemplates, EveryTransformPairRoundTripsAWholeBlock)
{
    struct Pair
    {
        ParameterTransform from, to;
        float min, max;
    };
    for (const auto& pair :
         {Pair{GenericTemplates::powThree, GenericTemplates::invertPowThree, 0, 16000},
          Pair{GenericTemplates::powThree, GenericTemplates::invertPowThree, 0.0625f, 40},
          Pair{GenericTemplates::ratioToFrequencies, GenericTemplates::frequenciesToRatio, 20, 20000}})
    {
        std::vector<float> block (4096);
        // A ramp from 0 to 1 in 4096 steps goes out to the range and back.
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<float> (i) / 4095.0f;
        pair.from (pair.min, pair.max, block.data(), block.size());
        for (float v : block)
            ASSERT_TRUE (v >= pair.min * 0.9999f && v <= pair.max * 1.0001f) << v;
        pair.to (pair.min, pair.max, block.data(), block.size());
        for (std::size_t i = 0; i < block.size(); ++i)
            ASSERT_NEAR (block[i], static_cast<float> (i) / 4095.0f, 2e-3f) << "at " << i;
    }
}

TEST (ParameterTemplates, OneValueConvertsToTheSameBitsAsInABlock)
{
    struct Case
    {
        const char* name;
        void (*convert) (float*, unsigned long);
    };
    const Case cases[]{
        {"frequencies to ratio",
         [] (float* b, unsigned long n) { GenericTemplates::frequenciesToRatio (20.0f, 20000.0f, b, n); }},
        {"hertz to notes", NoteConversion::hertzToNotes},
        {"notes to hertz", NoteConversion::notesToHertz},
    };
    // In and beyond the range, at its ends, zero and below.
    const float inputs[]{20.0f, 20000.0f, 632.5f, 1.0e-3f, 0.0f, -3.0f, 50000.0f, 69.0f, 127.5f, -1500.0f, 1.0e-40f};
    for (const auto& c : cases)
        for (float in : inputs)
        {
            // Nine values take the block path, one the single-value path.
            std::vector<float> block (9, in);
            float one = in;
            c.convert (block.data(), block.size());
            c.convert (&one, 1);
            // Comparing bits catches differences that float equality hides, such as 0 against -0,
            // and lets matching NaNs compare equal.
            std::uint32_t blockBits = 0, oneBits = 0;
            // All nine block values start equal, so block[4] stands for the block result.
            std::memcpy (&blockBits, &block[4], sizeof blockBits);
            std::memcpy (&oneBits, &one, sizeof oneBits);
            EXPECT_EQ (oneBits, blockBits) << c.name << ", input " << in;
        }
}

TEST (SyncRateParameter, TheDefaultIsTheIndexOfTheDefaultRate)
{
    const SyncRateParameter p (0, "Rate", twentyOneRates (0), {1, 2}, 0);
    // The default rate, 1/2, is index 8 in the list, so the default value is 8.
    EXPECT_EQ (p.defaultValue, 8.0f);
    EXPECT_EQ (p.rates.size(), 21u);
    EXPECT_EQ (p.unit, ParameterUnit::Integer);
}

TEST (SyncRateParameter, TheModeDecidesBetweenARampedListAndAWholeNotRampedIndex)
{
    const SyncRateParameter listed (0, "Rate", twentyOneRates (1), {1, 2}, 0);
    // Mode 1 keeps ramping and holds a list of the 21 rate values, index 12 being 3/16.
    EXPECT_FALSE (listed.hasFlag (NotRamped));
    EXPECT_NE (listed.value->ramper, nullptr);
    EXPECT_FALSE (listed.value->isInteger);
    ASSERT_EQ (listed.values.size(), 21u);
    EXPECT_EQ (listed.values[12], 0.1875f);

    const SyncRateParameter whole (0, "Rate", twentyOneRates (0), {1, 2}, 0);
    // Mode 0 gives an unramped integer index with no value list.
    EXPECT_TRUE (whole.hasFlag (NotRamped));
    EXPECT_EQ (whole.value->ramper, nullptr);
    EXPECT_TRUE (whole.value->isInteger);
    EXPECT_TRUE (whole.values.empty());
}
