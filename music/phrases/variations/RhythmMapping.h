// The direct mapping of a phrase's onsets onto the events of a rhythm, shared by the rhythm
// variations that take a rhythm from elsewhere.
#pragma once

#include "core/Types.h"

class PhraseInstance;
class PhraseNoteList;

// The phrase's i-th onset (its notes within 16 ticks of one another) moves onto the rhythm's
// i-th event: each note keeps its place within its onset's span, scaled to the span up to the
// next rhythm event (the rhythm's length after the last). Notes take the rhythm event's length
// with useRhythmLengths, else are cut at the next rhythm event. Onsets and rhythm events
// without a partner are dropped. The list ends on the 256-tick line at or after its last note
// (keeps its length when no note was mapped); the phrase's note extent follows.
void MapOnsetsOntoRhythm(PhraseInstance& phrase, const PhraseNoteList& rhythm, int32 rhythmLength, bool useRhythmLengths);
