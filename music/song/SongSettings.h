// The blocks of song settings that composition files carry: values no code of this system
// interprets, kept unchanged from file to file, and the settings of the progression
// generation with their progressions. Defaults are those a new song starts with.
#pragma once

#include "core/PString.h"
#include "core/Signature.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/chords/Scale.h"
#include "music/progressions/ChordProgression.h"

struct SongStoredSettings {
    static constexpr int32 kTextSize = 256;
    // E1 to E9; E9 below 1 reads as 160.
    int32 e[9] = {2, 2, 2, 1, 139, 0, 0, 0, 320};
    // I1 to I7.
    int32 i[7] = {0, 0, 0, 2, 5, 0, 0};
    // F1 to F7.
    float f[7] = {32.0f, 0, 0, 0, 0, 0, 0};
    // T, at most 255 bytes and its terminating zero.
    char t[kTextSize] = {};
    // O0 to O3, bits 0 to 3 of the file's option word.
    uint8 o[4] = {};
};

// One of the eight slot records an older file may hold; nothing reads them.
struct SongSlot {
    PString a;
    PString b;
    int32 c = 0;
};

// The progression generation's settings; g1 to g8 are stored values no code reads.
struct SongGenerationSettings {
    static constexpr int32 kTextSize = 128;

    SongGenerationSettings();

    int32 partSource = 0;
    int32 g1 = 0;
    int32 partBars = 4;
    Signature partSignature{4, 4};
    int32 partNaming = 0;
    int32 makeNewPart = 1;
    int32 progressionSource = 0;
    int32 keepDegrees = 0;
    float partTempo = 120.0f;
    char g2[kTextSize] = {};
    int32 g3 = 4;
    float g4 = 50.0f;
    int32 copyThenGenerate = 0;
    int32 g5 = 1;
    uint64 g6 = 0x1998DEC3ABCDEF02ULL;
    uint64 g7 = 0x19690206C001DA7EULL;
    int32 g8 = 0;
    // "Major" on C.
    Scale generationScale;
    // Owned.
    TObjectList<ChordProgression*> progressions;
};
