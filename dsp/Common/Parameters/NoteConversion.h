#pragma once

#include "../Math/SignalProcessing.h"

#include <cmath>

/** Hertz and MIDI note numbers (12 per octave, 69 at 440 Hz), as scalars and in place over blocks. */
namespace NoteConversion
{
constexpr float noteToHertzScale = 8.175799f;
constexpr float noteToHertzExponent = 0.057762265f;
constexpr float hertzToNoteScale = 17.31234f;
constexpr float hertzToNoteFactor = 0.1223122f;
/** The note number given to frequencies that have none (0 and below). */
constexpr float noNote = -1500.0f;

inline float note (float hertz) noexcept
{
    return hertz > 0.0f ? hertzToNoteScale * std::log (hertzToNoteFactor * hertz) : noNote;
}

inline float hertz (float noteNumber) noexcept
{
    return noteToHertzScale * std::exp (noteToHertzExponent * noteNumber);
}

inline void notesToHertz (float* buffer, unsigned long count)
{
    SignalProcessing::exp_scaled (buffer, noteToHertzExponent, noteToHertzScale, buffer, count);
}

inline void hertzToNotes (float* buffer, unsigned long count)
{
    SignalProcessing::log_scaled (buffer, hertzToNoteFactor, hertzToNoteScale, buffer, count);
}
} // namespace NoteConversion
