/*
 * Reads two short answers from a web service whose base address comes from an environment variable
 * or the build. readPage registers its stream under streamLock so cancel can stop it, reads in
 * 64-byte chunks under a size cap and a deadline, and then unregisters it. The cancelled flag is
 * never reset. Callers keep an answer only if it passes the form check.
 */
#include "OnlineFetch.h"

#include "Input/OnlineText.h"
#include "Input/Utf8Text.h"

#include <cstdlib>

#ifndef VELTRANE_SERVICE_URL
#define VELTRANE_SERVICE_URL ""
#endif

namespace
{
const char* const versionPage = "latest-version";
const char* const helpPage = "help-link";
const char* const productKey = "product";
} // namespace

OnlineFetch::OnlineFetch (juce::String productIdentifier)
    : OnlineFetch (std::move (productIdentifier), connectionTimeoutMs, totalTimeoutMs)
{
}

OnlineFetch::OnlineFetch (juce::String productIdentifier, int connectionTimeoutMilliseconds,
                          int totalTimeoutMilliseconds)
    : product (std::move (productIdentifier)), connectionMs (connectionTimeoutMilliseconds),
      totalMs (totalTimeoutMilliseconds)
{
}

juce::String OnlineFetch::fetchLatestVersion()
{
    const auto text = readPage (versionPage);
    // A failed, cancelled or empty read also yields empty here, because empty bytes fail the
    // version check.
    return isVersionText (text) ? juce::String (text.data(), text.size()) : juce::String();
}

juce::String OnlineFetch::fetchHelpLink()
{
    const auto text = readPage (helpPage);
    return isHelpLink (text) ? juce::String (text.data(), text.size()) : juce::String();
}

void OnlineFetch::cancel()
{
    // Pairs with readPage's locked registration: either readPage sees the flag before it starts,
    // or cancel finds its stream and stops it.
    const std::lock_guard<std::mutex> lock (streamLock);
    cancelled = true;
    if (activeStream != nullptr)
        activeStream->cancel();
}

juce::String OnlineFetch::serviceAddress()
{
    if (const char* fromEnvironment = std::getenv ("VELTRANE_SERVICE_URL"))
        return Utf8Text::toString (fromEnvironment).value_or (juce::String());
    return VELTRANE_SERVICE_URL;
}

juce::URL OnlineFetch::pageAddress (const juce::String& base, const juce::String& page,
                                    const juce::String& productIdentifier)
{
    // Trailing slashes are trimmed, so a base ending in one or more slashes still gives exactly
    // one slash before the page.
    auto address = base.trimCharactersAtEnd ("/") + "/" + page;
    return juce::URL (address).withParameter (productKey, productIdentifier);
}

bool OnlineFetch::isVersionText (std::string_view bytes)
{
    return OnlineText::isVersionText (bytes);
}

bool OnlineFetch::isHelpLink (std::string_view bytes)
{
    // Public and static, so it checks the length itself instead of relying on readPage's cap.
    return bytes.size() <= static_cast<std::size_t> (maxAnswerBytes) && OnlineText::isHelpLink (bytes);
}

std::string OnlineFetch::readPage (const juce::String& page)
{
    const auto base = serviceAddress();
    if (base.isEmpty())
        return {};

    juce::WebInputStream stream (pageAddress (base, page, product), false);
    stream.withConnectionTimeout (connectionMs).withNumRedirectsToFollow (0);
    {
        const std::lock_guard<std::mutex> lock (streamLock);
        if (cancelled)
            return {};
        activeStream = &stream;
    }

    // Checked only after each chunk arrives, so a read that stalls is bounded by the stream's own
    // timeout.
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (totalMs);
    juce::MemoryBlock body;
    bool ok = stream.connect (nullptr) && stream.getStatusCode() == 200;
    char chunk[64];
    while (ok && ! stream.isExhausted())
    {
        const int n = stream.read (chunk, static_cast<int> (sizeof (chunk)));
        if (n <= 0)
            break;
        body.append (chunk, static_cast<size_t> (n));
        // The 257th byte makes ok false, so an oversized answer is refused as a whole rather than
        // cut short.
        ok = body.getSize() <= static_cast<size_t> (maxAnswerBytes) && juce::Time::getMillisecondCounter() < deadline;
    }

    {
        const std::lock_guard<std::mutex> lock (streamLock);
        activeStream = nullptr;
        // A cancel that arrives during the read discards even a complete answer.
        ok = ok && ! cancelled;
    }
    if (! ok)
        return {};
    return std::string (OnlineText::trimmed ({static_cast<const char*> (body.getData()), body.getSize()}));
}
