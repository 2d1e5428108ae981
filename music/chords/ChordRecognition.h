// Chord recognition: the chords of a piece from its sounding notes, as a time-ordered row of
// chords that tiles the analysed range. BasicChord::DetectChords chooses between a bar-by-bar
// method, which weighs how long each pitch class sounds, and a block-chord method for music
// of chords struck together; both look chord types up in the process-wide chord-type library
// by the set of pitch classes that sound.
//
// Runs on the caller's thread without a lock; the chord-type library must not change
// meanwhile.
#pragma once

#include <memory>
#include <vector>

#include "core/TArray.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"

// One sounding note: the first and the last tick it covers, and its MIDI pitch.
struct noteinfo {
    int32 start = 0;
    int32 end = 0;
    int32 pitch = 0;
};

// One weighted pitch class of a section (C = 0).
struct notequality {
    int32 pitchClass = 0;
    float weight = 0;
};

enum chord_detection_options : uint32 {
    // In a section of four or more pitch classes, the pitch classes below 2 %, 5 % or 20 % of
    // the section's weight are dropped (the low two bits).
    cdo_drop_weak_1 = 1,
    cdo_drop_weak_2 = 2,
    cdo_drop_weak_3 = 3,
    // A bar whose chord is not clear is analysed beat by beat.
    cdo_split_beats = 4,
    // Sections of two pitch classes are looked up too.
    cdo_two_note_chords = 8,
    // As cdo_two_note_chords; a two-note "5th" becomes "Major" or "Minor" when the music uses
    // the third.
    cdo_two_note_major_minor = 16,
};

// One time section under analysis. Ticks are 64-bit: hostile files place notes near the
// ends of the 32-bit range.
struct chordsection {
    int64 start = 0;
    int64 length = 0;
    bool detected = false;
    // One entry per pitch class.
    TArray<notequality> notes;
    // The lowest contributing pitch; -1 when none.
    int32 bass = -1;
    float weightSum = 0;
    BasicChord chord;
};

// The notes of a piece in order of their start (a note that ends before it starts is taken
// as ending at its start), with an index that finds the notes touching a range in time
// proportional to their number. Used by one thread at a time: the first CollectTouching
// builds that index.
class RecognitionNotes {
public:
    explicit RecognitionNotes(const TArray<noteinfo>& notes);

    int32 Count() const { return int32(fNotes.size()); }
    const noteinfo& At(int32 index) const { return fNotes[size_t(index)]; }
    // The latest end; 0 without notes.
    int64 LatestEnd() const { return fLatestEnd; }
    // The index of the first note starting at or after the tick (or after it); Count() when
    // none does.
    int32 FirstStartingFrom(int64 tick) const;
    int32 FirstStartingAfter(int64 tick) const;
    // The same, for an answer known to lie at or after the index: searched forward from it
    // in growing steps, so that an answer close by is found in a few steps.
    int32 FirstStartingFrom(int64 tick, int32 atOrAfter) const;
    int32 FirstStartingAfter(int64 tick, int32 atOrAfter) const;
    // The notes with an end not below from and a start below to, in order of start.
    void CollectTouching(int64 from, int64 to, std::vector<const noteinfo*>& out) const;

private:
    template <typename Before>
    int32 firstNotBefore(int32 atOrAfter, Before before) const;
    void indexEnds() const;
    void collect(int32 node, int32 low, int32 high, int32 limit, int64 from, std::vector<const noteinfo*>& out) const;

    std::vector<noteinfo> fNotes;
    // A segment tree of the latest end below each node, over the notes in order of start;
    // empty until the first CollectTouching.
    mutable std::vector<int64> fLatestEnds;
    mutable int32 fLeaves = 1;
    int64 fLatestEnd = 0;
};

// Weighs the section from start over length: each note touching it adds its sounding length
// inside (half of it for a note that began before or lasts beyond the section) to its pitch
// class; the entries are sorted heaviest first and thinned to those above 1 % of the sum,
// keeping at least three.
void PrepareChordSection(const RecognitionNotes& notes, chordsection& section, int64 start, int64 length);
// The block-chord weighing: each pitch class struck within the tolerance of the section's
// start and ending within it of the section's end counts once.
void PrepareChordSectionWithTolerance(const RecognitionNotes& notes, chordsection& section, int64 start,
    int64 length, int32 tolerance);
// What the block-chord weighing finds in a range: the pitch classes struck (C in bit 0) and
// the lowest of their pitches, -1 for none.
struct StruckNotes {
    int32 pitchClasses = 0;
    int32 bass = -1;
};
// first: in, an index at or before the first note that can count (the search for it starts
// there); out, that note's index, where the search of a later range may start.
StruckNotes FindStruckNotes(const RecognitionNotes& notes, int64 start, int64 length, int32 tolerance, int32& first);
// The section's entries as the block-chord weighing makes them: weight 1 for each pitch
// class of the set, in pitch-class order.
void StoreStruckEntries(chordsection& section, int32 pitchClasses);
// The chord type of the first count pitch classes, rooted on the bass where a type fits
// there and no other type fits with fewer notes.
bool FindChordForSection(const TArray<notequality>& notes, int32 count, int32 bass, BasicChord& chord);
// As FindChordForSection; where no type matches exactly, the most plausible chord that
// holds the pitch classes, judged by the piece's pitch-class weights (may be null).
bool FindChordForNotesForce(const TArray<notequality>& notes, int32 count, int32 bass, const int64* weights,
    BasicChord& chord);
// The block-chord method over the range (an end of 0 or less: up to the latest note end).
void DetectBlockChords(const RecognitionNotes& notes, int32 start, int32 end, TObjectList<BasicChord*>& out,
    const int64* weights);
