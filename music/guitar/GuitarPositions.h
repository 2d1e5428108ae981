// Guitar position assignment: every note of a guitar track gets a string and a fret on the
// current guitar. A window of upcoming note-ons is enumerated on free strings without large
// jumps, each way scored by the hand movement it needs; the first part of the best is committed
// and the window moves on. Notes outside the instrument's range are first moved by octaves.
// Everything runs on the caller's thread against the one current guitar.
#pragma once

#include "music/guitar/CurrentGuitar.h"
#include "music/guitar/GuitarFingering.h"

class PhraseNoteEvent;

// One note-on or note-off of the track, in tick order.
struct GuitarNoteEvent {
    // The note event's flag for a position the user fixed.
    static constexpr uint32 kFixedGuitarPosition = 0x2000000;

    // The source note, not owned and never read here; may be null.
    PhraseNoteEvent* noteEvent = nullptr;
    // What the assignment reads of the source note, filled by the track's conversion: its flags
    // and the string and fret the user fixed.
    uint32 noteFlags = 0;
    guitar_position fixedPosition;
    // Moved by octaves when it lies outside the guitar's range.
    int16 note = 0;
    // 0 note-on, 1 note-off.
    uint8 release = 0;
    // The absolute tick of the note-on or note-off; the track's conversion orders the events by
    // it, the assignment does not read it.
    int32 time = 0;
    int32 position = 0;
    // Where this note-on can sound.
    GuitarPositionList candidates;
    // Into the candidates, -1 none (set by the backtracking assignment).
    int32 chosenIndex = -1;
    guitar_position chosenPosition;
    // The string table and last position saved by the backtracking assignment.
    guitar_position savedStrings[kGuitarMaxStrings];
    int8 savedLastFret = -1;
    int8 savedLastString = -1;

    bool IsRelease() const { return release != 0; }
    bool HasFixedPosition() const
    {
        return (noteFlags & kFixedGuitarPosition) != 0 && fixedPosition.string >= 0 && fixedPosition.fret >= 0;
    }
    PString Dump() const;
};

using GuitarNoteEventList = TArray<GuitarNoteEvent>;
// One entry per event from a window's first event on: a note-on's candidate, or a release's
// {string -1, fret -1, 255, the released note}.
using GuitarPositionSequence = GuitarPositionList;
// What takes the sequences of a window as they are enumerated (the enumeration keeps no list of
// them: a window can hold hundreds of millions).
class GuitarSequenceVisitor {
public:
    virtual ~GuitarSequenceVisitor() = default;
    // Every complete sequence, in enumeration order.
    virtual void Visit(const GuitarPositionSequence& sequence) = 0;
    // Whether a completion of the partial sequence with at most remainingNoteOns more note-ons
    // can still matter; the branch is skipped when not.
    virtual bool Wants(const GuitarPositionSequence&, int32 /*remainingNoteOns*/) { return true; }
};

// Sets the arranger to max jump 24, window 8, look-back 2 and overlap 2, silences the current
// guitar and arranges the whole list.
guitar_error_t ResetGuitarFingeringOptions(GuitarNoteEventList& events);
// 0 when every note fitted, the range bits (3, 5, 9, 17) of the notes moved by octaves, or 255
// when a note-on has no place or a window cannot be played (the events keep what earlier windows
// wrote).
guitar_error_t ArrangeGuitarPositions(GuitarNoteEventList& events, int32 firstEvent);

// The first sounding string of each fingering of the note on the current guitar, lowest fret
// first.
void FindPositionsForNote(int32 note, GuitarPositionList& out);
// The same on strings that do not sound, within max jump frets of the last fret.
void FindFreePositionsForNote(int32 note, GuitarPositionList& out);
// Places the note on a free string nearest to the last fret (fret -1 when there is none).
void PlaceNoteNearLastFret(int32 note, guitar_position& out);
// Places the first fingering of the notes on free strings and appends its sounding positions.
void PlaceChord(const TArray<int32>& notes, GuitarPositionList& out);

// The assignment by backtracking over free positions, without the window: 0 when every note-on
// from the index found a place, else -1.
int32 AssignWithBacktracking(GuitarNoteEventList& events, int32 index);
// Backtracking with max jump 3, 7, 11, 15 and 19 in turn: 0 at the first that succeeds, else -1.
int32 AssignWithIncreasingJump(GuitarNoteEventList& events);

// Every sequence of the events from first on with at most budget note-ons: a note-on takes a
// candidate whose string does not sound in the context, within max jump frets of the sequence's
// last sounding entry. The context follows the sequence and is restored afterwards.
void EnumeratePositionSequences(GuitarNoteEventList& events, int32 first, int32 budget,
    GuitarSequenceVisitor& visitor, GuitarPositionSequence& working, CurrentGuitarState& context);
// The same with no string ever sounding: the jump is the only limit.
void EnumeratePositionSequencesIgnoringStrings(GuitarNoteEventList& events, int32 first, int32 budget,
    GuitarSequenceVisitor& visitor, GuitarPositionSequence& working);

// "[X 3 2 0 1 0 ]  String 0: [0:X note:255] | ...": the current guitar's frets and strings.
PString DumpCurrentGuitar();
PString DumpGuitarStrings();
