#pragma once

// Waiting on events that arrive through the JUCE message loop: timers, async updates, posted callbacks.
#include "WaitFor.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace WaitFor
{
/** Runs the message loop (timers fire, posted messages are delivered) until condition holds; false only if the
    watchdog ran out first. */
inline bool messagesUntil (const std::function<bool()>& holds, int limitMs = watchdogMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs);
    auto* messages = juce::MessageManager::getInstance();
    while (! holds())
    {
        if (std::chrono::steady_clock::now() > end)
            return holds();
        messages->runDispatchLoopUntil (2);
    }
    return true;
}

/** Delivers every message posted before this call and returns once they have run: the queue is first in, first
    out, so a message of our own posted now arrives after all of them. Timers not yet due are not waited for. */
inline bool postedMessages()
{
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered] { delivered->store (true); });
    return messagesUntil ([&delivered] { return delivered->load(); });
}
} // namespace WaitFor
