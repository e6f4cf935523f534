#pragma once

#include "plugin/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <initializer_list>
#include <optional>
#include <string>

/** Sets the whole C locale of the process to name for the lifetime of the object, as a host does that calls
    setlocale (LC_ALL, "") under a user's language, and restores the earlier locale after. The locales come from the
    build tree (VELTRANE_TEST_LOCALES, compiled by the build: "de_DE.UTF-8" writes numbers with a comma,
    "tr_TR.UTF-8" cases i and I its own way, "en_US.UTF-8" cases letters beyond ASCII as the C locale does not), so
    the machine needs none installed. Check isSet() first. */
class ScopedLocale
{
public:
    explicit ScopedLocale (const char* name) : previous (std::setlocale (LC_ALL, nullptr))
    {
        path.emplace ("LOCPATH", VELTRANE_TEST_LOCALES);
        set = std::setlocale (LC_ALL, name) != nullptr;
    }

    ~ScopedLocale()
    {
        // The earlier locale is looked up where it was found: the program's own search path.
        path.reset();
        std::setlocale (LC_ALL, previous.c_str());
    }

    ScopedLocale (const ScopedLocale&) = delete;
    ScopedLocale& operator= (const ScopedLocale&) = delete;

    bool isSet() const { return set; }

    /** Runs body under each locale named in turn, with the locale's name in every failure; a locale that cannot be
        set fails the test. */
    template <typename Body> static void forEach (std::initializer_list<const char*> names, Body&& body)
    {
        for (const char* name : names)
        {
            SCOPED_TRACE (name);
            const ScopedLocale locale (name);
            EXPECT_TRUE (locale.isSet());
            if (locale.isSet())
                body();
        }
    }

private:
    std::string previous;
    std::optional<ScopedEnvironment> path;
    bool set = false;
};
