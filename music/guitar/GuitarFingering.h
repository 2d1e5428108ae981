// guitar_fingering: one way of playing notes on a guitar, a position per string, with the
// fingers it needs; its 'gfng' chunk (bytes "gnfg" in the file); the two fingering searches and
// the texts of their results.
#pragma once

#include "music/guitar/GuitarTuning.h"

// 0 none; 1 found but the constraints are not met; 254 more pitch classes than strings; 255 no
// fingering. Other values are the range bits of the position assignment, each with bit 0.
using guitar_error_t = uint8;
enum : guitar_error_t {
    kGuitarNoError = 0,
    kGuitarConstraintsNotMet = 1,
    kGuitarTooManyNotes = 254,
    kGuitarNoFingering = 255,
    kGuitarBelowTuning = 3,
    kGuitarBelowFromFret = 5,
    kGuitarAboveTuning = 9,
    kGuitarAboveToFret = 17,
};

// 51 bytes; lists of fingerings are contiguous arrays of them.
struct guitar_fingering {
    static constexpr uint32 kChunkTag = 'gfng';
    static constexpr uint8 kChunkVersion = 1;
    static constexpr int32 kReservedBytes = 4;
    // The lowest fret of a fingering that sounds no string.
    static constexpr int32 kNoLowestFret = 100;

    // One per string, lowest string first; a new entry is string -1, fret -1, spare 255, note 0.
    guitar_position positions[kGuitarMaxStrings];
    int8 count = 0;
    int8 fingers = 0;
    uint8 spare = 0;

    guitar_fingering();
    // Count and fingers 0, the first six positions all bytes 255.
    void Reset();

    bool IsEmpty() const { return count == 0; }
    // The smallest fret of 0 or more, kNoLowestFret when none.
    int32 LowestFret() const;
    // The largest fret of 0 or more, 255 when none.
    int32 HighestFret() const;
    int32 CountSoundingStrings() const;
    bool HasPosition(int32 string, int32 fret) const;
    // Sets the fret of the string's entry, or adds an entry kept in string order; a fingering
    // with all twelve entries in use takes no new string.
    void SetStringFret(int32 string, int32 fret);
    // Span of the sounding frets + fingers + (6 - sounding strings).
    float GetScore() const;
    // A finger or barre on the lowest sounding fret when it is above 0, and one per string
    // above that fret.
    int32 CountFingers() const;

    // "X O 2 3 1 O": a fret per entry, "O" open, "X" silent.
    PString ToText() const;
    // "[X 0 2 3 1 0 ]".
    PString FretsText() const;
    PString Dump() const;

    // Read gives -1 at the end of the buffer, for another tag, a missing or unknown version, or
    // more than 12 entries (the fingering is then unchanged); fields cut off read as 0.
    status_t Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);
};
static_assert(sizeof(guitar_fingering) == 51);

using GuitarFingeringList = TArray<guitar_fingering>;
// Whether the first fingering goes before the second.
using GuitarFingeringLess = bool (*)(const guitar_fingering&, const guitar_fingering&);

// "[string:fret chd:note note:sounding]" or "[string:X note:n]" for a silent one.
PString GuitarPositionText(guitar_position position);

// Removes every fingering equal to an earlier one (same count, strings and frets); the number
// removed.
int32 RemoveDuplicateFingerings(GuitarFingeringList& list);
// Not stable: fingerings equal under the order come in no fixed order.
void SortFingerings(GuitarFingeringList& list, GuitarFingeringLess less);
// The order of a sorting value 1 to 4; null for the found order.
GuitarFingeringLess FingeringOrder(guitar_fingering_sorting sorting);

// Every way of playing exactly the notes within the frets, what a hand cannot play removed,
// sorted by 1 to 3 (else found order). out is replaced.
void FindPossibleFingeringsForAbsoluteNotes(const TArray<int32>& notes, GuitarFingeringList& out,
    const guitar_tuning& tuning, int8 fromFret, int8 toFret, int8 maxStretch, int8 maxFingers,
    guitar_fingering_sorting sorting);
// The same for the notes' pitch classes in any octave, sounding at least minNotes strings no two
// of which lie closer than minInterval semitones. 255 when none is found, else 254 when the notes
// held more pitch classes than the tuning has strings (the first ones were placed), else 0.
guitar_error_t FindPossibleFingerings2(const TArray<int32>& notes, GuitarFingeringList& out,
    const guitar_tuning& tuning, int8 fromFret, int8 toFret, int8 maxStretch, int8 maxFingers,
    guitar_fingering_sorting sorting, int8 minNotes, int8 minInterval);

// The message shown for a search or position-assignment result; empty for 0.
PString GetGuitarErrorText(guitar_error_t error);
