// guitar_tuning: an instrument's strings and their open notes, the capo and the settings of the
// fingering search, with its 'GUIT' chunk (bytes "TIUG" in the file), the built-in tunings and
// the helpers that turn between notes and frets. guitar_position is the 4-byte place of one
// string in a fingering or of one note on the guitar.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"

class PBuffer;

inline constexpr int32 kGuitarMaxStrings = 12;

// Byte 0 string (-1 none), byte 1 fret (-1 not played), byte 2 spare, byte 3 note (255 none).
// Lists keep them as 32-bit words with the string in the low byte, which is this layout.
struct guitar_position {
    int8 string = -1;
    int8 fret = -1;
    uint8 spare = 255;
    uint8 note = 255;

    bool IsSounding() const { return string >= 0 && fret >= 0; }
    bool operator==(const guitar_position& other) const = default;
};
static_assert(sizeof(guitar_position) == 4);

using GuitarPositionList = TArray<guitar_position>;

// The order of found fingerings.
enum guitar_fingering_sorting : int32 {
    kFingeringsFoundOrder = 0,
    kFingeringsLowestFretFirst = 1,
    kFingeringsFewestFingersFirst = 2,
    kFingeringsMostStringsFirst = 3,
    kFingeringsBestScoreFirst = 4,
};

// Passed and stored by value; the defaults are those of the default guitar.
struct guitar_tuning {
    static constexpr uint32 kChunkTag = 'GUIT';
    static constexpr uint8 kChunkVersion = 1;
    static constexpr int32 kReservedBytes = 6;

    PString name;
    int8 stringCount = 6;
    // Lowest string first.
    uint8 openNotes[kGuitarMaxStrings] = {40, 45, 50, 55, 59, 64};
    int8 capo = 0;
    int8 fromFret = 0;
    int8 toFret = 24;
    // Frets a fingering may span above its base fret.
    int8 maxStretch = 3;
    int8 maxFingers = 4;
    guitar_fingering_sorting sorting = kFingeringsLowestFretFirst;
    // Strings a chord fingering must sound.
    int8 minNotes = 3;
    // Semitones any two sounding strings must differ by.
    int8 minInterval = 2;
    // Only stored and read back.
    uint8 extraFlag = 1;

    // The open note plus the fret, modulo 256; the capo is not added.
    uint8 StringNote(int32 string, int32 fret) const;
    // note - open note when the note is not below the open note and the difference is below
    // the limit (both compared as 8-bit signed values); otherwise -1.
    int8 FretForNote(int32 string, int32 note, int8 fretLimit) const;
    // The open note of the position's string plus its fret (a negative fret counts as 0).
    int32 PositionNote(guitar_position position) const;
    // The open note of a string; 0 for an index outside the twelve slots.
    uint8 OpenNote(int32 string) const;

    // The name and the sorting are not stored. Read gives -1 at the end of the buffer, for
    // another tag, a missing or unknown version, or a string count above 12 (the tuning is
    // then unchanged); fields cut off read as 0.
    status_t Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);

    // "Tuning: 6 strings: 40 45 50 55 59 64 " and the capo when there is one.
    PString Dump() const;
    // "Guitar setup: " with the Dump and one line per search setting.
    PString DumpSetup() const;
};

// The 51 built-in tunings, the six-string standard tuning first; entries without strings are
// menu separators ("-") and headings (a leading "-"). The names of the others end with their
// open notes, "Standard Tuning (E2 A2 D3 G3 B3 E4)". Built once, safe from any thread.
const TArray<guitar_tuning>& GetGuitarTunings();
