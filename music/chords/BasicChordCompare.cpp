// BasicChord: comparisons between chords and the editing of its note list.
#include <cstring>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/chords/Voicing.h"

namespace {

// The counts are compared first, so the byte comparison covers just the notes in use and ignores
// leftovers in later slots.
bool sameNotes(const BasicChord& a, const BasicChord& b)
{
    return a.noteCount == b.noteCount && std::memcmp(a.notes, b.notes, sizeof(int16) * a.noteCount) == 0;
}

// One bit per pitch class, with octaves dropped: 60, 64, 67 give bits 0, 4 and 7 (0x91). The loop
// ends at absoluteCount, so candidate extensions kept in later slots stay out of the set.
uint32 absolutePitchClasses(const BasicChord& chord)
{
    uint32 classes = 0;
    for (int32 i = 0; i < chord.absoluteCount; ++i)
        classes |= 1u << PitchClassOf(chord.absoluteNotes[i]);
    return classes;
}

// Copies of both chords, resolved through the scale when it has notes.
void resolveBoth(const BasicChord& x, const BasicChord& y, const Scale* scale, BasicChord& a, BasicChord& b)
{
    a = x;
    b = y;
    // Without a usable scale both copies keep their degrees, and callers then compare raw roots.
    if (scale != nullptr && scale->CountNotes() > 0) {
        a.ResolveDegree(scale, false);
        b.ResolveDegree(scale, false);
    }
}

} // namespace

// Compares the chord as written: notes, root, bass, alterations, kind and voicing name, but
// neither octave nor position. Not const, because GetVoicingName is not.
bool BasicChord::IsSame(BasicChord* other)
{
    if (other == nullptr)
        return false;
    // Two unnamed chords count as the same whatever notes they hold.
    if (name.IsEmpty() && other->name.IsEmpty())
        return true;
    if (name.IsEmpty() || other->name.IsEmpty() || other->noteCount == 0)
        return false;
    if (!sameNotes(*this, *other) || bass != other->bass || bassAlteration != other->bassAlteration
        || root != other->root || rootAlteration != other->rootAlteration || kind != other->kind
        || scaleRelative != other->scaleRelative)
        return false;
    return GetVoicingName().EqualsString(other->GetVoicingName());
}

// Compares root and note list after resolving; name, bass, octave and voicing play no part.
// Without a scale, degree 4 equals pitch class 4, since scaleRelative is not compared.
bool BasicChord::IsSameSound(const BasicChord* other, const Scale* scale) const
{
    if (other == nullptr)
        return false;
    BasicChord a;
    BasicChord b;
    resolveBoth(*this, *other, scale, a, b);
    return a.noteCount == b.noteCount && a.root == b.root && sameNotes(a, b);
}

bool BasicChord::IsSameSoundAndBass(const BasicChord* other, const Scale* scale) const
{
    // This also turns away a null other before it is dereferenced below.
    if (!IsSameSound(other, scale))
        return false;
    BasicChord a;
    BasicChord b;
    resolveBoth(*this, *other, scale, a, b);
    // Basses are compared as stored, so a chord without a bass (-1) differs from one whose bass
    // equals its root.
    return a.bass == b.bass;
}

// No scale is passed, so roots are compared as stored. The voicings are compared as decoded text,
// not as raw step bytes.
bool BasicChord::IsSameWithVoicing(const BasicChord* other) const
{
    if (!IsSameSound(other, nullptr))
        return false;
    PString mine;
    PString theirs;
    DecodeVoicingSteps(voicingSteps, mine);
    DecodeVoicingSteps(other->voicingSteps, theirs);
    return mine.EqualsString(theirs);
}

bool BasicChord::HasSameRootAndName(const BasicChord* other, const Scale* scale) const
{
    if (other == nullptr)
        return false;
    BasicChord a;
    BasicChord b;
    resolvedCopy(scale, a);
    other->resolvedCopy(scale, b);
    // A chord without notes counts as root 0, whatever its root field says.
    const int32 rootA = a.noteCount == 0 ? 0 : PitchClassOf(a.root);
    const int32 rootB = b.noteCount == 0 ? 0 : PitchClassOf(b.root);
    return rootA == rootB && a.name.EqualsString(b.name);
}

// Tests for a prefix: {0,4,7,10} starts with {0,4,7} on the same root, but not with {0,3,7}. An
// other without notes passes when the roots agree.
bool BasicChord::StartsWithNotesOf(const BasicChord* other, const Scale* scale) const
{
    if (other == nullptr)
        return false;
    BasicChord a;
    BasicChord b;
    resolvedCopy(scale, a);
    other->resolvedCopy(scale, b);
    if (PitchClassOf(a.root) != PitchClassOf(b.root) || b.noteCount > a.noteCount)
        return false;
    for (int32 i = 0; i < b.noteCount; ++i) {
        if (a.notes[i] != b.notes[i])
            return false;
    }
    return true;
}

// Roots may differ, as pitch classes decide: root 0 with {0,4,7,11} gives classes 0, 4, 7, 11,
// which include the 4, 7, 11 of root 4 with {0,3,7}.
bool BasicChord::Contains(const BasicChord* other, const Scale* scale) const
{
    if (other == nullptr)
        return false;
    if (IsSameSound(other, scale))
        return true;
    if (noteCount < other->noteCount)
        return false;
    BasicChord a;
    BasicChord b;
    resolvedCopy(scale, a);
    other->resolvedCopy(scale, b);
    // The copies are no longer scale-relative here, so a missing scale does not leave them without
    // absolute notes. The update is needed because the copied absolute notes may be out of date.
    a.UpdateAbsoluteNotes(scale);
    b.UpdateAbsoluteNotes(scale);
    const uint32 classes = absolutePitchClasses(a);
    return (absolutePitchClasses(b) & ~classes) == 0;
}

