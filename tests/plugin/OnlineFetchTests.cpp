#include "LocalHttpServer.h"
#include "ScopedEnvironment.h"
#include "Processors/OnlineFetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST (OnlineFetch, AVersionIsAcceptedOnlyAsThreeGroupsOfDigits)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    for (const auto& c : {Case{"1.3.0", true}, Case{"10.0.123", true}, Case{"999999999.0.0", true}, Case{"1.3", false},
                          Case{"1.3.0.1", false}, Case{"v1.3.0", false}, Case{"1..0", false}, Case{"1.3.", false},
                          Case{".1.3", false}, Case{"1.3.0 ", false}, Case{"-1.3.0", false}, Case{"1.3.0;open", false},
                          Case{"1234567890.0.0", false}, Case{"", false}, Case{"\xd9\xa1.3.0", false},
                          Case{"\xc3", false}, Case{"1.3.0\xc3", false}, Case{"1.3.\xb0", false}})
        EXPECT_EQ (OnlineFetch::isVersionText (c.text), c.accepted) << c.text;
}

TEST (OnlineFetch, AHelpLinkIsAcceptedOnlyAsAnHttpsAddress)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    for (const auto& c : {Case{"https://torvik.example/help/veltrane", true},
                          Case{"https://torvik.example/help?topic=a&b=c#x", true},
                          Case{"https://torvik.example", true},
                          Case{"http://torvik.example/help", false},
                          Case{"HTTPS://torvik.example", false},
                          Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false},
                          Case{"/usr/bin/xterm", false},
                          Case{"https://", false},
                          Case{"https:///path", false},
                          Case{"https://torvik.example/a b", false},
                          Case{"https://torvik.example/\"x\"", false},
                          Case{"https://torvik.example/\nhttps://other", false},
                          Case{"https://user@evil.example", false},
                          Case{"https://t\xc3\xa9st.example", false},
                          Case{"https://#", false},
                          Case{"https://?x", false},
                          Case{"https://a.example\xaf@b.example/", false},
                          Case{"https://a.example/\xaf", false},
                          Case{"https://a.example:443/", false},
                          Case{"https://-a.example", false},
                          Case{"https://a-.example", false},
                          Case{"https://a..example", false},
                          Case{"https://.a.example", false},
                          Case{"https://a.example./", false},
                          Case{"https://a_b.example", false},
                          Case{"https://a.example/$(reboot)", false},
                          Case{"https://a.example/`reboot`", false},
                          Case{"https://a.example/x\\y", false},
                          Case{"https://a.example/'x'", false},
                          Case{"https://a.example/%zz", false},
                          Case{"https://a.example/%4", false},
                          Case{"https://a.example/%41-b_c.d~e/f(1)*!;,:@", true},
                          Case{"https://a.example#top", true},
                          Case{"https://a.example?x=1", true},
                          Case{"https://EXAMPLE-1.example/", true}})
        EXPECT_EQ (OnlineFetch::isHelpLink (c.text), c.accepted) << c.text;

    EXPECT_FALSE (OnlineFetch::isHelpLink ("https://torvik.example/" + std::string (300, 'a')));
    EXPECT_FALSE (OnlineFetch::isHelpLink ("https://" + std::string (254, 'a')));
}

TEST (OnlineFetch, BothRequestsCarryTheProductIdentifierAndKeepWellFormedAnswers)
{
    LocalHttpServer server (
        {{"/latest-version", {200, "1.4.2\r\n"}}, {"/help-link", {200, "https://torvik.example/help/veltrane\n"}}});
    ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());

    OnlineFetch fetch ("trvkveltrane");
    EXPECT_EQ (fetch.fetchLatestVersion(), "1.4.2");
    EXPECT_EQ (fetch.fetchHelpLink(), "https://torvik.example/help/veltrane");

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0], "/latest-version?product=trvkveltrane");
    EXPECT_EQ (requests[1], "/help-link?product=trvkveltrane");
}

TEST (OnlineFetch, MalformedOversizedOrFailedAnswersGiveEmptyTexts)
{
    struct Case
    {
        const char* name;
        LocalHttpServer::Answer version;
        LocalHttpServer::Answer help;
    };
    // Well-formed once trimmed, so only the size cap refuses them.
    const std::string oversizedVersion = "1.4.0" + std::string (300, ' ');
    const std::string oversizedLink = "https://torvik.example/help" + std::string (300, ' ');
    const Case cases[] = {
        {"not found", {404, "1.4.0"}, {404, "https://torvik.example/help"}},
        {"server error", {500, "1.4.0"}, {500, "https://torvik.example/help"}},
        {"oversized", {200, oversizedVersion}, {200, oversizedLink}},
        {"command-like", {200, "1.4.0 && rm -rf ~"}, {200, "file:///bin/sh"}},
        {"empty", {200, ""}, {200, ""}},
        {"html page", {200, "<html><body>1.4.0</body></html>"}, {200, "<a href=\"https://x.example\">help</a>"}},
    };
    for (const auto& c : cases)
    {
        LocalHttpServer server ({{"/latest-version", c.version}, {"/help-link", c.help}});
        ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
        OnlineFetch fetch ("trvkveltrane");
        EXPECT_EQ (fetch.fetchLatestVersion(), "") << c.name;
        EXPECT_EQ (fetch.fetchHelpLink(), "") << c.name;
    }
}

TEST (OnlineFetch, AnUnreachableServiceGivesEmptyTexts)
{
    int closedPort;
    {
        juce::StreamingSocket probe;
        ASSERT_TRUE (probe.createListener (0, "127.0.0.1"));
        closedPort = probe.getBoundPort();
    }
    ScopedEnvironment service ("VELTRANE_SERVICE_URL", "http://127.0.0.1:" + std::to_string (closedPort));
    OnlineFetch fetch ("trvkveltrane");
    EXPECT_EQ (fetch.fetchLatestVersion(), "");
    EXPECT_EQ (fetch.fetchHelpLink(), "");
}

TEST (OnlineFetch, AServerThatNeverAnswersIsGivenUpWithinTheTimeouts)
{
    LocalHttpServer server ({}, true);
    ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
    // Short timeouts, so the test does not sit out the real ones (the network layer counts in whole seconds).
    constexpr int connectionTimeoutMs = 500;
    constexpr int totalTimeoutMs = 1000;
    OnlineFetch fetch ("trvkveltrane", connectionTimeoutMs, totalTimeoutMs);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ (fetch.fetchLatestVersion(), "");
    // The stream gives up after the connection timeout without data; allow a second of scheduling slack.
    EXPECT_LT (secondsSince (start), (connectionTimeoutMs + totalTimeoutMs) / 1000.0 + 1.0);
}

TEST (OnlineFetch, CancelStopsARequestInFlightAndEveryLaterOne)
{
    LocalHttpServer server ({}, true);
    ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
    OnlineFetch fetch ("trvkveltrane");

    juce::String version = "unset";
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread request ([&] { version = fetch.fetchLatestVersion(); });
    for (int i = 0; i < 400 && server.requests().empty(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    ASSERT_EQ (server.requests().size(), 1u);
    cancelledAt = std::chrono::steady_clock::now();
    fetch.cancel();
    request.join();

    EXPECT_EQ (version, "");
    EXPECT_LT (secondsSince (cancelledAt), OnlineFetch::connectionTimeoutMs / 1000.0);
    EXPECT_EQ (fetch.fetchHelpLink(), "");
    EXPECT_EQ (server.requests().size(), 1u);
}
