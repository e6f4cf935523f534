/*
 * Tests PresetParser's reading and writing of property-list preset files against the five
 * parameters of TestParameterList. The fixture keeps one parser and the parameters' default state.
 * read parses text and turns it into a state that starts from those defaults. write turns a state
 * into a preset and then into file text. defaultsWith copies the defaults with a few values
 * overridden, so expected states are built the same way as read results. The cases cover exact
 * output layout, number formatting, round trips, text-valued parameters, clamping, malformed and
 * oversized input, nesting limits, extra keys and pack information.
 */
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace PresetTestSupport;

namespace
{
class PresetFile : public ::testing::Test
{
protected:
    TestParameterList parameters;
    PresetParser parser;
    // Every read and every expected state starts from this tree, so any key a file lacks keeps the
    // value it has here.
    juce::ValueTree defaults = PresetParser::defaultStateOf (parameters);

    // Parsing and conversion happen in one step. When parsing fails, valueTreeFromPreset receives
    // a null document, and the malformed-file cases expect the defaults back.
    juce::ValueTree read (const juce::String& text)
    {
        const auto document = PresetParser::parseText (text);
        return parser.valueTreeFromPreset (defaults, document.get(), parameters).state;
    }

    juce::ValueTree defaultsWith (const std::vector<std::pair<juce::String, double>>& values)
    {
        // Works on a copy so the fixture's defaults stay untouched from one case to the next.
        auto state = defaults.createCopy();
        for (const auto& [id, value] : values)
            state.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
        return state;
    }

    // Categories go in as given; the first test shows the writer lower-cases them.
    juce::String write (const juce::ValueTree& state, const std::vector<juce::String>& categories = {})
    {
        return PresetParser::toFileText (*parser.presetFromValueTree (state, parameters, categories));
    }
};

// Returns the value as a float so the text-value cases can compare with EXPECT_FLOAT_EQ.
float valueOf (const juce::ValueTree& state, const juce::String& id)
{
    return static_cast<float> (state.getChildWithProperty ("id", id).getProperty ("value"));
}
} // namespace

TEST_F (PresetFile, IsWrittenAsAPropertyListWithCrLfLinesAndTwoSpaceIndents)
{
    // The expected keys are in alphabetical order, not parameter order, and Cutoff is written at
    // its default 6000 even though it is never set. Ratio 6 is written as the text at index 6,
    // 1:2, and Lfo1Destination1 1 as the destination name Amount. Categories come first,
    // lower-cased. Lines end in CR LF and each level indents by two spaces.
    const auto state = defaultsWith ({{"Amount", 85.0}, {"Ratio", 6.0}, {"Lfo1Destination1", 1.0}, {"Stereo", -90.0}});
    const juce::String expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "\r\n"
                                  "<plist version=\"1.0\">\r\n"
                                  "  <dict>\r\n"
                                  "    <key>Categories</key>\r\n"
                                  "    <array>\r\n"
                                  "      <string>for vocals</string>\r\n"
                                  "      <string>for leads</string>\r\n"
                                  "    </array>\r\n"
                                  "    <key>Amount</key>\r\n"
                                  "    <real>85</real>\r\n"
                                  "    <key>Cutoff</key>\r\n"
                                  "    <real>6000</real>\r\n"
                                  "    <key>Lfo1Destination1</key>\r\n"
                                  "    <string>Amount</string>\r\n"
                                  "    <key>Ratio</key>\r\n"
                                  "    <string>1:2</string>\r\n"
                                  "    <key>Stereo</key>\r\n"
                                  "    <real>-90</real>\r\n"
                                  "  </dict>\r\n"
                                  "</plist>\r\n";
    EXPECT_EQ (write (state, {"For Vocals", "FOR LEADS"}), expected);
}

TEST_F (PresetFile, WithoutCategoriesHasNoCategoriesKey)
{
    // With no categories, the Categories key is left out entirely rather than written with an
    // empty array.
    EXPECT_FALSE (write (defaults).contains ("Categories"));
}

