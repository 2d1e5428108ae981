// BasicChord: construction, copying, the simple accessors, harmony and simplicity scores and
// the debug dump.
#include "music/chords/BasicChord.h"

#include <cstring>

namespace {

// Consonance of two notes by their distance in semitones within an octave: a fifth (7) scores
// 0.85, a semitone (1) only 0.1.
constexpr float kIntervalHarmony[12] = {1.0f, 0.1f, 0.3f, 0.5f, 0.6f, 0.55f, 0.2f, 0.85f, 0.25f, 0.5f, 0.2f, 0.1f};
// Cost of a note by its semitones above the root, 0 to 23; GetSimplicity adds them up, so a lower
// sum means a simpler chord.
constexpr uint32 kSimplicity[24] = {
    0, 80, 12, 2, 1, 13, 22, 1, 9, 6, 4, 9, 0, 210, 200, 220, 310, 300, 320, 510, 500, 520, 710, 720};
// Charged for a note outside the table; it exceeds every single entry there.
constexpr uint32 kSimplicityFarNote = 1000;

} // namespace

BasicChord::BasicChord() = default;

// The text "tmp" gives a major triad; any other text, and null too, goes to SetName.
BasicChord::BasicChord(const char* text)
{
    if (text != nullptr && std::strcmp(text, "tmp") == 0)
        SetMajorTriad();
    else
        SetName(text);
    UpdateHarmony();
}

// With firstIsAbsolute the first note supplies root and octave, and the notes become distances
// from it: 62, 66, 69 give root 2, octave 5 and notes 0, 4, 7. The name "tmp" makes a major triad
// and ignores the other arguments.
BasicChord::BasicChord(const char* typeName, int32 count, const int16* noteList, char chordKind, int16 bassValue,
    bool firstIsAbsolute)
{
    if (typeName != nullptr && std::strcmp(typeName, "tmp") == 0) {
        SetMajorTriad();
    } else {
        if (typeName != nullptr)
            name = typeName;
        // Keeps the loop below inside the notes array; surplus notes are dropped.
        if (count > kMaxNotes)
            count = kMaxNotes;
        int32 first = 0;
        if (firstIsAbsolute && count > 0 && noteList != nullptr) {
            first = noteList[0];
            root = int16(PitchClassOf(first));
            octave = (first - root) / 12;
        }
        for (int32 i = 0; noteList != nullptr && i < count; ++i)
            notes[i] = int16(noteList[i] - (firstIsAbsolute ? first : 0));
        noteCount = count > 0 ? count : 0;
        kind = uint8(chordKind);
        bass = bassValue;
    }
    UpdateHarmony();
}

// Harmony is computed afresh, and valid, renderedInfo, savedVoicingText and nameBuffer are not
// taken over; assignment does copy them.
BasicChord::BasicChord(const BasicChord& other)
{
    copyMusicalContent(other);
    UpdateHarmony();
}

// Shared by the copy constructor and assignment, so a new musical field has to be added here to
// survive either.
void BasicChord::copyMusicalContent(const BasicChord& other)
{
    name = other.name;
    shortNames = other.shortNames;
    noteCount = other.noteCount;
    std::memcpy(notes, other.notes, sizeof(notes));
    kind = other.kind;
    bass = other.bass;
    std::memcpy(voicingSteps, other.voicingSteps, sizeof(voicingSteps));
    voicingText = other.voicingText;
    std::memcpy(voicingAdditions, other.voicingAdditions, sizeof(voicingAdditions));
    root = other.root;
    rootAlteration = other.rootAlteration;
    bassAlteration = other.bassAlteration;
    scaleRelative = other.scaleRelative;
    absoluteCount = other.absoluteCount;
    std::memcpy(absoluteNotes, other.absoluteNotes, sizeof(absoluteNotes));
    renderedCount = other.renderedCount;
    std::memcpy(renderedNotes, other.renderedNotes, sizeof(renderedNotes));
    octave = other.octave;
    scaleFitFlags = other.scaleFitFlags;
    savedOctave = other.savedOctave;
    std::memcpy(secondSteps, other.secondSteps, sizeof(secondSteps));
    length = other.length;
    position = other.position;
}

BasicChord& BasicChord::operator=(const BasicChord& other)
{
    // Besides saving work, this keeps memcpy from being given the same array as source and target.
    if (&other == this)
        return *this;
    copyMusicalContent(other);
    valid = other.valid;
    harmony = other.harmony;
    std::memcpy(renderedInfo, other.renderedInfo, sizeof(renderedInfo));
    savedVoicingText = other.savedVoicingText;
    std::memcpy(nameBuffer, other.nameBuffer, sizeof(nameBuffer));
    return *this;
}

