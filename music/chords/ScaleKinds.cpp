// Scale: which kind of scale it is (the kind filter, kind codes, mode indexes) and the scale
// of a chord context.
#include <cstring>
#include <strings.h>

#include "music/chords/Scale.h"

namespace {

// Every kind has exactly seven ascending intervals; the comparisons below pass a literal 7 that
// depends on it.
struct ScaleKind {
    const char* name;
    int16 intervals[7];
};

constexpr ScaleKind kMajor = {"Major", {0, 2, 4, 5, 7, 9, 11}};
constexpr ScaleKind kMinor = {"Minor", {0, 2, 3, 5, 7, 8, 10}};
constexpr ScaleKind kHarmonicMajor = {"Harmonic Major", {0, 2, 4, 5, 7, 8, 11}};
constexpr ScaleKind kHarmonicMinor = {"Harmonic Minor", {0, 2, 3, 5, 7, 8, 11}};
constexpr ScaleKind kMelodicMajor = {"Melodic Major", {0, 2, 4, 5, 7, 8, 10}};
constexpr ScaleKind kMelodicMinor = {"Melodic Minor", {0, 2, 3, 5, 7, 9, 11}};

// The modes by their Greek names, in mode-index order.
constexpr ScaleKind kModes[7] = {
    {"Ionian", {0, 2, 4, 5, 7, 9, 11}},
    {"Dorian", {0, 2, 3, 5, 7, 9, 10}},
    {"Phrygian", {0, 1, 3, 5, 7, 8, 10}},
    {"Lydian", {0, 2, 4, 6, 7, 9, 11}},
    {"Mixolydian", {0, 2, 4, 5, 7, 9, 10}},
    {"Aeolian", {0, 2, 3, 5, 7, 8, 10}},
    {"Locrian", {0, 1, 3, 5, 6, 8, 10}},
};

// The kinds a chord context chooses from, in order of preference.
constexpr ScaleKind kChordScaleKinds[] = {kMajor, kMinor, kHarmonicMajor, kHarmonicMinor, kMelodicMajor,
    kMelodicMinor, kModes[1], kModes[2], kModes[3], kModes[4], kModes[6]};
// The list leaves out kModes[0] and kModes[5]: they have the same notes as major and minor, which
// stand earlier and would always be chosen first.
constexpr int32 kChordScaleKindCount = int32(sizeof(kChordScaleKinds) / sizeof(kChordScaleKinds[0]));

// The sets of the library's kind column, with their bits.
constexpr struct {
    const int16* intervals;
    int32 bit;
} kKindColumnSets[] = {{kMajor.intervals, 1}, {kHarmonicMajor.intervals, 2}, {kMelodicMajor.intervals, 4},
    {kMinor.intervals, 8}, {kHarmonicMinor.intervals, 16}, {kMelodicMinor.intervals, 32}};

bool containsIgnoringCase(const PString& text, const char* part)
{
    return strcasestr(text.String(), part) != nullptr;
}

bool namedIgnoringCase(const PString& name, const char* expected)
{
    return strcasecmp(name.String(), expected) == 0;
}

// Notes are semitones above the chord root and are not folded by octaves: 14 is in no kind, though
// 2 is in most of them.
bool kindHolds(const ScaleKind& kind, int16 note)
{
    if (note == 0)
        return true;
    for (const int16 interval : kind.intervals) {
        if (interval == note)
            return true;
    }
    return false;
}

} // namespace

int32 CountChordScaleKinds()
{
    return kChordScaleKindCount;
}

const char* ChordScaleKindName(int32 index)
{
    // An index out of range gives null, so a caller can pass any value.
    return index >= 0 && index < kChordScaleKindCount ? kChordScaleKinds[index].name : nullptr;
}

