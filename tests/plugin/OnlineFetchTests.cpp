#include "LocalHttpServer.h"
#include "ScopedEnvironment.h"
#include "WaitFor.h"
#include "Processors/OnlineFetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
/** A fetch whose timeouts no test reaches: what it gives depends on the answers alone, however slow the machine. */
OnlineFetch patientFetch()
{
    return OnlineFetch ("trvkveltrane", timeoutsNoTestReaches.connectionMs, timeoutsNoTestReaches.totalMs);
}

/** A request made on a thread of its own, so that the test can wait for it to end, or act while it waits. Should
    the watchdog run out, or the test stop early, the server hangs up, which ends a request waiting for it: the
    thread is always joined. */
class RequestThread
{
public:
    RequestThread (LocalHttpServer& serverAsked, std::function<juce::String()> request)
        : server (serverAsked), worker ([this, request = std::move (request)]
                                        {
                                            answer = request();
                                            ended = true;
                                        })
    {
    }

    ~RequestThread() { join(); }

    bool hasEnded() const { return ended.load(); }

    /** Waits for the request to end, and gives whether it ended before the watchdog ran out. */
    bool endsWithoutHelp()
    {
        const bool endedAlone = WaitFor::condition ([this] { return hasEnded(); });
        join();
        return endedAlone;
    }

    /** What the request gave; read once it has ended. */
    juce::String answer = "unset";

private:
    void join()
    {
        if (! worker.joinable())
            return;
        if (! hasEnded())
            server.hangUp();
        worker.join();
    }

    LocalHttpServer& server;
    std::atomic<bool> ended{false};
    std::thread worker;
};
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

    auto fetch = patientFetch();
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
        auto fetch = patientFetch();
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
    auto fetch = patientFetch();
    EXPECT_EQ (fetch.fetchLatestVersion(), "");
    EXPECT_EQ (fetch.fetchHelpLink(), "");
}

TEST (OnlineFetch, AServerThatNeverAnswersIsGivenUpWithinTheTimeouts)
{
    // The server holds the connection without a word for as long as it lives, so only the fetch's own timeouts can
    // end the request. Short ones, so the test does not sit out the real ones (the network layer counts in whole
    // seconds); how soon they fire is the network layer's business, that they fire is the fetch's.
    LocalHttpServer server ({}, true);
    ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
    OnlineFetch fetch ("trvkveltrane", 500, 1000);

    RequestThread request (server, [&fetch] { return fetch.fetchLatestVersion(); });
    EXPECT_TRUE (request.endsWithoutHelp()) << "the request still waited for the server";
    EXPECT_EQ (request.answer, "");
    EXPECT_TRUE (WaitFor::condition ([&] { return ! server.requests().empty(); }))
        << "the request reached the server, which never answered";
}

TEST (OnlineFetch, CancelStopsARequestInFlightAndEveryLaterOne)
{
    // Timeouts no test reaches, and a server that never answers while it lives: a request ends only if the cancel
    // ends it (or keeps it from leaving), so its ending at all is the proof.
    LocalHttpServer server ({}, true);
    ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
    auto fetch = patientFetch();

    {
        RequestThread request (server, [&fetch] { return fetch.fetchLatestVersion(); });
        ASSERT_TRUE (WaitFor::condition ([&] { return ! server.requests().empty(); })) << "the request never arrived";
        EXPECT_FALSE (request.hasEnded()) << "nothing but the cancel can end the request";
        fetch.cancel();
        EXPECT_TRUE (request.endsWithoutHelp()) << "the cancel did not stop the request in flight";
        EXPECT_EQ (request.answer, "");
    }

    RequestThread later (server, [&fetch] { return fetch.fetchHelpLink(); });
    EXPECT_TRUE (later.endsWithoutHelp()) << "a request after the cancel waited for the server";
    EXPECT_EQ (later.answer, "");
    EXPECT_EQ (server.requests().size(), 1u) << "a request after the cancel never leaves";
}