TEST_F (PresetFile, PrintsRealsWithSixSignificantDigits)
{
    // The expected texts follow printf's %g rules: six significant digits, no trailing zeros, and
    // exponent form below 1e-4 or from 1e6 up. So 0.0001 stays fixed while 0.00001 becomes 1e-05,
    // and 999999 stays whole while 1234567 becomes 1.23457e+06.
    const std::vector<std::pair<float, const char*>> cases = {
        {85.0f, "85"},
        {0.5f, "0.5"},
        {20000.0f, "20000"},
        {0.015625f, "0.015625"},
        {1.0f / 3.0f, "0.333333"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {999999.0f, "999999"},
        {1234567.0f, "1.23457e+06"},
        {-2.5f, "-2.5"},
    };
    for (const auto& [value, text] : cases)
    {
        // An id without parameter is written as it stands, unclamped.
        juce::ValueTree state ("Parameters");
        state.appendChild (juce::ValueTree ("PARAM", {{"id", "Unknown"}, {"value", value}}), nullptr);
        // Only the real element is checked, because the first test already pins the surrounding
        // layout.
        EXPECT_TRUE (write (state).contains ("<real>" + juce::String (text) + "</real>")) << text;
    }
}

TEST_F (PresetFile, RoundTripsEveryKindOfValue)
{
    // One value of each kind: a percentage, Ratio at its top index 14, a frequency, a destination
    // selector and an angle. Writing and then reading must give back an equivalent tree.
    const auto state = defaultsWith (
        {{"Amount", 12.5}, {"Ratio", 14.0}, {"Cutoff", 440.0}, {"Lfo1Destination1", 2.0}, {"Stereo", 45.0}});
    EXPECT_TRUE (read (write (state)).isEquivalentTo (state));
}

TEST_F (PresetFile, ReadsOnlyTheKeysItHasAndLowerCasesCategoriesInFileOrder)
{
    // The file holds only Amount, so every other parameter keeps its default. Categories come back
    // lower-cased and in file order, with For Vocals becoming for vocals.
    const auto text = presetText ({"For Vocals", "SEQUENCE"}, {{"Amount", "<real>50</real>"}});
    EXPECT_TRUE (read (text).isEquivalentTo (defaultsWith ({{"Amount", 50.0}})));
    const auto document = PresetParser::parseText (text);
    EXPECT_EQ (parser.categoriesFromPreset (document.get()), (std::vector<juce::String>{"for vocals", "sequence"}));
}

TEST_F (PresetFile, ReadsKeysInAnyOrder)
{
    const auto state = defaultsWith ({{"Amount", 3.0}, {"Ratio", 2.0}, {"Stereo", -10.0}});
    // The keys are in reverse alphabetical order, and Amount uses an integer element instead of
    // real, so both number elements are accepted. The text 1:6 is index 2 of the ratio texts.
    const auto shuffled = presetText (
        {}, {{"Stereo", "<real>-10</real>"}, {"Ratio", "<string>1:6</string>"}, {"Amount", "<integer>3</integer>"}});
    EXPECT_TRUE (read (shuffled).isEquivalentTo (state));
}

TEST_F (PresetFile, ReadsTextValuesThroughTheirParameter)
{
    struct Case
    {
        juce::String key;
        juce::String element;
        float expected;
    };
    // Text is matched against the parameter's texts, so 1:2 reads as index 6, 8:1 as 14 and 1:8 as
    // 0. Text matching no entry, such as 9:1 or an empty string, leaves Ratio at its default 7. An
    // unknown destination name reads as 0, and a number inside a string element for the
    // real-valued Amount is not taken as 50.
    const std::vector<Case> cases = {
        {"Ratio", "<string>1:2</string>", 6.0f},
        {"Ratio", "<string>8:1</string>", 14.0f},
        {"Ratio", "<string>9:1</string>", 7.0f},
        {"Ratio", "<string>1:8</string>", 0.0f},
        {"Ratio", "<string></string>", 7.0f},
        {"Lfo1Destination1", "<string>Ratio</string>", 2.0f},
        {"Lfo1Destination1", "<string>Nowhere</string>", 0.0f},
        {"Amount", "<string>50</string>", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (valueOf (read (presetText ({}, {{c.key, c.element}})), c.key), c.expected)
            << c.key << " " << c.element;
}

TEST_F (PresetFile, MalformedFilesGiveTheDefaultsOrClampedValues)
{
    struct Case
    {
        const char* description;
        juce::String text;
        std::vector<std::pair<juce::String, double>> expected;
    };
    // Wraps one element as the Amount value of an otherwise well-formed file.
    const auto withAmount = [] (const juce::String& element) { return presetText ({}, {{"Amount", element}}); };
    // Each expected list names only the values that differ from the defaults, so an empty list
    // means the file changes nothing. NaN, either infinity, numbers past double or float range
    // such as 1e300, and trailing text are all rejected. A finite 3e38, which is still below the
    // float maximum, is clamped to Amount's top value 100, and -5 is clamped to 0. An empty real
    // element reads as 0 and is then clamped to Cutoff's minimum of 20.
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"not XML", "Amount = 50", {}},
        {"unclosed elements", "<plist><dict><key>Amount</key><real>50", {}},
        {"wrong root", "<html><dict><key>Amount</key><real>50</real></dict></html>", {}},
        {"root without dict", "<plist version=\"1.0\"/>", {}},
        {"not a number", withAmount ("<real>nan</real>"), {}},
        {"infinity", withAmount ("<real>inf</real>"), {}},
        {"negative infinity", withAmount ("<real>-inf</real>"), {}},
        {"beyond double", withAmount ("<real>1e999</real>"), {}},
        {"beyond float", withAmount ("<real>1e300</real>"), {}},
        {"trailing garbage", withAmount ("<real>12abc</real>"), {}},
        {"huge but finite", withAmount ("<real>3e38</real>"), {{"Amount", 100.0}}},
        {"below the range", withAmount ("<real>-5</real>"), {{"Amount", 0.0}}},
        {"empty real reads as 0", presetText ({}, {{"Cutoff", "<real/>"}}), {{"Cutoff", 20.0}}},
        {"selector out of range",
         presetText ({}, {{"Lfo1Destination1", "<real>99</real>"}}),
         {{"Lfo1Destination1", 2.0}}},
        {"missing keys", presetText ({"for leads"}, {}), {}},
        {"unknown key", presetText ({}, {{"Nope", "<real>5</real>"}}), {}},
        {"key with a colon", presetText ({}, {{"Amount:x", "<real>5</real>"}}), {}},
        {"value without key", "<plist><dict><real>5</real></dict></plist>", {}},
        {"unknown element", presetText ({}, {{"Amount", "<date>5</date>"}}), {}},
        {"nested value", presetText ({}, {{"Amount", "<real><b>7</b></real>"}}), {{"Amount", 7.0}}},
        {"deep nesting", "<plist><dict>" + juce::String::repeatedString ("<a>", 100000) + "</dict></plist>", {}},
        {"entity declarations",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"x&a;\">]><plist><dict><key>Amount</key><real>&a;</real>"
         "</dict></plist>",
         {}},
        {"over a megabyte",
         withAmount ("<real>50</real>") + juce::String::repeatedString (" ", PresetParser::maxFileBytes),
         {}},
    };
    // The selector's 99 is clamped to 2, its last destination. Unknown keys, keys containing a
    // colon, values with no key and unknown elements are ignored. A value nested inside another
    // element is still read as 7. Nesting past the limit, entity declarations and text over
    // maxFileBytes all leave the defaults.
    for (const auto& c : cases)
    {
        const auto document = PresetParser::parseText (c.text);
        const auto data = parser.valueTreeFromPreset (defaults, document.get(), parameters);
        EXPECT_TRUE (data.state.isEquivalentTo (defaultsWith (c.expected))) << c.description;
    }
}

TEST_F (PresetFile, ParsesNestingUpToTheLimitAndRefusesDeeper)
{
    const auto nested = [] (int depth)
    { return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth); };
    // Exactly maxNesting levels parse, and one more level makes parseText return null.
    EXPECT_NE (PresetParser::parseText (nested (PresetParser::maxNesting)), nullptr);
    EXPECT_EQ (PresetParser::parseText (nested (PresetParser::maxNesting + 1)), nullptr);
    // Tag-like text inside a comment, a CDATA section or an attribute value does not count as
    // nesting.
    EXPECT_NE (PresetParser::parseText ("<a><!-- <b><c> --><![CDATA[<d><e>]]><f x=\"&lt;g>\"/></a>"), nullptr);
}

