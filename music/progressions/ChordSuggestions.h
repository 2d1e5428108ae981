// Chord suggestions: chords that might stand in the place of a chord in a key (borrowed from
// the parallel modes, substitutes, pedal chords, secondary dominants and passing chords,
// chromatic mediants) or link two keys (pivot chords). Every suggester works on copies of
// what it is given, appends one new record per suggestion to the caller's list, in a fixed
// order that is part of what it answers, and leaves the items already there in place. The
// caller owns and deletes the records.
//
// Plain functions on the caller's data; they take no lock and read only the process-wide
// chord-type library, which must not change meanwhile.
#pragma once

#include <vector>

#include "core/PString.h"
#include "core/TList.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"

class Scale;

// The weights of a suggestion: common, less common, rare.
inline constexpr float kCommonSuggestion = 1.0f;
inline constexpr float kLessCommonSuggestion = 0.5f;
inline constexpr float kRareSuggestion = 0.1f;

// A suggestion given by a chord name: a roman-numeral name relative to the key ("bVI7",
// "IVm6"), except pivot chords, which carry an absolute name ("Em").
struct ChordInfo {
    ChordInfo(const char* name, float weight, const char* label, const char* description);

    PString name;
    float weight;
    // A short tag shown beside the chord, such as "(Ionian +2)" or "(Family)".
    PString label;
    PString description;
};

// A suggestion that carries a whole chord, with its voicing and bass.
struct FullChordInfo {
    FullChordInfo(const BasicChord& chord, float weight, const char* label, const char* description);

    BasicChord chord;
    float weight;
    PString label;
    PString description;
};

// Chords borrowed from the parallel modes for the chord's degree, in table order, leaving
// out those the scale holds already. Nothing for a null scale or a degree outside I..VII.
void GetBorrowedChordSuggestions(const BasicChord& chord, const Scale* scale, TList<ChordInfo*>& out);
// The names of the borrowed chords for the chord, best first: the form the scale harmony
// asks for (SetBorrowedChordSuggestions of Scale.h installs it).
void ListBorrowedChordNames(const BasicChord& chord, const Scale& scale, std::vector<PString>& names);

// The negative-harmony mirror (about C-G in every key), the diatonic chords of the same
// function ("(Family)"), the chords sharing the chord's notes on another root
// ("(Inversion)") and, for a dominant seventh, the tritone substitute. The scale must not be
// null.
void GetSubstituteChordSuggestions(const BasicChord& chord, const Scale* scale, TList<ChordInfo*>& out);

// The chords of the key, in root position or an inversion, whose lowest note has the
// pedal's pitch class (pedal % 12, so a negative pedal matches nothing), labelled with the
// inversion; with skipRootOnPedal, chords whose root position already stands on the pedal
// are left out. The whole list, earlier items too, is then sorted from the simplest chord
// type (stable). Nothing for a null scale.
void GetPedalChords(int16 pedal, int8 skipRootOnPedal, const Scale* scale, TList<FullChordInfo*>& out);
// The same over the lowest rendered note of the bass chord as it stands, leaving out the
// bass chord itself.
void GetBassPedalChords(const BasicChord& bassChord, const Scale* scale, TList<FullChordInfo*>& out);

// For a chord on II to VI without accidental, the same chord a fifth up ("(Sec. Dominant)");
// for one on II, III, VI or VII, the diminished and diminished-seventh chords a semitone
// below ("(Chromatic)"). Nothing for a null scale.
void GetSecondaryDominantAndPassingChords(const BasicChord& chord, const Scale* scale, TList<ChordInfo*>& out);

// For a major or minor triad, the chords a minor or major third up and down, of the same and
// of the opposite quality, those sharing two notes first ("Diatonic "), then one
// ("Chromatic "), then none ("Dbl.Chr. "). The scale must not be null.
void GetChromaticMediantChords(const BasicChord& chord, const Scale* scale, TList<ChordInfo*>& out);

// The major and minor triads both keys hold, in the first key's degree order, each named in
// both keys. Neither scale may be null.
void GetPivotChords(const Scale* first, const Scale* second, TList<ChordInfo*>& out);
