// The "Arpeggiator" (a figure of a chosen shape walked over a note selection, one step per
// rhythm event, restarted every few quarters, the gaps between a note's repetitions filled on
// request) and the "Strings Staccato Generator" (up to twelve voices, each repeating one
// short one-bar pattern of a density class over the phrase). Both write chord-relative notes.
#pragma once

#include <vector>

#include "core/RandomNumbers.h"
#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Each fills the definition's generator controller, which must exist and hold no slots.
void InitializeArpeggiator(PhraseDef* definition);
void InitializeStringsStaccatoGenerator(PhraseDef* definition);

// Draws from a copy of slot 1's random state (the shape's). The harmony is not read.
void ApplyArpeggiator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Draws from a copy of slot 0's random state. The harmony is not read.
void ApplyStringsStaccatoGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// The positions the Arpeggiator walks for a shape (0 Up to 14 Random Neighbor, clamped) over a
// key range of n positions (at least 1), with whether the walk bounces back at the end and
// repeats the end notes when it does.
struct ArpeggioSequence {
    std::vector<int32> positions;
    bool bounce = false;
    bool repeat = false;
};
ArpeggioSequence BuildArpeggioSequence(int32 shape, int32 n, rnd_context& random);