TEST_F (PresetFile, WritesCraftedStatesWithinTheParameterRanges)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        juce::String id;
        double value;
        juce::String written;
    };
    // States built in code are clamped when written. For Ratio, NaN gives the default text 1:1, 99
    // gives the top 8:1 and -1e30 gives the bottom 1:8. For the selector, -5 and infinity give
    // None and 1e9 gives Ratio. For Amount, infinity and NaN give 0, and Cutoff 1e9 gives its
    // maximum 20000.
    const std::vector<Case> cases = {
        {"Ratio", nan, "<string>1:1</string>"},
        {"Ratio", 99.0, "<string>8:1</string>"},
        {"Ratio", -1e30, "<string>1:8</string>"},
        {"Lfo1Destination1", -5.0, "<string>None</string>"},
        {"Lfo1Destination1", 1e9, "<string>Ratio</string>"},
        {"Lfo1Destination1", inf, "<string>None</string>"},
        {"Amount", inf, "<real>0</real>"},
        {"Amount", nan, "<real>0</real>"},
        {"Cutoff", 1e9, "<real>20000</real>"},
    };
    for (const auto& c : cases)
    {
        const auto text = write (defaultsWith ({{c.id, c.value}}));
        // The CR LF and four-space indent are part of the match, so the value must sit directly
        // under its own key.
        EXPECT_TRUE (text.contains ("<key>" + c.id + "</key>\r\n    " + c.written)) << c.id << " " << c.value;
    }

    juce::ValueTree state ("Parameters");
    state.appendChild (juce::ValueTree ("PARAM", {{"id", "Unknown"}, {"value", nan}}), nullptr);
    EXPECT_FALSE (write (state).contains ("Unknown")) << "a non-finite value without parameter is left out";
}

