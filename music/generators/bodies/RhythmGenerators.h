// The rhythm generators whose bodies live beside the phrase layer: "Schillinger's
// Interference" (pulse trains of three durations coinciding), "Polyrhythm" (up to three
// divisions of a span of beats), "Generic Rhythm" (notes per beat on a weighted grid) and
// "Probabilistic Rhythm" (slots of a division picked by stress weight mixed with chance).
// Each body fills the phrase's rhythm notes with rhythm events (flags 0, level the accent
// 255, 254 or 253) lasting to the next start. The same random state gives the same rhythm.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class NoteList;
class PhraseController;
class PhraseDef;
class UIPopUp;

// Each fills the definition's generator controller, which must exist and hold no slots.
void InitializeSchillingersInterference(PhraseDef* definition);
void InitializePolyrhythm(PhraseDef* definition);
void InitializeGenericRhythm(PhraseDef* definition);
void InitializeProbabilisticRhythm(PhraseDef* definition);
void InitializeSubdivision(PhraseDef* definition);
void InitializeModernRandomRhythm(PhraseDef* definition);

void ApplySchillingersInterference(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyPolyrhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Both read the time signature of the harmony context; without one they count in 4/4.
void ApplyGenericRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyProbabilisticRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// Splits the generation length again and again ("mode" Random Weighted, Random or Successive,
// "numsub" times, at most 256) into rhythm events (flags 0x800, 255 on a beat, else 254).
// Draws from a copy of slot 1's random state. Nothing changes for a length of 0 or less.
void ApplySubdivision(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// The same over the note list's own length, the options read at tick 0: the notes become one
// per interval (velocity 1.0, id the 1-based interval number). A controller that
// InitializeSubdivision defined; the list is untouched when its length is 0 or less.
void GenerateSubdivisionRhythm(PhraseController* controller, NoteList& notes);
// Notes on the slots of the division (index 0-7: 1/16 to 8/4, clamped) over the list's length:
// the note at 0 first, then the slots of largest weight (the meter's stress pattern, mixed
// with draws from a copy of slot 2's random state by `mix`, at most 0.96), at most one per
// slot and `count` (at least 1) in all. Each note's velocity is its accent code (-1, -2, -3 by
// accent mode and weight) and its id the order it was taken in; sorted, each lasts to the
// next. A controller that InitializeProbabilisticRhythm defined; nothing for a length of 0.
void GenerateProbabilisticRhythm(PhraseController* controller, NoteList& notes, int32 meter, int32 count,
    int32 division, float mix, int32 accentMode);
// Eighths or sixteenths of a 4/4 or 8/4 cycle ("density", "complexity", "notes", "shuffle"),
// the cycle repeated over the generation length; rhythm events 96 or 64 ticks long, level 255.
// Draws from a copy of slot 0's random state.
void ApplyModernRandomRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// The same cells once over the note list's whole length (four sixteenths per 256 ticks),
// repeated where they end before it: `count` notes (at least 1), or for a negative count as
// many as the density gives on a base of 16 or 8 notes. Notes have velocity 1.0 and as id the
// 1-based cell number. The controller gives only slot 0's random state. Nothing changes for a
// list of length 0 or less.
void GenerateModernRandomRhythm(PhraseController* controller, NoteList& notes, int32 count, float density,
    bool densityBase16, bool sixteenths, int32 shuffles);

// The index of the largest value above -1 (the first of equals); -1 when there is none or the
// count is not positive.
int32 IndexOfLargest(int32 count, const float* values);
// Up to `wanted` indexes of the largest values above -1, largest first, each value taken
// overwritten with -1000; stops early when none is left. The number written to out.
int32 IndicesOfLargest(int32 count, float* values, int32 wanted, int32* out);

// Empties the menu and fills it with items posting 'RGen' with the generator's "name" (and,
// when fieldName is given, the pointer fieldValue under it): "Manual Editing", "Follow
// Track", then every rhythm generator template but "Follow Track", the older ones in a sub-menu
// "Obsolete" at the end. The item of the current name is marked.
void PrepareRhythmGeneratorMenu(UIPopUp* menu, const char* current, const char* fieldName, const void* fieldValue);
