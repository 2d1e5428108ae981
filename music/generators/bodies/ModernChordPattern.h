// The "Modern Chord Pattern Generator": a phrase's rhythm split between chords and bass. By
// default events of an eighth note or longer play a chord of the chosen chord notes and shorter
// ones a bass note; options play every event as chord or bass, one random chord note at a
// time, and stretch chord or bass notes until the next. Every note is chord-relative.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Names the generator, sets its controller flags, its eight option slots and its apply function.
void InitializeModernChordPatternGenerator(PhraseDef* definition);
// Replaces the phrase's generated notes by the chords and bass notes of its rhythm.
void ApplyModernChordPatternGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
