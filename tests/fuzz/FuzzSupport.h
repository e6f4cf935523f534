#pragma once

// The fuzz targets' processor: made once for a run, with the framework initialised on the fuzzing thread (which
// thereby is the message thread), for the targets whose input only a processor reads.

#include "FuzzBasics.h"

#include "product/Processor/VeltraneProcessor.h"

#include <juce_events/juce_events.h>

namespace FuzzSupport
{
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
} // namespace FuzzSupport
