// PhraseNoteList: the pitch commands of the phrase tools: note indices and offsets moved,
// scaled and varied at random, repeated chords varied, melodic turns smoothed, and rendered
// notes frozen into absolute ones.
#include <cmath>

#include "core/Saturate.h"
#include "core/TObjectList.h"
#include "music/notes/NoteGroupSteps.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListDraws.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr int32 kFrozenVelocity = 255;
// The moves of RandomizeNotes: scale steps 1..7, or in absolute mode semitones 1..12.
constexpr int32 kStepMoves = 7;
constexpr int32 kSemitoneMoves = 12;
// VaryRepeatedGroups draws its move in [-4, 5) and takes this one after two draws of 0.
constexpr int32 kFallbackGroupMove = -2;

int8 wrapped(int64 value)
{
    return int8(value);
}

// Removes the entry at a position drawn as the random picks of the note tools draw it, and
// returns it.
int32 takeDrawn(TArray<int32>& entries, rnd_context* random)
{
    const int32 position = PickPosition(entries.Count(), PickFraction(random));
    const int32 entry = entries[position];
    entries.RemoveAt(position);
    return entry;
}

// Upward moves first, each direction in bit order.
TArray<int32> candidateMoves(bool absolute, uint32 upMask, uint32 downMask)
{
    const int32 moves = absolute ? kSemitoneMoves : kStepMoves;
    TArray<int32> out;
    for (int32 bit = 0; bit < moves; ++bit) {
        if ((upMask & (1u << bit)) != 0)
            out.Add(bit + 1);
    }
    for (int32 bit = 0; bit < moves; ++bit) {
        if ((downMask & (1u << bit)) != 0)
            out.Add(-(bit + 1));
    }
    return out;
}

int32 groupMove()
{
    int32 move = RandomInt(-4, 5, nullptr);
    if (move == 0)
        move = RandomInt(-4, 5, nullptr);
    return move == 0 ? kFallbackGroupMove : move;
}

} // namespace

void PhraseNoteList::MoveNoteIndex(bool selectedOnly, int32 n)
{
    for (PhraseNoteEvent& event : events) {
        if (!TakesUnlockedEdit(event, selectedOnly))
            continue;
        int64 move = n;
        if (event.semi != 0) {
            event.semi = 0;
            if (n <= 0)
                move = int64(n) + 1;
        }
        event.note_index = wrapped(event.note_index + move);
    }
}

void PhraseNoteList::AddSteps(bool selectedOnly, int32 n)
{
    for (PhraseNoteEvent& event : events) {
        if (TakesUnlockedEdit(event, selectedOnly))
            event.steps = wrapped(int64(event.steps) + n);
    }
}

void PhraseNoteList::AddSemitonesToEvents(bool selectedOnly, int32 n)
{
    for (PhraseNoteEvent& event : events) {
        if (TakesUnlockedEdit(event, selectedOnly))
            event.semi = wrapped(int64(event.semi) + n);
    }
}

void PhraseNoteList::ScaleNoteIndex(bool selectedOnly, float factor, int32 centre)
{
    if (events.IsEmpty())
        return;
    const int64 about = centre == kFirstIndexCentre ? int64(events[0].note_index) : int64(centre);
    for (PhraseNoteEvent& event : events) {
        if (!TakesUnlockedEdit(event, selectedOnly))
            continue;
        // A factor that is not a number, or one that throws the index far away, saturates
        // instead of leaving the conversion undefined.
        const double scaled = std::floor(double(event.note_index - about) * double(factor) + 0.5);
        event.note_index = wrapped(int64(TruncateToInt32(scaled)) + about);
    }
}

void PhraseNoteList::RandomizeNotes(bool selectedOnly, int32 count, bool absolute, uint32 upMask, uint32 downMask,
    rnd_context* random)
{
    if (upMask == 0 && downMask == 0)
        return;
    TArray<int32> picked;
    for (int32 i = 0; i < events.Count(); ++i) {
        if (TakesUnlockedEdit(events[i], selectedOnly))
            picked.Add(i);
    }
    if (count > 0) {
        while (picked.Count() > count)
            takeDrawn(picked, random);
    }
    const TArray<int32> moves = candidateMoves(absolute, upMask, downMask);
    if (moves.IsEmpty())
        return;
    for (int32 index : picked) {
        const int32 move = moves[PickPosition(moves.Count(), PickFraction(random))];
        PhraseNoteEvent& event = events[index];
        event.note_index = wrapped(event.note_index + move);
        if (absolute)
            event.note_rendered = int16(event.note_rendered + move);
    }
}

void PhraseNoteList::VaryRepeatedGroups(bool selectedOnly, int32 count, int32 tolerance)
{
    TObjectList<NoteList::event_info*> groups;
    GetCommandGroups(*this, tolerance, groups);
    TArray<int32> repeats;
    FindRepeatedGroups(*this, groups, repeats);
    for (; count > 0 && !repeats.IsEmpty(); --count) {
        const int32 number = takeDrawn(repeats, nullptr);
        const int32 move = groupMove();
        for (int32 index : groups.ItemAt(number)->members) {
            PhraseNoteEvent& event = events[index];
            if (TakesUnlockedEdit(event, selectedOnly))
                event.note_index = wrapped(event.note_index + move);
        }
    }
}

bool PhraseNoteList::SmoothMelodicTurns(bool selectedOnly)
{
    if (events.IsEmpty())
        return false;
    return ::SmoothMelodicTurns(*this, selectedOnly);
}

void PhraseNoteList::FreezeRenderedNotes()
{
    RemoveEventsWhere(events,
        [](const PhraseNoteEvent& event, int32) { return event.flags == NOTE_DELETED || !HasValidNote(event); });
    for (PhraseNoteEvent& event : events)
        event.Set(event.start, event.length, event.note_rendered, kFrozenVelocity);
}
