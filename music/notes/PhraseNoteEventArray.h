// Operations on a whole array of phrase note events (a phrase note list's events): conversion
// into the notes of a NoteList, the text dump, and folding octave offsets into the base value.
#pragma once

#include "core/TArray.h"
#include "music/notes/PhraseNoteEvent.h"

class BasicChord;
class NoteList;
class PString;
class Scale;

// Appends one note per event, in order: its times, note index, semitone and octave offsets,
// the velocity of its level over 127, its index as id, and its selected and locked marks as
// note flags 1 and 2. The caller sets the note list's length.
void AppendToNoteList(const TArray<PhraseNoteEvent>& events, NoteList& notes);
// Appends "    [i]: PhraseNoteEvent start=..." per event.
void DumpEvents(const TArray<PhraseNoteEvent>& events, PString& out);
// Moves each description's octave (and a scale note's step) offset into its base value:
// absolute notes always, scale notes against the scale's size, chord notes against the
// chord's; without the scale or chord those stay. The byte arithmetic wraps.
void FoldOctaves(TArray<PhraseNoteEvent>& events, const Scale* scale, const BasicChord* chord);
