// The standing variations every track carries: "Expression", which sets the expression of each
// note from its velocity or accent (with the loudness of the three accents and an emphasis of
// the backbeat), and "Audio Gain", which only carries the gain an audio track plays with.
// The phrase layer looks "Expression" and its slots "Strong Accent", "Medium Accent" and
// "Weak Accent" up by those names.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseController;

// Fill a freshly constructed controller.
void InitializeExpression(PhraseController* controller);
void InitializeAudioGain(PhraseController* controller);

// Each event's expr becomes "expression" times its loudness (an accent's slot, else the level
// as a signed byte over 127), raised on the second and fourth beat of a four-beat bar and
// lowered elsewhere by "Backbeat Emphasis", kept in [0, 1]. The level stays. Works on one
// phrase or, in range mode, on the phrases of the request.
void ApplyExpression(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Changes nothing: the gain is read by the audio track.
void ApplyAudioGain(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
