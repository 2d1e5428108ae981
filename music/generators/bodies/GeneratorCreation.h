// Generator controllers made by name, the random pick of a table entry, the fitting of a
// rhythm generator's options to a wanted number of events, and the 16-bit comparison the
// engine sorts with.
#pragma once

#include "core/RandomNumbers.h"
#include "core/TArray.h"
#include "core/Types.h"

class PhraseController;
class PhraseNoteList;

// A new controller (the caller's): a copy of the generator template of that name; a "Manual
// Editing" controller for that name (ignoring case) or a name without a template. Never null.
PhraseController* CreateGeneratorController(const char* name);
// A new "Manual Editing" controller with a copy of the pattern (an empty one for null).
PhraseController* CreateManualEditingController(const PhraseNoteList* pattern);

// An entry of the table chosen by a draw from the state, or without one from the process-wide
// generator's low 15 bits; 0 for an empty table.
float RandomPickFloat(const TArray<float>& table, rnd_context* random);

// Sets the options of a rhythm generator so that over `length` ticks it makes at least
// `wanted` events with the fewest left over, by the generator's name; nothing for null,
// "Manual Editing" or a generator it does not know. Generators it tries by running them
// come from the templates.
void FitRhythmGeneratorToCount(PhraseController* controller, int32 length, int32 wanted);
// The same over a pattern shorter than the length: the wanted count scaled to the pattern,
// which becomes the controller's patternLength; a length of at least 256.
void FitRhythmGenerator(PhraseController* controller, int32 length, int32 wanted, int32 patternLength);

// -1, 0 or 1 for two int16 values in ascending order (a qsort comparison).
int32 CompareInt16(const void* a, const void* b);
