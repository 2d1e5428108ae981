// The "Follow Track" rhythm generator: a phrase's rhythm is the rhythm another track of its song
// plays where the phrase lies.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Fills the definition's generator controller, which must exist and hold no slots. Its one slot
// names the followed track by its id (the slot's layoutHint), which adding the generator to a
// phrase stores.
void InitializeFollowTrack(PhraseDef* definition);
// The rhythm notes become the followed track's onsets from the phrase's position over the
// generation length, relative to the position; empty (with that length) for the phrase's own
// track, a missing one, or a phrase on no song's track.
void ApplyFollowTrack(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
