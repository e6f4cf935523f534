/*
 * Tests three input readers: UTF-8 checking and display, an XML parser that refuses hostile or
 * oversized documents under adjustable limits, and a reader and writer for the framework's
 * compressed binary properties format. The helpers in the anonymous namespace build raw inputs
 * byte by byte. `zlibOf` compresses, `payload` lays out a settings body, and `settingsBytes` adds
 * the magic, so each case can damage exactly one part of a file. The SettingsFile tests also
 * round-trip files through `juce::PropertiesFile`, in both directions.
 */
#include "Input/SettingsFile.h"
#include "Input/Utf8Text.h"
#include "Input/XmlReader.h"

#include <gtest/gtest.h>

#include <juce_data_structures/juce_data_structures.h>

#include <zlib.h>

namespace
{
// Expected values holding non-ASCII characters are built through fromUTF8, so they compare as
// decoded characters rather than as raw bytes.
juce::String utf8 (const char* bytes)
{
    return juce::String::fromUTF8 (bytes);
}

// Passes default Limits unless a test narrows one field, so each test states only the limit it
// probes.
std::unique_ptr<juce::XmlElement> read (std::string_view bytes, XmlReader::Limits limits = {})
{
    return XmlReader::parse (bytes, limits);
}

// compressBound gives the worst-case output size. compress2 then lowers bound to the real length,
// which resize trims to. The result is a zlib stream ending in its Adler-32 checksum, which the
// bad-checksum case below depends on.
std::string zlibOf (std::string_view content)
{
    auto bound = compressBound (static_cast<uLong> (content.size()));
    std::string out (bound, '\0');
    compress2 (reinterpret_cast<Bytef*> (out.data()), &bound, reinterpret_cast<const Bytef*> (content.data()),
               static_cast<uLong> (content.size()), 9);
    out.resize (bound);
    return out;
}

/** A settings payload: the count, then each text with its terminator, exactly as given. */
std::string payload (std::uint32_t count, const std::vector<std::string>& texts)
{
    // The count takes four bytes, least significant first: count 1 gives 01 00 00 00, and
    // 0xffffffff gives four 0xff bytes. Texts follow verbatim with no terminator added, so a case
    // can leave one out.
    std::string bytes;
    for (int i = 0; i < 4; ++i, count >>= 8)
        bytes += static_cast<char> (count & 0xff);
    for (const auto& text : texts)
        bytes += text;
    return bytes;
}

std::string settingsBytes (std::string_view content)
{
    // "CPRP" marks the compressed form. The uncompressed "PROP" form is built separately below to
    // show it is refused.
    return "CPRP" + zlibOf (content);
}
} // namespace

// Each case goes through both isValid and toString, so the two must agree on every input. Overlong
// forms, surrogates and code points above U+10FFFF are all refused, as well as truncations.
TEST (Utf8Text, AcceptsOnlyWellFormedSequences)
{
    struct Case
    {
        const char* label;
        std::string bytes;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"ascii", "plain", true},
        {"two bytes", "\xc3\xa9", true},
        {"three bytes", "\xe2\x82\xac", true},
        {"four bytes", "\xf0\x9f\x8e\xb5", true},
        {"highest code point", "\xf4\x8f\xbf\xbf", true},
        {"truncated at the end", "abc\xe2\x82", false},
        {"lone lead byte", "\xc3", false},
        {"lone continuation", "\x80", false},
        {"overlong slash", "\xc0\xaf", false},
        {"overlong exclamation mark in three bytes", "\xe0\x80\xa1", false},
        {"overlong in four bytes", "\xf0\x80\x80\xa1", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false},
        {"five-byte form", "\xf8\x88\x80\x80\x80", false},
        {"invalid byte", "\xff", false},
        {"lead byte then ascii",
         "\xe2"
         "a",
         false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (Utf8Text::isValid (c.bytes), c.valid) << c.label;
        EXPECT_EQ (Utf8Text::toString (c.bytes).has_value(), c.valid) << c.label;
    }
    // A zero byte is well-formed UTF-8, yet toString still refuses it.
    EXPECT_FALSE (Utf8Text::toString (std::string ("a\0b", 3)).has_value()) << "a zero byte cannot be held";
}

