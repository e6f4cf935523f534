#include "LocalHttpServer.h"
#include "ProcessorTestSupport.h"
#include "TestEffectProcessor.h"
#include "WaitFor.h"

#include <atomic>
#include <thread>

TEST_F (ProcessorTest, TheOnlineTextsReachTheProcessorOnlyWhenWellFormed)
{
    // The link is fetched after the version, so once the link has arrived the version is settled too. (A malformed
    // link is refused by the fetch itself, see OnlineFetch.)
    struct Case
    {
        const char* version;
        const char* expectedVersion;
    };
    const char* const link = "https://torvik.example/help";
    for (const auto& c : {Case{"1.4.0", "1.4.0"}, Case{"<script>", ""}})
    {
        LocalHttpServer server ({{"/latest-version", {200, c.version}}, {"/help-link", {200, link}}});
        ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
        TestEffectProcessor processor (timeoutsNoTestReaches);
        ASSERT_TRUE (WaitFor::condition ([&] { return processor.getNoticeLink() == link; })) << c.version;

        EXPECT_EQ (processor.getLatestVersion(), c.expectedVersion);
        EXPECT_EQ (server.requests()[0], "/latest-version?product=testproduct");
    }
}

TEST_F (ProcessorTest, ClosingAnInstanceDoesNotWaitForAServiceThatNeverAnswers)
{
    // Timeouts no test reaches, and a server that never answers while it lives: closing the instance can only end
    // if it cancels the request in flight rather than waiting it out, so its ending at all is the proof.
    LocalHttpServer server ({}, true);
    ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
    auto processor = std::make_unique<TestEffectProcessor> (timeoutsNoTestReaches);
    ASSERT_TRUE (WaitFor::condition ([&] { return ! server.requests().empty(); })) << "the request never arrived";

    // Closed on the message thread, as a host closes it; should closing wait for the service, the watchdog hangs up
    // the server, which ends the request and so the closing.
    std::atomic<bool> closed{false};
    std::atomic<bool> waitedForTheService{false};
    std::thread watchdog ([&]
    {
        if (! WaitFor::condition ([&] { return closed.load(); }))
        {
            waitedForTheService = true;
            server.hangUp();
        }
    });
    processor.reset();
    closed = true;
    watchdog.join();
    EXPECT_FALSE (waitedForTheService) << "closing waited for the service";
    EXPECT_EQ (server.requests().size(), 1u) << "no request follows the cancelled one";
}
