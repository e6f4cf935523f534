#pragma once

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

/** The main of a benchmark that creates plug-in instances: JUCE set up for the run, and the maker's service
    pointed at a port where nothing listens, since every instance asks it for the latest version. */
inline int runOfflineBenchmarks (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::setenv ("VELTRANE_SERVICE_URL", "http://127.0.0.1:9", 0);
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
