#pragma once

#include "Note.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

/** The notes that sound, in the order they were added, with the sustain pedal's hold.

    Audio thread only. Room for one note per MIDI note number is reserved at construction, so notes arriving as
    MIDI (each number replaces its earlier note at the same offset) never allocate.
*/
class NotesState
{
public:
    NotesState();
    virtual ~NotesState() = default;

    /** Clears the changed flag once the owner has reacted to the changes. */
    virtual void notesProcessed();

    /** Replaces any note of the same number at the same offset; offset is clamped to 0..8192. */
    void addNote (unsigned note, unsigned velocity, unsigned channel, std::int64_t offset);
    /** Removes every note of that number, or, while the pedal holds them and not forced, marks them released. */
    void removeNote (unsigned note, bool force);
    void removeAll();
    /** Lifting the pedal removes the released notes. */
    void setSustainState (bool on);
    /** A copy of the channel's notes. Allocates. */
    std::vector<Note> notesForChannel (unsigned channel) const;
    bool hasNotesOnChannel (unsigned channel) const;

    /** x bent by amount c (0 leaves it): -1, 0 and 1 stay fixed, positive and negative c bend toward either side. */
    static float bend (float x, float c) noexcept;

    /** The number and channel of the note whose removal emptied the list. */
    std::uint32_t lastNoteNumber = 60;
    std::uint32_t lastChannel = 0;
    bool sustainOn = false;
    const float* keyTrackCurve = nullptr;
    const float* valueCurve = nullptr;
    std::function<float (int noteCount)> noteValueFunction;
    std::vector<Note> notes;
    /** The numbers of the keys that are down, ascending and unique. */
    std::vector<unsigned> activeNotes;
    bool changed = false;

private:
    static constexpr std::size_t reservedNotes = 128;
    static constexpr std::int64_t maxOffset = 8192;
    /** Note ages, shared by every notes state. */
    static std::atomic<std::int64_t> orderCounter;

    void activate (unsigned note);
    void deactivate (unsigned note);
};
