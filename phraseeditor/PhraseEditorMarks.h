// The records of the phrase editor's context over time: markers (tick ranges the user can
// hover and click) and harmony marks (which chord or scale is in force over a tick range).
#pragma once

#include "core/Types.h"

// Kept by value in the editor's marker list.
struct Marker {
    int32 start = 0;
    // 0: a point, found only at its start.
    int32 length = 0;
    int32 value = 0;
    void* data = nullptr; // the caller's, not owned
};

// One heap record per mark, owned by the editor's chord or scale mark list.
struct HarmonyMark {
    static constexpr int32 kMaxNotes = 24;
    // Pitch-class marks: a chord note lying more than an octave above the chord's first note.
    static constexpr uint8 kAboveOctave = 2;

    int32 start = 0;
    int32 length = 0;
    int32 count = 0;
    // A chord mark's absolute notes; a scale mark's pitch classes.
    int16 notes[kMaxNotes] = {};
    // By pitch class: 0 not in the chord or scale, 1 in it, kAboveOctave.
    uint8 pitchClasses[12] = {};
    // The chord's bass or the scale's root; -1 none.
    int16 bass = -1;
    int16 firstNote = -1;
};
