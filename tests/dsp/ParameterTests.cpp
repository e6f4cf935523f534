/*
 * Checks how Parameter and SyncRateParameter turn values into display text and back.
 * stringFromValue is tested per unit and for list entries, names and text functions.
 * valueFromString is tested on typed input with or without suffixes, clamped into range or read as
 * nothing. Further cases cover the index helpers that map values to list entries,
 * convertValueForUI, integer rounding, unramped parameters and getDSPValue. The plain and listed
 * helpers build the two kinds of parameter most cases use.
 */
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterTemplate.h"
#include "Common/Parameters/SyncRateParameter.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
Parameter plain (float min, float max, ParameterUnit unit, std::vector<ParameterFlags> flags = {})
{
    return Parameter (0, "P", min, max, min, unit, std::move (flags), 1.0f);
}

// Builds an integer-unit list whose maximum is the last index, so values 0 to size - 1 select
// entries; names, when given, replace the numbers in text.
Parameter listed (std::vector<float> values, std::vector<std::string> names = {})
{
    ParameterTemplate t;
    t.maxValue = static_cast<float> (values.size() - 1);
    t.unit = ParameterUnit::Integer;
    t.values = std::move (values);
    t.valueNames = std::move (names);
    return Parameter (0, "L", t, 0.0f, 0);
}
} // namespace

