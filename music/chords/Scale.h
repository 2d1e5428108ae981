// Scale: a scale or mode on a root, up to twelve intervals above it, with the table that spells
// the twelve pitch classes as degrees with accidentals, membership tests and arithmetic on
// degrees and steps; stored as the 'scal' chunk (bytes "lacs"). Named scales come from the
// process-wide scale lookup, which the scale library installs. Not locked: a scale belongs
// to one thread at a time.
#pragma once

#include <vector>

#include "core/PString.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"

class PBuffer;
class Scale;
template <typename T>
class TArray;

// The process-wide lookup of library scales by exact name. Null until the scale library is
// loaded (or a test sets one); the scale operations then take their fallbacks.
class ScaleLookup {
public:
    virtual ~ScaleLookup() = default;
    // True and the scale copied into out when the library holds that name.
    virtual bool CopyScaleNamed(const char* name, Scale* out) const = 0;
};
ScaleLookup* GetScaleLookup();
// Not owned; the installer keeps it alive while it is set.
void SetScaleLookup(ScaleLookup* lookup);

// The scale-name texts of views that show no scale: the text emptied, whatever is asked.
inline void ReturnEmptyString(const void*, PString& out)
{
    out = "";
}

// The process-wide degree-spelling option (0 in this system): when not 0, every degree table
// is built from the major scale on the scale's root.
int32 GetDegreeSpellingOption();
void SetDegreeSpellingOption(int32 option);

// Suggestions of chords borrowed from parallel modes for a chord of a scale: the names of the
// suggested chords, best first. Null until the progression tools install theirs; scale
// harmony then keeps the plain degree chords.
using BorrowedChordSuggestions = void (*)(const BasicChord& chord, const Scale& scale, std::vector<PString>& names);
BorrowedChordSuggestions GetBorrowedChordSuggestions();
void SetBorrowedChordSuggestions(BorrowedChordSuggestions suggestions);

// The scale kinds a chord context derives its scale from, in order of preference ("Major",
// "Minor", "Harmonic Major", ... "Locrian"), and the index of the first whose intervals hold
// every note of a chord (notes above its root); 0 ("Major") when none does.
int32 CountChordScaleKinds();
const char* ChordScaleKindName(int32 index);
int32 ChooseScaleKindForChord(int32 count, const int16* notes);
// The major (1), harmonic major (2), melodic major (4), natural minor (8), harmonic minor
// (16) and melodic minor (32) sets whose every interval the scale holds; 64 for none.
int32 ScaleKindMask(const Scale& scale);

// The chord type with exactly the triad's notes (triad codes as Scale::GetDegreeTriads; a
// code above 3 is the major triad) as a chord on a scale degree with an accidental, or on
// an absolute root; octave and bass unset.
void MakeDegreeTriad(BasicChord& out, uint8 triad, uint8 degree, int8 accidental);
void MakeTriad(BasicChord& out, uint8 triad, int16 root);

class Scale {
public:
    static constexpr uint32 kChunkTag = 'scal';
    static constexpr uint8 kChunkVersion = 1;
    static constexpr int32 kMaxNotes = 12;
    static constexpr int32 kMaxNoChordBase = 10;

    struct DegreeEntry {
        int8 degree = -1;
        int8 accidental = 0;
    };

    Scale();
    Scale(const char* name, int32 count, const int16* notes);
    // The mode (0..6 of "Major" ... "Locrian") from the scale lookup; "Major" when it lacks it.
    explicit Scale(int32 modeIndex);
    // The copy is valid whatever the other's valid flag; assignment copies the flag.
    Scale(const Scale& other);
    Scale& operator=(const Scale& other);

    void SetMajor();
    void SetMajorOrMinor(int32 root, bool minor);
    void SetByName(const char* name, int32 root);
    void SetFromText(const char* text);
    int16 GetRoot() const { return int16(fRoot); }
    void SetRoot(int32 root);
    void SetSpellingOption(int32 option);
    void UpdateDegreeTable();

    bool IsValid() const;
    bool HasNameAndNotes() const;
    bool IsSevenNote() const { return fNoteCount == 7; }
    bool Equals(const Scale* other) const;
    bool Contains(int32 pitch) const;
    bool HasInterval(int32 interval) const;
    int32 IndexOfInterval(int16 pitchClass) const;
    int32 GetPitchClassMask() const;
    bool ContainsAllChordNotes(const BasicChord* chord) const;
    int32 IntervalAtDegree(int32 index) const;
    bool ContainsShiftedDegree(int16 index, int16 semitones) const;
    bool ContainsDegreeWithAccidental(int16 degree, int32 accidental) const;
    int32 PitchClassOfDegree(int32 degree, int32 accidental, bool strict) const;
    int32 DegreeOf(int32 pitch, int8* accidental) const;
    int32 DegreeIndexOf(int32 pitch, int8* accidental, int8* octave) const;
    void LocatePitch(int32 pitch, int32* index, int32* octave, int32* accidental) const;
    void AbsoluteStep(int32 pitch, int32* step, int32* accidental) const;
    int16 NoteAtDegree(int32 degree, int32 octave, int16 accidental, int32 steps) const;
    bool StepsBetween(int32 from, int32 to, int8* steps, bool requireMember) const;
    int32 PitchStepsAway(int32 start, int32 steps) const;
    // 1 flats, 0 sharps, -1 for a name without a known key signature.
    int32 UsesFlats() const;
    // Also called FormatName.
    void GetDisplayName(PString& out) const;
    void FormatName(PString& out) const { GetDisplayName(out); }
    PString NoteNamesText(const BasicChord* chord, const char* before, const char* after) const;
    PString GetDegreeName(int32 pitch) const;
    PString GetDegreeNameSigns(int32 pitch) const;

