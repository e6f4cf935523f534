#pragma once

// What every fuzz target shares: a private home folder for the whole run, the report of a broken property, and the
// input as bytes.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace FuzzSupport
{
/** Points HOME and the configuration folder at a fresh temporary folder, removed at exit, and the maker's
    service at a closed local port. Once, before anything asks for a user folder. */
inline void useTemporaryHome()
{
    static std::string folder;
    if (! folder.empty())
        return;
    std::string pattern = "/tmp/veltrane-fuzz-home-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
        std::abort();
    folder = pattern;
    ::setenv ("HOME", folder.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
    ::setenv ("VELTRANE_SERVICE_URL", "http://127.0.0.1:9", 1);
    std::atexit ([] { juce::File (juce::String (folder)).deleteRecursively(); });
}

/** Reports a broken property of the code under test as a crash, which libFuzzer records with its input. */
[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline std::string_view bytesOf (const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*> (data), size};
}
} // namespace FuzzSupport
