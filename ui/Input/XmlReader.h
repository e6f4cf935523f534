#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <string_view>

/** Reads XML from outside (preset files, host state, pack descriptions) into the framework's XmlElement tree,
    with Expat, a parser made for hostile input: it streams without recursion and checks that the text is
    well-formed UTF-8. The tree is built without recursion too, and within limits on size, depth and node count
    that hold before anything large is allocated.

    Refused: any document type declaration (and with it every entity declaration, so no entity can expand),
    text that is not well-formed UTF-8 (whatever the declaration says), names the framework's XmlElement cannot
    hold, and anything past a limit. Character references to characters XML does not allow (the framework's own
    writer makes them, for example "&#1;" for a control character) read as U+FFFD, so such files keep loading.

    Kept as the framework's reader keeps them: elements, attributes, text (runs of white space alone are dropped,
    comments do not split a run, CR LF reads as LF), CDATA as text of its own. Processing instructions and
    comments are skipped.

    Threads: any but the audio thread (allocates); nothing is shared between calls.
*/
class XmlReader
{
public:
    struct Limits
    {
        std::size_t maxBytes = 1 << 20;
        /** Nesting of elements; the root is at depth 1. */
        int maxDepth = 32;
        /** Elements, attributes and text runs together. */
        int maxNodes = 20000;
        int maxAttributesPerElement = 64;
    };

    /** The root element of the document in bytes, or null when they are refused or not well-formed. */
    static std::unique_ptr<juce::XmlElement> parse (std::string_view bytes, const Limits& limits);
};
