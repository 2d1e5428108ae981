// The "Chord Generator" (the notes of a note pattern stacked on every rhythm event, with bass
// doublings one to four octaves down) and the "Bass Generator" (one bass note per rhythm
// event, walking through a list of allowed notes in a global movement). Both write
// chord-relative descriptions, so the notes follow the chords in force when rendered.
#pragma once

#include <span>
#include <vector>

#include "core/RandomNumbers.h"
#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Each fills the definition's generator controller, which must exist and hold no slots.
void InitializeChordGenerator(PhraseDef* definition);
void InitializeBassGenerator(PhraseDef* definition);

// Every rhythm event gets one event per entry of the "notesel" pattern (flags | 0x800), then
// the bass notes "addbass" asks for (flags 0x890, oct -1 to -4), all with the rhythm event's
// start, length and level.
void ApplyChordGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// One note per distinct rhythm start from the "notesel" entries that fit the chord at the
// phrase position (a triad without a harmony context), by "gmove", "lmove" and "transpose".
// Draws from a copy of slot 0's random state.
void ApplyBassGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// Splits the events (by their lengths) into `groups` runs of consecutive events, merging the
// lightest neighbouring pair of runs again and again; the group number of each event, 0 first
// and groups - 1 last. Asked for fewer than one group it makes one, for more than the events
// one group per event.
std::vector<int32> GroupEventsByLength(std::span<const int32> lengths, int32 groups);
// The first position of the lightest pair of neighbouring groups (a group and the one after
// it, or the last group alone) whose start is not among the excluded; -1 when there is none.
int32 FindLightestGroupPair(std::span<const int32> weights, std::span<const int32> groups,
    std::span<const int32> excluded);
// `keep` of the positions 0..count-1 in order, the others removed at random; position 0 is
// always kept (so at least one position is, even when `keep` is below 1).
std::vector<int32> PickOrderedSubset(int32 keep, int32 count, rnd_context& random);
