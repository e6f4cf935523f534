#include "OnlineFetch.h"

#include <cstdlib>

#ifndef VELTRANE_SERVICE_URL
#define VELTRANE_SERVICE_URL ""
#endif

namespace
{
const char* const versionPage = "latest-version";
const char* const helpPage = "help-link";
const char* const productKey = "product";

bool isAsciiDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}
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
    return isVersionText (text) ? text : juce::String();
}

juce::String OnlineFetch::fetchHelpLink()
{
    const auto text = readPage (helpPage);
    return isHelpLink (text) ? text : juce::String();
}

void OnlineFetch::cancel()
{
    const std::lock_guard<std::mutex> lock (streamLock);
    cancelled = true;
    if (activeStream != nullptr)
        activeStream->cancel();
}

juce::String OnlineFetch::serviceAddress()
{
    if (const char* fromEnvironment = std::getenv ("VELTRANE_SERVICE_URL"))
        return juce::String::fromUTF8 (fromEnvironment);
    return VELTRANE_SERVICE_URL;
}

juce::URL OnlineFetch::pageAddress (const juce::String& base, const juce::String& page,
                                    const juce::String& productIdentifier)
{
    auto address = base.trimCharactersAtEnd ("/") + "/" + page;
    return juce::URL (address).withParameter (productKey, productIdentifier);
}

bool OnlineFetch::isVersionText (const juce::String& text)
{
    int groups = 1;
    int digits = 0;
    for (auto c : text)
    {
        if (isAsciiDigit (c))
        {
            if (++digits > 9)
                return false;
        }
        else if (c == '.' && digits > 0 && groups < 3)
        {
            ++groups;
            digits = 0;
        }
        else
        {
            return false;
        }
    }
    return groups == 3 && digits > 0;
}

bool OnlineFetch::isHelpLink (const juce::String& text)
{
    if (! text.startsWith ("https://") || text.length() > maxAnswerBytes)
        return false;
    for (auto c : text)
        if (c <= ' ' || c >= 0x7f || juce::String ("\"'<>\\`{}|^").containsChar (c))
            return false;
    const auto host = text.fromFirstOccurrenceOf ("https://", false, false).upToFirstOccurrenceOf ("/", false, false);
    return host.isNotEmpty() && ! host.startsWithChar ('.') && ! host.containsChar ('@');
}

juce::String OnlineFetch::readPage (const juce::String& page)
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
        ok = body.getSize() <= static_cast<size_t> (maxAnswerBytes) && juce::Time::getMillisecondCounter() < deadline;
    }

    {
        const std::lock_guard<std::mutex> lock (streamLock);
        activeStream = nullptr;
        ok = ok && ! cancelled;
    }
    return ok ? body.toString().trim() : juce::String();
}
