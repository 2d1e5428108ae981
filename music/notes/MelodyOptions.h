// MelodyOptions: how the pitches of a melody-editor motive are generated: the probabilities
// of steps, repeats and returns, the contour mode, the leap and degree weights, the allowed
// range and start degrees, and the chords to follow. Stored as the chunk 'MelO' (the range,
// the texts, the chord fields, the signature and the working state are not stored).
// Not locked: the options belong to their motive's owner.
#pragma once

#include "core/PString.h"
#include "core/RandomNumbers.h"
#include "core/Signature.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "music/notes/MelodyChordSpan.h"

class PBuffer;

struct MelodyOptions {
    static constexpr uint32 kChunkTag = 'MelO';
    static constexpr int32 kChunkVersion = 2;
    // Entry i weighs a leap of i + 2 steps.
    static constexpr int32 kLeapSizes = 11;
    static constexpr int32 kDegrees = 12;
    static constexpr int32 kHighestContourMode = 4;
    // Chord tones preferred on bar starts and in the middle of the bar.
    static constexpr int32 kDefaultChordFlags = 5;

    MelodyOptions();

    // The tones of the attached chord span that holds the tick (the last span when none
    // does) and, through root, its packed root. Null without chord spans (root untouched)
    // and for an empty span array (root 0).
    const TArray<int16>* GetChordTonesAt(int32 tick, int16* root) const;

    // Version 2, 208 bytes.
    void Write(PBuffer& buffer) const;
    // Versions 1 (one 64-bit seed stored as two 32-bit halves, high first, given to both
    // words) and 2. -1, with the options unchanged, for another tag or version or leap
    // tables that are empty or larger than the bytes left. Tables stored larger than ours
    // give their first entries. A stored chordFlags of 0 reads as the default.
    status_t Read(PBuffer& buffer);
    // From 1 on: new probabilities, contour mode and leap weights, the largest leaps cut
    // off. Below: each of them moved around its value by that fraction. Draws from random;
    // degreeWeights and the seed stay.
    void Randomize(float amount);

    // Tried before leaps.
    float stepProbability = 0.5f;
    // Stored and read, used by no generator.
    int32 spare = 4;
    int32 contourMode = 0;
    // Of repeating the previous note.
    float repeatProbability = 0.2f;
    // Of returning to the note before the previous one.
    float returnProbability = 0.2f;
    // The allowed scale steps; not stored.
    int32 lowestStep = -7;
    int32 highestStep = 7;
    // Steps per octave, at least 1.
    int32 scaleSize = 7;
    // Bits 0 to 11: the scale degrees allowed as the first note.
    int32 startDegreeMask = 0;
    // The contour letters of the last generation and the generator's message; not stored.
    PString contour;
    PString message;
    // How chord tones are preferred when useChords is set.
    int32 chordFlags = kDefaultChordFlags;
    // The settings' global chords; not owned, not stored.
    const TArray<MelodyChordSpan>* chordSpans = nullptr;
    bool useChords = false;
    Signature signature{0, 0};
    float upLeapWeights[kLeapSizes];
    float downLeapWeights[kLeapSizes];
    float degreeWeights[kDegrees];
    rnd_context seed{0x12345678969FEB24ULL, 0xABCDEF90001DEC17ULL};
    // The working state, reset from the seed at each generation; not stored.
    rnd_context random;
};
