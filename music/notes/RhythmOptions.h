// RhythmOptions: how a melody-editor motive's rhythm is generated: which rhythm generator, its
// parameters, the note density and the generator's seed. Stored as the chunk 'RhyO'.
// Not locked: the options belong to their motive's owner.
#pragma once

#include "core/RandomNumbers.h"
#include "core/Types.h"

class PBuffer;

struct RhythmOptions {
    static constexpr uint32 kChunkTag = 'RhyO';
    static constexpr int32 kChunkVersion = 2;

    // The rhythm generators of kind.
    enum : int32 {
        kSubdivisionRandomWeighted = 0,
        kSubdivisionRandom = 1,
        kSubdivisionSuccessive = 2,
        kProbabilisticRhythm = 3,
        kModernRandomRhythm = 4,
    };

    // Factor of the note count.
    float density = 0.2f;
    int32 kind = kSubdivisionRandomWeighted;
    // Handed to the probabilistic rhythm generator.
    float probabilisticParameter = 0.5f;
    // Handed to the modern random rhythm generator.
    int32 modernParameter = 1;
    rnd_context seed{0x125678BFCDBA8642ULL, 0xDEF90ABC87654321ULL};
    // The working state; not stored.
    rnd_context random;

    // Version 2, 52 bytes.
    void Write(PBuffer& buffer) const;
    // Versions 1 (one 64-bit seed stored as two 32-bit halves, high first, given to both
    // words) and 2. -1 for another tag or version, before anything changes.
    status_t Read(PBuffer& buffer);
    // From 1 on: new density and parameter, and a generator of kind 0 or 3 picked by the
    // process-wide generator. Below: density and parameter moved around their values by
    // that fraction.
    void Randomize(float amount);
    // The density's share of 2 notes a quarter (mode 1: 3 notes a half note and 1 for an odd
    // quarter), at least 1.
    int32 GetNoteCount(int32 length, int32 mode) const;
};
