// Scale: the degree table and key signature, degrees of pitches and pitches of degrees, and
// steps along the scale.
#include <cstdlib>
#include <cstring>

#include "music/chords/NoteNames.h"
#include "music/chords/Scale.h"

namespace {

// Semitones of the seven major degrees above the root. They replace the scale's own intervals as
// the naming reference when the spelling option is set.
constexpr int16 kMajorReference[7] = {0, 2, 4, 5, 7, 9, 11};

// Sharps for the major keys on C, D, E, F#, G, A and B.
bool majorKeyUsesSharps(int32 pitchClass)
{
    switch (pitchClass) {
    case 0: case 2: case 4: case 6: case 7: case 9: case 11: return true;
    default: return false;
    }
}

// True for the minor keys on C#, D#, E, F#, G#, A and B; A minor, which has no signature, counts
// as a sharp key.
bool minorKeyUsesSharps(int32 pitchClass)
{
    switch (pitchClass) {
    case 1: case 3: case 4: case 6: case 8: case 9: case 11: return true;
    default: return false;
    }
}

bool isAnyOf(const PString& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names) {
        if (name.Equals(candidate))
            return true;
    }
    return false;
}

} // namespace

// The number of degrees that pitches are named after. The spelling option comes first, then the
// separate naming scale, then the scale's own notes; referenceAt() has to choose in the same
// order.
int32 Scale::referenceCount() const
{
    if (fSpellingOption != 0)
        return 7;
    return fNameAccordingToCount > 0 ? fNameAccordingToCount : fNoteCount;
}

// The index is not checked, so callers keep it in 0..referenceCount() - 1.
int16 Scale::referenceAt(int32 index) const
{
    if (fSpellingOption != 0)
        return kMajorReference[index];
    return fNameAccordingToCount > 0 ? fNameAccordingTo[index] : fIntervals[index];
}

// Gives each pitch class a reference degree and an accidental. The lookups by degree and pitch
// read this table and do not recompute it, so it has to be rebuilt after a change of root, name or
// intervals. With no reference notes the old table stays.
void Scale::UpdateDegreeTable()
{
    // This comes first because referenceCount() and referenceAt() read the option.
    fSpellingOption = GetDegreeSpellingOption();
    const int32 count = referenceCount();
    if (count == 0)
        return;
    // UsesFlats() returns -1 for a name it does not know, and that counts as flats here.
    const bool flats = UsesFlats() != 0;
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        // This entry remains only if no reference note lies within six semitones in the chosen
        // direction.
        DegreeEntry entry{-1, int8(flats ? -6 : 6)};
        bool found = false;
        // An unaltered degree takes precedence over any altered one.
        for (int32 j = 0; j < count && !found; ++j) {
            if (PitchClassOf(fRoot + referenceAt(j)) == pitchClass) {
                entry = {int8(j), 0};
                found = true;
            }
        }
        // The search widens one semitone at a time, so the smallest alteration wins. In C major,
        // pitch class 6 becomes degree 3 with +1, from F; in F major, which uses flats, it becomes
        // degree 1 with -1, from G.
        for (int32 d = 1; d <= 6 && !found; ++d) {
            const int32 accidental = flats ? -d : d;
            for (int32 k = 0; k < count && !found; ++k) {
                if (PitchClassOf(fRoot + referenceAt(k)) == PitchClassOf(pitchClass - accidental)) {
                    entry = {int8(k), int8(accidental)};
                    found = true;
                }
            }
        }
        fDegreeTable[pitchClass] = entry;
    }
}

// Returns 1 for flats, 0 for sharps and -1 when the name is none of those listed. Only the name
// and the root count, not the intervals.
int32 Scale::UsesFlats() const
{
    // A root above 11 asks for flats whatever its pitch class: root 6 gives sharps, root 18 gives
    // flats.
    if (isAnyOf(fName, {"Major", "major", "Harmonic Major", "Melodic Major", "Ionian"}))
        return fRoot > 11 || !majorKeyUsesSharps(PitchClassOf(fRoot)) ? 1 : 0;
    if (isAnyOf(fName, {"Minor", "minor", "Harmonic Minor", "Melodic Minor", "Aeolian"}))
        return fRoot > 11 || !minorKeyUsesSharps(PitchClassOf(fRoot)) ? 1 : 0;
    // A mode is written with the signature of its parent major key.
    static constexpr struct {
        const char* name;
        int32 toParentMajor;
    } kModes[] = {{"Dorian", 10}, {"Phrygian", 8}, {"Lydian", 7}, {"Mixolydian", 5}, {"Locrian", 1}};
    for (const auto& mode : kModes) {
        // D Dorian: 2 + 10 = 12, pitch class 0, so C major and sharps. F Dorian: 5 + 10 = 15,
        // pitch class 3, a flat key.
        if (fName.Equals(mode.name))
            return majorKeyUsesSharps(PitchClassOf(fRoot + mode.toParentMajor)) ? 0 : 1;
    }
    return -1;
}

