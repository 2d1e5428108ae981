// The built-in variations that change pitch: "Transpose" (semitones, octaves and scale steps
// added to every note's description before it is rendered) and "Limit Note Range" (a track's
// rendered notes moved by octaves into a range, or silenced). After either the track renders
// its phrases again.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

// Fill a freshly constructed controller.
void InitializeTranspose(PhraseController* controller);
void InitializeLimitNoteRange(PhraseController* controller);

// Options are read at each note's absolute tick; the additions wrap as the 8-bit fields do. The
// phrase keeps the last note's amounts as its detail offsets. Over a track each phrase's note
// ranges move by its last note's total, and the controller reports that total of the last
// phrase with notes as its transposition.
void ApplyTranspose(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Only over a track: the range is read at each phrase's position, the mode once.
void ApplyLimitNoteRange(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