// Bytes that are not valid UTF-8, C0 and C1 controls, and bidirectional override and isolate
// characters each show as U+FFFD. A truncated sequence such as E2 82 yields one replacement, not
// one per byte.
TEST (Utf8Text, ShowsNamesWithReplacementCharactersForWhatCannotBeShown)
{
    struct Case
    {
        const char* label;
        std::string bytes;
        juce::String shown;
    };
    const std::vector<Case> cases = {
        {"plain", "My Sound", "My Sound"},
        {"accented", "Caf\xc3\xa9", utf8 ("Caf\xc3\xa9")},
        {"latin-1 byte", "Caf\xe9", utf8 ("Caf\xef\xbf\xbd")},
        {"truncated sequence, one replacement", "a\xe2\x82z", utf8 ("a\xef\xbf\xbdz")},
        {"bell", "Bell\x07", utf8 ("Bell\xef\xbf\xbd")},
        {"C1 control", "a\xc2\x85z", utf8 ("a\xef\xbf\xbdz")},
        {"right-to-left override",
         "\xe2\x80\xae"
         "evil",
         utf8 ("\xef\xbf\xbd"
               "evil")},
        {"isolate", "a\xe2\x81\xa6z", utf8 ("a\xef\xbf\xbdz")},
    };
    for (const auto& c : cases)
        EXPECT_EQ (Utf8Text::toDisplayName (c.bytes), c.shown) << c.label;
}

// One document covers the constructs the reader keeps. CR LF becomes LF, character references
// decode, CDATA stays verbatim, and comments and processing instructions vanish. Text that is only
// white space between elements is dropped, which leaves four children.
TEST (XmlReader, KeepsWhatTheFrameworksReaderKept)
{
    const auto root = read ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a x=\"1\" y=\"&lt;&#10;\">\r\n"
                            "  <b>one<!-- a comment -->\r\ntwo</b>\r\n  <c><![CDATA[ <raw> ]]></c><d/>\r\n"
                            "  <?processing instruction?><e>&#233;&amp;</e></a>\r\n");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "a");
    EXPECT_EQ (root->getStringAttribute ("x"), "1");
    EXPECT_EQ (root->getStringAttribute ("y"), "<\n");
    EXPECT_EQ (root->getNumChildElements(), 4) << "white space between elements is dropped";
    EXPECT_EQ (root->getChildByName ("b")->getAllSubText(), "one\ntwo") << "a comment does not split text; CR LF is LF";
    EXPECT_EQ (root->getChildByName ("c")->getAllSubText(), " <raw> ");
    EXPECT_EQ (root->getChildByName ("d")->getNumChildElements(), 0);
    EXPECT_EQ (root->getChildByName ("e")->getAllSubText(), utf8 ("\xc3\xa9&"));
}

// The framework writes the bell character as a reference XML forbids. The reader must still accept
// its own framework's output and show that character as U+FFFD.
TEST (XmlReader, ReadsTheFrameworksOwnOutputBack)
{
    juce::XmlElement written ("Parameters");
    written.setAttribute ("PresetName", utf8 ("Bell\x07 \xc3\xa9 & \"quoted\" <x>"));
    auto* child = written.createNewChildElement ("PARAM");
    child->setAttribute ("id", "Amount");
    child->setAttribute ("value", 0.25);
    written.createNewChildElement ("text")->addTextElement ("line one\nline two");

    const auto text = written.toString();
    ASSERT_TRUE (text.contains ("&#7;")) << "the framework writes a control character as a reference XML refuses";
    // Hands over the raw UTF-8 bytes with their explicit length.
    const auto root = read ({text.toRawUTF8(), text.getNumBytesAsUTF8()});
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("PresetName"), utf8 ("Bell\xef\xbf\xbd \xc3\xa9 & \"quoted\" <x>"));
    EXPECT_EQ (root->getChildByName ("PARAM")->getStringAttribute ("value"), "0.25");
    EXPECT_EQ (root->getChildByName ("text")->getAllSubText(), "line one\nline two");
}

