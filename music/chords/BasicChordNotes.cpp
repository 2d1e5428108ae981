// BasicChord: its absolute notes against an optional scale, notes by index, the bass and root
// notes, interval degrees, the conversion between absolute chords and scale degrees, and the
// nearest chord note to a pitch. A scale without notes counts as no scale.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"

namespace {

// Lets callers test for null alone, and guarantees that clamping a degree to CountNotes() - 1
// never gives a negative index.
const Scale* usable(const Scale* scale)
{
    return scale != nullptr && scale->CountNotes() > 0 ? scale : nullptr;
}

// An unset octave and octave 5 both give 60; ResolveDegree and MakeAbsolute rely on the two being
// interchangeable.
int32 octaveBase(int32 octave)
{
    return octave >= 0 ? octave * 12 : 60;
}

// The scale's note (root plus interval, not reduced) for a degree.
int32 scaleNote(const Scale& scale, int32 degree)
{
    return scale.GetRoot() + scale.IntervalAtDegree(degree);
}

// 19 semitones are the 12th, 20 the flat 13th and 21 the 13th, as the interval names have them.
constexpr int8 kIntervalDegrees[22] = {1, 2, 2, 3, 3, 4, 5, 5, 5, 6, 7, 7, 8, 9, 9, 9, 11, 11, 11, 12, 13, 13};
// Read at the same index as the degrees: 10 is degree 7 with -1, 15 is degree 9 with +1. The last
// index is 21, so callers fold larger distances first.
constexpr int8 kIntervalAlterations[22] = {0, -1, 0, -1, 0, 0, -1, 0, 1, 0, -1, 0, 0, -1, 0, 1, -1, 0, 1, 0, -1, 0};

// The candidate note moved by octaves to at or below the pitch; the signed distance to the
// pitch from the nearer of that note and the one an octave up.
void measureNote(int32 candidate, int32 pitch, int32& distance, int32& octaves)
{
    // The positive modulo makes this work for candidates above the pitch too: candidate 64 and
    // pitch 50 give 50 - 10 = 40, which is 64 moved down two octaves.
    const int32 below = pitch - PositiveModulo(pitch - candidate, 12);
    octaves = (below - candidate) / 12;
    const int32 fromBelow = pitch - below;
    if (fromBelow == 0) {
        distance = 0;
        return;
    }
    // A tie of six semitones goes to the upper note. Candidate 60 and pitch 70: 72 is 2 away and
    // 60 is 10 away, so octaves becomes 1 and the distance -2. A negative distance means the pitch
    // lies below the chosen note.
    if (below + 12 - pitch <= fromBelow) {
        ++octaves;
        distance = fromBelow - 12;
    } else {
        distance = fromBelow;
    }
}

// With no candidates the result is -1, the distance 10000 and the octaves 0, so callers must check
// the index before using the distance.
int32 closestOf(const int16* candidates, int32 count, int32 pitch, int32* distance, int32* octaves)
{
    int32 best = -1;
    int32 bestDistance = 10000;
    int32 bestOctaves = 0;
    for (int32 i = 0; i < count; ++i) {
        int32 candidateDistance = 0;
        int32 candidateOctaves = 0;
        measureNote(candidates[i], pitch, candidateDistance, candidateOctaves);
        // The strict comparison keeps the earliest of equally near candidates.
        if (std::abs(candidateDistance) < std::abs(bestDistance)) {
            best = i;
            bestDistance = candidateDistance;
            bestOctaves = candidateOctaves;
            if (candidateDistance == 0)
                break;
        }
    }
    if (distance != nullptr)
        *distance = bestDistance;
    if (octaves != nullptr)
        *octaves = bestOctaves;
    return best;
}

// The first interval of the slot's candidates that the scale holds above r; the first
// no-scale value when there is no scale or it holds none of them.
int32 extensionInterval(const Scale* scale, int32 r, int32 noScaleValue, std::initializer_list<int32> candidates)
{
    if (scale != nullptr) {
        for (int32 interval : candidates) {
            if (scale->Contains(r + interval))
                return interval;
        }
    }
    return noScaleValue;
}

} // namespace

