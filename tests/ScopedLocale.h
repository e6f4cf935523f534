#pragma once

#include "plugin/ScopedEnvironment.h"

#include <clocale>
#include <string>

/** Sets the whole C locale of the process to name for the lifetime of the object, as a host does that calls
    setlocale (LC_ALL, "") under a user's language, and restores the earlier locale after. The locales come from the
    build tree (VELTRANE_TEST_LOCALES, compiled by the build: "de_DE.UTF-8" writes numbers with a comma,
    "tr_TR.UTF-8" cases i and I its own way), so the machine needs none installed. Check isSet() first. */
class ScopedLocale
{
public:
    explicit ScopedLocale (const char* name)
        : previous (std::setlocale (LC_ALL, nullptr)), set (std::setlocale (LC_ALL, name) != nullptr)
    {
    }

    ~ScopedLocale() { std::setlocale (LC_ALL, previous.c_str()); }

    ScopedLocale (const ScopedLocale&) = delete;
    ScopedLocale& operator= (const ScopedLocale&) = delete;

    bool isSet() const { return set; }

private:
    // Declared first: the locales are looked up there while the object is made.
    ScopedEnvironment path{"LOCPATH", VELTRANE_TEST_LOCALES};
    std::string previous;
    bool set;
};
