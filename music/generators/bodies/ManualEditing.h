// The "Manual Editing" rhythm generator: a pattern drawn by hand, played as the phrase's rhythm.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseController;
class PhraseNoteList;

// Names the controller, gives it a copy of the pattern (an empty one for null) and its one
// option, "snap", and makes ApplyManualEditing its body.
void InitializeManualEditing(PhraseController* controller, const PhraseNoteList* pattern);
// The definition's rhythm notes become the pattern's rhythm; the definition's rhythm generator
// first takes the generation length as its pattern length. "snap" is not read.
void ApplyManualEditing(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
