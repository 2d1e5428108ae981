// Setting up the option slots of the rhythm generators' definitions.
#pragma once

#include "music/phrases/PhraseController.h"

struct RhythmOptionSpec {
    const char* key;
    const char* label;
    float minValue;
    float maxValue;
    float value;
    uint32 flags;
    uint32 displayFlags;
    int32 controlKind;
    const char* helpText = "";
    const char* format = "";
    const char* leftText = "";
    const char* rightText = "";
    const char* middleText = "";
};

// Appends a slot holding the option's key, texts, range, value and flags.
void AddRhythmOption(PhraseController& controller, const RhythmOptionSpec& option);
