// Laying a chord progression onto one line of a song: over the line's length, in beats of
// twice the numerator in force there, or into the line's existing chord fragments.
#pragma once

class ChordProgression;
class SongFragment;

// The context argument is not read; callers of the harmony tools pass their own.
// The line's children give way to the progression's chords, filling the line's length.
void AssignProgressionToLine(void* context, ChordProgression* progression, SongFragment* line);
// The same, keeping the chords' own lengths when the first chord has one.
void AssignProgressionToLineUnforced(void* context, ChordProgression* progression, SongFragment* line);
// The chords go into the line's existing chord fragments, keeping their rhythm.
void AssignProgressionToLineRhythm(void* context, ChordProgression* progression, SongFragment* line);
