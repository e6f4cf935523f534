#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A mouse event at a position in component with the buttons of mods, for calling a handler directly where no
    window can deliver it (a component without area). */
inline juce::MouseEvent directMouseEvent (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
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
