// The melody generators: the "Melody Generator" and "Melody Generator v2" (one note per rhythm
// event found by the melody note search, with rules for the first and last notes), the "Random
// Melody Generator" (a random walk over the scale's degrees) and the "Markov Melody Generator" (a
// walk in scale steps whose next step depends on the contour of the last two notes, with weights
// set by hand, drawn, reset or learned from a phrase). All write scale- or chord-relative notes.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Each fills the definition's generator controller, which must exist and hold no slots.
void InitializeMelodyGenerator(PhraseDef* definition);
void InitializeMelodyGeneratorV2(PhraseDef* definition);
void InitializeRandomMelodyGenerator(PhraseDef* definition);
// Also gives the controller its learn phrase (sourceDef) and binds the three buttons.
void InitializeMarkovMelodyGenerator(PhraseDef* definition);

// Without a harmony context each reads the default one (a C major triad in C major, 4/4).
// Draws from a copy of slot 1's random state (the Random Melody Generator: slot 0's).
void ApplyMelodyGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyMelodyGeneratorV2(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyRandomMelodyGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Reads no harmony.
void ApplyMarkovMelodyGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// The Markov generator's buttons. Randomize draws from the process-wide generator.
void RandomizeMarkovWeights(PhraseController* controller);
void ResetMarkovWeights(PhraseController* controller);
// Learns the weights and step masks from the learn phrase's notes (made monophonic first; absolute
// notes are first compacted into steps through the pitches used). With a rhythm controller and
// Ctrl held, that controller also becomes a "Manual Editing" generator of the learned rhythm.
void LearnMarkovWeights(PhraseController* controller, int32 slot, PhraseController* rhythmController = nullptr);