// The index wraps both ways: -1 gives the last interval and fNoteCount the first. The octave
// passed on the way is not added.
int32 Scale::IntervalAtDegree(int32 index) const
{
    if (fNoteCount == 0)
        return 0;
    return fIntervals[PositiveModulo(index, fNoteCount)];
}

bool Scale::ContainsShiftedDegree(int16 index, int16 semitones) const
{
    if (fNoteCount == 0)
        return false;
    return Contains(fRoot + IntervalAtDegree(index) + semitones);
}

bool Scale::ContainsDegreeWithAccidental(int16 degree, int32 accidental) const
{
    // A negative degree is read as the first one, as in PitchClassOfDegree().
    const int32 index = degree < 0 ? 0 : degree;
    if (index >= referenceCount())
        return false;
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        if (fDegreeTable[pitchClass].degree == index && fDegreeTable[pitchClass].accidental == accidental)
            return Contains(pitchClass);
    }
    // The table holds a single spelling per pitch class, so other spellings are worked out here.
    // In C major the table has pitch class 1 as degree 0 with +1; degree 1 with -1 is not found
    // and gives 0 + 2 - 1 = 1.
    return Contains(fRoot + referenceAt(index) + accidental);
}

// Turns a degree and accidental back into a pitch class. Returns -1 without reference notes, and
// for a degree past the end if strict is set; otherwise such a degree is cut to the last one.
int32 Scale::PitchClassOfDegree(int32 degree, int32 accidental, bool strict) const
{
    const int32 count = referenceCount();
    if (count == 0)
        return -1;
    int32 index = degree < 0 ? 0 : degree;
    if (index >= count) {
        if (strict)
            return -1;
        index = count - 1;
    }
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        if (fDegreeTable[pitchClass].degree == index && fDegreeTable[pitchClass].accidental == accidental)
            return pitchClass;
    }
    return PitchClassOf(referenceAt(index) + fRoot + accidental);
}

// The accidental pointer changes the answer, not just the output. In C major, pitch 66 gives
// degree 3 and +1 with a pointer, but -1 without one, because it is outside the scale.
int32 Scale::DegreeOf(int32 pitch, int8* accidental) const
{
    const DegreeEntry& entry = fDegreeTable[PitchClassOf(pitch)];
    if (accidental != nullptr) {
        *accidental = entry.accidental;
        return entry.degree;
    }
    return Contains(pitch) ? entry.degree : -1;
}

// Finds the nearest note among the scale's own intervals, without the degree table. Octave 0 is
// the one that starts at fRoot + 60. An empty scale gives -1 with both outputs 0.
int32 Scale::DegreeIndexOf(int32 pitch, int8* accidental, int8* octave) const
{
    if (accidental != nullptr)
        *accidental = 0;
    if (octave != nullptr)
        *octave = 0;
    if (fNoteCount == 0)
        return -1;
    int32 bestIndex = -1;
    int32 bestDifference = 0;
    int32 bestOctaves = 0;
    for (int32 i = 0; i < fNoteCount; ++i) {
        const int32 home = fRoot + fIntervals[i] + 60;
        if (PitchClassOf(home) == PitchClassOf(pitch)) {
            // Both pitches share a pitch class, so the division is exact below home too: 48
            // against 60 gives -1.
            if (octave != nullptr)
                *octave = int8((pitch - home) / 12);
            return i;
        }
        // The pitch moved by octaves into home - 6 .. home + 5.
        const int32 octaves = (pitch - (home - 6) - PositiveModulo(pitch - (home - 6), 12)) / 12;
        // The difference lies in -6..5. For pitch 66 in C major, home 60 gives octaves = 1 and -6,
        // while home 65 gives octaves = 0 and 1.
        const int32 difference = pitch - 12 * octaves - home;
        // On equal distance a raised lower note beats a lowered upper one: pitch 66 in C major is
        // index 3 with +1, not index 4 with -1.
        const bool better = bestIndex < 0 || std::abs(difference) < std::abs(bestDifference)
            || (std::abs(difference) == std::abs(bestDifference) && bestDifference < 0 && difference > 0);
        if (better) {
            bestIndex = i;
            bestDifference = difference;
            bestOctaves = octaves;
        }
    }
    if (accidental != nullptr)
        *accidental = int8(bestDifference);
    if (octave != nullptr)
        *octave = int8(bestOctaves);
    return bestIndex;
}

