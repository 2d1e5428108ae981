// The melody note search: one note for each slot of a melody whose candidates are known (absolute
// notes for a fixed slot, pitch classes otherwise), found depth first with bounded tries per
// note. It moves by the allowed intervals inside a note range, approaches a fixed last note,
// keeps below a climax, mixes steps and leaps, repeats notes, resolves leaps and lets unstable
// degrees move to their expected neighbours. When it cannot finish, the slots hold the best
// partial melody it reached.
#pragma once

#include <span>
#include <vector>

#include "core/RandomNumbers.h"
#include "core/Types.h"

class Scale;

// A working entry already tried or excluded.
constexpr int16 kUsedCandidate = -1000;

struct MelodyNoteSlot {
    // Absolute notes when fixed, pitch classes 0..11 otherwise.
    std::vector<int16> candidates;
    bool fixed = false;
    // The absolute notes the search may try here; kUsedCandidate marks a used one.
    std::vector<int16> working;
    int32 remaining = 0;
    // Tries made at the slot, including rounds that found nothing.
    int32 tries = 0;
    // The notes tried, in order; the last is the slot's current note.
    std::vector<int16> tried;
    // Absolute tick of the slot's event.
    int32 position = 0;
    // Pitch classes of the chord in force at the position.
    std::vector<int16> chordClasses;

    bool HasNote() const { return !tried.empty(); }
    int16 CurrentNote() const { return tried.back(); }
    // The n-th unused working candidate (in working order) in [c + a, c + b] other than c, at or
    // above the note, or at or below it; null when there is none.
    const int16* FindCandidateNear(int32 c, int32 a, int32 b, int32 n) const;
    const int16* FindCandidateAtOrAbove(int32 note, int32 n) const;
    const int16* FindCandidateAtOrBelow(int32 note, int32 n) const;
};

struct MelodySearchOptions {
    // 0 for none; otherwise moves to the next note offer nothing at or above it.
    int16 ceiling = 0;
    // 0..3 as the generators' "After Leap" choices; 4 no rule.
    int32 afterLeapRule = 4;
    float stepProportion = 0.7f;
    float repetition = 0.0f;
    float expectedMovement = 0.0f;
    // Semitones, in the order they are offered; equal sizes keep this order after sorting.
    std::span<const int16> upIntervals;
    std::span<const int16> downIntervals;
    int32 lowest = 0;
    int32 highest = 127;
    // Not owned; the expected movement needs it (none without a scale).
    const Scale* scale = nullptr;
    // A repetition only of a note whose pitch class the slot's chord holds.
    bool chordRepetition = false;
};

// Whether every slot got a note, drawing from the state. On false the slots below the best
// partial melody's count hold one tried note each and the rest none. The search gives up with
// the best partial melody after a budget of tries that grows with the slot count, so that a
// melody with no way through cannot hold a thread.
bool FindMelodyNotes(std::span<MelodyNoteSlot> slots, const MelodySearchOptions& options, rnd_context& random);

// The next slot's working candidates after the note: the allowed intervals that reach one of its
// candidates (a note or its pitch class) inside the range and below the ceiling, nearest first;
// without any, its candidates within 11 semitones of the note inside the range.
void CollectNextNoteCandidates(MelodyNoteSlot& next, int32 note, int32 ceiling, const MelodySearchOptions& options);
