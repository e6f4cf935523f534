#pragma once

#include <juce_core/juce_core.h>

namespace MusicUtils
{
/** The note's name and octave, MIDI style: C4 for 60, A4 for 69, C-1 for 0; any int, negative ones included. */
juce::String noteNumberToNoteName (int noteNumber);
} // namespace MusicUtils
