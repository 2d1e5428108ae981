// PhraseNoteEvent: the texts that describe a note and the classification of a rendered note
// against chord and scale.
#include <cstring>

#include "core/BoundedCopy.h"
#include "music/chords/BasicChord.h"
#include "music/chords/NoteNames.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"

namespace {

// The alteration is a signed byte, so a flat of -1 reads as 255 once it is cast to uint8.
constexpr uint8 kFlatAccidental = 255;
constexpr uint8 kSharpAccidental = 1;
// Step offsets up to this size are written as roman numerals.
constexpr int32 kLargestRomanStep = 23;

// The interval degree of the chord note, with its flat or sharp sign.
PString chordDegreeText(const BasicChord& chord, int32 chordIndex)
{
    int8 alteration = 0;
    const int32 degree = chord.GetIntervalDegree(chordIndex, &alteration);
    const char* sign = uint8(alteration) == kFlatAccidental ? "♭" : (alteration == kSharpAccidental ? "♯" : "");
    return PString::Format("%s%d", sign, degree);
}

PString chordNoteText(const PhraseNoteEvent& event, const Scale* scale, const BasicChord* chord)
{
    const int32 index = event.note_index;
    // The from-top mark takes effect only with a negative index; with an index of 0 or more the
    // note is treated like any other chord note.
    const bool fromTop = (event.flags & NOTE_FROM_TOP) != 0 && index < 0;
    if (chord != nullptr && chord->IsSet()) {
        int32 chordIndex = index;
        if (fromTop) {
            const int32 count = chord->noteCount;
            // Adding 200 times the count keeps the remainder from going negative for 8-bit
            // indices. With 4 notes, -2 gives 798 % 4 = 2, the second from the top, and -5 wraps
            // round to 3.
            chordIndex = index == -1 ? count - 1 : (index + 200 * count) % count;
        }
        if (chord->absoluteCount > 0)
            return chordDegreeText(*chord, chordIndex);
        // The degrees are measured on the chord's notes, which a chord fresh from its name
        // has not placed yet.
        BasicChord placed(*chord);
        // The notes are placed on the local copy, so asking for a text leaves the caller's chord
        // as it was.
        placed.UpdateAbsoluteNotes(scale);
        return chordDegreeText(placed, chordIndex);
    }
    // Without a chord the distance from the top is shown instead: -1 gives "#TOP" and -2 gives
    // "#TOP-1".
    if (fromTop)
        return index == -1 ? PString("#TOP") : PString::Format("#TOP%d", index + 1);
    // Indices 0 to 11 are shown counted from one, so 0 reads "#1". Others keep their raw value
    // with a sign: 12 reads "#+12" and -3 reads "#-3".
    if (index >= 0 && index <= 11)
        return PString::Format("#%d", index + 1);
    return PString::Format("#%+d", index);
}

PString scaleDegreeText(const PhraseNoteEvent& event, const Scale* scale)
{
    // Declared outside the branch because the scale pointer may refer to it until the end of the
    // function.
    Scale major;
    if (scale == nullptr) {
        major.SetMajor();
        scale = &major;
    }
    int8 accidental = 0;
    // The index is turned into a note and back into a degree, as DegreeOf is the call that also
    // supplies the accidental for the numeral.
    const int32 degree = scale->DegreeOf(scale->NoteAtDegree(event.note_index, 0, 0, 0), &accidental);
    PString text;
    FormatRomanNumeral(text, degree, accidental, false);
    return text;
}

PString baseText(const PhraseNoteEvent& event, const Scale* scale, const BasicChord* chord)
{
    // The order of the tests decides for an event with several kind bits: chord comes first, and
    // semitone is tested before scale. This is a wider list than the one the pitch comparisons go
    // by.
    const uint32 flags = event.flags;
    if ((flags & NOTE_CHORD) != 0)
        return chordNoteText(event, scale, chord);
    if ((flags & NOTE_SEMITONE) != 0)
        return PString::Format("Semitone(%d)", int32(event.note_index));
    if ((flags & NOTE_SCALE) != 0)
        return scaleDegreeText(event, scale);
    if ((flags & NOTE_BASS) != 0)
        return PString("Bass");
    if ((flags & NOTE_ABSOLUTE) != 0) {
        char name[16];
        // An absolute note is named by its rendered pitch, not by note_index, so the text follows
        // the last rendering.
        return PString(GetNoteNameWithOctave(event.note_rendered, name, scale, NoteNameSignsEnabled != 0));
    }
    return PString("Error");
}

PString stepsText(int32 steps)
{
    if (steps == 0)
        return PString();
    const int32 magnitude = steps < 0 ? -steps : steps;
    // The check also bounds the table access below, which starts at 0: -3 steps gives '-' and
    // entry 2, and the largest entry read is 22.
    if (magnitude > kLargestRomanStep)
        return PString::Format("%+d Steps", steps);
    return PString::Format("%c%s", steps < 0 ? '-' : '+', GetRomanNumerals()[magnitude - 1]);
}

} // namespace

PString PhraseNoteEvent::GetDescriptionText(const Scale* scale, const BasicChord* chord) const
{
    PString text = baseText(*this, scale, chord);
    text.AppendString(stepsText(steps));
    if (semi != 0)
        text.AppendString(PString::Format("%+d semi", int32(semi)));
    return text;
}

void PhraseNoteEvent::GetNoteText(char* buffer, int32 size, const Scale* scale, const BasicChord* chord) const
{
    // The local string keeps the characters alive during the copy. The size passed on is in bytes,
    // and signs such as ♭ take more than one.
    const PString text = GetDescriptionText(scale, chord);
    CopyBoundedOnCharacter(buffer, size, text.String(), std::strlen(text.String()));
}