// Lets const methods work with a plain root without touching this chord. The copy is never
// scale-relative afterwards, with or without a scale.
void BasicChord::resolvedCopy(const Scale* scale, BasicChord& out) const
{
    out = *this;
    if (!out.scaleRelative)
        return;
    if (usable(scale) != nullptr)
        out.ResolveDegree(scale, false);
    else
        out.scaleRelative = false; // the degree stands for the root
}

// Rebuilds the absolute notes from root, octave and note list, then renders the voicing from them.
// Methods that read absoluteNotes or renderedNotes directly see the state of the last call.
void BasicChord::UpdateAbsoluteNotes(const Scale* scale)
{
    scale = usable(scale);
    // The note list already holds absolute notes here, so it is copied unchanged and no extension
    // candidates are made.
    if (scaleRelative && kind == 1) {
        std::memcpy(absoluteNotes, notes, sizeof(notes));
        absoluteCount = noteCount;
        RenderVoicing();
        return;
    }
    // A degree has no pitch without a scale. The zero counts tell readers so; GetNoteAt then
    // answers 60.
    if (scaleRelative && scale == nullptr) {
        absoluteCount = 0;
        renderedCount = 0;
        return;
    }
    int32 r = 0;
    if (scaleRelative) {
        // The clamp is stored in the chord itself, so degree 8 on a seven-note scale stays 6 even
        // if a larger scale is used later.
        if (root < 0)
            root = 0;
        if (root > scale->CountNotes() - 1)
            root = int16(scale->CountNotes() - 1);
        // The scale note is not reduced to an octave: scale root 7 and an interval of 7 give 60 +
        // 14 = 74 with the octave unset.
        r = octaveBase(octave) + scaleNote(*scale, root) + rootAlteration;
        for (int32 i = 0; i < noteCount; ++i)
            absoluteNotes[i] = int16(r + notes[i]);
    } else {
        r = PitchClassOf(root) + octaveBase(octave);
        // Guitar notes are absolute already and must not be shifted by r; r still serves as the
        // base of the candidates below.
        for (int32 i = 0; i < noteCount; ++i)
            absoluteNotes[i] = int16(kind == 1 ? notes[i] : notes[i] + r);
    }
    // Candidate extensions for voicings that add a 7th, 9th, 11th or 13th.
    if (noteCount < 4)
        absoluteNotes[3] = int16(r + extensionInterval(scale, r, 11, {10, 11}));
    // The count tests protect real notes: a four-note chord keeps slot 3 and gets candidates from
    // slot 4 on. Without a scale, a triad on 60 gets 71, 74, 77 and 81 in slots 3 to 6.
    if (noteCount < 5)
        absoluteNotes[4] = int16(r + extensionInterval(scale, r, 14, {14, 13, 15}));
    if (noteCount < 6)
        absoluteNotes[5] = int16(r + extensionInterval(scale, r, 17, {17, 16, 18}));
    if (noteCount < 7)
        absoluteNotes[6] = int16(r + extensionInterval(scale, r, 21, {21, 20, 22}));
    // The candidates stay outside the count, so loops over the absolute notes do not take them for
    // chord notes. Rendering comes last because it needs the finished array.
    absoluteCount = noteCount;
    RenderVoicing();
}

int32 BasicChord::GetNoteAt(int32 index, const Scale* scale)
{
    if (noteCount == 0)
        return 60;
    UpdateAbsoluteNotes(scale);
    if (absoluteCount == 0)
        return 60;
    // An index past the end is not wrapped; it gives the same 60 as an empty chord.
    if (index >= 0)
        return index < absoluteCount ? absoluteNotes[index] : 60;
    const int32 count = absoluteCount;
    // Negative indexes walk down through lower octaves. With 60, 64, 67: -1 gives 67 - 12 = 55, -3
    // gives 48, and -4 gives 67 - 12 - 12 = 43. The division's rounding toward zero keeps -1 to -3
    // in the first octave below.
    return ((index + 1) / count) * 12 + absoluteNotes[PositiveModulo(index, count)] - 12;
}

