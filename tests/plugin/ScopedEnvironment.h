#pragma once

#include <cstdlib>
#include <optional>
#include <string>

/** Sets an environment variable for the lifetime of the object and restores the earlier value after. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (std::string variableName, const std::string& value) : name (std::move (variableName))
    {
        if (const char* old = std::getenv (name.c_str()))
            previous = old;
        ::setenv (name.c_str(), value.c_str(), 1);
    }

    ~ScopedEnvironment()
    {
        if (previous)
            ::setenv (name.c_str(), previous->c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};
