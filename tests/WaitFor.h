#pragma once

// Waiting on events in tests. A test waits until what it needs has happened, never for a guessed duration: the
// watchdog below is only there so that a hung program fails instead of hanging, and no machine that still runs the
// program reaches it, however slow or busy it is.
#include <chrono>
#include <functional>
#include <thread>

namespace WaitFor
{
/** How long a wait goes on before it reports that the event never came: far longer than any event takes on the
    slowest build (sanitizers) on a loaded machine. */
constexpr int watchdogMs = 120000;

/** Waits on this thread until condition holds (made so by another thread); false only if the watchdog ran out. */
inline bool condition (const std::function<bool()>& holds, int limitMs = watchdogMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs);
    while (! holds())
    {
        if (std::chrono::steady_clock::now() > end)
            return holds();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}
} // namespace WaitFor
