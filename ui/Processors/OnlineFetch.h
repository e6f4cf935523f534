#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

/** Reads the two short texts the maker's web service offers for a product: the latest released version and a
    help link. Each request is a GET with one query value (the product identifier), no redirects, a connection
    timeout and a total deadline, and an answer larger than maxAnswerBytes is refused as a whole; an answer is
    only kept when it has the expected form, so nothing the service sends is ever run or opened as it stands.

    Threads: fetchLatestVersion and fetchHelpLink block and run on a background thread (one request at a time);
    cancel may be called from any other thread and makes the running and every later request return empty.
*/
class OnlineFetch
{
public:
    static constexpr int maxAnswerBytes = 256;
    static constexpr int connectionTimeoutMs = 3000;
    static constexpr int totalTimeoutMs = 5000;

    /** How long a request may wait for the connection and for data, and how long it may take in all (see
        PluginProcessor, whose fetch takes them). */
    struct Timeouts
    {
        int connectionMs;
        int totalMs;
    };
    static constexpr Timeouts defaultTimeouts{connectionTimeoutMs, totalTimeoutMs};

    explicit OnlineFetch (juce::String productIdentifier);
    /** With other timeouts than the defaults: the tests wait out short ones, and give a request that only a cancel
        may end timeouts longer than any test. */
    OnlineFetch (juce::String productIdentifier, int connectionTimeoutMilliseconds, int totalTimeoutMilliseconds);

    /** The latest version as digits.digits.digits, or empty. Blocks; allocates. */
    juce::String fetchLatestVersion();
    /** The help page as an https address, or empty. Blocks; allocates. */
    juce::String fetchHelpLink();
    /** Stops the running request, and every later one, within about a second. Any thread. */
    void cancel();

    /** The service's base address: the environment variable VELTRANE_SERVICE_URL when set, else the address the
        build was configured with. */
    static juce::String serviceAddress();
    /** The address of one page of the service, with the product identifier as its query value. */
    static juce::URL pageAddress (const juce::String& base, const juce::String& page,
                                  const juce::String& productIdentifier);
    /** Whether an answer's bytes are three dot-separated groups of 1 to 9 digits (see OnlineText). */
    static bool isVersionText (std::string_view bytes);
    /** Whether an answer's bytes are a strict https address of a plain host (see OnlineText). */
    static bool isHelpLink (std::string_view bytes);

private:
    /** The bytes of a 200 answer, at most maxAnswerBytes long and trimmed of surrounding white space, or empty.
        They become a string only once checked. */
    std::string readPage (const juce::String& page);

    const juce::String product;
    const int connectionMs;
    const int totalMs;
    std::mutex streamLock;
    juce::WebInputStream* activeStream = nullptr;
    std::atomic<bool> cancelled{false};
};
