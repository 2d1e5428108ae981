// Note-pattern text: the short option texts such as "#1,#3,(#5)" or "I,III+II" from which
// generators take the notes they may play, read into and written from arrays of phrase note
// events; dropping chord notes a chord cannot supply, ordering allowed notes by their sound,
// and the text of a note length. Plain functions; the caller owns the arrays.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "music/notes/PhraseNoteEvent.h"

class BasicChord;
class Scale;

// Replaces the events by the items of the text: "#n" chord notes (1-based; negative counts
// from the top), "(#n)" chord notes that do not wrap, roman numerals for scale degrees, "B" for
// the bass and note letters for absolute notes; chord, scale and bass items take "+Noct",
// "+R" (scale steps) and "+d" (semitones) modifiers. A character that starts no item is
// skipped; numbers beyond a signed byte are clamped. An empty result is the single item "#1".
void FromString(TArray<PhraseNoteEvent>& events, const PString& text);
// One item's text; empty for an event without a description kind.
PString EventToPatternText(const PhraseNoteEvent& event);
// The items joined by ",".
PString NotesToPatternText(const TArray<PhraseNoteEvent>& events);
// Removes the chord notes a chord of the given size cannot supply: an index of the size or
// more, or a top-counted index below minus the size. Other events stay, in order.
void RemoveChordNotesBeyond(TArray<PhraseNoteEvent>& events, int32 chordSize);
// Drops the excluded events and orders the others by the note they render to against the
// chord and scale (events that do not render, as without chord or scale, come first).
void SortAllowedNotes(TArray<PhraseNoteEvent>& events, const BasicChord* chord, const Scale* scale);
// "3/4", "5/16", "1/4+11/256": a length of 256 ticks per quarter as a fraction text.
PString FormatNoteLength(int32 ticks);
