#pragma once

#include "TestMouseClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A mouse event at a position in component with the buttons of mods, for calling a handler directly where no
    window can deliver it (a component without area); stamped by the test program's mouse clock. */
inline juce::MouseEvent directMouseEvent (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
{
    const juce::Time now (nextMouseEventTime (20));
    return {juce::Desktop::getInstance().getMainMouseSource(),
            at,
            mods,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &component,
            &component,
            now,
            at,
            now,
            1,
            false};
}
