// The "Strum Pattern Generator": guitar strums on a phrase's rhythm. Every rhythm event plays a
// strum step: up to six strings of the chord in force (one chord note per string, counted from
// the chord's top), lowest to highest or the reverse, a few ticks apart, plucked soft, normal or
// hard, muted strums announced by key-switch notes, with random velocity spread. The steps are
// kept with the phrase as the points of slot 0's curve, one per rhythm event; steps missing at
// the end are drawn from a small table of strum kinds and the kinds that may follow them.
#pragma once

#include "core/RandomNumbers.h"
#include "music/notes/MIDICCCurvePoint.h"
#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// One strum step as a curve point: the string code in the position, the strum flags in the
// shape byte and the delay between strings in the flags byte.
struct StrumStep {
    // Six 5-bit fields, string 0 (lowest) in bits 0-4: bits 0-2 the pluck (0 not played,
    // 1 damp, 2 soft, 3 normal, 4 hard, 5-7 level 255), bits 3-4 the string's spread.
    uint32 strings = 0;
    // Bits 0-1 the direction (2 highest string first), bit 2 muted, bits 3-4 the strum's spread.
    uint8 strumFlags = 0;
    // Ticks between strings; the curve's stored form does not keep it (0 plays 3 ticks apart).
    uint8 delay = 3;

    static StrumStep FromPoint(const MIDICCCurvePoint& point);
    MIDICCCurvePoint ToPoint() const;
};

// Every string plucked normally.
constexpr uint32 kAllNormalStrings = 0x6318C63;

// Names the generator, sets its controller flags, its eleven option slots (slot 0's string mask
// 0) and its apply function.
void InitializeStrumPatternGenerator(PhraseDef* definition);
// Replaces the phrase's generated notes by the strums of its rhythm; stores the rhythm's event
// count in slot 5 and adds random steps to slot 0 for rhythm events that have none.
void ApplyStrumPatternGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Appends random steps for the step indices first..end-1 to slot 0's curve (a first index of 0
// clears the curve first), leaving out the strings whose bits are set in the mask.
void GenerateRandomStrums(PhraseController& controller, int32 first, int32 end, rnd_context& random, uint32 stringMask);
