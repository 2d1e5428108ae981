// Generators that work on other phrases: "Phrase Container" (phrases from its list laid end to
// end in an arrangement such as A B A C, each generated as a sub-phrase of its own), "Rhythm
// Mapper" (the instance's stored phrase re-timed to the generator phrase's rhythm) and "Phrase
// Morpher" (the options of a morph between neighbouring phrases; it writes nothing), and the
// "Percussion Generator" (drum, chord or bass notes on the rhythm of each of its percussion
// tracks). Containers and percussion tracks nest; past kMaxNestedGeneration levels the inner
// phrase stays empty.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

constexpr int32 kMaxNestedGeneration = 8;

void InitializePhraseContainer(PhraseDef* definition);
void InitializeRhythmMapper(PhraseDef* definition);
void InitializePhraseMorpher(PhraseDef* definition);
void InitializePercussionGenerator(PhraseDef* definition);

// Keeps its sub-phrases in the controller's phraseCache, the seed they were chosen with in
// cacheRandom and the arrangement, phrase count, a done flag and the length in cacheKey; they
// are reused while the seed (slot 1), arrangement and count stay.
void ApplyPhraseContainer(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyRhythmMapper(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyPhraseMorpher(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Nothing without a percussion track list; else the notes of every track that is not muted.
void ApplyPercussionGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Appends the notes of the controller's percussion tracks to the instance's notes (unsorted).
void GeneratePercussionTracks(PhraseController& controller, PhraseInstance& instance, HarmonyContext* harmony);

// Counts the levels of containers and percussion tracks generating inside one another on this
// thread; Allowed is false past kMaxNestedGeneration.
class NestedGeneration {
public:
    NestedGeneration();
    ~NestedGeneration();
    NestedGeneration(const NestedGeneration&) = delete;
    NestedGeneration& operator=(const NestedGeneration&) = delete;
    bool Allowed() const;
};
