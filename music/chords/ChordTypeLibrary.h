// ChordTypeLibrary: the questions of the kind "which chord is this", asked of an ordered list
// of chord types (named note sets held as BasicChords): by name, by the notes played, by an
// inversion or open voicing of them, by a pitch-class mask, by the simplest type containing
// some notes. The chord-type database (ChordDB) is the one library of the system; names and
// recognition reach it through the process-wide pointer.
//
// Lookups only read the stored types (masks are rotated, candidates are copies), so several
// threads may look chords up at once while nothing changes the library.
#pragma once

#include <vector>

#include "core/Types.h"
#include "music/chords/BasicChord.h"

class Scale;

class ChordTypeLibrary {
public:
    virtual ~ChordTypeLibrary() = default;

    // The chord types in library order; ChordTypeAt gives null past the end (or for a
    // record without a chord, which ends the walk of every lookup).
    virtual int32 CountChordTypes() const = 0;
    virtual const BasicChord* ChordTypeAt(int32 index) const = 0;

    // 0 and a copy in out (out may be null); -1 for a null name or no such type.
    virtual int32 FindChordByName(const char* name, BasicChord* out) const;
    // Always fills out: the type whose notes match (exactly, or with searchInversions as an
    // inversion or open voicing), else a chord named by its intervals. Returns 0.
    int32 FindChord(const uint8* notes, int32 count, BasicChord* out, bool searchInversions, bool keepOctave) const;
    // The low 8 bits of at most 128 notes.
    int32 FindChordForNoteArray(const int16* notes, int32 count, BasicChord* out, bool searchInversions,
        bool keepOctave) const;
    // The indices 0..127 whose flag byte is set, at most 32 of them.
    void FindChordForNoteFlags(const uint8* flags, BasicChord* out, bool keepOctave, bool searchInversions) const;
    // The notes of the chord (root + alteration + note, each as a byte), identified.
    void IdentifyChord(const BasicChord* chord, BasicChord* out, bool keepOctave, bool searchInversions) const;
    // FindChord; without keepOctave the octave of out is unset afterwards.
    void IdentifyNotes(const uint8* notes, int32 count, BasicChord* out, bool keepOctave,
        bool searchInversions) const;
    // 0 when some type's pitch-class mask equals mask (at root, or with a negative root at
    // the first root from C up); -1, out unchanged, otherwise.
    int32 FindChordByMaskAtRoot(int32 mask, int32 root, BasicChord* out) const;
    // 0 and the simplest type (GetSimplicity) that holds every pitch class of mask; -1.
    int32 FindSimplestChordByMaskIncludingNotes(int32 mask, int32 root, BasicChord* out) const;
    // Appends new chords (the caller owns them): every type and root whose mask holds mask;
    // skipBasic leaves out "Major", "Minor" and "5th".
    void CollectChordsContainingMask(int32 mask, std::vector<BasicChord*>& out, bool skipBasic) const;
    // Every type on every root (or on the given root, or with its top note on topNote) whose
    // notes all lie in the scale; every one when scale is null.
    void CollectChordsFittingScale(const Scale* scale, std::vector<BasicChord*>& out) const;
    void CollectChordsFittingScaleAtRoot(const Scale* scale, int32 root, std::vector<BasicChord*>& out) const;
    void CollectChordsWithTopNoteFittingScale(const Scale* scale, int32 topNote, std::vector<BasicChord*>& out) const;

    // The type matched to played notes of the same pitch classes on some root, with the
    // octaves of the played notes as a "Custom@" voicing; 0 or -1.
    static int32 MatchChordTypeToNotes(const BasicChord& type, const uint8* notes, int32 count, BasicChord* out,
        bool keepOctave);
    // The same with the voicing centred on the mean octave of the played notes.
    static int32 MatchChordTypeToNotesCentred(const BasicChord& type, const uint8* notes, int32 count,
        BasicChord* out, bool keepOctave);
    // Scores the candidates in their harmony fields.
    static void RateChordCandidates(std::vector<BasicChord>& candidates, int32 playedCount);
    // "(R-3-5)" from the offsets, or "(+4+7+24)" when one lies outside 0..22; "-" for none.
    static PString MakeChordNameForNotes(int32 count, const int16* offsets);

private:
    static constexpr int32 kMaxNoteArray = 128;
    static constexpr int32 kMaxFlagNotes = 32;
};

// The process-wide chord-type library; null until the start-up loader (or a test) sets it.
// Not owned.
ChordTypeLibrary* GetChordTypeLibrary();
void SetChordTypeLibrary(ChordTypeLibrary* library);

// The pitch-class mask rotated up by one semitone (B wraps to C).
inline int32 RotateMaskUp(int32 mask)
{
    return ((mask | (mask & 1) << 12) >> 1) & 0xFFF;
}
