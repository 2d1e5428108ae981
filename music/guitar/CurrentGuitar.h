// The current guitar: the one process-wide instrument the position assignment places notes on,
// with its search and arranger settings, which string sounds which note, and the last placed
// position. It has no lock of its own: whoever makes a tuning current and assigns positions on
// it holds CurrentGuitarMutex throughout, so that one assignment runs at a time.
#pragma once

#include <mutex>

#include "music/guitar/GuitarTuning.h"

struct CurrentGuitarState {
    // Its name, strings, capo, from fret, to fret, max stretch and max fingers are the
    // guitar's; the other settings are not used.
    guitar_tuning tuning;
    // The arranger: frets allowed between consecutive positions, note-ons looked at per step,
    // earlier note-ons scored with a step, and note-ons of a step left uncommitted.
    int32 maxJump = 3;
    int32 window = 8;
    int32 lookBack = 2;
    int32 overlap = 2;
    // Per string: string i, fret -1 and note 255 when silent, else the position sounding on it.
    guitar_position strings[kGuitarMaxStrings];
    int8 lastFret = -1;
    int8 lastString = -1;

    CurrentGuitarState();
    void SilenceAllStrings();
    bool IsStringSounding(int32 string) const;
    // Every string sounding the note falls silent.
    void ReleaseNote(int32 note);
    // The position sounds on its string and becomes the last position; ignored without a
    // string or a fret.
    void Occupy(guitar_position position);
};

CurrentGuitarState& CurrentGuitar();
// The one lock of the current guitar (see above).
std::mutex& CurrentGuitarMutex();

// Makes the tuning current with its own search settings (or the four given): every string silent
// and no last position; the arranger settings are kept.
void SetCurrentGuitarTuning(const guitar_tuning& tuning);
void SetCurrentGuitarTuningWithOptions(guitar_tuning tuning, int8 fromFret, int8 toFret, int8 maxStretch,
    int8 maxFingers);
// ReleaseNote and Occupy on the current guitar.
void ReleaseGuitarNote(int32 note);
void OccupyGuitarString(guitar_position position);