TEST (ParameterText, EachUnitWritesItsNumberAndSuffix)
{
    struct Case
    {
        float min, max;
        ParameterUnit unit;
        std::vector<ParameterFlags> flags;
        float value;
        const char* text;
    };
    // Milliseconds switch to seconds for 1500, but 999.6 still reads 1000ms, so the switch is
    // decided before rounding. Rate values are hertz shown as a period (0.5 Hz is 2.0s, 4 Hz is
    // 250ms) unless RateInHertz is set. Hertz keeps a decimal for 5.3 but not for 12.4 or -12.4.
    // Plain writes two decimals without a leading zero over -0.5 to 0.5 and one decimal over 0 to
    // 10, and the unnamed unit 9 writes like Plain.
    const std::vector<Case> cases{
        {0, 100, ParameterUnit::Percent, {}, 50.0f, "50%"},
        {0, 16000, ParameterUnit::Milliseconds, {}, 12.0f, "12ms"},
        {0, 16000, ParameterUnit::Milliseconds, {}, 1500.0f, "1.5s"},
        {0, 16000, ParameterUnit::Milliseconds, {}, 999.6f, "1000ms"},
        {0.0625f, 40, ParameterUnit::Rate, {}, 0.5f, "2.0s"},
        {0.0625f, 40, ParameterUnit::Rate, {}, 4.0f, "250ms"},
        {0.0625f, 40, ParameterUnit::Rate, {RateInHertz}, 0.5f, "0.50Hz"},
        {20, 20000, ParameterUnit::Hertz, {}, 5.3f, "5.3Hz"},
        {20, 20000, ParameterUnit::Hertz, {}, 12.4f, "12Hz"},
        {-20, 20, ParameterUnit::Hertz, {}, -12.4f, "-12Hz"},
        {0, 1, ParameterUnit::OnOff, {}, 0.6f, "On"},
        {0, 1, ParameterUnit::OnOff, {}, 0.4f, "Off"},
        {-0.5f, 0.5f, ParameterUnit::Plain, {}, 0.257f, ".26"},
        {-0.5f, 0.5f, ParameterUnit::Plain, {}, -0.25f, "-.25"},
        {0, 10, ParameterUnit::Plain, {}, 3.14f, "3.1"},
        {-12, 12, ParameterUnit::Integer, {}, 2.5f, "3"},
        {-12, 12, ParameterUnit::Integer, {}, -2.5f, "-3"},
        {0, 10, ParameterUnit::Seconds, {}, 2.5f, "2.5s"},
        {-180, 180, ParameterUnit::Degrees, {}, 90.0f, "90\xC2\xB0"},
        {-24, 24, ParameterUnit::Decibels, {}, -6.0f, "-6dB"},
        {0, 10, static_cast<ParameterUnit> (9), {}, 3.14f, "3.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (plain (c.min, c.max, c.unit, c.flags).stringFromValue (c.value), c.text)
            << "unit " << static_cast<int> (c.unit) << ", value " << c.value;
}

TEST (ParameterText, ListValuesShowTheirSignificantDigitsOnly)
{
    // 1.0 prints as 1 and 0.375 keeps all three digits, with no padding to a common width.
    const auto p = listed ({0.25f, 0.5f, 1.0f, 0.375f});
    EXPECT_EQ (p.stringFromValue (0.0f), "0.25");
    EXPECT_EQ (p.stringFromValue (1.0f), "0.5");
    EXPECT_EQ (p.stringFromValue (2.0f), "1");
    EXPECT_EQ (p.stringFromValue (2.6f), "0.375") << "the value is rounded to an index first";
}

TEST (ParameterText, NamesThenTheTextFunctionTakePrecedenceOverNumbers)
{
    const auto named = listed ({0.25f, 0.5f}, {"Slow", "Fast"});
    EXPECT_EQ (named.stringFromValue (1.0f), "Fast");

    ParameterTemplate t;
    t.maxValue = 3.0f;
    t.unit = ParameterUnit::Percent;
    // The function receives the rounded index, so 1.6 becomes 2 and writes Voice 3; the Percent
    // unit adds no suffix.
    t.textFunction = [] (int i) { return "Voice " + std::to_string (i + 1); };
    EXPECT_EQ (Parameter (0, "T", t, 0.0f, 0).stringFromValue (1.6f), "Voice 3");
}

TEST (ParameterText, ANameIndexOutsideTheListIsReportedAsOutOfRange)
{
    const auto named = listed ({0.25f, 0.5f}, {"Slow", "Fast"});
    // Value 2 rounds to index 2, one past the end of a two-name list.
    EXPECT_THROW (named.stringFromValue (2.0f), std::out_of_range);
}

TEST (ParameterText, SyncRatesReadAsBarsOrFractions)
{
    SyncRateParameterTemplate t;
    t.maxValue = 5.0f;
    // Each rate is a numerator over a denominator: 0 over 1 reads Off, whole bars take a plural
    // past one, and other fractions print as n/d.
    t.rates = {{0, 1}, {1, 1}, {8, 1}, {1, 4}, {3, 8}, {3, 16}};
    const SyncRateParameter p (0, "Rate", t, {1, 4}, 0);

    const std::vector<const char*> texts{"Off", "1bar", "8bars", "1/4", "3/8", "3/16"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ (p.stringFromValue (static_cast<float> (i)), texts[i]);
}

TEST (ParameterText, StringToIntValueFindsTheFirstWholeValueWithThatText)
{
    // Candidates run over whole values from -2, the minimum -2.5 truncated, up to the maximum, and
    // the first whose written text equals the input is returned; with no match the result is 0.
    const auto steps = plain (-2.5f, 2.0f, ParameterUnit::Integer);
    EXPECT_EQ (steps.stringToIntValue ("-1"), -1.0f);
    EXPECT_EQ (steps.stringToIntValue ("-2"), -2.0f) << "candidates start at the minimum truncated toward zero";
    EXPECT_EQ (steps.stringToIntValue ("2"), 2.0f);
    EXPECT_EQ (steps.stringToIntValue ("7"), 0.0f) << "no candidate writes this text";
    EXPECT_EQ (steps.stringToIntValue ("1.0"), 0.0f) << "texts compare exactly";

    EXPECT_EQ (listed ({0.25f, 0.5f}, {"Slow", "Fast"}).stringToIntValue ("Fast"), 1.0f);
    EXPECT_EQ (plain (0, 1, ParameterUnit::OnOff).stringToIntValue ("On"), 1.0f);
}

TEST (ParameterIndex, ValueToIndexWalksToTheNearestEntry)
{
    struct Case
    {
        std::vector<float> values;
        float v, hint, index;
    };
    // The walk starts at the hint and moves while a neighbour is strictly nearer. For 0.7 from
    // index 0 the distances are 0.45, 0.2 and 0.3, so it stops at 1. It stops at the first entry
    // that is no nearer, which is why the unsorted and repeated lists end at index 0; an empty
    // list gives 0.
    const std::vector<Case> cases{
        {{0.25f, 0.5f, 1.0f}, 0.7f, 0, 1},
        {{0.25f, 0.5f, 1.0f}, 0.9f, 0, 2},
        {{0.25f, 0.5f, 1.0f}, 1.0f, 0, 2},
        {{0.25f, 0.5f, 1.0f}, 7.0f, 0, 2},
        {{0.25f, 0.5f, 1.0f}, -3.0f, 2, 0},
        {{0.25f, 0.5f, 1.0f}, 0.5f, 1, 1},
        {{0.0f, 1.0f}, 0.5f, 0, 0},       // equally near: the lower index
        {{0.1f, 0.9f, 0.2f}, 0.2f, 0, 0}, // unsorted: the walk stops at the first worse entry
        {{0.3f, 0.3f, 0.5f}, 0.5f, 0, 0}, // a repeated entry stops the walk too
        {{}, 0.5f, 0, 0},
    };
    for (const auto& c : cases)
    {
        ParameterTemplate t;
        t.values = c.values;
        EXPECT_EQ (Parameter (0, "L", t, 0.0f, 0).valueToIndex (c.v, c.hint), c.index)
            << "value " << c.v << " over " << c.values.size() << " entries";
    }
}

TEST (ParameterIndex, TheBufferSearchesWriteIndicesAndKeepTheLastAsHint)
{
    auto p = listed ({0.25f, 0.5f, 1.0f});
    // Each sample is replaced in place by its index: 0.6 goes to 1, 0.9 to 2 and the final 0.3 to
    // 0, and that last index is left in indexHint.
    float block[]{0.25f, 0.6f, 1.0f, 0.9f, 0.3f};
    p.valueToIndex (block, 5);
    EXPECT_EQ (std::vector<float> (block, block + 5), (std::vector<float>{0, 1, 2, 2, 0}));
    EXPECT_EQ (p.indexHint, 0.0f);
}

TEST (ParameterIndex, IndexToValueClipsAndRoundsIndicesIntoTheList)
{
    const auto p = listed ({0.25f, 0.5f, 1.0f});
    // -1 clips to index 0, 0.4 rounds to 0, 1.6 rounds to 2 and 7 clips to 2, the last entry.
    float block[]{-1.0f, 0.4f, 1.6f, 7.0f};
    p.indexToValue (block, 4);
    EXPECT_EQ (std::vector<float> (block, block + 4), (std::vector<float>{0.25f, 0.25f, 1.0f, 1.0f}));
}

TEST (ParameterValue, ConvertValueForUIUnscalesAndClampsOrFindsTheListIndex)
{
    Parameter fraction (0, "F", 0.0f, 100.0f, 0.0f, ParameterUnit::Percent, {}, 0.01f);
    EXPECT_FLOAT_EQ (fraction.convertValueForUI (0.5f), 50.0f);
    // 1.7 unscales to 170 and clamps to the maximum 100, and -0.2 clamps to 0. A list instead
    // returns the index of the nearest entry, 1 for 0.5.
    EXPECT_FLOAT_EQ (fraction.convertValueForUI (1.7f), 100.0f);
    EXPECT_FLOAT_EQ (fraction.convertValueForUI (-0.2f), 0.0f);
    EXPECT_EQ (listed ({0.25f, 0.5f, 1.0f}).convertValueForUI (0.5f), 1.0f);
}

TEST (ParameterValue, IntegerRoundingFollowsTheUnitAndNotRampedHasNoBuffer)
{
    Parameter integer (0, "I", -12, 12, 0, ParameterUnit::Integer, {}, 1.0f);
    EXPECT_TRUE (integer.value->isInteger);
    // listed sets the Integer unit, yet its parameter does not round, so isInteger depends on more
    // than the unit.
    EXPECT_FALSE (listed ({0.25f, 0.5f}).value->isInteger) << "a list's values are not whole";

    Parameter notRamped (0, "N", 0, 1, 0, ParameterUnit::Plain, {NotRamped, SavedAsText}, 1.0f);
    EXPECT_EQ (notRamped.flags, static_cast<std::uint32_t> (NotRamped | SavedAsText));
    bool changed = false;
    // A not-ramped parameter hands out no buffer, and setValue takes effect at once despite the
    // 881-sample length.
    EXPECT_EQ (notRamped.checkoutValue (64, &changed), nullptr);
    notRamped.setValue (0.7f, 881);
    EXPECT_EQ (notRamped.getDSPValue(), 0.7f);
}

TEST (ParameterValue, GetDSPValueIsTheTargetNotTheMomentaryValue)
{
    Parameter p (0, "P", 0, 1, 0, ParameterUnit::Plain, {}, 1.0f);
    p.setValue (1.0f, 881);
    bool changed = false;
    p.checkoutValue (64, &changed);
    EXPECT_EQ (p.getDSPValue(), 1.0f);
    // 64 of the 881 ramp samples have passed, about 0.073 of the way, while getDSPValue already
    // returns the target 1.0.
    EXPECT_LT (p.value->ramper->getValue(), 0.1f);

    p.init();
    EXPECT_EQ (p.value->ramper->getValue(), 1.0f) << "init ends the ramp at its target";
}

TEST (ParameterText, TypedTextsReadInTheirUnitWithOrWithoutTheSuffixInEitherCase)
{
    struct Case
    {
        float min, max;
        ParameterUnit unit;
        std::vector<ParameterFlags> flags;
        const char* typed;
        float value;
    };
    // Milliseconds read 0.5 as seconds because 0.5 ms is below the minimum of 1. Rate reads a bare
    // number as a period in milliseconds (250 gives 4 Hz) unless the rate would pass the maximum
    // 40 Hz, as 4 ms would at 250 Hz, and then reads it as seconds. RateInHertz reads bare numbers
    // as hertz. Results outside the range clamp, as 250% and -3ms show.
    const std::vector<Case> cases{
        {0, 100, ParameterUnit::Percent, {}, "35%", 35.0f},
        {0, 100, ParameterUnit::Percent, {}, " 35 % ", 35.0f},
        {0, 100, ParameterUnit::Percent, {}, "35", 35.0f},
        {0, 16000, ParameterUnit::Milliseconds, {}, "250ms", 250.0f},
        {0, 16000, ParameterUnit::Milliseconds, {}, "250 MS", 250.0f},
        {0, 16000, ParameterUnit::Milliseconds, {}, "1.5s", 1500.0f},
        {0, 16000, ParameterUnit::Milliseconds, {}, "1.0 S", 1000.0f},
        {0, 16000, ParameterUnit::Milliseconds, {}, "250", 250.0f},
        {1, 1000, ParameterUnit::Milliseconds, {}, "0.5", 500.0f}, // only seconds fit the range
        {0, 10, ParameterUnit::Seconds, {}, "2.5s", 2.5f},
        {0, 10, ParameterUnit::Seconds, {}, "250ms", 0.25f},
        {0.0625f, 40, ParameterUnit::Rate, {}, "2.0s", 0.5f},
        {0.0625f, 40, ParameterUnit::Rate, {}, "250ms", 4.0f},
        {0.0625f, 40, ParameterUnit::Rate, {}, "250", 4.0f},
        {0.0625f, 40, ParameterUnit::Rate, {}, "4", 0.25f}, // 4 ms is too short a period: 4 s
        {0.0625f, 40, ParameterUnit::Rate, {}, "8Hz", 8.0f},
        {0.0625f, 40, ParameterUnit::Rate, {RateInHertz}, "0.50Hz", 0.5f},
        {0.0625f, 40, ParameterUnit::Rate, {RateInHertz}, "3", 3.0f},
        {0, 20000, ParameterUnit::Hertz, {}, "5.3Hz", 5.3f},
        {20, 20000, ParameterUnit::Hertz, {}, "440 hz", 440.0f},
        {20, 20000, ParameterUnit::Hertz, {}, "1.5kHz", 1500.0f},
        {20, 20000, ParameterUnit::Hertz, {}, "2 K", 2000.0f},
        {-180, 180, ParameterUnit::Degrees, {}, "90\xC2\xB0", 90.0f},
        {-180, 180, ParameterUnit::Degrees, {}, "-45 deg", -45.0f},
        {-24, 24, ParameterUnit::Decibels, {}, "-6dB", -6.0f},
        {-24, 24, ParameterUnit::Decibels, {}, "+3 DB", 3.0f},
        {-0.5f, 0.5f, ParameterUnit::Plain, {}, "-.25", -0.25f},
        {0, 10, ParameterUnit::Plain, {}, "3.1", 3.1f},
        {0, 10, ParameterUnit::Plain, {}, "1e1", 10.0f},
        {-12, 12, ParameterUnit::Integer, {}, "-7", -7.0f},
        {-12, 12, ParameterUnit::Integer, {}, "2.6", 3.0f},
        {0, 1, ParameterUnit::OnOff, {}, "On", 1.0f},
        {0, 1, ParameterUnit::OnOff, {}, "off", 0.0f},
        {0, 1, ParameterUnit::OnOff, {}, "TRUE", 1.0f},
        {0, 1, ParameterUnit::OnOff, {}, "0", 0.0f},
        {0, 100, ParameterUnit::Percent, {}, "250%", 100.0f}, // clamped to the range
        {0, 16000, ParameterUnit::Milliseconds, {}, "-3ms", 0.0f},
    };
    for (const auto& c : cases)
    {
        const auto value = plain (c.min, c.max, c.unit, c.flags).valueFromString (c.typed);
        ASSERT_TRUE (value.has_value()) << c.typed;
        // The tolerance scales with the expected value, so an expected zero must match exactly.
        EXPECT_NEAR (*value, c.value, std::fabs (c.value) * 1e-6f) << c.typed;
    }
}

TEST (ParameterText, TextsThatNameNoValueReadAsNothing)
{
    struct Case
    {
        ParameterUnit unit;
        const char* typed;
    };
    // Each text fails differently: a suffix of another unit (35 dB for a percent, 3.1s for Plain),
    // a non-finite number or one too large for a float (1e999), a zero period for Rate, or a word
    // the unit does not know.
    for (const auto& c : std::vector<Case>{{ParameterUnit::Percent, "abc"},
                                           {ParameterUnit::Percent, ""},
                                           {ParameterUnit::Percent, "35 dB"},
                                           {ParameterUnit::Milliseconds, "2 bars"},
                                           {ParameterUnit::Hertz, "nan"},
                                           {ParameterUnit::Hertz, "inf"},
                                           {ParameterUnit::Decibels, "1e999"},
                                           {ParameterUnit::Rate, "0ms"},
                                           {ParameterUnit::Plain, "3.1s"},
                                           {ParameterUnit::OnOff, "maybe"},
                                           {ParameterUnit::Integer, "seven"}})
        EXPECT_FALSE (plain (0, 100, c.unit).valueFromString (c.typed).has_value())
            << static_cast<int> (c.unit) << " \"" << c.typed << "\"";
}

TEST (ParameterText, NamedListsReadANameInAnyCaseOrAnIndex)
{
    // Names match ignoring case and spaces, so OUTPUTGAIN finds Output Gain; a bare whole number
    // is taken as an index only when it lies inside the list.
    const auto named = listed ({0.25f, 0.5f, 1.0f}, {"Slow", "Output Gain", "Fast"});
    EXPECT_EQ (named.valueFromString ("fast"), 2.0f);
    EXPECT_EQ (named.valueFromString ("OUTPUTGAIN"), 1.0f);
    EXPECT_EQ (named.valueFromString ("1"), 1.0f);
    EXPECT_FALSE (named.valueFromString ("3").has_value());
    EXPECT_FALSE (named.valueFromString ("1.5").has_value());
    EXPECT_FALSE (named.valueFromString ("Medium").has_value());

    // Numbers as texts: a typed number reads as the text that shows it.
    const auto numbers = listed ({0.25f, 0.5f, 1.0f});
    // .5 matches the text 0.5 at index 1, and 1/4 is read as a fraction equal to 0.25 at index 0.
    EXPECT_EQ (numbers.valueFromString (".5"), 1.0f);
    EXPECT_EQ (numbers.valueFromString ("1/4"), 0.0f);
    EXPECT_FALSE (numbers.valueFromString ("2").has_value()) << "a number that no text shows, not an index";
}

TEST (ParameterText, TextsWriteAndReadAlikeWhateverTheHostsLocale)
{
    // A host may set its user's locale for the whole process: German writes numbers with a comma, and Turkish cases
    // letters its own way (the capital of i is not I, the small I is not i).
    const auto named = listed ({0.25f, 0.5f, 1.0f}, {"Sine", "Triangle", "Wide Mix"});
    const auto seconds = plain (0, 16000, ParameterUnit::Milliseconds);
    const auto hertz = plain (20, 20000, ParameterUnit::Hertz);
    for (const char* locale : {"de_DE.UTF-8", "tr_TR.UTF-8"})
    {
        SCOPED_TRACE (locale);
        // Sets the process locale for this scope; the checks below expect the same texts and
        // values as any other locale gives.
        const ScopedLocale host (locale);
        ASSERT_TRUE (host.isSet());
        EXPECT_EQ (named.valueFromString ("SINE"), 0.0f);
        EXPECT_EQ (named.valueFromString ("TRIANGLE"), 1.0f);
        EXPECT_EQ (named.valueFromString ("wide mix"), 2.0f);
        EXPECT_EQ (named.stringFromValue (1.0f), "Triangle");
        EXPECT_EQ (seconds.stringFromValue (1500.0f), "1.5s");
        EXPECT_EQ (seconds.valueFromString ("1.5 S"), 1500.0f);
        EXPECT_EQ (hertz.stringFromValue (5.3f), "5.3Hz");
        EXPECT_EQ (hertz.valueFromString ("1.5 KHZ"), 1500.0f);
    }
}

TEST (ParameterText, SyncRatesReadTheirTextsAndLengthsInBars)
{
    SyncRateParameterTemplate t;
    t.maxValue = 5.0f;
    t.rates = {{0, 1}, {1, 1}, {8, 1}, {1, 4}, {3, 8}, {3, 16}};
    const SyncRateParameter p (0, "Rate", t, {1, 4}, 0);

    struct Case
    {
        const char* typed;
        float index;
    };
    // A bare number is read as a length in bars and matched against the rates: 8 is 8 bars, 0.25
    // is 1/4 and 0.1875 is 3/16, while 1/5 matches no rate.
    for (const auto& c : std::vector<Case>{{"off", 0},
                                           {"1bar", 1},
                                           {"1 Bar", 1},
                                           {"8 bars", 2},
                                           {"8BAR", 2},
                                           {"8", 2},
                                           {"1/4", 3},
                                           {"0.25", 3},
                                           {"3 / 8", 4},
                                           {"0.1875", 5}})
        EXPECT_EQ (p.valueFromString (c.typed), c.index) << c.typed;
    EXPECT_FALSE (p.valueFromString ("1/5").has_value());
}
