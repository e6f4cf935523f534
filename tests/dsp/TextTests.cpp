#include "Common/Text/NumberText.h"
#include "Common/Text/UnicodeText.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// Every text below is UTF-8, written with escapes so that no editor or compiler setting can change its bytes.

TEST (UnicodeText, LettersCaseByTheUnicodeTablesAsEnglishDoesForAscii)
{
    struct Case
    {
        const char* text;
        const char* upper;
        const char* lower;
        const char* folded;
    };
    const Case cases[] = {
        {"Subtle Lower Voice", "SUBTLE LOWER VOICE", "subtle lower voice", "subtle lower voice"},
        {"Caf\xc3\xa9", "CAF\xc3\x89", "caf\xc3\xa9", "caf\xc3\xa9"}, // é
        {"\xc3\x9f", "\xc3\x9f", "\xc3\x9f", "\xc3\x9f"},             // ß has no one-letter capital
        {"\xc3\xbf", "\xc5\xb8", "\xc3\xbf", "\xc3\xbf"},             // ÿ and Ÿ lie far apart
        {"\xc4\xb0", "\xc4\xb0", "i", "i"},                           // dotted İ
        {"\xc4\xb1", "I", "\xc4\xb1", "i"},                           // dotless ı
        {"\xcf\x82\xce\xa3", "\xce\xa3\xce\xa3", "\xcf\x82\xcf\x83", "\xcf\x83\xcf\x83"}, // final ς, Σ
        {"\xd0\x96\xd0\xb6", "\xd0\x96\xd0\x96", "\xd0\xb6\xd0\xb6", "\xd0\xb6\xd0\xb6"}, // Cyrillic Ж ж
        // Łódź: runs of every other code point
        {"\xc5\x81\xc3\xb3\x64\xc5\xba", "\xc5\x81\xc3\x93\x44\xc5\xb9", "\xc5\x82\xc3\xb3\x64\xc5\xba",
         "\xc5\x82\xc3\xb3\x64\xc5\xba"},
        {"\xf0\x90\x90\x80", "\xf0\x90\x90\x80", "\xf0\x90\x90\xa8", "\xf0\x90\x90\xa8"}, // Deseret, four bytes
        {"\xe2\x82\xac 1 \xe6\x97\xa5", "\xe2\x82\xac 1 \xe6\x97\xa5", "\xe2\x82\xac 1 \xe6\x97\xa5",
         "\xe2\x82\xac 1 \xe6\x97\xa5"},                                      // no case: €, 日
        {"a\xff\x62\xc3", "A\xff\x42\xc3", "a\xff\x62\xc3", "a\xff\x62\xc3"}, // ill-formed bytes stay
        {"\xed\xa0\x80z", "\xed\xa0\x80Z", "\xed\xa0\x80z", "\xed\xa0\x80z"}, // an encoded surrogate stays
    };
    // The process's locale changes nothing: the C locale leaves é as it is, a Turkish one cases i to İ.
    ScopedLocale::forEach ({"C", "en_US.UTF-8", "tr_TR.UTF-8"},
                           [&]
                           {
                               for (const auto& c : cases)
                               {
                                   SCOPED_TRACE (c.text);
                                   EXPECT_EQ (UnicodeText::upperCase (c.text), c.upper);
                                   EXPECT_EQ (UnicodeText::lowerCase (c.text), c.lower);
                                   EXPECT_EQ (UnicodeText::folded (c.text), c.folded);
                               }
                           });
}

TEST (UnicodeText, NamesCasedByAnyHostCompareEqual)
{
    // As earlier versions stored one name: cased in the C locale, in an English one and in a Turkish one.
    EXPECT_TRUE (UnicodeText::equalIgnoringCase ("PURE LOWER SINE", "PURE LOWER S\xc4\xb0NE"));
    EXPECT_TRUE (UnicodeText::equalIgnoringCase ("intense", "\xc4\xb1ntense"));
    EXPECT_TRUE (UnicodeText::equalIgnoringCase ("CAF\xc3\x89", "CAF\xc3\xa9"));
    EXPECT_TRUE (UnicodeText::equalIgnoringCase ("\xce\xa3\xce\x9f\xce\xa6\xce\x9f\xce\xa3",
                                                 "\xcf\x83\xce\xbf\xcf\x86\xce\xbf\xcf\x82"));
    EXPECT_FALSE (UnicodeText::equalIgnoringCase ("SINE", "SINES"));
    EXPECT_FALSE (UnicodeText::equalIgnoringCase ("CAFE", "CAF\xc3\x89"));
    EXPECT_FALSE (UnicodeText::equalIgnoringCase ("STRASSE", "STRA\xc3\x9f\x45"));
}

