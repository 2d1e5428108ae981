// The sections a melody is cut into before it is harmonised: one per bar (or part of a bar),
// each with the melody notes sounding in it, their weights, and the chord a harmoniser chose.
// Plain objects of one call: the harmonising thread owns them from segmentation until the
// caller has taken their chords.
#pragma once

#include "core/Signature.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"

class PhraseInstance;
class Scale;

// One melody note as a section sees it.
struct harm_note {
    int16 pitch = 0;
    uint8 velocity = 0;
    // Clipped to the section start; the length runs to the note's own end, which is not
    // clipped to the section's end.
    int32 start = 0;
    int32 length = 0;
    int32 sourceStart = 0;
    int32 sourceLength = 0;
    float weight = 0;
    // The source event's index in the melody's note list.
    int32 eventIndex = 0;
};

class note_section_harm {
public:
    note_section_harm(int32 sectionStart, int32 sectionLength) : start(sectionStart), length(sectionLength) {}
    // Deletes its notes and its pitch summary.
    ~note_section_harm();
    note_section_harm(const note_section_harm&) = delete;
    note_section_harm& operator=(const note_section_harm&) = delete;

    // 256 for a section of at most a quarter note, 512 for at most a half, else 1024.
    int32 GetMetreGrid() const;
    // Every note's weight scaled by where its start (to the nearest sixteenth) falls in the
    // grid's four steps, then notes on the section's highest or lowest pitch by 1.2.
    void WeightNotesByMetre(int32 grid);
    // One copy per pitch class with the weights and lengths of the class summed, heaviest
    // first; out (emptied first) owns the copies.
    void GetPitchClassWeights(TObjectList<harm_note*>& out) const;
    // The section's first note of the heaviest pitch class, after metre weighting (which
    // changes the weights); the only note unweighted; null without notes. Not a copy.
    harm_note* GetMainNote();
    // While more than three pitch classes remain, the notes of the weakest class's pitch go.
    void DropIrrelevantNotes();
    // Distinct pitch classes among notes of pitch 0..127; counts (may be null) gets twelve.
    int32 CountPitchClasses(int32* counts = nullptr) const;
    // The pitch-class mask of those notes (C at bit 11).
    int32 GetPitchClassMask() const;
    // How many pitch classes occur in exactly one of the two sections; the out-values (may be
    // null) get the counts of those only here and only in the other.
    int32 ComparePitchClasses(const note_section_harm& other, int32* onlyHere, int32* onlyThere) const;
    // Deletes the notes (and the summary).
    void DeleteNotes();
    // The summary rebuilt: one copy per exact pitch with weights and lengths summed.
    void RebuildPitchSummary();

    int32 start;
    int32 length;
    // Owned.
    TList<harm_note*> notes;
    // Owned copies, one per distinct pitch.
    TList<harm_note*> pitchSummary;
    // The result; no chord while its note count is 0.
    BasicChord chord;
};

// Deletes every section of the list and empties it.
void DeleteHarmonySections(TList<note_section_harm*>& sections);

// The bar length the harmonisers segment by: a numerator outside 1..16 counts as 4/4, the
// beat by the denominator (1, 2, 4, 8, 16; any other a quarter).
int32 HarmonyBeatTicks(Signature signature);
int32 HarmonyBarTicks(Signature signature);

// Appends one section per bar, from the bar of start's grid that holds the melody's position
// to the melody's end, filled from its rendered notes in list order.
void SplitMelodyIntoSections(PhraseInstance* melody, TList<note_section_harm*>& sections, Signature signature,
    int32 start);

// Sectioning modes of PrepareHarmonySections.
enum : int32 {
    kSectionsSplitWhereHarmonyChanges = 1,
    kSectionsSplitEveryBar = 2,
    kSectionsMergeToNoteStarts = 3,
};
// Splits or merges the sections by the mode, then drops empty sections, weights the notes,
// removes those outside the scale and the weak ones, and rebuilds every pitch summary.
void PrepareHarmonySections(TList<note_section_harm*>& sections, int32 mode, const Scale& scale,
    Signature signature);

// The lowest pitch at or above floor with pitch's pitch class.
int16 PitchClassAtOrAbove(int16 pitch, int16 floor);

// Heavier first (weights compared in thousandths), then the earlier start; -1, 0 or 1.
int CompareByWeight(const harm_note* a, const harm_note* b);
// The earlier start first.
int CompareSectionsByStart(const note_section_harm* a, const note_section_harm* b);
