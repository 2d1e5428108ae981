// Substitutes of a chord in a key: the negative-harmony mirror, the chords of the same
// harmonic function, the chords that share its notes on another root, and the tritone
// substitute of a dominant seventh.
#include <algorithm>

#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"
#include "music/progressions/ChordSuggestions.h"
#include "music/progressions/SuggestionSupport.h"

namespace {

constexpr const char* kTonicFamily = "from same tonic family (Tonic)";
constexpr const char* kSubdominantFamily = "from same tonic family (Sub-dominant)";
constexpr const char* kDominantFamily = "from same tonic family (Dominant)";

// The longest rows name eight chords, so the ninth slot stays null through aggregate
// initialisation. appendFamily stops at that null, so a row with nine names would send it past the
// array.
struct FamilyRow {
    const char* candidates[9]; // ends with null
    const char* description;
};

// By degree: the triad row, then the four-note row.
constexpr FamilyRow kFamilyRows[7][2] = {
    {{{"III", "IIIm", "IIIdim", "VI", "VIm", "VIdim"}, kTonicFamily},
        {{"IIIm7", "VIm7", "IIImaj7", "III7", "IIIm7b5", "VImaj7", "VIm7b5", "VI7"}, kTonicFamily}},
    {{{"IV", "IVm", "IVdim"}, kSubdominantFamily}, {{"IVmaj7", "IVm7", "IV7", "IVm7b5"}, kSubdominantFamily}},
    {{{"I", "Im", "Idim", "VI", "VIm", "VIdim"}, kTonicFamily},
        {{"Imaj7", "VIm7", "I7", "Imin7", "Im7b5", "VImaj7", "VIm7b5", "VI7"}, kTonicFamily}},
    {{{"II", "IIm", "IIdim"}, kSubdominantFamily}, {{"IIm7", "II7", "IImaj7", "IIm7b5"}, kSubdominantFamily}},
    {{{"VII", "VIIm", "VIIdim"}, kDominantFamily}, {{"VIIm7b5", "VIIm7", "VIImaj7", "VII7"}, kDominantFamily}},
    {{{"I", "Im", "Idim", "III", "IIIm", "IIIdim"}, kTonicFamily},
        {{"Imaj7", "IIIm7", "I7", "Imin7", "Im7b5", "IIImaj7", "III7", "IIIm7b5"}, kTonicFamily}},
    {{{"V", "Vm", "Vdim"}, kDominantFamily}, {{"V7", "Vm7", "Vmaj7", "Vm7b5"}, kDominantFamily}},
};

// Chord types whose notes another type holds on another root.
struct RelativeRow {
    const char* type;
    int32 shift;
    const char* relativeType;
};
// The shift is in semitones from the chord's own root. C6 (C E G A) plus 9 gives Am7, and Am7 plus
// 3 leads back to C6; the m6 and m7b5 rows pair up the same way.
constexpr RelativeRow kRelatives[] = {{"6", 9, "m7"}, {"m7", 3, "6"}, {"m6", 9, "m7b5"}, {"m7b5", 3, "m6"}};

constexpr const char* kInversionLabel = "(Inversion)";
constexpr const char* kInversionDescription = "inversion of current chord";

// The pitch class mirrored about the C-G axis: C with G, D with F, A with B flat.
int16 mirroredPitchClass(int32 pitch)
{
    // The difference goes negative for pitch classes above 7, hence the positive modulo: B is 11,
    // 7 - 11 = -4, which becomes 8 (A flat).
    return int16(PositiveModulo(7 - PitchClassOf(pitch), 12));
}

// Works on sounding notes rather than degrees. G7 (7 11 2 5) mirrors to 0 8 5 2, sorted 0 2 5 8,
// the notes of Dm7b5.
void appendNegative(const BasicChord& working, const Scale* scale, TList<ChordInfo*>& out)
{
    BasicChord absolute(working);
    absolute.ResolveDegree(scale, false);
    absolute.UpdateAbsoluteNotes(scale);
    int16 mirrored[BasicChord::kMaxNotes] = {};
    // The cap keeps the loop inside the fixed mirrored array.
    const int32 count = std::min(absolute.absoluteCount, BasicChord::kMaxNotes);
    for (int32 i = 0; i < count; ++i)
        mirrored[i] = mirroredPitchClass(absolute.absoluteNotes[i]);
    // Mirroring reverses the order of the notes, so they are put back in ascending order before
    // the lookup.
    std::stable_sort(mirrored, mirrored + count);
    BasicChord negative;
    if (const ChordTypeLibrary* library = GetChordTypeLibrary())
        library->FindChordForNoteArray(mirrored, count, &negative, true, false);
    negative.ConvertToScaleDegrees(scale, false);
    out.Add(new ChordInfo(DegreeName(negative, scale).String(), kCommonSuggestion, "(Negative)",
        "Negative harmony substitution"));
}

void appendFamily(int32 degree, bool fourNotes, const Scale* scale, TList<ChordInfo*>& out)
{
    if (degree < 0 || degree > 6)
        return;
    const FamilyRow& row = kFamilyRows[degree][fourNotes ? 1 : 0];
    for (const char* const* candidate = row.candidates; *candidate != nullptr; ++candidate) {
        const BasicChord chord(*candidate);
        if (scale->ContainsAllChordNotes(&chord))
            out.Add(new ChordInfo(*candidate, kCommonSuggestion, "(Family)", row.description));
    }
}

void appendRelatives(const BasicChord& working, const Scale* scale, TList<ChordInfo*>& out)
{
    // The shifts count semitones, while the root of the working copy is a scale degree, so they
    // are added to an absolute root.
    const BasicChord absolute = AbsoluteCopy(working, scale);
    for (const RelativeRow& row : kRelatives) {
        if (!working.MatchesShortName(row.type))
            continue;
        BasicChord relative = ChordOnRootInDegrees(absolute.root + row.shift, row.relativeType, scale);
        out.Add(new ChordInfo(DegreeName(relative, scale).String(), kCommonSuggestion, kInversionLabel,
            kInversionDescription));
    }
    if (working.MatchesShortName("dim7")) {
        // The same type on each of the chord's other notes, a minor third apart.
        BasicChord moved(absolute);
        // Three steps reach every other root: from B (11) they give 2, 5 and 8, and a fourth would
        // return to 11.
        for (int32 step = 0; step < 3; ++step) {
            moved.SetRoot(PitchClassOf(moved.root + 3));
            // DegreeName takes a non-const reference, so it gets its own copy and moved keeps its
            // absolute root for the next step.
            BasicChord named(moved);
            out.Add(new ChordInfo(DegreeName(named, scale).String(), kCommonSuggestion, kInversionLabel,
                kInversionDescription));
        }
    }
}

// Moves the root by six semitones and keeps the type. G7 becomes Db7 (7 + 6 = 13, reduced to 1),
// which shares B and F with it, third and seventh trading places.
void appendTritone(const BasicChord& working, const Scale* scale, TList<ChordInfo*>& out)
{
    if (!working.MatchesShortName("7"))
        return;
    BasicChord substitute = AbsoluteCopy(working, scale);
    substitute.SetRoot(PitchClassOf(substitute.root + 6));
    substitute.ConvertToScaleDegrees(scale, false);
    out.Add(new ChordInfo(DegreeName(substitute, scale).String(), kCommonSuggestion, "(Tritone)",
        "Tritone (flat-five) substitution used in pop and jazz"));
}

} // namespace

// Appends to out without clearing it or removing duplicates. The records are allocated with new
// and not freed here. A null scale adds nothing.
void GetSubstituteChordSuggestions(const BasicChord& chord, const Scale* scale, TList<ChordInfo*>& out)
{
    if (scale == nullptr)
        return;
    const BasicChord working = DegreeCopy(chord, scale);
    // Chooses between the triad and the four-note row of the family table.
    const bool fourNotes = working.HasInterval(6, nullptr) || working.HasInterval(7, nullptr);
    appendNegative(working, scale, out);
    appendFamily(working.root, fourNotes, scale, out);
    appendRelatives(working, scale, out);
    appendTritone(working, scale, out);
}
