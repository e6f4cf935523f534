// An answer of the maker's service through the checks the fetch applies before an answer becomes a string. An
// accepted help link must be plain ASCII and must name, as the framework reads it, the very host the check saw.

#include "FuzzSupport.h"

#include "Input/OnlineText.h"
#include "Processors/OnlineFetch.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto answer = OnlineText::trimmed (FuzzSupport::bytesOf (data, size));

    if (OnlineFetch::isVersionText (answer))
    {
        const juce::String version (answer.data(), answer.size());
        if (version.length() != static_cast<int> (answer.size()) || ! version.containsOnly ("0123456789."))
            FuzzSupport::fail ("an accepted version holds more than digits and dots");
    }

    if (OnlineFetch::isHelpLink (answer))
    {
        for (const char c : answer)
            if (c <= ' ' || c >= 0x7f || c == '"' || c == '$' || c == '`' || c == '\\' || c == '\'')
                FuzzSupport::fail ("an accepted link holds a character it must not");
        const juce::String link (answer.data(), answer.size());
        const auto afterScheme = answer.substr (8);
        const auto host = afterScheme.substr (0, afterScheme.find_first_of ("/?#"));
        const juce::URL url (link);
        if (! link.startsWith ("https://") || url.getDomain() != juce::String (host.data(), host.size()))
            FuzzSupport::fail ("an accepted link names another host to the framework");
    }
    return 0;
}
