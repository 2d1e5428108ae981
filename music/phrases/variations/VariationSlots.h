// What the built-in variations share: their option slots set up from a table row, and the
// walk over the phrases an application reaches (one placed phrase, or the range visit).
#pragma once

#include <functional>
#include <span>

#include "core/Types.h"
#include "music/phrases/PhraseApplyTarget.h"

class PhraseController;
class PhraseInstance;

// One option slot as the variations' tables give it.
struct VariationSlot {
    const char* key;
    const char* label;
    const char* helpText;
    const char* format;
    int32 controlKind;
    uint32 displayFlags;
    float minValue;
    float maxValue;
    const char* leftText;
    const char* middleText;
    const char* rightText;
    float value;
    int32 layoutHint = 48;
    uint32 flags = 0x1000001;
};

// Appends a slot per row, in order.
void AddVariationSlots(PhraseController& controller, std::span<const VariationSlot> slots);
// A definition: its name, help text, flags, category, slots and body; every other field keeps
// the constructor's default.
void DefineVariation(PhraseController* controller, const char* name, const char* helpText, uint32 flags,
    int32 category, PhraseApplyFunction apply, std::span<const VariationSlot> slots);

// The placed phrase of the target, or each phrase of the range visit in list order.
void ForEachTargetPhrase(PhraseApplyTarget target, const std::function<void(PhraseInstance&)>& visit);
// Where a body reads an option it reads once for the whole application: the phrase's position,
// or the request's from-tick in range mode.
int32 SingleReadTick(PhraseApplyTarget target);