void BasicChord::Clear()
{
    name = "";
    shortNames = "";
    voicingText = "";
    savedVoicingText = "";
    // Only the counts are reset: notes, absoluteNotes and renderedNotes keep old values, so they
    // may be read only up to their counts.
    noteCount = 0;
    absoluteCount = 0;
    renderedCount = 0;
    // -1 means no bass note, as root 0 is a real pitch class; octave uses -1 in the same way.
    bass = -1;
    kind = 0;
    harmony = 0;
    std::memset(voicingSteps, 0, sizeof(voicingSteps));
    std::memset(voicingAdditions, 0, sizeof(voicingAdditions));
    // Must follow the memset, which would wipe it: the end marker in the first slot makes the list
    // empty.
    voicingAdditions[0] = kAdditionsEnd;
    std::memset(renderedInfo, 0, sizeof(renderedInfo));
    std::memset(secondSteps, 0, sizeof(secondSteps));
    root = 0;
    rootAlteration = 0;
    bassAlteration = 0;
    scaleRelative = false;
    scaleFitFlags = 0;
    position = 0;
    length = 0;
    savedOctave = kNothingSaved;
    octave = -1;
    valid = true;
    nameBuffer[0] = 0;
}

// Clear comes first because appendNote adds at noteCount; without it the triad would follow the
// old notes.
void BasicChord::SetMajorTriad()
{
    Clear();
    name = "Major";
    shortNames = ",M,Maj";
    appendNote(0);
    appendNote(4);
    appendNote(7);
    UpdateHarmony();
}

void BasicChord::SetTriad(int32 rootValue, bool minor)
{
    Clear();
    name = minor ? "Minor" : "Major";
    shortNames = minor ? "m" : ",M,Maj";
    appendNote(0);
    appendNote(minor ? 3 : 4);
    appendNote(7);
    // Comes after Clear, which resets root and octave. A rootValue of 62 gives root 2 in octave 5,
    // while 14 gives root 2 with no octave.
    SetRoot(rootValue);
    UpdateHarmony();
}

void BasicChord::SetThirteenth()
{
    Clear();
    name = "13th";
    shortNames = "13";
    for (int32 note : {0, 4, 7, 10, 14, 17, 21})
        appendNote(note);
    UpdateHarmony();
}

// A value of 255 marks an unused slot and is skipped, not taken as the end: 0, 255, 7 gives two
// notes. Root, bass, octave and voicing stay as they were.
void BasicChord::SetNotes(const char* typeName, uint8 n0, uint8 n1, uint8 n2, uint8 n3, uint8 n4, uint8 n5, uint8 n6)
{
    name = typeName;
    noteCount = 0;
    for (uint8 note : {n0, n1, n2, n3, n4, n5, n6}) {
        if (note != 255)
            appendNote(note);
    }
    kind = 0;
    UpdateHarmony();
}

// Takes over the type's notes, root, bass and octave but leaves position and length, so the chord
// keeps its place in time.
void BasicChord::SetFromChordType(const BasicChord& type, bool keepVoicing)
{
    const PString ownVoicing = voicingText;
    name = type.name;
    shortNames = type.shortNames;
    noteCount = type.noteCount;
    std::memcpy(notes, type.notes, sizeof(notes));
    kind = type.kind;
    bass = type.bass;
    root = type.root;
    rootAlteration = type.rootAlteration;
    bassAlteration = type.bassAlteration;
    scaleRelative = type.scaleRelative;
    absoluteCount = type.absoluteCount;
    std::memcpy(absoluteNotes, type.absoluteNotes, sizeof(absoluteNotes));
    octave = type.octave;
    scaleFitFlags = type.scaleFitFlags;
    valid = type.valid;
    savedOctave = kNothingSaved;
    // The voicing is set from text once the new notes are in place; the type's step arrays are not
    // copied.
    SetInversionText(keepVoicing ? ownVoicing.String() : type.voicingText.String());
    UpdateHarmony();
}

// A note beyond kMaxNotes is dropped without notice.
void BasicChord::appendNote(int32 semitones)
{
    if (noteCount < kMaxNotes)
        notes[noteCount++] = int16(semitones);
}

bool BasicChord::IsSet() const
{
    return !name.IsEmpty() && noteCount != 0 && valid;
}

// Unlike IsSet, ignores the valid flag.
bool BasicChord::HasNameAndNotes() const
{
    return !name.IsEmpty() && noteCount != 0;
}

