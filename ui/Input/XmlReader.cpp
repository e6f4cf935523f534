/*
 * Turns UTF-8 bytes into a juce::XmlElement tree with Expat, under the caps in XmlReader::Limits.
 * parse checks size and encoding, replaces references to characters XML forbids, then runs one
 * XML_Parse with TreeBuilder's static callbacks. TreeBuilder keeps a stack of open elements, each
 * with the children collected so far, and buffers character data until the next element or CDATA
 * boundary. It counts each element, attribute and kept text as a node. Any refusal sets a flag and
 * stops the parser, so parse returns nullptr and nothing partly built escapes.
 */
#define XML_DTD // declares the entity amplification limits of the installed library
#include "XmlReader.h"

#include "Utf8Text.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{
bool isXmlCharacter (std::uint64_t c) noexcept
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) ||
           (c >= 0x10000 && c <= 0x10ffff);
}

int hexValue (char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/** bytes with every character reference to a character XML does not allow replaced by "&#xFFFD;". References
    that are malformed are left for the parser to refuse. */
std::string withAllowedCharacterReferences (std::string_view bytes)
{
    // The digit loop reads at most one digit past this cap. A ninth digit marks the reference too
    // long, and it is left alone, so value stays below 2^36 and cannot overflow.
    constexpr std::size_t maxDigits = 8;
    std::string result;
    // Each replaced reference may grow, "&#0;" (4 bytes) becoming 8; the extra room covers a few
    // of them.
    result.reserve (bytes.size() + 64);
    std::size_t copied = 0;
    for (auto at = bytes.find ("&#"); at != std::string_view::npos; at = bytes.find ("&#", at + 2))
    {
        std::size_t i = at + 2;
        // Only a lower-case x starts a hex reference; "&#X41;" reads as decimal with no digits and
        // is left for the parser.
        const bool hex = i < bytes.size() && bytes[i] == 'x';
        if (hex)
            ++i;
        const int base = hex ? 16 : 10;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        for (; i < bytes.size() && digits <= maxDigits; ++i, ++digits)
        {
            const int digit = hex ? hexValue (bytes[i]) : (bytes[i] >= '0' && bytes[i] <= '9' ? bytes[i] - '0' : -1);
            if (digit < 0)
                break;
            value = value * static_cast<std::uint64_t> (base) + static_cast<std::uint64_t> (digit);
        }
        // "&#1;" gives value 1, which is not an XML character, so it becomes "&#xFFFD;". "&#65;"
        // is allowed and stays; "&#65" without ";" stays for the parser.
        if (digits == 0 || digits > maxDigits || i >= bytes.size() || bytes[i] != ';' || isXmlCharacter (value))
            continue;
        result.append (bytes.substr (copied, at - copied));
        result += "&#xFFFD;";
        copied = i + 1;
    }
    result.append (bytes.substr (copied));
    return result;
}

bool isXmlWhitespace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** Builds the element tree from Expat's events, stopping the parser at the first thing it refuses. */
class TreeBuilder
{
public:
    TreeBuilder (XML_Parser p, const XmlReader::Limits& l) : parser (p), limits (l) {}

    std::unique_ptr<juce::XmlElement> takeRoot() { return refused ? nullptr : std::move (root); }

    static void XMLCALL onStart (void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<TreeBuilder*> (self)->start (name, attributes);
    }
    static void XMLCALL onEnd (void* self, const XML_Char*) { static_cast<TreeBuilder*> (self)->end(); }
    // Expat may split text over several calls, so the pieces gather in text until flushText
    // decides what they become.
    static void XMLCALL onText (void* self, const XML_Char* text, int length)
    {
        auto* builder = static_cast<TreeBuilder*> (self);
        if (! builder->refused && length > 0)
            builder->text.append (text, static_cast<std::size_t> (length));
    }
    // At a CDATA start the text before it is flushed, a whitespace-only run being dropped. At its
    // end the section's own text is kept even when it is only whitespace.
    static void XMLCALL onCdataStart (void* self) { static_cast<TreeBuilder*> (self)->flushText (false); }
    static void XMLCALL onCdataEnd (void* self) { static_cast<TreeBuilder*> (self)->flushText (true); }
    static void XMLCALL onDoctype (void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<TreeBuilder*> (self)->refuse();
    }
    static void XMLCALL onEntity (void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                  const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*> (self)->refuse();
    }

private:
    struct Frame
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    void refuse()
    {
        if (! refused)
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }
    }

    bool countNode()
    {
        if (++nodes <= limits.maxNodes)
            return true;
        refuse();
        return false;
    }

    /** The string of a name from the parser, or nothing when the framework's elements cannot hold it. */
    std::optional<juce::String> nameOf (const XML_Char* name)
    {
        auto converted = Utf8Text::toString (name);
        if (! converted || ! juce::XmlElement::isValidXmlName (*converted))
        {
            refuse();
            return std::nullopt;
        }
        return converted;
    }

    void start (const XML_Char* name, const XML_Char** attributes)
    {
        // Text before this element is flushed first, so it lands ahead of the element among its
        // parent's children.
        flushText (false);
        if (refused)
            return;
        // stack.size() is the number of open ancestors: with maxDepth 2, the root and its child
        // are accepted and a grandchild is refused.
        if (static_cast<int> (stack.size()) >= limits.maxDepth || ! countNode())
        {
            refuse();
            return;
        }
        const auto tag = nameOf (name);
        if (! tag)
            return;
        auto element = std::make_unique<juce::XmlElement> (*tag);

        int count = 0;
        // Expat passes attributes as name, value, name, value, ending with a null name.
        for (auto** attribute = attributes; attribute[0] != nullptr; attribute += 2)
        {
            const auto attributeName = nameOf (attribute[0]);
            const auto value = Utf8Text::toString (attribute[1]);
            if (! attributeName || ! value || ++count > limits.maxAttributesPerElement || ! countNode())
            {
                refuse();
                return;
            }
            // Expat has refused repeated names, so each one is new to the element.
            element->setAttribute (juce::Identifier (*attributeName), *value);
        }
        stack.push_back ({std::move (element), {}});
    }

    void end()
    {
        flushText (false);
        if (refused || stack.empty())
            return;
        auto frame = std::move (stack.back());
        stack.pop_back();
        // Prepending in reverse keeps the order without walking the sibling list once per child.
        for (auto it = frame.children.rbegin(); it != frame.children.rend(); ++it)
            frame.element->prependChildElement (it->release());
        // Expat allows one root element, so the stack empties once, when that element closes.
        if (stack.empty())
            root = std::move (frame.element);
        else
            stack.back().children.push_back (std::move (frame.element));
    }

    void flushText (bool evenWhitespace)
    {
        if (refused || text.empty())
        {
            text.clear();
            return;
        }
        const bool onlyWhitespace = std::all_of (text.begin(), text.end(), isXmlWhitespace);
        // Whitespace-only text between elements is dropped; text outside every element has no
        // parent to hold it and is dropped too.
        if ((onlyWhitespace && ! evenWhitespace) || stack.empty())
        {
            text.clear();
            return;
        }
        const auto content = Utf8Text::toString (text);
        text.clear();
        if (! content || ! countNode())
        {
            refuse();
            return;
        }
        stack.back().children.emplace_back (juce::XmlElement::createTextElement (*content));
    }

    XML_Parser parser;
    const XmlReader::Limits limits;
    std::vector<Frame> stack;
    std::unique_ptr<juce::XmlElement> root;
    std::string text;
    int nodes = 0;
    bool refused = false;
};

