#include "MusicUtils.h"

namespace MusicUtils
{
juce::String noteNumberToNoteName (int noteNumber)
{
    static const char* const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // A remainder that is never negative names notes below -240 too (n + 240 would go negative there).
    const int pitchClass = ((noteNumber % 12) + 12) % 12;
    return juce::String (names[pitchClass]) + juce::String (noteNumber / 12 - 1);
}
} // namespace MusicUtils