namespace {

// The pitch class DescribeNote looks up: (note + 120) mod 12 with the truncating remainder, so
// a note below -120 gives a negative class that no chord or scale note has.
int32 describedPitchClass(int16 note)
{
    return (note + 120) % 12;
}

NoteClassTable::ChordPlace chordPlaceOf(const BasicChord& chord, int32 pitchClass)
{
    NoteClassTable::ChordPlace place;
    // Whether the class sounds is decided by the rendered notes alone; the absolute notes then
    // only supply its index and degree. A class found in the first but not in the second sounds
    // without being placed.
    for (int32 r = 0; r < chord.renderedCount && !place.sounds; ++r)
        place.sounds = PitchClassOf(chord.renderedNotes[r]) == pitchClass;
    if (!place.sounds)
        return place;
    for (int32 j = 0; j < chord.absoluteCount; ++j) {
        if (PitchClassOf(chord.absoluteNotes[j]) != pitchClass)
            continue;
        int8 alteration = 0;
        place.placed = true;
        place.index = uint8(j);
        place.degree = uint8(chord.GetIntervalDegree(j, &alteration));
        place.accidental = uint8(alteration);
        // The first match wins, so a pitch class doubled in the chord gets its lower index.
        break;
    }
    return place;
}

NoteClassTable::ScalePlace scalePlaceOf(const Scale& scale, int32 pitchClass)
{
    NoteClassTable::ScalePlace place;
    for (int32 i = 0; i < scale.CountNotes(); ++i) {
        if (PitchClassOf(scale.GetRoot() + scale.NoteAt(i)) == pitchClass) {
            place.inScale = true;
            place.step = uint8(i);
            break;
        }
    }
    return place;
}

} // namespace

// Works out all 12 pitch classes once, so that describing many notes costs one lookup each. The
// table holds results, not the chord or scale, and must be built again when either changes.
NoteClassTable::NoteClassTable(const BasicChord* chord, const Scale* scale)
    : fHasChord(chord != nullptr), fHasScale(scale != nullptr)
{
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        if (chord != nullptr)
            fChord[pitchClass] = chordPlaceOf(*chord, pitchClass);
        if (scale != nullptr)
            fScale[pitchClass] = scalePlaceOf(*scale, pitchClass);
    }
}

// Shared by both DescribeNote forms so that they classify alike. A null place means that side is
// not consulted. The meaning of class_index depends on note_class: the chord note's index for 2,
// the scale step for 1, the low byte of the rendered note for 0.
void PhraseNoteEvent::describeAt(const NoteClassTable::ChordPlace* chordPlace,
    const NoteClassTable::ScalePlace* scalePlace)
{
    if (chordPlace != nullptr && chordPlace->sounds) {
        // A note that sounds without being placed still becomes class 2, but its index, degree and
        // accidental keep their earlier values.
        if (chordPlace->placed) {
            class_index = chordPlace->index;
            interval_degree = chordPlace->degree;
            interval_accidental = chordPlace->accidental;
        }
        note_class = 2;
        return;
    }
    if (scalePlace != nullptr && scalePlace->inScale) {
        class_index = scalePlace->step;
        note_class = 1;
        return;
    }
    class_index = uint8(note_rendered);
    note_class = 0;
}

// Computes the places for this one note; the overload with a table suits a whole list under one
// chord and scale.
void PhraseNoteEvent::DescribeNote(const BasicChord* chord, const Scale* scale)
{
    const int32 pitchClass = describedPitchClass(note_rendered);
    if (pitchClass < 0) {
        describeAt(nullptr, nullptr);
        return;
    }
    NoteClassTable::ChordPlace chordPlace;
    // Only events marked as chord notes are tried against the chord. A scale note that happens to
    // sound a chord tone is classed by the scale.
    if ((flags & NOTE_CHORD) != 0 && chord != nullptr)
        chordPlace = chordPlaceOf(*chord, pitchClass);
    NoteClassTable::ScalePlace scalePlace;
    // The scale search is skipped once the chord has claimed the note, since describeAt would not
    // look at its result.
    if (!chordPlace.sounds && scale != nullptr)
        scalePlace = scalePlaceOf(*scale, pitchClass);
    describeAt(&chordPlace, &scalePlace);
}

void PhraseNoteEvent::DescribeNote(const NoteClassTable& classes)
{
    const int32 pitchClass = describedPitchClass(note_rendered);
    // The class is an array index below, so a negative one has to leave first: note -121 gives -1.
    if (pitchClass < 0) {
        describeAt(nullptr, nullptr);
        return;
    }
    const bool byChord = (flags & NOTE_CHORD) != 0 && classes.fHasChord;
    describeAt(byChord ? &classes.fChord[pitchClass] : nullptr, classes.fHasScale ? &classes.fScale[pitchClass] : nullptr);
}

PString FormatNoteLabel(uint8 noteClass, uint8 index, uint8 degree, uint8 accidental)
{
    // Class 0 names the note given as index; classes 1 and 2 use the degree and accidental and
    // ignore the index. Any other class gives an empty text. The accidental arrives as a byte and
    // is cast back to signed, so 255 is a flat again.
    PString text;
    switch (noteClass) {
    case 0:
        GetNoteName(text, index, false, nullptr, true);
        break;
    case 1:
        FormatRomanNumeral(text, degree, int8(accidental), false);
        break;
    case 2:
        FormatIntervalName(text, degree, int8(accidental), true);
        break;
    default:
        break;
    }
    return text;
}
