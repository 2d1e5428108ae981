// The variations of a melody segment, each on a note list of scale steps with a random state
// (a copy of the variation's seed): a rhythm change at one onset, note shifts, merges of the
// shortest neighbouring onsets, splits of long notes, grace notes before the note that follows
// a long one, and approach notes that lead the previous segment into this one.
#pragma once

#include "core/Types.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/NoteList.h"

struct rnd_context;

// Kind 100: p1 and p2 choose stretching an onset, delaying it, anticipating the next one or
// cutting time out of a long onset; p3 is the amount (0 or less: from the onset's duration).
void ApplyRhythmChange(NoteList& notes, int32 p1, int32 p2, int32 p3, rnd_context* state);
// Kind 400: count shifts of random notes by steps (at least 1): direction 0 up, 1 down, 2 or
// more a random direction per shift.
void ApplyNoteShifts(NoteList& notes, int32 count, int32 direction, int32 steps, rnd_context* state);
// Kind 500: count merges of the shortest neighbouring onset pair, the more stable pitch taking
// the time of both. Sets the segment's scale_size to 7 when it is 0.
void ApplyOnsetMerges(MelodyEditorSettings::MelodySegment& segment, NoteList& notes, int32 count,
    rnd_context* state);
// Kind 600: count splits of one of the longest onsets near its middle.
void ApplyNoteSplits(NoteList& notes, int32 count, rnd_context* state);
// Kind 700: count grace notes of the given length before the notes that follow long onsets;
// type 0 from the long note's side, 1 from the other, 2 above, 3 below, else the same step.
void ApplyGraceNotes(NoteList& notes, int32 count, int32 type, int32 length, rnd_context* state);
// Kind 800, on the previous segment's list: its last count * length ticks emptied and, for a
// count of 1 or 2, notes leading by step into the target.
void ApplyApproachNotes(NoteList& notes, int32 target, int32 count, int32 length);