int32 BasicChord::GetNoteWrapped(int32 index, const Scale* scale)
{
    if (noteCount == 0)
        return 60;
    // Added once, so -1 is the last note in its own octave (67 of 60, 64, 67, where GetNoteAt
    // gives 55). Anything still negative goes on downward in GetNoteAt.
    if (index < 0)
        index += noteCount;
    return GetNoteAt(index, scale);
}

// The bass shares the root's octave base and is not moved below the root: root 0 with bass 7 gives
// 67 when the octave is unset. Without a bass, the root and its alteration stand in.
int32 BasicChord::GetBassNote(const Scale* scale) const
{
    scale = usable(scale);
    if (scaleRelative) {
        const int32 degree = bass >= 0 ? bass : root;
        const int32 alteration = bass >= 0 ? bassAlteration : rootAlteration;
        // Without a scale the degree number itself is used as a semitone offset.
        const int32 note = scale != nullptr ? scaleNote(*scale, degree) : degree;
        return note + alteration + octaveBase(octave);
    }
    return (bass >= 0 ? PitchClassOf(bass) : PitchClassOf(root)) + octaveBase(octave);
}

int32 BasicChord::GetRootNote(const Scale* scale) const
{
    if (noteCount == 0)
        return 0;
    scale = usable(scale);
    if (scaleRelative) {
        // The bare degree, with neither octave nor alteration, so this result is not a MIDI note.
        if (scale == nullptr)
            return root;
        return scaleNote(*scale, root) + rootAlteration + octaveBase(octave);
    }
    return PitchClassOf(root) + octaveBase(octave);
}

// Pitch class 0 is the highest of the twelve bits: root 0 with {0,4,7} sets bits 11, 7 and 4
// (0x890). No scale is involved, so a scale-relative chord should be resolved first.
int32 BasicChord::GetPitchClassMask() const
{
    int32 mask = 0;
    for (int32 i = 0; i < noteCount; ++i)
        mask |= 1 << (11 - PitchClassOf(root + notes[i]));
    return mask;
}

// Bit n stands for n semitones, counted from bit 0, the opposite order to GetPitchClassMask:
// {0,4,7} gives 0x91. The & 31 keeps the shift in range, so 32 shares bit 0.
uint32 BasicChord::GetIntervalMask() const
{
    uint32 mask = 0;
    for (int32 i = 0; i < noteCount; ++i)
        mask |= 1u << (notes[i] & 31);
    return mask;
}

// Reads the last rendering and does not refresh it; UpdateAbsoluteNotes has to run first.
bool BasicChord::HasRenderedPitchClass(int32 pitchClass) const
{
    for (int32 i = 0; i < renderedCount; ++i) {
        if (PitchClassOf(renderedNotes[i]) == PitchClassOf(pitchClass))
            return true;
    }
    return false;
}

int16* BasicChord::GetAbsoluteNotes() const
{
    // The array is zero-filled, so a chord without absolute notes gives a single 0.
    int16* copy = new int16[absoluteCount > 0 ? absoluteCount : 1]();
    std::memcpy(copy, absoluteNotes, sizeof(int16) * absoluteCount);
    return copy;
}

