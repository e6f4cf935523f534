/*
 * Keeps the sounding notes in insertion order beside a sorted list of held key numbers, and lets
 * the sustain pedal mark notes released instead of removing them. addNote and removeNote update
 * both lists and set changed, which the owner clears through notesProcessed. Lifting the pedal
 * removes the released notes one number at a time. Every new note takes its age from one counter
 * shared by all instances.
 */
#include "NotesState.h"

#include <algorithm>
#include <cmath>

std::atomic<std::int64_t> NotesState::orderCounter{0};

NotesState::NotesState()
{
    notes.reserve (reservedNotes);
    activeNotes.reserve (reservedNotes);
}

void NotesState::notesProcessed()
{
    changed = false;
}

float NotesState::bend (float x, float c) noexcept
{
    // For c = 0.5, x = 0.5 gives 0.25; for c = -0.5 it gives 0.75.
    if (c == 0.0f)
        return x;
    return (x - x * c) / (std::fabs (x) * (-2.0f * c) + c + 1.0f);
}

void NotesState::addNote (unsigned note, unsigned velocity, unsigned channel, std::int64_t offset)
{
    // Only a note of the same number and offset is replaced, so the same key at another offset is
    // kept twice.
    notes.erase (std::remove_if (notes.begin(), notes.end(),
                                 [&] (const Note& n) { return n.noteNumber == note && n.offset == offset; }),
                 notes.end());

    Note added;
    added.noteNumber = note;
    added.velocity = velocity;
    added.channel = channel;
    // Note 72 gives 0.2 before bending, 60 gives 0 and 0 gives -1.
    added.keyTrack =
        bend ((static_cast<float> (note) - 60.0f) / 60.0f, keyTrackCurve != nullptr ? *keyTrackCurve : 0.0f);
    if (noteValueFunction)
        added.noteValue =
            bend (noteValueFunction (static_cast<int> (notes.size())), valueCurve != nullptr ? *valueCurve : 0.0f);
    added.offset = std::clamp<std::int64_t> (offset, 0, maxOffset);
    added.order = orderCounter.fetch_add (1, std::memory_order_relaxed);
    notes.push_back (added);

    activate (note);
    changed = true;
}

void NotesState::removeNote (unsigned note, bool force)
{
    const bool held = ! force && sustainOn;
    // The held path returns before deactivate, so the number stays in activeNotes until the pedal
    // lifts.
    if (held)
    {
        for (auto& n : notes)
            if (n.noteNumber == note)
                n.released = true;
        return;
    }

    const bool hadNotes = ! notes.empty();
    std::uint32_t channel = 0;
    const auto kept = std::remove_if (notes.begin(), notes.end(),
                                      [&] (const Note& n)
                                      {
                                          if (n.noteNumber != note)
                                              return false;
                                          channel = n.channel;
                                          return true;
                                      });
    const bool removedAny = kept != notes.end();
    notes.erase (kept, notes.end());
    // The last number and channel are recorded only when this removal empties the list.
    if (hadNotes && removedAny && notes.empty())
    {
        lastNoteNumber = note;
        lastChannel = channel;
    }

    deactivate (note);
    changed = true;
}

void NotesState::removeAll()
{
    notes.clear();
    activeNotes.clear();
    changed = true;
    sustainOn = false;
}

void NotesState::setSustainState (bool on)
{
    sustainOn = on;
    if (on)
        return;

    // The search restarts after each removal because erase invalidates iterators; with sustainOn
    // now false, each pass removes the found note's number, so the loop ends.
    for (;;)
    {
        const auto released = std::find_if (notes.begin(), notes.end(), [] (const Note& n) { return n.released; });
        if (released == notes.end())
            break;
        removeNote (released->noteNumber, false);
    }
}

std::vector<Note> NotesState::notesForChannel (unsigned channel) const
{
    std::vector<Note> result;
    std::copy_if (notes.begin(), notes.end(), std::back_inserter (result),
                  [&] (const Note& n) { return n.channel == channel; });
    return result;
}

bool NotesState::hasNotesOnChannel (unsigned channel) const
{
    return std::any_of (notes.begin(), notes.end(), [&] (const Note& n) { return n.channel == channel; });
}

void NotesState::activate (unsigned note)
{
    const auto at = std::lower_bound (activeNotes.begin(), activeNotes.end(), note);
    if (at == activeNotes.end() || *at != note)
        activeNotes.insert (at, note);
}

void NotesState::deactivate (unsigned note)
{
    const auto at = std::lower_bound (activeNotes.begin(), activeNotes.end(), note);
    if (at != activeNotes.end() && *at == note)
        activeNotes.erase (at);
}
