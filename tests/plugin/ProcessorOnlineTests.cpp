#include "LocalHttpServer.h"
#include "ProcessorTestSupport.h"
#include "TestEffectProcessor.h"

#include <chrono>
#include <thread>

namespace
{
/** Waits up to a few seconds for the server to have seen count requests. */
bool waitForRequests (LocalHttpServer& server, std::size_t count)
{
    for (int i = 0; i < 600 && server.requests().size() < count; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return server.requests().size() >= count;
}
} // namespace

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
        TestEffectProcessor processor;
        for (int i = 0; i < 500 && processor.getNoticeLink() != link; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        ASSERT_EQ (processor.getNoticeLink(), link) << c.version;
        EXPECT_EQ (processor.getLatestVersion(), c.expectedVersion);
        EXPECT_EQ (server.requests()[0], "/latest-version?product=testproduct");
    }
}

TEST_F (ProcessorTest, ClosingAnInstanceDoesNotWaitForAServiceThatNeverAnswers)
{
    LocalHttpServer server ({}, true);
    ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
    auto processor = std::make_unique<TestEffectProcessor>();
    ASSERT_TRUE (waitForRequests (server, 1));

    const auto start = std::chrono::steady_clock::now();
    processor.reset();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Well inside one request's connection timeout: the fetch is cancelled, not waited out.
    EXPECT_LT (took.count(), OnlineFetch::connectionTimeoutMs / 1000.0);
    EXPECT_EQ (server.requests().size(), 1u);
}
