#pragma once

#include "Processors/OnlineFetch.h"
#include "WaitFor.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/** Timeouts for a fetch from the servers below that no test reaches: a request ends because it was answered,
    refused or cancelled, never because the machine was slow, and one that only a cancel can end proves the cancel
    by ending at all. */
inline constexpr OnlineFetch::Timeouts timeoutsNoTestReaches{10 * WaitFor::watchdogMs, 10 * WaitFor::watchdogMs};

/** A tiny HTTP server on 127.0.0.1 for tests of the online fetch: it answers each path with a fixed status and
    body, or, in silent mode, accepts connections and never answers, holding them until it is destroyed. It serves
    at most maxConnections, and stops by itself after lifetimeMs, so a failing test can never leave it running:
    a backstop longer than all the waits of a test, which no passing test reaches. */
class LocalHttpServer
{
public:
    struct Answer
    {
        int status = 200;
        std::string body;
    };

    static constexpr int maxConnections = 16;
    static constexpr int lifetimeMs = 4 * WaitFor::watchdogMs;

    /** answers by path (without the query); silent: accept and hold every connection without a reply. */
    explicit LocalHttpServer (std::map<std::string, Answer> pathAnswers, bool silent = false)
        : answers (std::move (pathAnswers)), holdSilently (silent)
    {
        if (listener.createListener (0, "127.0.0.1"))
            worker = std::thread ([this] { run(); });
    }

    ~LocalHttpServer()
    {
        stop = true;
        if (worker.joinable())
            worker.join();
    }

    /** Stops serving and closes every connection it holds, which ends a request waiting for an answer. Any
        thread. */
    void hangUp() { stop = true; }

    /** The base address of the server, e.g. http://127.0.0.1:40123. */
    juce::String address() const { return "http://127.0.0.1:" + juce::String (listener.getBoundPort()); }

    /** The request targets received so far (path and query). */
    std::vector<std::string> requests()
    {
        const std::lock_guard<std::mutex> lock (requestLock);
        return received;
    }

private:
    void run()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (lifetimeMs);
        const auto alive = [this, end] { return ! stop && std::chrono::steady_clock::now() < end; };
        std::vector<std::unique_ptr<juce::StreamingSocket>> held;
        int served = 0;
        while (alive() && served < maxConnections)
        {
            if (listener.waitUntilReady (true, 50) != 1)
                continue;
            std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
            if (connection == nullptr)
                continue;
            ++served;
            const auto target = readRequestTarget (*connection);
            if (holdSilently)
                held.push_back (std::move (connection));
            else if (! target.empty())
                answer (*connection, target);
        }
        while (alive())
            juce::Thread::sleep (20);
    }

    /** Reads the request head and records its target; empty when the client closed the connection before a
        complete head, or the server stops. However late the head comes, it is waited for. */
    std::string readRequestTarget (juce::StreamingSocket& connection)
    {
        std::string request;
        char buffer[512];
        while (request.find ("\r\n\r\n") == std::string::npos && request.size() < 8192)
        {
            const int ready = connection.waitUntilReady (true, 50);
            if (ready < 0 || stop)
                return {};
            if (ready == 0)
                continue;
            const int n = connection.read (buffer, static_cast<int> (sizeof (buffer)), false);
            if (n <= 0)
                return {};
            request.append (buffer, static_cast<std::size_t> (n));
        }

        const auto firstSpace = request.find (' ');
        const auto secondSpace = request.find (' ', firstSpace + 1);
        const auto target = request.substr (firstSpace + 1, secondSpace - firstSpace - 1);
        {
            const std::lock_guard<std::mutex> lock (requestLock);
            received.push_back (target);
        }
        return target;
    }

    void answer (juce::StreamingSocket& connection, const std::string& target)
    {
        const auto path = target.substr (0, target.find ('?'));
        const auto found = answers.find (path);
        const Answer reply = found != answers.end() ? found->second : Answer{404, "not found"};
        const std::string head = "HTTP/1.1 " + std::to_string (reply.status) + " X\r\nContent-Type: text/plain\r\n" +
                                 "Content-Length: " + std::to_string (reply.body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        const std::string whole = head + reply.body;
        connection.write (whole.data(), static_cast<int> (whole.size()));
        connection.close();
    }

    const std::map<std::string, Answer> answers;
    const bool holdSilently;
    juce::StreamingSocket listener;
    std::atomic<bool> stop{false};
    std::mutex requestLock;
    std::vector<std::string> received;
    std::thread worker;
};
