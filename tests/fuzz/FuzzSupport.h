#pragma once

// Shared set-up of the fuzz targets: a private home folder for the whole run, the framework initialised on the
// fuzzing thread (which thereby is the message thread), and one processor that every input goes through.

#include "product/Processor/VeltraneProcessor.h"

#include <juce_events/juce_events.h>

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

/** The run's processor, made on first use (with the framework initialised on the calling thread). */
inline VeltraneProcessor& processor()
{
    static VeltraneProcessor* instance = []
    {
        useTemporaryHome();
        // Kept, and reachable, for the whole run: the processor needs the message manager while it lives.
        static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused (initialiser);
        return new VeltraneProcessor();
    }();
    return *instance;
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
