// The rhythm generators whose bodies live beside the phrase layer: "Schillinger's
// Interference" (pulse trains of three durations coinciding), "Polyrhythm" (up to three
// divisions of a span of beats), "Generic Rhythm" (notes per beat on a weighted grid) and
// "Probabilistic Rhythm" (slots of a division picked by stress weight mixed with chance).
// Each body fills the phrase's rhythm notes with rhythm events (flags 0, level the accent
// 255, 254 or 253) lasting to the next start. The same random state gives the same rhythm.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseController;
class PhraseDef;
class UIPopUp;

// Each fills the definition's generator controller, which must exist and hold no slots.
void InitializeSchillingersInterference(PhraseDef* definition);
void InitializePolyrhythm(PhraseDef* definition);
void InitializeGenericRhythm(PhraseDef* definition);
void InitializeProbabilisticRhythm(PhraseDef* definition);

void ApplySchillingersInterference(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyPolyrhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Both read the time signature of the harmony context; without one they count in 4/4.
void ApplyGenericRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyProbabilisticRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// The index of the largest value above -1 (the first of equals); -1 when there is none or the
// count is not positive.
int32 IndexOfLargest(int32 count, const float* values);
// Up to `wanted` indexes of the largest values above -1, largest first, each value taken
// overwritten with -1000; stops early when none is left. The number written to out.
int32 IndicesOfLargest(int32 count, float* values, int32 wanted, int32* out);

// Empties the menu and fills it with items posting 'RGen' with the generator's "name" (and,
// when fieldName is given, the pointer fieldValue under it): "Manual Editing", "Follow
// Track", then every generator template but "Follow Track", the older ones in a sub-menu
// "Obsolete" at the end. The item of the current name is marked.
void PrepareRhythmGeneratorMenu(UIPopUp* menu, const char* current, const char* fieldName, const void* fieldValue);
