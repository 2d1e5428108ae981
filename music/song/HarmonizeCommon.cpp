// What both harmonisers share: their draws, the table of degrees that follow a degree, the
// names of degree chords and of chords found by their notes, and the voicing of a section's
// chord.
#include "core/RandomNumbers.h"
#include "music/chords/ChordNames.h"
#include "music/chords/Scale.h"
#include "music/song/Harmonize.h"

namespace {

// The values are the second index of kFollowing and must keep the order of its columns.
enum ScaleColumn { kMajorColumn = 0, kHarmonicMinorColumn = 1, kMelodicMinorColumn = 2, kNaturalMinorColumn = 3 };

// Only the first count entries are meaningful. The unused ones are zero, which would read as
// degree I, so loops must stop at count.
struct FollowingDegrees {
    int32 count;
    int32 degrees[5];
};

// By previous degree (I..VII) and scale column.
constexpr FollowingDegrees kFollowing[7][4] = {
    {{3, {3, 4, 5}}, {4, {3, 4, 5, 6}}, {5, {1, 3, 4, 5, 6}}, {5, {2, 3, 4, 5, 6}}},
    {{3, {3, 4, 6}}, {2, {4, 6}}, {3, {4, 6, 0}}, {2, {4, 5}}},
    {{2, {3, 5}}, {2, {4, 5}}, {3, {0, 3, 4}}, {3, {3, 5, 6}}},
    {{4, {0, 1, 4, 6}}, {2, {0, 4}}, {3, {0, 1, 4}}, {3, {0, 4, 6}}},
    {{2, {0, 5}}, {1, {0}}, {2, {0, 2}}, {2, {0, 3}}},
    {{3, {1, 3, 4}}, {2, {1, 3}}, {3, {0, 1, 4}}, {3, {1, 3, 6}}},
    {{2, {0, 2}}, {2, {0, 2}}, {2, {0, 1}}, {2, {0, 2}}},
};

// The major test looks for a part of the name, the two minor tests for the whole name. Names that
// match none of them fall into the natural minor column.
ScaleColumn columnOf(const Scale& scale)
{
    if (scale.Name().Contains("Major"))
        return kMajorColumn;
    if (scale.Name().Equals("Harmonic Minor"))
        return kHarmonicMinorColumn;
    if (scale.Name().Equals("Melodic Minor"))
        return kMelodicMinorColumn;
    return kNaturalMinorColumn;
}

} // namespace

double HarmonyDrawSource::Draw()
{
    return RandomDouble(fRandom);
}

TArray<int32> GetFollowingDegrees(const Scale& scale, int32 previousDegree)
{
    TArray<int32> degrees;
    degrees.SetGrowthStep(128);
    // A degree outside I..VII, such as the -1 of "no chord yet", gives an empty list and keeps the
    // table index in range.
    if (previousDegree < 0 || previousDegree > 6)
        return degrees;
    const FollowingDegrees& entry = kFollowing[previousDegree][columnOf(scale)];
    for (int32 i = 0; i < entry.count; ++i)
        degrees.Add(entry.degrees[i]);
    return degrees;
}

PString DegreeChordName(const Scale& scale, int32 degree)
{
    uint8 triads[Scale::kMaxNotes] = {};
    scale.GetDegreeTriads(triads);
    PString name(RomanNumeralOfDegree(degree, false));
    PString suffix;
    // Guards the index into triads; a degree the scale does not have keeps its bare numeral
    // without a suffix.
    if (degree >= 0 && degree < scale.CountNotes())
        GetTriadSuffix(suffix, triads[degree]);
    name.Append(suffix.String());
    return name;
}

// A name ending in "5add7" has no third, so the scale supplies one. The note four semitones above
// the root is tried first, so a scale holding both thirds gives "7" and not "m7".
PString FoundChordName(BasicChord& chord, const Scale& scale)
{
    PString name;
    chord.GetName(name, 0, nullptr, false, false);
    static constexpr const char* kFifthAddSeventh = "5add7";
    if (!name.EndsWith(kFifthAddSeventh))
        return name;
    const char* replacement = nullptr;
    if (scale.Contains(chord.GetRoot() + 4))
        replacement = "7";
    else if (scale.Contains(chord.GetRoot() + 3))
        replacement = "m7";
    // With neither third in the scale, the name stays as found.
    if (replacement == nullptr)
        return name;
    // sizeof counts the terminator, hence the -1: five characters go. "G5add7" keeps its first
    // character and becomes "G7" or "m7" on the same root.
    PString rewritten(name.String(), name.Length() - int32(sizeof("5add7") - 1));
    rewritten.Append(replacement);
    return rewritten;
}

void VoiceSectionChord(const Scale& scale, TList<note_section_harm*>& sections, int32 index, int32 voicing,
    const harm_note* mainNote)
{
    BasicChord& chord = sections.ItemAt(index)->chord;
    // This mode needs only the section's own main note, so it is handled before the test that
    // rejects index 0. Without a main note the chord stays unchanged.
    if (voicing == kHarmonyVoicingByTopNote) {
        if (mainNote != nullptr)
            chord.ChooseVoicingForTopNote(mainNote->pitch, &scale);
        return;
    }
    // Section 0 has no chord before it to lead from. The range test also matters for the last else
    // below, which takes whatever voicing is left.
    if (voicing < kHarmonyVoicingClosest || voicing > kHarmonyVoicingByTop || index == 0)
        return;
    note_section_harm* previous = sections.ItemAt(index - 1);
    // Looks past one empty section only. After two in a row the chord found is the cleared one,
    // and the noteCount test then decides whether there is anything to lead from.
    if (previous->notes.IsEmpty() && index >= 2)
        previous = sections.ItemAt(index - 2);
    BasicChord* other = &previous->chord;
    if (other->noteCount == 0)
        return;
    if (voicing == kHarmonyVoicingClosest)
        chord.ChooseVoicingClosestTo(other, &scale);
    else if (voicing == kHarmonyVoicingByBass)
        chord.ChooseVoicingForBass(other, &scale);
    else
        chord.ChooseVoicingForTop(other, &scale);
}
