/*
 * Checks that the test processor saves its host state as binary-wrapped XML, and how it reads such
 * a state back. The saved root is a Parameters element with PresetName and HasPresetBeenModified
 * attributes and one PARAM child per parameter. Local helpers build that XML from PARAM fragments,
 * wrap it with copyXmlToBinary and pass it to setStateInformation as a host would. The tests cover
 * the saved shape, a round trip into a fresh instance, crafted states whose values are clamped or
 * defaulted, and states that are ignored outright so that earlier values stay. After any restore,
 * a later save must still write a full state.
 */
#include "ProcessorTestSupport.h"
#include "TestEffectProcessor.h"

#include <cmath>

namespace
{
// When parseXML fails, the block stays empty, so malformed text yields the same bytes as the
// "empty" case.
juce::MemoryBlock binaryState (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    // setStateInformation takes an int size, so the block's size is narrowed here.
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// Attributes are pasted raw after the tag name, so the caller supplies well-formed attribute text.
// With the default empty one the result is "<Parameters >…".
juce::String paramsState (const juce::String& children, const juce::String& attributes = {})
{
    return "<Parameters " + attributes + ">" + children + "</Parameters>";
}

juce::String param (const juce::String& id, const juce::String& value)
{
    // Neither id nor value is escaped, so the fragments the tests pass avoid quotes and
    // ampersands.
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}
} // namespace

TEST_F (ProcessorTest, TheSavedStateIsTheParameterTreeWithThePresetNameAndModifiedFlag)
{
    TestEffectProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getTagName(), "Parameters");
    // Attributes are read by index, so both the count and the order are part of what is checked.
    ASSERT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getAttributeName (0), "PresetName");
    EXPECT_EQ (xml->getAttributeValue (0), "Default");
    EXPECT_EQ (xml->getAttributeName (1), "HasPresetBeenModified");
    EXPECT_EQ (xml->getAttributeValue (1), "0");

    juce::StringArray ids;
    for (const auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        ids.add (child->getStringAttribute ("id"));
        EXPECT_TRUE (child->hasAttribute ("value"));
    }
    // Ids come in this sorted order, with the space in "Sync Rate" and the underscore kept; these
    // ten entries match the ten children counted after each crafted restore.
    EXPECT_EQ (ids.joinIntoString (","), "Always,Cutoff,Destination,Enabled,Gain,List_Rate,Mode,Steps,Sync Rate,Time");
}

TEST_F (ProcessorTest, AStateRestoredIntoAFreshInstanceGivesEveryValueAndTheModifiedFlagBack)
{
    juce::MemoryBlock block;
    // Holds each normalised value in hostParameters order, the same order the restored instance is
    // compared in.
    std::vector<float> saved;
    {
        TestEffectProcessor source;
        setPlainValue (source, "Gain", 12.0f);
        setPlainValue (source, "Cutoff", 3000.0f);
        setPlainValue (source, "Steps", -9.0f);
        setPlainValue (source, "Enabled", 0.0f);
        setPlainValue (source, "Sync Rate", 2.0f);
        setPlainValue (source, "Time", 700.0f);
        for (auto* p : hostParameters (source))
            saved.push_back (p->getValue());
        // The source is destroyed at the end of this block, so the restore can only work from the
        // saved bytes.
        source.getStateInformation (block);
    }

    TestEffectProcessor restored;
    restore (restored, block);
    const auto& parameters = hostParameters (restored);
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_FLOAT_EQ (parameters[i]->getValue(), saved[static_cast<std::size_t> (i)]) << i;
    // The changes made on the source set the modified flag, and the restore must bring it back.
    EXPECT_TRUE (restored.presetManager->presetModified);
    // The recorder must see the restored values too, not only the host parameters.
    EXPECT_FLOAT_EQ (restored.recorder().getParameter (test_kernel::gainId), 12.0f);
    EXPECT_FLOAT_EQ (restored.recorder().updates[test_kernel::syncRateId].load(), 0.5f);
}

