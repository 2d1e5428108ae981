// The built-in variations that give a phrase a rhythm from elsewhere. "Extract Rhythm" keeps
// only the phrase's rhythm, one note per onset, and sets every note to one description (the
// bass, a chord note or an absolute note). A track hands it its phrases one at a time.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

// Fill a freshly constructed controller.
void InitializeExtractRhythm(PhraseController* controller);

// Options read once at the phrase's position; overlapping notes end where the next onset starts.
void ApplyExtractRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
