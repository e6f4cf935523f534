#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

/** Sets the whole C locale of the process to name for the lifetime of the object, as a host does that calls
    setlocale (LC_ALL, "") under a user's language, and restores the earlier locale after. The locales come from the
    build tree (VELTRANE_TEST_LOCALES, compiled by the build: "de_DE.UTF-8" writes numbers with a comma,
    "tr_TR.UTF-8" cases i and I its own way), so the machine needs none installed. Check isSet() first. */
class ScopedLocale
{
public:
    explicit ScopedLocale (const char* name)
    {
        if (const char* old = std::getenv ("LOCPATH"))
            previousPath = old;
        previous = std::setlocale (LC_ALL, nullptr);
        ::setenv ("LOCPATH", VELTRANE_TEST_LOCALES, 1);
        set = std::setlocale (LC_ALL, name) != nullptr;
    }

    ~ScopedLocale()
    {
        std::setlocale (LC_ALL, previous.c_str());
        if (previousPath)
            ::setenv ("LOCPATH", previousPath->c_str(), 1);
        else
            ::unsetenv ("LOCPATH");
    }

    ScopedLocale (const ScopedLocale&) = delete;
    ScopedLocale& operator= (const ScopedLocale&) = delete;

    bool isSet() const { return set; }

private:
    std::string previous;
    std::optional<std::string> previousPath;
    bool set = false;
};
