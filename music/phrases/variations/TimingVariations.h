// The built-in variations that move notes in time or add delayed copies: "Swing" (delays the
// second and fourth division), "Strumming" (staggers the notes of a chord like a guitarist's
// stroke) and "MIDI Echo" (repeats every note with a delay and a decay). None reads the
// harmony context.
#pragma once

#include "core/Types.h"
#include "music/phrases/PhraseApplyTarget.h"

// Fill a freshly constructed controller.
void InitializeSwing(PhraseController* controller);
void InitializeStrumming(PhraseController* controller);
void InitializeMIDIEcho(PhraseController* controller);

// Events on the second and fourth division of the chosen grid (the second of three for a
// triplet grid), by their grid position, move by up to half a division: later for a positive
// amount, earlier for a negative one.
void ApplySwing(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Notes sharing a grid position are spread a delay apart, down, up, alternating or automatic
// (alternating while chords follow within a beat), with an optional velocity per string; a
// moved note that now overlaps a later same note is cut or removed. One phrase at a time.
void ApplyStrumming(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Each note is followed by its echoes, each softer by the decay, every second one pushed by the
// swing; the note and all but the last echo are cut to the delay.
void ApplyMIDIEcho(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// The strokes of one group of notes that begin together, while "Strumming" runs.
struct StrumGroup {
    static constexpr int32 kMaxEntries = 128;
    // Grid position of the group.
    int32 time = 0;
    // Ticks per string.
    int32 delay = 0;
    // Entries used.
    int32 count = 0;
    // The event index in the high 16 bits, its rendered note in the low 16 bits.
    int32 entries[kMaxEntries] = {};
    int32 velocityChange = 0;
    int32 firstVelocity = 0;
};

// Sort callbacks (the C library's form) ordering two entries by their notes.
int CompareStrumEntries(const void* a, const void* b);
int CompareStrumEntriesDescending(const void* a, const void* b);
// Whether one of the first count entries holds the event index.
bool StrumGroupContains(int32 count, const int32* entries, int32 eventIndex);