struct ParserDeleter
{
    void operator() (XML_ParserStruct* parser) const noexcept { XML_ParserFree (parser); }
};
} // namespace

std::unique_ptr<juce::XmlElement> XmlReader::parse (std::string_view bytes, const Limits& limits)
{
    // XML_Parse takes the length as an int, hence the INT_MAX cap. The UTF-8 check runs on the
    // bytes before any reference is rewritten.
    if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t> (INT_MAX) ||
        ! Utf8Text::isValid (bytes))
        return nullptr;

    std::string rewritten;
    if (bytes.find ("&#") != std::string_view::npos)
    {
        rewritten = withAllowedCharacterReferences (bytes);
        bytes = rewritten;
    }

    // Naming the encoding overrides whatever the document declares: the text is read as UTF-8 or not at all.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
        return nullptr;

    TreeBuilder builder (parser.get(), limits);
    XML_SetUserData (parser.get(), &builder);
    XML_SetElementHandler (parser.get(), TreeBuilder::onStart, TreeBuilder::onEnd);
    XML_SetCharacterDataHandler (parser.get(), TreeBuilder::onText);
    XML_SetCdataSectionHandler (parser.get(), TreeBuilder::onCdataStart, TreeBuilder::onCdataEnd);
    XML_SetStartDoctypeDeclHandler (parser.get(), TreeBuilder::onDoctype);
    XML_SetEntityDeclHandler (parser.get(), TreeBuilder::onEntity);
    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    // Never reached while document types are refused; kept tight should that ever change.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification (parser.get(), 4.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold (parser.get(), 1 << 16);

    // One call with isFinal true parses the whole document. A stop from refuse also ends here with
    // an error status, so nullptr is returned.
    if (XML_Parse (parser.get(), bytes.data(), static_cast<int> (bytes.size()), XML_TRUE) != XML_STATUS_OK)
        return nullptr;
    return builder.takeRoot();
}