void BasicChord::ResolveDegree(const Scale* scale, bool defaultOctave)
{
    scale = usable(scale);
    if (scale == nullptr || !scaleRelative)
        return;
    const int32 count = scale->CountNotes();
    const int32 degree = root < 0 ? 0 : root >= count ? count - 1 : root;
    int32 newBass = bass;
    if (bass >= 0) {
        const int32 bassDegree = bass >= count ? count - 1 : bass;
        newBass = scaleNote(*scale, bassDegree) + bassAlteration;
        // Keeps a lowered bass from being taken for "none" below: -1 becomes 119, pitch class 11.
        if (newBass < 0)
            newBass += 120;
    }
    const int32 g = scaleNote(*scale, degree) + rootAlteration;
    // The octaves inside g move into the octave field because the root is reduced to a pitch
    // class. Octave 3 with g = 14 becomes octave 4 and root 2, and 36 + 14 = 48 + 2. With the
    // octave unset, the carry is kept just when defaultOctave asks for it.
    if (octave >= 0)
        octave += g / 12;
    else if (g / 12 > 0 && defaultOctave)
        octave = g / 12 + 5;
    // Octave 5 sounds the same as unset and is stored as unset, even if it was set explicitly.
    if (octave == 5)
        octave = -1;
    // Both alterations are already part of g and newBass; leaving them set would apply them again
    // if the chord became scale-relative later.
    rootAlteration = 0;
    bassAlteration = 0;
    scaleRelative = false;
    root = int16(PitchClassOf(g));
    bass = int16(newBass >= 0 ? PitchClassOf(newBass) : -1);
}

bool BasicChord::ConvertToScaleDegrees(const Scale* scale, bool octaveOption)
{
    scaleFitFlags = 0;
    if (scaleRelative)
        return true;
    scale = usable(scale);
    if (scale == nullptr) {
        scaleFitFlags = kNoteOutsideScale;
        return false;
    }
    int8 rootAccidental = 0;
    const int32 rootDegree = scale->DegreeOf(root, &rootAccidental);
    // When the scale has no degree for the root, the chord stays absolute and its bass is left
    // alone.
    if (rootDegree >= 0) {
        int8 bassAccidental = 0;
        if (bass >= 0) {
            const int32 bassDegree = scale->DegreeOf(bass, &bassAccidental);
            // A negative degree is stored as it comes and reads as no bass from then on.
            bass = int16(bassDegree);
            bassAlteration = bassDegree >= 0 ? bassAccidental : 0;
        }
        // A root below the scale's root gets a scale note one octave higher, so the octave drops
        // by one to keep the pitch: scale root 9 and chord root 0 go from 60 + 0 to 48 + 12. Unset
        // counts as 5, hence 4. This has to run before root is overwritten with the degree.
        if (octaveOption && PitchClassOf(root) < PitchClassOf(scale->GetRoot()))
            octave = octave >= 0 ? octave - 1 : 4;
        scaleRelative = true;
        root = int16(rootDegree);
        rootAlteration = rootAccidental;
    }
    // The result tells whether the notes fit the scale, not whether the chord was converted: on
    // false it may already hold degrees.
    if (scale->ContainsAllChordNotes(this))
        return true;
    scaleFitFlags = kNoteOutsideScale;
    return false;
}

// With a null out the chord itself is changed; otherwise it stays as it was and out is
// overwritten.
void BasicChord::MakeAbsolute(const Scale* scale, BasicChord* out)
{
    BasicChord& target = out != nullptr ? *out : *this;
    if (&target != this)
        target = *this;
    target.ResolveDegree(scale, false);
    // ResolveDegree leaves octave 5 as unset, so it is written back here and HasOctave becomes
    // true. A guitar chord keeps its unset octave.
    if (target.octave < 0 && target.kind == 0)
        target.octave = 5;
}

int32 BasicChord::GetIntervalDegree(int32 index, int8* alteration) const
{
    if (alteration != nullptr)
        *alteration = 0;
    if (absoluteCount == 0 || noteCount == 0)
        return 1;
    // The smaller count keeps the slot inside both lists, and the test above ensures that it is
    // not zero.
    const int32 slot = PositiveModulo(index, noteCount < absoluteCount ? noteCount : absoluteCount);
    int32 distance = absoluteNotes[slot] - absoluteNotes[0];
    // Distances outside the tables fold to 0..11, so 26 becomes 2 and reads as a 2nd.
    if (distance > 21 || distance < 0)
        distance = PositiveModulo(distance, 12);
    if (alteration != nullptr)
        *alteration = kIntervalAlterations[distance];
    return kIntervalDegrees[distance];
}

