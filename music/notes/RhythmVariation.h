// The rhythm variation step: one random change to the rhythm of a phrase note list, chosen by
// the bits of a code byte. RepeatWithVariations makes its variants with it.
#pragma once

#include "core/Types.h"

class PhraseNoteList;
struct rnd_context;

// In this order: bits 0-1 move one onset (later or earlier at random), bit 6 inserts or
// removes time after one (both rebuild the events as absolute notes of the note list's
// rhythm tools), bits 2-3 fill a largest gap with a note, bits 4-5 remove one event at random;
// then every event is cut at the next start. Draws from the state it is given (null: the
// process-wide one).
void ApplyRhythmVariation(rnd_context* random, PhraseNoteList& list, uint8 code);