TEST_F (ProcessorTest, ACraftedStateGivesKnownParametersTheirValuesClampedAndValuesThatCannotBeReadTheirDefaults)
{
    // One crafted state and the plain Gain and Steps it should leave.
    struct Case
    {
        const char* name;
        juce::MemoryBlock state;
        float gain;  // Gain after the restore: 75 before, 50 by default (a state that is not read keeps 75)
        float steps; // Steps after the restore: 4 before, 0 by default
    };
    // Seed 42 makes the block the same on every run: 512 appends of 1 to 3 bytes taken from the
    // loop counter's memory.
    juce::MemoryBlock randomBytes;
    juce::Random random (42);
    for (int i = 0; i < 512; ++i)
        randomBytes.append (&i, 1 + static_cast<size_t> (random.nextInt (3)));

    juce::MemoryBlock truncated = binaryState (paramsState (param ("Gain", "10")));
    // Halving the block cuts the XML text, so the length in the header points past the data that
    // is left.
    truncated.setSize (truncated.getSize() / 2);

    // The first four cases are not read at all, so 75 and 4 stay. Unreadable values fall back to
    // the defaults of 50 and 0, and finite values are clamped, for example Gain 1e30 to 100 and
    // Steps -13 to -12. A fraction is rounded (2.6 gives 3), a parameter the state leaves out gets
    // its default, the first of two duplicate ids wins, and a PARAM nested inside another is not
    // read.
    Case cases[] = {
        {"random bytes", randomBytes, 75.0f, 4.0f},
        {"empty", juce::MemoryBlock(), 75.0f, 4.0f},
        {"truncated", truncated, 75.0f, 4.0f},
        {"other root", binaryState ("<Other>" + param ("Gain", "10") + "</Other>"), 75.0f, 4.0f},
        {"not a number", binaryState (paramsState (param ("Gain", "nan") + param ("Steps", "NaN"))), 50.0f, 0.0f},
        {"infinite", binaryState (paramsState (param ("Gain", "inf") + param ("Steps", "-inf"))), 50.0f, 0.0f},
        {"overflowing", binaryState (paramsState (param ("Gain", "1e999") + param ("Steps", "-1e400"))), 50.0f, 0.0f},
        {"exponents of more digits than an int holds",
         binaryState (paramsState (param ("Gain", "9.98e3940429688") + param ("Steps", "-2e-3940429688"))), 50.0f,
         0.0f},
        {"text", binaryState (paramsState (param ("Gain", "loud") + param ("Steps", "0x10"))), 50.0f, 0.0f},
        {"empty values", binaryState (paramsState (param ("Gain", "") + param ("Steps", " "))), 50.0f, 0.0f},
        {"no value", binaryState (paramsState ("<PARAM id=\"Gain\"/>")), 50.0f, 0.0f},
        {"huge", binaryState (paramsState (param ("Gain", "1e30") + param ("Steps", "-3e9"))), 100.0f, -12.0f},
        {"below range", binaryState (paramsState (param ("Gain", "-5") + param ("Steps", "-13"))), 0.0f, -12.0f},
        {"fraction for an integer", binaryState (paramsState (param ("Steps", "2.6"))), 50.0f, 3.0f},
        {"unknown and colon ids", binaryState (paramsState (param ("Nope", "1") + param ("Gain:x", "3"))), 50.0f, 0.0f},
        {"duplicate ids", binaryState (paramsState (param ("Gain", "10") + param ("Gain", "20"))), 10.0f, 0.0f},
        {"nested", binaryState (paramsState ("<PARAM id=\"Gain\" value=\"10\">" + param ("Steps", "1") + "</PARAM>")),
         10.0f, 0.0f},
        {"odd attributes",
         binaryState (paramsState (param ("Gain", "20"), "PresetName=\"x&lt;y\" HasPresetBeenModified=\"maybe\"")),
         20.0f, 0.0f},
    };

    for (auto& c : cases)
    {
        // A fresh instance for each case, so no state carries over from the case before.
        TestEffectProcessor processor;
        setPlainValue (processor, "Gain", 75.0f);
        setPlainValue (processor, "Steps", 4.0f);
        restore (processor, c.state);

        EXPECT_FLOAT_EQ (plainValue (processor, "Gain"), c.gain) << c.name;
        EXPECT_FLOAT_EQ (plainValue (processor, "Steps"), c.steps) << c.name;
        // The recorder must agree with the parameter, so each restore reaches it as well.
        EXPECT_FLOAT_EQ (processor.recorder().getParameter (test_kernel::gainId), c.gain) << c.name;
        for (auto* p : hostParameters (processor))
            EXPECT_TRUE (std::isfinite (p->getValue()) && p->getValue() >= 0.0f && p->getValue() <= 1.0f) << c.name;

        // A later save still writes a complete, readable state.
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (xml, nullptr) << c.name;
        // Ten children, the same as a default save, even after states with unknown or duplicate
        // ids.
        EXPECT_EQ (xml->getNumChildElements(), 10) << c.name;
        // An unknown id in the restored state is not carried into the next save.
        EXPECT_EQ (xml->getChildByAttribute ("id", "Nope"), nullptr) << c.name;
    }
}

TEST_F (ProcessorTest, AStateTheXmlReaderCannotSafelyReadIsIgnored)
{
    // Written as copyXmlToBinary would, but with text no well-behaved writer produces.
    const auto rawState = [] (const juce::String& text)
    {
        juce::MemoryBlock block;
        // The length counts the terminating null. The next lines append it in native byte order
        // after the four magic bytes, then the UTF-8 text with its null.
        const auto length = static_cast<juce::uint32> (text.getNumBytesAsUTF8() + 1);
        block.append ("VC2!", 4);
        block.append (&length, 4);
        block.append (text.toRawUTF8(), length);
        return block;
    };
    // 100000 opened and never closed elements.
    const auto deep = juce::String::repeatedString ("<a>", 100000);
    // A document type that declares entities built out of other entities.
    const juce::String laughs = "<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>";

    struct Case
    {
        const char* name;
        juce::MemoryBlock state;
    };
    // Each case holds Gain 10 inside a Parameters root, so finding 75 afterwards shows the whole
    // state was dropped, not applied in part.
    const Case cases[] = {
        {"nested 100000 deep", rawState ("<Parameters>" + param ("Gain", "10") + deep + "</Parameters>")},
        {"document type", rawState (laughs + "<Parameters>" + param ("Gain", "10") + "</Parameters>")},
        {"over a megabyte", rawState ("<Parameters>" + param ("Gain", "10") +
                                      juce::String::repeatedString (" ", 1 << 20) + "</Parameters>")},
    };
    for (const auto& c : cases)
    {
        TestEffectProcessor processor;
        setPlainValue (processor, "Gain", 75.0f);
        restore (processor, c.state);
        EXPECT_FLOAT_EQ (plainValue (processor, "Gain"), 75.0f) << c.name;
    }
}
