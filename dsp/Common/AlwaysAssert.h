#pragma once

#include <cstdio>
#include <cstdlib>

/** Reports a broken programming contract (the condition, the message and the source file) and aborts. */
[[noreturn]] inline void alwaysAssertFailed (const char* condition, const char* message, const char* file, int line)
{
    std::fprintf (stderr, "Assertion failed: %s\n%s\n%s:%d\n", condition, message, file, line);
    std::fflush (stderr);
    std::abort();
}

/** An assertion that stays active in release builds, for contracts whose breach would corrupt state later. */
#define ALWAYS_ASSERT(condition, message)                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        if (! (condition))                                                                                             \
            alwaysAssertFailed (#condition, (message), __FILE__, __LINE__);                                            \
    } while (false)