// Matches by pitch class, so the octave of pitch is ignored. The index is that of the first match
// and is left untouched when there is none.
bool BasicChord::ContainsNote(int32 pitch, const Scale* scale, int32* index) const
{
    BasicChord resolved;
    resolvedCopy(scale, resolved);
    for (int32 i = 0; i < resolved.noteCount; ++i) {
        if (PitchClassOf(resolved.root + resolved.notes[i]) == PitchClassOf(pitch)) {
            if (index != nullptr)
                *index = i;
            return true;
        }
    }
    return false;
}

// Compares intervals and ignores the roots. The other chord must have fewer notes; equal counts
// give false. The difference is written before that test, so it is also set on a false result and
// may be negative.
bool BasicChord::ContainsNotesOf(const BasicChord* other, int32* difference) const
{
    if (other == nullptr)
        return false;
    if (difference != nullptr)
        *difference = noteCount - other->noteCount;
    if (other->noteCount >= noteCount)
        return false;
    for (int32 i = 0; i < other->noteCount; ++i) {
        // IndexOfInterval falls back to the pitch class, so a 14 in the other chord is matched by
        // a 2 here.
        if (IndexOfInterval(other->notes[i]) < 0)
            return false;
    }
    return true;
}

// Exact semitones: 2 does not match 14. AddNote relies on this to hold both in one chord.
bool BasicChord::HasNote(int32 semitones) const
{
    for (int32 i = 0; i < noteCount; ++i) {
        if (notes[i] == semitones)
            return true;
    }
    return false;
}

// Measured from the first note, so a list of absolute notes such as 48, 52, 55 also passes.
bool BasicChord::IsMajorTriad() const
{
    return noteCount == 3 && notes[1] - notes[0] == 4 && notes[2] - notes[0] == 7;
}

// Looks at the first three notes and ignores the rest: {0,4,7,10} reports a major triad, while
// {0,5,7} has no kind. The list has to be in ascending order for slots 1 and 2 to be third and
// fifth.
uint8 BasicChord::GetTriadKind() const
{
    if (noteCount < 3)
        return kNoTriad;
    const int32 third = notes[1] - notes[0];
    const int32 fifth = notes[2] - notes[0];
    if (third == 4 && fifth == 7)
        return kTriadMajor;
    if (third == 3 && fifth == 7)
        return kTriadMinor;
    if (third == 3 && fifth == 6)
        return kTriadDiminished;
    if (third == 4 && fifth == 8)
        return kTriadAugmented;
    return kNoTriad;
}

bool BasicChord::HasInterval(int32 code, int32* semitones) const
{
    struct Test {
        int32 code;
        int32 order[3];
        int32 count;
    };
    // The values in the order they are reported; the last one found wins.
    static constexpr Test kTests[] = {
        {2, {2}, 1}, {3, {3, 4}, 2}, {4, {5}, 1}, {5, {6, 8, 7}, 3}, {6, {9}, 1}, {7, {10, 11}, 2},
        {9, {13, 15, 14}, 3}, {11, {16, 18, 17}, 3}, {13, {20, 22, 21}, 3},
    };
    for (const Test& test : kTests) {
        if (test.code != code)
            continue;
        bool found = false;
        for (int32 i = 0; i < test.count; ++i) {
            // The loop goes on after a hit, so for code 5 a chord with both 6 and 7 reports 7.
            // With no hit, semitones keeps the caller's value.
            if (HasNote(test.order[i])) {
                found = true;
                if (semitones != nullptr)
                    *semitones = test.order[i];
            }
        }
        return found;
    }
    return false;
}

// Keeps the list ascending and without duplicates, which the slot-based triad and span tests
// depend on. A full list is left as it is.
void BasicChord::AddNote(int32 semitones)
{
    if (HasNote(semitones) || noteCount >= kMaxNotes)
        return;
    int32 index = noteCount;
    // Larger notes move up one slot to make room: adding 10 to {0,4,7,14} moves 14 to slot 4 and
    // puts 10 in slot 3.
    while (index > 0 && notes[index - 1] > semitones) {
        notes[index] = notes[index - 1];
        --index;
    }
    notes[index] = int16(semitones);
    ++noteCount;
}

void BasicChord::RemoveNote(int32 semitones)
{
    for (int32 i = 0; i < noteCount; ++i) {
        if (notes[i] == semitones) {
            // The ranges overlap, hence memmove; for the last note the length is zero. One
            // occurrence is removed per call.
            std::memmove(notes + i, notes + i + 1, sizeof(int16) * (noteCount - i - 1));
            --noteCount;
            return;
        }
    }
}

// A second note 2 to 5 semitones above the first is taken as the third's slot, so {0,5,7} becomes
// {0,3,7}. Name and short names stay as they were.
void BasicChord::SetMinorThird()
{
    if (noteCount >= 2 && notes[1] - notes[0] >= 2 && notes[1] - notes[0] <= 5)
        notes[1] = int16(notes[0] + 3);
}

// Same slot test as SetMinorThird: {0,2,7} becomes {0,4,7}, while {0,7} has no third to change and
// stays.
void BasicChord::SetMajorThird()
{
    if (noteCount >= 2 && notes[1] - notes[0] >= 2 && notes[1] - notes[0] <= 5)
        notes[1] = int16(notes[0] + 4);
}
