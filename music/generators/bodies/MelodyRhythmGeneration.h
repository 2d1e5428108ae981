// The rhythm of a melody-editor motive from the phrase rhythm generators: the "Subdivision",
// "Probabilistic Rhythm" and "Modern Random Rhythm" generators, run on a temporary phrase
// definition. Installed at start-up as the melody editor's rhythm generator.
#pragma once

#include "core/Types.h"

class NoteList;
struct RhythmOptions;

// Fills notes (its length set) with about noteCount notes by the options' kind: 0 to 2 the
// subdivision generator in that mode, 3 the probabilistic one, 4 the modern random one; any
// other kind leaves the notes. The generator draws from a copy of the options' working state.
void GenerateMelodyRhythm(NoteList& notes, int32 noteCount, int32 grouping, RhythmOptions& options);