TEST_F (PresetFile, SetsExtraKeysAside)
{
    // Keys named here are not parameters. Their string values come back in extraValues, keyed by
    // name.
    parser.extraKeys = {"Skin"};
    const auto document = PresetParser::parseText (presetText ({}, {{"Skin", "<string>Dark</string>"}}));
    const auto data = parser.valueTreeFromPreset (defaults, document.get(), parameters);
    ASSERT_EQ (data.extraValues.size(), 1u);
    EXPECT_EQ (data.extraValues.at ("Skin"), "Dark");
}

TEST_F (PresetFile, ReadsPackInformation)
{
    struct Case
    {
        const char* label;
        juce::String dict;
        juce::String name;
        juce::String description;
        juce::String url;
    };
    // PackDescription_desktop wins over PackDescription whichever comes first. An unknown key is
    // ignored, and so is PackName when it holds a real instead of a string.
    const std::vector<Case> cases = {
        {"all keys",
         "<key>PackName</key><string>Drums</string><key>PackDescription</key><string>Hits</string>"
         "<key>WebURL</key><string>https://example.com/drums</string>",
         "Drums", "Hits", "https://example.com/drums"},
        {"desktop text after",
         "<key>PackDescription</key><string>a</string><key>PackDescription_desktop</key><string>b</string>", "", "b",
         ""},
        {"desktop text before",
         "<key>PackDescription_desktop</key><string>b</string><key>PackDescription</key><string>a</string>", "", "b",
         ""},
        {"other keys and kinds", "<key>Colour</key><string>red</string><key>PackName</key><real>3</real>", "", "", ""},
    };
    for (const auto& c : cases)
    {
        const auto document = PresetParser::parseText ("<plist version=\"1.0\"><dict>" + c.dict + "</dict></plist>");
        const auto info = parser.packInfoFromPlist (document.get());
        EXPECT_EQ (info.directoryType, PackInfo::folder) << c.label;
        EXPECT_EQ (info.packName, c.name) << c.label;
        EXPECT_EQ (info.packDescription, c.description) << c.label;
        EXPECT_EQ (info.webUrl.toString (false), c.url) << c.label;
    }
    // Even a null document gives an info of the folder type.
    EXPECT_EQ (parser.packInfoFromPlist (nullptr).directoryType, PackInfo::folder);
}

TEST_F (PresetFile, RefusesFilesOverAMegabyteBeforeReadingThem)
{
    juce::TemporaryFile big (".vlprs");
    ASSERT_TRUE (big.getFile().replaceWithText (presetText ({"for leads"}, {}) +
                                                juce::String::repeatedString (" ", PresetParser::maxFileBytes)));
    // A file over maxFileBytes and a missing file both give null.
    EXPECT_EQ (PresetParser::parseFile (big.getFile()), nullptr);
    EXPECT_EQ (PresetParser::parseFile (juce::File ("/nonexistent/preset.vlprs")), nullptr);

    // The final true makes the stream keep its own copy of the bytes, so the temporary string may
    // go away. The stream is one byte over the limit, so parseStream refuses it.
    juce::MemoryInputStream stream (juce::String::repeatedString (" ", PresetParser::maxFileBytes + 1).toRawUTF8(),
                                    static_cast<size_t> (PresetParser::maxFileBytes + 1), true);
    EXPECT_EQ (PresetParser::parseStream (stream), nullptr);
}