// Takes the first kind that holds every note. Notes 0, 3, 7 give index 1 (Minor); 0, 4, 7, 10 give
// index 4 (Melodic Major), which stands before Mixolydian. With no notes the first kind fits at
// once.
int32 ChooseScaleKindForChord(int32 count, const int16* notes)
{
    for (int32 k = 0; k < kChordScaleKindCount; ++k) {
        bool holdsAll = true;
        for (int32 i = 0; i < count && holdsAll; ++i)
            holdsAll = kindHolds(kChordScaleKinds[k], notes[i]);
        if (holdsAll)
            return k;
    }
    // Index 0 is also the answer when nothing fits, so it does not prove that the chord lies in a
    // major scale.
    return 0;
}

// Needs the same count and the same order, so the same notes stored in another order do not match.
bool Scale::hasExactIntervals(const int16* intervals, int32 count) const
{
    return fNoteCount == count && std::memcmp(fIntervals, intervals, sizeof(int16) * count) == 0;
}

// Tests only that the given intervals are present; the scale may have more notes.
bool Scale::holdsIntervals(const int16* intervals, int32 count) const
{
    for (int32 i = 0; i < count; ++i) {
        if (!HasInterval(intervals[i]))
            return false;
    }
    return true;
}

// The bits of the filter are alternatives: one matching kind is enough. Apart from the seven-note
// test, the named kinds need both the right intervals and a fitting name, so a renamed scale can
// drop out.
bool Scale::PassesKindFilter(uint8 filter) const
{
    static constexpr int16 kChromatic[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const bool chromatic = hasExactIntervals(kChromatic, 12)
        && (namedIgnoringCase(fName, "Chromatic") || namedIgnoringCase(fName, "None"));
    // A scale with Ionian intervals but the name "Major" is not a mode here; it belongs to the
    // major/minor bit.
    auto isMode = [&] {
        bool modeIntervals = false;
        bool modeName = false;
        for (const ScaleKind& mode : kModes) {
            modeIntervals = modeIntervals || hasExactIntervals(mode.intervals, 7);
            modeName = modeName || namedIgnoringCase(fName, mode.name);
        }
        return modeIntervals && modeName;
    };
    auto isNamedSet = [&](const ScaleKind& kind, const char* part) {
        return hasExactIntervals(kind.intervals, 7) && containsIgnoringCase(fName, part);
    };
    if (filter == kKindAny)
        return true;
    if ((filter & kKindSevenNotes) && fNoteCount == 7)
        return true;
    if ((filter & kKindMajorMinor)
        && ((hasExactIntervals(kMajor.intervals, 7) || hasExactIntervals(kMinor.intervals, 7))
            && (namedIgnoringCase(fName, "Major") || namedIgnoringCase(fName, "Minor"))))
        return true;
    if ((filter & kKindHarmonic) && (isNamedSet(kHarmonicMajor, "Harmonic") || isNamedSet(kHarmonicMinor, "Harmonic")))
        return true;
    if ((filter & kKindMelodic) && (isNamedSet(kMelodicMajor, "Melodic") || isNamedSet(kMelodicMinor, "Melodic")))
        return true;
    if ((filter & kKindModes) && isMode())
        return true;
    if ((filter & kKindChromatic) && chromatic)
        return true;
    // Reached when no other requested kind matched. With this bit set, everything but the
    // twelve-note "Chromatic" and "None" scales passes.
    return (filter & kKindNotChromatic) && !chromatic;
}

// Sets a bit for each of the six sets that the scale contains, so large scales can have several:
// all twelve notes give 1 + 2 + 4 + 8 + 16 + 32 = 63. Dorian contains none of them and gives 64,
// so the mask is never 0.
int32 ScaleKindMask(const Scale& scale)
{
    int32 mask = 0;
    for (const auto& set : kKindColumnSets) {
        bool holdsAll = true;
        for (int32 i = 0; i < 7 && holdsAll; ++i)
            holdsAll = scale.HasInterval(set.intervals[i]);
        mask |= holdsAll ? set.bit : 0;
    }
    return mask != 0 ? mask : 64;
}

// Tells whether a scale of 9 to 11 notes contains a whole major (1) or minor (2) scale; major wins
// if both fit. Smaller scales and the full twelve notes give 0. FindScalesForChord() skips scales
// with a result other than 0.
int32 Scale::GetExtendedScaleBase() const
{
    if (fNoteCount < 9 || fNoteCount > 11)
        return 0;
    if (holdsIntervals(kMajor.intervals, 7))
        return 1;
    return holdsIntervals(kMinor.intervals, 7) ? 2 : 0;
}

int32 Scale::GetKindCode() const
{
    static constexpr struct {
        const char* name;
        int32 code;
    } kExact[] = {{"Major", 0}, {"Minor", 1}, {"Harmonic Major", 10}, {"Harmonic Minor", 11}, {"Melodic Major", 12},
        {"Melodic Minor", 13}, {"Ionian", 20}, {"Dorian", 21}, {"Phrygian", 22}, {"Lydian", 23}, {"Mixolydian", 24},
        {"Aeolian", 25}, {"Locrian", 26}};
    static constexpr struct {
        const char* part;
        int32 code;
    } kContained[] = {{"Major", 30}, {"Minor", 31}, {"Ionian", 40}, {"Dorian", 41}, {"Phrygian", 42}, {"Lydian", 43},
        {"Mixolydian", 44}, {"Aeolian", 45}, {"Locrian", 46}};
    // Whole names are tried before parts, because "Harmonic Major" also contains "Major" and would
    // get 30, not 10.
    for (const auto& exact : kExact) {
        if (namedIgnoringCase(fName, exact.name))
            return exact.code;
    }
    for (const auto& contained : kContained) {
        // Unlike the test for whole names, this one minds upper and lower case: "Major Pentatonic"
        // gets 30, while "major pentatonic" with five notes falls through to 205.
        if (std::strstr(fName.String(), contained.part) != nullptr)
            return contained.code;
    }
    return fNoteCount == 7 ? 100 : 200 + fNoteCount;
}

// Goes by the name alone. "Major" and "Minor" share the indexes of Ionian (0) and Aeolian (5); any
// other unknown name gives -1.
int32 Scale::GetModeIndex() const
{
    if (fName.Equals("Major"))
        return 0;
    if (fName.Equals("Minor"))
        return 5;
    for (int32 i = 0; i < 7; ++i) {
        if (fName.Equals(kModes[i].name))
            return i;
    }
    return -1;
}

// Turns this scale into one that suits the chord. A null chord changes only chord.valid; a chord
// without notes also passes on its position and length, but leaves name, notes and root as they
// were.
void Scale::FromChord(const BasicChord* chordToFollow)
{
    chord.valid = false;
    if (chordToFollow == nullptr)
        return;
    position = chordToFollow->position;
    length = chordToFollow->length;
    if (chordToFollow->noteCount == 0)
        return;
    const ScaleKind& kind = kChordScaleKinds[ChooseScaleKindForChord(chordToFollow->noteCount, chordToFollow->notes)];
    // This copies the chord's own valid flag over the false set above.
    chord = *chordToFollow;
    fName = kind.name;
    // Cleared beforehand, so that without a lookup, or when it does not know the name, the scale
    // ends up empty and does not keep old notes under a new name.
    fNoteCount = 0;
    Scale library;
    const ScaleLookup* lookup = GetScaleLookup();
    if (lookup != nullptr && lookup->CopyScaleNamed(kind.name, &library)) {
        fNoteCount = library.fNoteCount;
        std::memcpy(fIntervals, library.fIntervals, sizeof(fIntervals));
    }
    // A negative root is raised by one octave: -1 becomes 11.
    fRoot = chordToFollow->root < 0 ? chordToFollow->root + 12 : chordToFollow->root;
    // The table depends on the name, notes and root, so it is rebuilt after all three are set.
    UpdateDegreeTable();
}