TEST (UnicodeText, EveryMappedCodePointMapsBackWithinTheTables)
{
    // Upper then lower case of any code point is a fixed point of the folded form, and a well-formed character
    // always stays one: no table run reaches outside the code space or into the surrogates.
    for (char32_t c = 0; c <= 0x10ffff; ++c)
    {
        if (c >= 0xd800 && c <= 0xdfff)
            continue;
        const auto upper = UnicodeText::toUpper (c);
        const auto lower = UnicodeText::toLower (c);
        ASSERT_TRUE (upper <= 0x10ffff && (upper < 0xd800 || upper > 0xdfff)) << std::hex << c;
        ASSERT_TRUE (lower <= 0x10ffff && (lower < 0xd800 || lower > 0xdfff)) << std::hex << c;
        ASSERT_EQ (UnicodeText::toFolded (UnicodeText::toFolded (c)), UnicodeText::toFolded (c)) << std::hex << c;
    }
}

TEST (UnicodeText, TrimmingTakesUnicodeWhiteSpaceFromBothEnds)
{
    struct Case
    {
        const char* text;
        const char* trimmed;
        const char* trimmedEnd;
    };
    const Case cases[] = {
        {"  Name \t\n", "Name", "  Name"},
        {"\xe3\x80\x80Name\xe2\x80\x83", "Name", "\xe3\x80\x80Name"}, // ideographic and em spaces
        {"\xc2\xa0\x41 B\xc2\xa0", "A B", "\xc2\xa0\x41 B"},          // no-break spaces
        {"\xe2\x80\x83\xe3\x80\x80", "", ""},
        {"", "", ""},
        {"Name\xe2\x80", "Name\xe2\x80", "Name\xe2\x80"}, // a cut sequence is no blank
        {"\x80 x", "\x80 x", "\x80 x"},
        {"\xe2\x80\x8bName", "\xe2\x80\x8bName", "\xe2\x80\x8bName"}, // a zero-width space is not white space
    };
    ScopedLocale::forEach ({"C", "en_US.UTF-8", "tr_TR.UTF-8"},
                           [&]
                           {
                               for (const auto& c : cases)
                               {
                                   SCOPED_TRACE (c.text);
                                   EXPECT_EQ (UnicodeText::trimmed (c.text), c.trimmed);
                                   EXPECT_EQ (UnicodeText::trimmedEnd (c.text), c.trimmedEnd);
                               }
                           });
}

TEST (NumberText, ReadsTheDecimalNumberATextStartsWithWhateverTheLocale)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        std::size_t length;
        double value;
    };
    const Case cases[] = {
        {"1.5", 3, 1.5},
        {"-0.25dB", 5, -0.25},
        {"+3", 2, 3.0},
        {".5", 2, 0.5},
        {"5.", 2, 5.0},
        {"1,5", 1, 1.0}, // a comma is never a decimal point
        {"2e3 ms", 3, 2000.0},
        {"2E-1", 4, 0.2},
        {"7e", 1, 7.0}, // an exponent without digits is not read
        {"7e+x", 1, 7.0},
        {"1e999", 5, inf},
        {"-1e400", 6, -inf},
        {"9.98e3940429688", 15, inf}, // more exponent digits than an int holds
        {"2e-3940429688", 13, 0.0},
        {"1e-320", 6, 1e-320},
    };
    ScopedLocale::forEach (
        {"C", "de_DE.UTF-8", "tr_TR.UTF-8"},
        [&]
        {
            for (const auto& c : cases)
            {
                SCOPED_TRACE (c.text);
                EXPECT_EQ (NumberText::numberLength (c.text), c.length);
                const auto value = NumberText::leadingNumber (c.text);
                ASSERT_TRUE (value.has_value());
                EXPECT_EQ (*value, c.value);
            }
            for (const char* none : {"", "-", "+.", ".", "e5", "inf", "nan", "0x", " 1", "\xe2\x88\x92\x31"})
            {
                SCOPED_TRACE (none);
                EXPECT_EQ (NumberText::numberLength (none), none[0] == '0' ? 1u : 0u);
                EXPECT_EQ (NumberText::leadingNumber (none).has_value(), none[0] == '0');
            }
        });
}