    // Harmony and kinds (ScaleHarmony.cpp, ScaleKinds.cpp).
    // Triad codes and bits of the degree triads.
    enum : uint8 { kTriadMajor = 0, kTriadMinor = 1, kTriadDiminished = 2, kTriadAugmented = 3 };
    enum : int32 { kTriadBitMajor = 1, kTriadBitMinor = 2, kTriadBitDiminished = 4, kTriadBitAugmented = 8 };
    // Kind filter bits of PassesKindFilter.
    enum : uint8 {
        kKindMajorMinor = 0x01,
        kKindHarmonic = 0x02,
        kKindMelodic = 0x04,
        kKindModes = 0x08,
        kKindChromatic = 0x10,
        kKindNotChromatic = 0x20,
        kKindSevenNotes = 0x80,
        kKindAny = 0xFF,
    };
    // 0 a major, 1 a minor triad on the root, -1 neither.
    int32 GetTonicKind() const;
    void GetTonicChord(BasicChord& out) const;
    // One triad code per scale note (0 also when no triad fits).
    void GetDegreeTriads(uint8* out) const;
    int32 GetDegreeTriadMask(int32 index) const;
    // The diatonic triads as chords on the scale's degrees, skipping the no-chord-base notes.
    void GetDegreeChords(TArray<BasicChord>& out) const;
    void GetResolvedDegreeChords(TArray<BasicChord>& out) const;
    void GetBorrowedDegreeChords(TArray<BasicChord>& out) const;
    void GetDegreeChordsWithBorrowed(TArray<BasicChord>& out) const;
    void GetBestTriadOnPitch(int32 pitch, BasicChord& out) const;
    bool PassesKindFilter(uint8 filter) const;
    // 1 for a 9- to 11-note scale on the major scale, 2 on the natural minor, else 0.
    int32 GetExtendedScaleBase() const;
    int32 GetKindCode() const;
    int32 GetModeIndex() const;
    // The scale of a chord context: the first kind that holds the chord, on its root.
    void FromChord(const BasicChord* chordToFollow);

    status_t Write(PBuffer& buffer) const;
    // -1 (the scale unchanged) for another tag or version, nothing after the tag, or a note
    // or name-according-to count outside 0..12.
    status_t Read(PBuffer& buffer);

    const PString& Name() const { return fName; }
    void SetName(const char* name) { fName = name; }
    int32 CountNotes() const { return fNoteCount; }
    int16 NoteAt(int32 index) const { return fIntervals[index]; }
    // Replaces the intervals (at most 12) and rebuilds the table.
    void SetNotes(const int16* notes, int32 count);
    void SetNameAccordingTo(const int16* notes, int32 count);
    int32 CountNameAccordingTo() const { return fNameAccordingToCount; }
    int16 NameAccordingToAt(int32 index) const { return fNameAccordingTo[index]; }
    void SetNoChordBase(const int16* notes, int32 count);
    int32 CountNoChordBase() const { return fNoChordBaseCount; }
    int16 NoChordBaseAt(int32 index) const { return fNoChordBase[index]; }
    const DegreeEntry& DegreeEntryOf(int32 pitchClass) const { return fDegreeTable[PitchClassOf(pitchClass)]; }
    bool GetValidFlag() const { return fValid != 0; }
    void SetValidFlag(bool valid) { fValid = valid ? 1 : 0; }

    int32 position = 0;
    int32 length = 0;
    // The chord an "Auto" scale is derived from; unset otherwise.
    BasicChord chord;

private:
    void copyFrom(const Scale& other);
    void setFixedNotes(const int16* notes, int32 count);
    // The name-according-to list when it has entries, else the notes.
    int32 referenceCount() const;
    int16 referenceAt(int32 index) const;
    bool copyFromLookup(const char* name);
    // The interval set, in order, is exactly one of the given sets.
    bool hasExactIntervals(const int16* intervals, int32 count) const;
    bool holdsIntervals(const int16* intervals, int32 count) const;

    int32 fNameAccordingToCount = 0;
    int16 fNameAccordingTo[kMaxNotes] = {};
    DegreeEntry fDegreeTable[12];
    int32 fNoChordBaseCount = 0;
    int16 fNoChordBase[kMaxNoChordBase] = {};
    PString fName;
    int32 fRoot = 0;
    int32 fNoteCount = 0;
    int16 fIntervals[kMaxNotes] = {};
    int32 fSpellingOption = 0;
    uint8 fValid = 1;
};