TEST (XmlReader, RefusesWhatHostileInputHides)
{
    const auto nested = [] (int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    std::string manyAttributes = "<a";
    for (int i = 0; i < 65; ++i)
        manyAttributes += " x" + std::to_string (i) + "=\"1\"";
    manyAttributes += "/>";
    std::string manyNodes = "<a>";
    for (int i = 0; i < 20000; ++i)
        manyNodes += "<b/>";
    manyNodes += "</a>";

    struct Case
    {
        const char* label;
        std::string bytes;
    };
    // Any document type is refused, so no entity is ever declared or expanded. The depth cases pin
    // the limit: 33 levels fail where 32 pass. In the quote case, the double quote sits inside a
    // single-quoted attribute, and the 100000 levels after it must still be counted. 65 attributes
    // and 20001 nodes are each over their caps.
    const std::vector<Case> cases = {
        {"document type", "<!DOCTYPE a><a/>"},
        {"self-referencing entity", "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>"},
        {"entity expansion", "<!DOCTYPE a [<!ENTITY b \"bbbbbbbb\"><!ENTITY c \"&b;&b;&b;&b;\">]><a>&c;&c;</a>"},
        {"external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>"},
        {"parameter entity", "<!DOCTYPE a [<!ENTITY % p \"x\"> %p;]><a/>"},
        {"document type spelt with an overlong exclamation mark", "<\xc0\xa1"
                                                                  "DOCTYPE a><a/>"},
        {"overlong question mark", "<\xe0\x80\xbfxml?><a/>"},
        {"undeclared entity", "<a>&unknown;</a>"},
        {"invalid UTF-8 in text", "<a>\xe2\x82</a>"},
        {"invalid UTF-8 in an attribute", "<a x=\"\xff\"/>"},
        {"invalid UTF-8 in a name", "<a\xc3/>"},
        {"invalid UTF-8 after a declared other encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>"},
        {"zero byte", std::string ("<a>\0</a>", 8)},
        {"nesting one deeper than allowed", nested (33)},
        {"deep nesting behind an open quote", "<a x='\"'>" + nested (100000) + "</a>"},
        {"too many attributes", manyAttributes},
        {"too many nodes", manyNodes},
        {"unclosed element", "<a><b></a>"},
        {"text after the root", "<a/>junk"},
        {"two roots", "<a/><b/>"},
        {"empty", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (read (c.bytes), nullptr) << c.label;

    EXPECT_NE (read (nested (32)), nullptr);
    EXPECT_NE (read ("<a><?pi inside?><b/></a>"), nullptr) << "a processing instruction inside an element is skipped";
    // The byte cap is inclusive and counts trailing white space: "<a></a> " is 8 bytes and reads,
    // while one more space makes 9 and is refused.
    XmlReader::Limits small;
    small.maxBytes = 8;
    EXPECT_EQ (read ("<a></a>  ", small), nullptr);
    EXPECT_NE (read ("<a></a> ", small), nullptr);
}

TEST (SettingsFile, ReadsAndWritesTheFrameworksCompressedPropertiesFormat)
{
    juce::TemporaryFile frameworkFile (".settings");
    juce::PropertiesFile::Options options;
    options.applicationName = "TORVIK Veltrane";
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    options.millisecondsBeforeSaving = -1;
    const juce::String favourites = utf8 ("FACTORY/SHAKY\nUSER/CAF\xc3\x89\n");
    {
        // The inner scope destroys the framework's file object before our reader opens the same
        // file.
        juce::PropertiesFile written (frameworkFile.getFile(), options);
        written.setValue ("displayName", "TORVIK Veltrane");
        written.setValue ("favouritePresets", favourites);
        ASSERT_TRUE (written.saveIfNeeded());
    }

    SettingsFile ours (frameworkFile.getFile());
    ASSERT_TRUE (ours.isValidFile());
    EXPECT_EQ (ours.getValue ("displayName"), "TORVIK Veltrane");
    EXPECT_EQ (ours.getValue ("favouritePresets"), favourites);

    // After our writer saves, the framework reads the file back and finds exactly the two keys.
    ours.setValue ("favouritePresets", "FACTORY/WOBBY\n");
    ASSERT_TRUE (ours.saveIfNeeded());
    // Reading our own file back with the framework's reader, in a test only, shows the format is unchanged.
    juce::PropertiesFile reread (frameworkFile.getFile(), options);
    EXPECT_TRUE (reread.isValidFile());
    EXPECT_EQ (reread.getValue ("displayName"), "TORVIK Veltrane");
    EXPECT_EQ (reread.getValue ("favouritePresets"), "FACTORY/WOBBY\n");
    EXPECT_EQ (reread.getAllProperties().size(), 2);
}

TEST (SettingsFile, RefusesDamagedFilesAsAWhole)
{
    // A minimal valid file: one pair, key "key" and value "value", each ending in a zero byte.
    const auto good = settingsBytes (payload (1, {std::string ("key\0value\0", 10)}));
    ASSERT_TRUE (SettingsFile::parse (good).has_value());
    auto badChecksum = good;
    // XOR with 0x5a changes the last byte, which lies in the Adler-32 trailer, so only the
    // checksum disagrees.
    badChecksum.back() = static_cast<char> (badChecksum.back() ^ 0x5a);

    struct Case
    {
        const char* label;
        std::string bytes;
    };
    // Every case must fail as a whole, with no partial pairs. The cases include a count that
    // disagrees with the pairs present in either direction, and output that inflates past
    // maxContentBytes. A file over maxFileBytes is refused before it is inflated.
    const std::vector<Case> cases = {
        {"framework's XML form with a document type",
         "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [<!ENTITY a \"&a;\">]><PROPERTIES>&a;</PROPERTIES>"},
        {"framework's XML form with a processing instruction", "<PROPERTIES><?x?></PROPERTIES>"},
        {"uncompressed binary form", "PROP" + payload (0, {})},
        {"truncated stream", good.substr (0, good.size() - 6)},
        {"bad checksum", badChecksum},
        {"trailing bytes", good + "x"},
        {"count larger than the pairs", settingsBytes (payload (2, {std::string ("key\0value\0", 10)}))},
        {"count smaller than the pairs", settingsBytes (payload (0, {std::string ("key\0value\0", 10)}))},
        {"huge count", settingsBytes (payload (0xffffffffu, {std::string ("key\0value\0", 10)}))},
        {"text without terminator", settingsBytes (payload (1, {std::string ("key\0value", 9)}))},
        {"invalid UTF-8 value", settingsBytes (payload (1, {std::string ("key\0\xe2\x82\0", 8)}))},
        {"payload shorter than its count", settingsBytes ("ab")},
        {"inflates past the cap", settingsBytes (std::string (SettingsFile::maxContentBytes + 1, '\0'))},
        {"over the file cap", "CPRP" + std::string (SettingsFile::maxFileBytes, 'x')},
        {"magic alone", "CPRP"},
        {"not a settings file", "hello"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE (SettingsFile::parse (c.bytes).has_value()) << c.label;

    // Empty input is a readable file with no values, unlike the bare magic, which is refused.
    EXPECT_TRUE (SettingsFile::parse ("")->empty()) << "an empty file holds nothing to keep";
}

TEST (XmlReader, TextRunsCountTowardsTheNodeCapAsElementsDo)
{
    // Six elements and six text runs: twelve nodes, of which only six are elements.
    const std::string document = "<a>x<b/>x<b/>x<b/>x<b/>x<b/>x</a>";
    // The document has six elements (a and five b) and six "x" runs, twelve nodes in all. A cap of
    // 11 refuses it and 12 accepts it, so the cap is inclusive and counts text too.
    for (const auto& [cap, accepted] : std::vector<std::pair<int, bool>>{{6, false}, {11, false}, {12, true}})
    {
        XmlReader::Limits limits;
        limits.maxNodes = cap;
        EXPECT_EQ (read (document, limits) != nullptr, accepted) << "cap " << cap;
    }
}

TEST (SettingsFile, AWellFormedFileThatInflatesPastTheCapIsRefused)
{
    // One pair whose value alone inflates past the cap; the same pair just under it reads.
    const auto file = [] (std::size_t valueBytes)
    { return settingsBytes (payload (1, {std::string ("k\0", 2) + std::string (valueBytes, 'a') + '\0'})); };
    // Inflated, this is 4 count bytes, 2 for "k\0", maxContentBytes of 'a' and 1 terminator, which
    // is maxContentBytes + 7. The repeated 'a's compress well, so the file stays under
    // maxFileBytes.
    const auto over = file (SettingsFile::maxContentBytes);
    ASSERT_LT (over.size(), SettingsFile::maxFileBytes) << "the file itself is under the file cap";
    EXPECT_FALSE (SettingsFile::parse (over).has_value());

    // With eight fewer 'a's the body is maxContentBytes - 1 bytes, which fits.
    const auto under = SettingsFile::parse (file (SettingsFile::maxContentBytes - 8));
    ASSERT_TRUE (under.has_value());
    EXPECT_EQ ((*under)[0].second.length(), static_cast<int> (SettingsFile::maxContentBytes - 8));
}

TEST (SettingsFile, AFileThatCouldNotBeReadIsNeverWrittenOver)
{
    juce::TemporaryFile temporary (".settings");
    const auto location = temporary.getFile();
    // The count says 2, but only one pair follows, so the file cannot be read.
    const std::string damaged = "CPRP" + zlibOf (payload (2, {std::string ("key\0value\0", 10)}));
    ASSERT_TRUE (location.replaceWithData (damaged.data(), damaged.size()));

    SettingsFile settings (location);
    EXPECT_FALSE (settings.isValidFile());
    settings.setValue ("favouritePresets", "FACTORY/SHAKY\n");
    // A file that failed to read is never saved over; the bytes are compared afterwards to prove
    // they did not change.
    EXPECT_FALSE (settings.saveIfNeeded());
    juce::MemoryBlock after;
    ASSERT_TRUE (location.loadFileAsData (after));
    EXPECT_EQ (std::string (static_cast<const char*> (after.getData()), after.getSize()), damaged);

    // Once the file reads, saving works again.
    ASSERT_TRUE (location.deleteFile());
    // With the file gone, reload succeeds with no values, and saving is allowed again.
    ASSERT_TRUE (settings.reload());
    settings.setValue ("favouritePresets", "FACTORY/SHAKY\n");
    EXPECT_TRUE (settings.saveIfNeeded());
    EXPECT_EQ (SettingsFile (location).getValue ("favouritePresets"), "FACTORY/SHAKY\n");
}

TEST (SettingsFile, ManyDistinctKeysReadInFileOrderAndARepeatedKeyKeepsItsPlaceWithTheLastValue)
{
    constexpr std::uint32_t keys = 30000;
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; i < keys; ++i)
        texts.push_back ("key" + std::to_string (i) + '\0' + "v" + std::to_string (i) + '\0');
    texts.push_back (std::string ("key7\0again\0", 11));
    // 30001 pairs hold 30000 distinct keys, because key7 appears again last. That repeat keeps
    // slot 7 and takes the value "again", while the sampled indices show file order elsewhere.
    const auto values = SettingsFile::parse (settingsBytes (payload (keys + 1, texts)));
    ASSERT_TRUE (values.has_value());
    ASSERT_EQ (values->size(), keys);
    for (std::uint32_t i : {0u, 1u, 8u, 12345u, keys - 1})
    {
        EXPECT_EQ ((*values)[i].first, "key" + juce::String (i));
        EXPECT_EQ ((*values)[i].second, "v" + juce::String (i));
    }
    EXPECT_EQ ((*values)[7].first, "key7");
    EXPECT_EQ ((*values)[7].second, "again");
}
