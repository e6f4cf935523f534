#pragma once

#include <juce_core/juce_core.h>

/** The time stamp of the next synthetic mouse event, ms after the one before: one clock for every window, event
    source and directly called handler of the test program, moved on only by the events themselves. The framework
    counts double clicks and tells long presses and drags from clicks by these stamps, so the spacing it sees is the
    one a test asks for and never how long the machine took between two events (nor between making two sources). */
inline juce::int64 nextMouseEventTime (int ms)
{
    // Only its start comes from the wall clock, so that the stamps look like times of this run.
    static juce::int64 time = juce::Time::currentTimeMillis();
    return time += ms;
}