int32 GetIntervalDegree(int32 semitones, int8* alteration)
{
    int32 distance = semitones;
    if (distance > 21)
        distance = PositiveModulo(distance - 22, 12) + 10;
    else if (distance < 0)
        distance = PositiveModulo(distance, 12);
    if (alteration != nullptr)
        *alteration = kIntervalAlterations[distance];
    return kIntervalDegrees[distance];
}

// Takes the last note as the highest, so the list must be ascending: {0,4,7,10} spans 10 and gives
// 7, and a 14 on top gives 9. An empty chord gives 5, a span above 22 gives 0.
int32 BasicChord::GetSpanDegree() const
{
    const int32 span = noteCount > 0 ? notes[noteCount - 1] - notes[0] : 0;
    if (span <= 8)
        return 5;
    if (span == 9)
        return 6;
    if (span <= 11)
        return 7;
    if (span == 12)
        return 8;
    if (span <= 15)
        return 9;
    if (span <= 18)
        return 11;
    if (span <= 22)
        return 13;
    return 0;
}

int32 BasicChord::FindClosestNote(const Scale* scale, int32 pitch, int32* distance, int32* octaves)
{
    UpdateAbsoluteNotes(scale);
    // The returned index belongs to renderedNotes, not to the chord's own note list.
    return closestOf(renderedNotes, renderedCount, pitch, distance, octaves);
}

// Searches the notes of the last rendering, which keeps it const; before any rendering it returns
// -1.
int32 BasicChord::FindClosestRenderedNote(int32 pitch, int32* distance, int32* octaves) const
{
    return closestOf(renderedNotes, renderedCount, pitch, distance, octaves);
}

int32 BasicChord::BassDistance(const Scale* scale, int32 pitch, int32* distance, int32* octaves) const
{
    const int16 bassNote = int16(GetBassNote(scale));
    // Measured into a local because the distance is also the return value and the caller's pointer
    // may be null.
    int32 found = 0;
    closestOf(&bassNote, 1, pitch, &found, octaves);
    if (distance != nullptr)
        *distance = found;
    return found;
}

int32 BasicChord::SnapToChordTone(int32 pitch, const Scale* scale) const
{
    BasicChord resolved;
    resolvedCopy(scale, resolved);
    uint32 classes = 0;
    for (int32 i = 0; i < resolved.noteCount; ++i)
        classes |= 1u << PitchClassOf(resolved.root + resolved.notes[i]);
    // Searches outward and tries the upper side first, so ties go up: pitch 62 over classes 0, 4,
    // 7 gives 64, not 60. Seven steps each way cover all twelve pitch classes.
    for (int32 i = 0; i <= 7; ++i) {
        if ((classes >> PitchClassOf(pitch + i)) & 1)
            return pitch + i;
        if (i > 0 && ((classes >> PitchClassOf(pitch - i)) & 1))
            return pitch - i;
    }
    // Reached just when the chord has no notes; callers must test for it, as it is no pitch.
    return 0xFFFF;
}

int32 BasicChord::IndexOfPitchClass(int32 pitchClass, const Scale* scale) const
{
    BasicChord resolved;
    resolvedCopy(scale, resolved);
    // The copy keeps the note order, so the index is valid for this chord's own list. The first of
    // several matches is returned.
    for (int32 i = 0; i < resolved.noteCount; ++i) {
        if (PitchClassOf(resolved.root + resolved.notes[i]) == PitchClassOf(pitchClass))
            return i;
    }
    return -1;
}

int32 BasicChord::IndexOfInterval(int32 semitones) const
{
    for (int32 i = 0; i < noteCount; ++i) {
        if (notes[i] == semitones)
            return i;
    }
    // A second pass, so that an exact match later in the list beats an octave equivalent: in
    // {0,2,14}, 14 gives index 2, while in {0,4,7,14} a 2 falls back to index 3.
    for (int32 i = 0; i < noteCount; ++i) {
        if (PitchClassOf(notes[i]) == PitchClassOf(semitones))
            return i;
    }
    return -1;
}
