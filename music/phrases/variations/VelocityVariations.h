// The built-in variations that set how loud notes are: "Velocity" (one velocity), "Velocity
// Generator" (velocities from a waveform, with a graph of it in its "graf" slot), "Velocity
// Range" (random velocities whose minimum and spread depend on where a note falls in the bar)
// and "Accents 4ths/8ths/16ths" (quarter, eighth and smaller positions shifted against each
// other). On a placed phrase they write each note's level (expr 1.0); in range mode, on a
// track, they leave the level and write expr as velocity / 127.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

// Fill a freshly constructed controller.
void InitializeVelocity(PhraseController* controller);
void InitializeVelocityGenerator(PhraseController* controller);
void InitializeVelocityRange(PhraseController* controller);
void InitializeAccents(PhraseController* controller);

void ApplyVelocity(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// The graph is drawn again while a slot carries the refresh mark (set on "function" by the
// definition, cleared after drawing); its random term comes from the process-wide generator.
void ApplyVelocityGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Reads the signature and its bar origin from the harmony context (4/4 from 0 without one);
// the same seed gives the same velocities.
void ApplyVelocityRange(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Starts from each note's velocity, accents as the track's "Expression" gives them.
void ApplyAccents(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
