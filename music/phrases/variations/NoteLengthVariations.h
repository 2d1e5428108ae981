// The built-in variations that change how long notes sound or which onsets remain: "Adjust
// Note Lengths" (sustain to the next same note, with caps, or equal lengths), its v2 (equal,
// by percentage or by offset, from a slider), "Staccato-Legato", "Make Monophonic", "Rests"
// (a cleared span in the phrase or in every bar) and "Simplify Phrase" (drops the least
// important onsets). Each works on the working notes of a placed phrase or, in range mode, of
// the phrases of the request; only "Rests" reads the harmony context (its signature).
#pragma once

#include "core/TArray.h"
#include "music/phrases/PhraseApplyTarget.h"

class PhraseNoteList;

// Fill a freshly constructed controller.
void InitializeAdjustNoteLengths(PhraseController* controller);
void InitializeAdjustNoteLengths2(PhraseController* controller);
void InitializeStaccatoLegato(PhraseController* controller);
void InitializeMakeMonophonic(PhraseController* controller);
void InitializeRests(PhraseController* controller);
void InitializeSimplifyPhrase(PhraseController* controller);

// Choices 0-4 sustain each note to the next start of the same note (capped at 1024, 768, 512,
// 256 ticks from choice 1), 5 gives every note the shortest gap between onsets, 6-12 the
// lengths 512 down to 16; other choices change nothing. In range mode the search for the next
// same note runs on into the following phrases.
void ApplyAdjustNoteLengths(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// From the slider at each note: equal lengths (0..2048), a percentage (0..8 times) or an offset
// (±1024); at least 16 ticks.
void ApplyAdjustNoteLengths2(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Below 0 shorter towards 64 ticks, up to 100 longer towards the next start, above 100 an
// overlap of up to a sixteenth.
void ApplyStaccatoLegato(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// One note per start (the lowest, the highest or a random one, the same each time), each cut at
// the next start; in range mode also at the next phrase.
void ApplyMakeMonophonic(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Clears a span counted in eighths of a beat: from the phrase's start, or in range mode in
// every bar the phrase covers.
void ApplyRests(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Removes the lightest onset, step by step, and lets the notes before it sound on where that
// keeps the phrase smoother. Single phrases only.
void ApplySimplifyPhrase(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// One onset as "Simplify Phrase" weighs it: the start shared by its events, the ticks to the
// next onset (the last to the phrase's length) and its weight (longer, on a downbeat or the
// bar's middle, absolute, with long notes: heavier).
struct SimplifyOnset {
    int32 start = 0;
    int32 span = 0;
    int32 weight = 0;
};
// The onsets of the list in list order, weighed for a phrase of the length.
TArray<SimplifyOnset> WeighSimplifyOnsets(const PhraseNoteList& notes, int32 length);
