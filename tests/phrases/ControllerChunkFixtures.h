// 'ctrl', 'p_ct' and 'PrcG' chunks assembled field by field as the composition file lays them
// out, and the controllers they describe.
#pragma once

#include "ChunkBytes.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseController.h"

// The head of a version-3 'ctrl' chunk, up to and including its random words.
struct ControllerHead {
    const char* name = "";
    uint32 savedFlags = 0;
    int32 patternLength = 0;
    int32 patternLengthOverride = 0;
    uint8 stretchToFit = 0;
    int32 fitParam1 = 0;
    int32 fitParam2 = 33;
    rnd_context random;
};
ChunkBytes ControllerHeadBytes(const ControllerHead& head, const char (&tag)[5] = "ctrl", uint8 version = 3);

// A version-3 'p_ct' chunk of the slot's stored fields.
ChunkBytes SlotBytes(const PhraseController::Param& slot);

// A version-3 'ctrl' chunk of a controller of that name with only slots: key, fixed value,
// third value and flags each.
struct StoredSlot {
    const char* key;
    float value;
    float value3 = 0;
    uint32 flags = PhraseController::Param::kFixed;
};
ChunkBytes ControllerChunkOfSlots(const char* name, std::initializer_list<StoredSlot> slots);

// The test generator: "fixed" (a fixed slot of control kind 19 with the text "Groove") and
// "automated" (kind 32, the string "#1,#2,#3", a curve from 0.25 to 0.75 over 512 ticks).
void DefineTestGenerator(PhraseController& controller);
// Two pattern notes.
PhraseNoteList TestPattern();