// The int32 form of DegreeIndexOf(), in which any output pointer may be null.
void Scale::LocatePitch(int32 pitch, int32* index, int32* octave, int32* accidental) const
{
    int8 foundAccidental = 0;
    int8 foundOctave = 0;
    const int32 found = DegreeIndexOf(pitch, &foundAccidental, &foundOctave);
    if (index != nullptr)
        *index = found;
    if (octave != nullptr)
        *octave = foundOctave;
    if (accidental != nullptr)
        *accidental = foundAccidental;
}

// Numbers the scale notes in one line with the root at fRoot + 60 as step 0. In C major, pitch 74
// is 1 + 1 * 7 = 8 and pitch 59 is 6 - 7 = -1.
void Scale::AbsoluteStep(int32 pitch, int32* step, int32* accidental) const
{
    int32 index = 0;
    int32 octave = 0;
    LocatePitch(pitch, &index, &octave, accidental);
    if (step != nullptr)
        *step = index + octave * fNoteCount;
}

// The way back from a step to a pitch. Degree and steps may run past either end of the scale; an
// empty scale uses only octave, root and accidental.
int16 Scale::NoteAtDegree(int32 degree, int32 octave, int16 accidental, int32 steps) const
{
    if (fNoteCount == 0)
        return int16(octave * 12 + fRoot + accidental + 60);
    const int32 moved = degree + steps;
    const int32 index = PositiveModulo(moved, fNoteCount);
    // moved - index is an exact multiple of fNoteCount, so negative moves divide correctly. In C
    // major, moved = -1 gives index 6, one octave lower, and pitch 59.
    octave += (moved - index) / fNoteCount;
    return int16(octave * 12 + fIntervals[index] + fRoot + accidental + 60);
}

// Counts the scale notes passed after from, up to and including to; going down gives a negative
// count. From 60 to 67 in C major gives 4. It fails only when requireMember is set and to is
// outside the scale, and then steps is not written.
bool Scale::StepsBetween(int32 from, int32 to, int8* steps, bool requireMember) const
{
    if (requireMember && !Contains(to))
        return false;
    int32 count = 0;
    if (from < to) {
        // Whole octaves are counted at once, since each holds fNoteCount notes; the loop only
        // walks the rest, under twelve semitones.
        const int32 octaves = (to - from) / 12;
        from += 12 * octaves;
        count += octaves * fNoteCount;
        for (int32 pitch = from + 1; pitch <= to; ++pitch) {
            // From pitch 128 upwards each semitone counts as a step, in the scale or not; the
            // downward loop does the same from 0 down.
            if (Contains(pitch) || pitch >= 128)
                ++count;
        }
    } else if (from > to) {
        const int32 octaves = (from - to) / 12;
        from -= 12 * octaves;
        count -= octaves * fNoteCount;
        for (int32 pitch = from - 1; pitch >= to; --pitch) {
            if (Contains(pitch) || pitch <= 0)
                --count;
        }
    }
    if (steps != nullptr)
        *steps = int8(count);
    return true;
}

// Walks by semitones to the first scale note with the target degree. From 60 in C major, +2 gives
// 64 and -1 gives 59. The start comes back unchanged when it is outside the scale, when steps is 0
// or when nothing is found.
int32 Scale::PitchStepsAway(int32 start, int32 steps) const
{
    if (steps == 0 || fNoteCount == 0 || !Contains(start))
        return start;
    const int32 degree = DegreeOf(start, nullptr);
    if (degree < 0)
        return start;
    const int32 target = PositiveModulo(degree + steps, fNoteCount);
    const int32 direction = steps > 0 ? 1 : -1;
    for (int32 distance = 1; distance <= 23; ++distance) {
        const int32 pitch = start + direction * distance;
        if (Contains(pitch) && DegreeOf(pitch, nullptr) == target)
            return pitch;
    }
    return start;
}

PString Scale::GetDegreeName(int32 pitch) const
{
    const DegreeEntry& entry = fDegreeTable[PitchClassOf(pitch)];
    // The degree indexes the numeral table, so an unset entry (-1) or one above 11 gives an empty
    // name.
    if (entry.degree < 0 || entry.degree > 11)
        return PString();
    return PString(AlterationSigns(entry.accidental, false)).Plus(GetRomanNumerals()[entry.degree]);
}

PString Scale::GetDegreeNameSigns(int32 pitch) const
{
    const DegreeEntry& entry = fDegreeTable[PitchClassOf(pitch)];
    if (entry.degree < 0 || entry.degree > 11)
        return PString();
    return PString(AlterationSigns(entry.accidental, true)).Plus(GetRomanNumerals()[entry.degree]);
}