int32 BasicChord::GetRoot() const
{
    return noteCount == 0 ? 0 : root;
}

// Values from 12 to 23 are reduced without touching the octave; from 24 up they set it too. So 23
// gives root 11 in the old octave, and 24 gives root 0 in octave 2.
void BasicChord::SetRoot(int32 value)
{
    if (value > 23)
        octave = value / 12;
    root = int16(value >= 12 ? value % 12 : value);
}

// Any negative value removes the bass; 14 is stored as 2.
void BasicChord::SetBass(int32 value)
{
    bass = int16(value < 0 ? -1 : value % 12);
}

int32 BasicChord::GetBassOrRoot() const
{
    // The note list constructor stores its bass unreduced, hence the modulo.
    return bass >= 0 ? bass % 12 : root;
}

// Scale-relative and empty chords stay put. Without an octave only the pitch class moves;
// otherwise crossing an octave border carries over: root 10 in octave 4 moved by 3 becomes root 1
// in octave 5.
void BasicChord::TransposeRoot(int32 semitones)
{
    if (scaleRelative || noteCount == 0)
        return;
    if (octave < 0) {
        root = int16(PitchClassOf(root + semitones));
        return;
    }
    int32 moved = root + semitones;
    if (moved < 0) {
        --octave;
        moved += 12;
    } else if (moved > 11) {
        ++octave;
        moved -= 12;
    }
    // A move of more than an octave still lands on a pitch class.
    root = int16(PitchClassOf(moved));
}

void BasicChord::TransposeBass(int32 semitones)
{
    if (scaleRelative || noteCount == 0 || bass < 0)
        return;
    bass = int16(PitchClassOf(bass + semitones));
}

// Fills in an octave only where none is set and kind is 0; octave 5 puts root 0 at note 60.
void BasicChord::SetDefaultOctave()
{
    if (octave < 0 && kind == 0)
        octave = 5;
}

// Averages the consonance over each pair of notes: 0, 4, 7 has distances 4, 7 and 3, so (0.6 +
// 0.85 + 0.5) / 3 = 0.65. The result is stored, so code that changes the notes must call this
// again.
void BasicChord::UpdateHarmony()
{
    float sum = 0;
    int32 pairs = 0;
    for (int32 i = 0; i < noteCount; ++i) {
        for (int32 j = i + 1; j < noteCount; ++j) {
            const int32 distance = notes[i] > notes[j] ? notes[i] - notes[j] : notes[j] - notes[i];
            sum += kIntervalHarmony[distance % 12];
            ++pairs;
        }
    }
    // One note has no pairs: its harmony is 0 / 0, not a number, and callers know it.
    harmony = sum / float(pairs);
}

uint32 BasicChord::GetSimplicity() const
{
    // A bare fifth gets a fixed score: the table would give it 1, making it simpler than a major
    // triad at 0 + 1 + 1 = 2.
    if (noteCount == 2 && notes[0] == 0 && notes[1] == 7)
        return 4;
    uint32 score = 0;
    for (int32 i = 0; i < noteCount; ++i) {
        const int32 semitones = notes[i];
        // The range test comes before the lookup, so negative or far notes never index the table.
        score += semitones >= 24 || semitones < 0 ? kSimplicityFarNote : kSimplicity[semitones];
    }
    return score;
}

void BasicChord::Dump(PString& out) const
{
    // Works on a copy, so naming the chord cannot change the one being dumped.
    BasicChord copy(*this);
    PString chordName;
    copy.FormatName(chordName, 15, nullptr, true, false, false, false);
    // Replaces what out held; the parts after it are appended.
    out = PString::Format("Chord(%p) @ 0x%X (len=%X): \"%s\" relative=%d base=%d (%+d) octave=%d bass=%d (%+d)  ",
        static_cast<const void*>(this), uint32(position), uint32(length), chordName.String(), scaleRelative ? 1 : 0,
        root, rootAlteration, octave, bass, bassAlteration);
    out.Append(PString::Format("%d{", noteCount).String());
    for (int32 i = 0; i < noteCount; ++i)
        out.Append(PString::Format("%d ", notes[i]).String());
    out.Append(PString::Format("} rendered: %d{", renderedCount).String());
    for (int32 i = 0; i < renderedCount; ++i)
        out.Append(PString::Format("%d ", renderedNotes[i]).String());
    out.Append(PString::Format("}  harmony=%.3f  simplicity=%d", harmony, GetSimplicity()).String());
}
