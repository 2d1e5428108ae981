// Scale: construction, the library lookups, membership, names and the 'scal' chunk.
#include "music/chords/Scale.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <string>

#include "core/PBuffer.h"
#include "music/chords/NoteNames.h"

namespace {

// Holds a scale as a root plus intervals counted from it, and fills, compares, names and stores
// it. The setters change the fields first and call UpdateDegreeTable last, because the table is
// derived from those fields and setFixedNotes does not rebuild it; new code that alters the
// intervals or the root needs the same order. Named scales are fetched through the process-wide
// lookup pointer, and when that is null or lacks the name, copyFromLookup leaves the scale as it
// was.
std::atomic<ScaleLookup*> sScaleLookup{nullptr};
std::atomic<int32> sSpellingOption{0};

constexpr int16 kMajorNotes[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int16 kMinorNotes[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int16 kChromaticNotes[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

} // namespace

ScaleLookup* GetScaleLookup()
{
    return sScaleLookup.load();
}

void SetScaleLookup(ScaleLookup* lookup)
{
    // The atomic covers the pointer alone, not the object behind it: a lookup must outlive any use
    // of a pointer obtained from GetScaleLookup.
    sScaleLookup.store(lookup);
}

int32 GetDegreeSpellingOption()
{
    return sSpellingOption.load();
}

void SetDegreeSpellingOption(int32 option)
{
    sSpellingOption.store(option);
}

// Builds no degree table: the entries stay at degree -1 until something calls UpdateDegreeTable.
Scale::Scale()
{
    chord.valid = false;
}

Scale::Scale(const char* name, int32 count, const int16* notes)
{
    chord.valid = false;
    fName = name;
    if (notes != nullptr)
        setFixedNotes(notes, count);
    // The name wins over the notes passed in: a scale named "Minor" gets 0 2 3 5 7 8 10 whatever
    // came with it. Other names keep the notes set above, or have none when notes is null.
    if (fName.Equals("Major"))
        setFixedNotes(kMajorNotes, 7);
    else if (fName.Equals("Minor"))
        setFixedNotes(kMinorNotes, 7);
    else if (fName.Equals("Chromatic") || fName.Equals("tmp"))
        setFixedNotes(kChromaticNotes, 12);
    UpdateDegreeTable();
}

Scale::Scale(int32 modeIndex)
{
    chord.valid = false;
    // A mode outside the range goes to the nearest end, so -2 reads entry 0.
    const int32 index = modeIndex < 0 ? 0 : modeIndex >= kModeNameCount ? kModeNameCount - 1 : modeIndex;
    if (!copyFromLookup(GetModeNames()[index])) {
        fName = "Major";
        setFixedNotes(kMajorNotes, 7);
    }
    // A scale taken from the lookup brings its own chord along, so the chord is cleared after the
    // copy, not before.
    chord.Clear();
    chord.valid = false;
    UpdateDegreeTable();
}

Scale::Scale(const Scale& other)
{
    copyFrom(other);
    fValid = 1;
    UpdateDegreeTable();
}

Scale& Scale::operator=(const Scale& other)
{
    if (&other == this)
        return *this;
    copyFrom(other);
    fValid = other.fValid;
    UpdateDegreeTable();
    return *this;
}

// Leaves fValid to its callers, since copy construction and assignment treat it differently.
// fSpellingOption is not copied either: the target keeps its own, and both callers rebuild the
// table afterwards.
void Scale::copyFrom(const Scale& other)
{
    fName = other.fName;
    fNoteCount = other.fNoteCount;
    std::memcpy(fIntervals, other.fIntervals, sizeof(fIntervals));
    fRoot = other.fRoot;
    position = other.position;
    length = other.length;
    fNameAccordingToCount = other.fNameAccordingToCount;
    std::memcpy(fNameAccordingTo, other.fNameAccordingTo, sizeof(fNameAccordingTo));
    fNoChordBaseCount = other.fNoChordBaseCount;
    std::memcpy(fNoChordBase, other.fNoChordBase, sizeof(fNoChordBase));
    std::memcpy(fDegreeTable, other.fDegreeTable, sizeof(fDegreeTable));
    chord = other.chord;
}

void Scale::setFixedNotes(const int16* notes, int32 count)
{
    // Brings the count into 0..12 before the copy: null notes or a count of -1 give 0, and 15
    // gives 12. Entries past the count keep their old values, so loops must stop at fNoteCount.
    fNoteCount = notes == nullptr || count < 0 ? 0 : count > kMaxNotes ? kMaxNotes : count;
    if (fNoteCount > 0)
        std::memcpy(fIntervals, notes, sizeof(int16) * fNoteCount);
}

bool Scale::copyFromLookup(const char* name)
{
    ScaleLookup* lookup = GetScaleLookup();
    if (lookup == nullptr || name == nullptr)
        return false;
    // Searching into a local keeps this scale untouched when the name is not found. A hit replaces
    // the root too, so callers that want another root must set fRoot after this call.
    Scale found;
    if (!lookup->CopyScaleNamed(name, &found))
        return false;
    *this = found;
    return true;
}

void Scale::SetNotes(const int16* notes, int32 count)
{
    setFixedNotes(notes, count);
    UpdateDegreeTable();
}

void Scale::SetNameAccordingTo(const int16* notes, int32 count)
{
    fNameAccordingToCount = notes == nullptr || count < 0 ? 0 : count > kMaxNotes ? kMaxNotes : count;
    if (fNameAccordingToCount > 0)
        std::memcpy(fNameAccordingTo, notes, sizeof(int16) * fNameAccordingToCount);
    UpdateDegreeTable();
}

void Scale::SetNoChordBase(const int16* notes, int32 count)
{
    fNoChordBaseCount = notes == nullptr || count < 0 ? 0 : count > kMaxNoChordBase ? kMaxNoChordBase : count;
    if (fNoChordBaseCount > 0)
        std::memcpy(fNoChordBase, notes, sizeof(int16) * fNoChordBaseCount);
}

void Scale::SetMajor()
{
    fName = "Major";
    fRoot = 0;
    setFixedNotes(kMajorNotes, 7);
    fValid = 1;
    position = 0;
    length = 0;
    fNameAccordingToCount = 0;
    UpdateDegreeTable();
}

void Scale::SetMajorOrMinor(int32 root, bool minor)
{
    fName = minor ? "Minor" : "Major";
    setFixedNotes(minor ? kMinorNotes : kMajorNotes, 7);
    // The remainder keeps the sign of root: 14 becomes 2, but -1 stays -1. Readers of fRoot
    // therefore go through PitchClassOf when they need a pitch class.
    fRoot = root % 12;
    fValid = 1;
    position = 0;
    fNameAccordingToCount = 0;
    UpdateDegreeTable();
}

void Scale::SetByName(const char* name, int32 root)
{
    // The result is not checked: with an unknown name the old name and notes stay and the new root
    // still applies.
    copyFromLookup(name);
    fRoot = root;
    UpdateDegreeTable();
}

// Takes a text such as "in F# Minor": "in" is skipped, F gives 5, the sharp makes it 6, and
// "Minor" goes to the lookup. A text with no word beginning with a note letter leaves the scale
// unchanged.
void Scale::SetFromText(const char* text)
{
    if (text == nullptr)
        return;
    // strchr also finds the terminating zero of its string, so a zero character is ruled out
    // separately.
    auto isNoteLetter = [](char c) { return std::strchr("CDEFGABHcdefgabh", c) != nullptr && c != 0; };
    while (*text != 0) {
        while (*text == ' ')
            ++text;
        if (*text == 0 || isNoteLetter(*text))
            break;
        while (*text != 0 && *text != ' ')
            ++text;
    }
    if (*text == 0)
        return;
    int32 root = 0;
    switch (std::toupper(uint8(*text))) {
    case 'D': root = 2; break;
    case 'E': root = 4; break;
    case 'F': root = 5; break;
    case 'G': root = 7; break;
    case 'A': root = 9; break;
    // H is the German name for B natural, so both letters give 11.
    case 'B': case 'H': root = 11; break;
    default: root = 0; break;
    }
    ++text;
    // The accidental is not folded back into the octave: "B#" gives 12 and "Cb" gives -1.
    if (*text == '#') {
        ++root;
        ++text;
    } else if (*text == 'b') {
        --root;
        ++text;
    }
    while (*text == ' ')
        ++text;
    copyFromLookup(text);
    fRoot = root;
    UpdateDegreeTable();
}

void Scale::SetRoot(int32 root)
{
    fRoot = root % 12;
    UpdateDegreeTable();
}

void Scale::SetSpellingOption(int32 option)
{
    if (option == fSpellingOption)
        return;
    fSpellingOption = option;
    UpdateDegreeTable();
}

bool Scale::IsValid() const
{
    return !fName.IsEmpty() && fNoteCount > 0 && fValid != 0;
}

bool Scale::HasNameAndNotes() const
{
    return !fName.IsEmpty() && fNoteCount > 0;
}

bool Scale::Equals(const Scale* other) const
{
    if (other == nullptr)
        return false;
    // Two invalid scales are equal whatever they hold. When just one is invalid the contents
    // decide. Roots are compared as stored, so 0 and 12 differ.
    if (!IsValid() && !other->IsValid())
        return true;
    if (fRoot != other->fRoot || fNoteCount != other->fNoteCount || !fName.EqualsString(other->fName))
        return false;
    return std::memcmp(fIntervals, other->fIntervals, sizeof(int16) * fNoteCount) == 0;
}

bool Scale::Contains(int32 pitch) const
{
    // For D major (root 2), pitch 61 has pitch class 1; the interval 11 gives 2 + 11 = 13, also
    // class 1, so it belongs.
    const int32 pitchClass = PitchClassOf(pitch);
    for (int32 i = 0; i < fNoteCount; ++i) {
        if (PitchClassOf(fRoot + fIntervals[i]) == pitchClass)
            return true;
    }
    return false;
}

bool Scale::HasInterval(int32 interval) const
{
    // Counts from the scale's root, so fRoot plays no part. Folding before the cast keeps a large
    // interval from being cut by int16.
    return IndexOfInterval(int16(PitchClassOf(interval))) >= 0;
}

int32 Scale::IndexOfInterval(int16 pitchClass) const
{
    for (int32 i = 0; i < fNoteCount; ++i) {
        if (PitchClassOf(fIntervals[i]) == PitchClassOf(pitchClass))
            return i;
    }
    return -1;
}

int32 Scale::GetPitchClassMask() const
{
    // C is bit 11 and B is bit 0. C major sets bits 11, 9, 7, 6, 4, 2 and 0, which is 0xAD5.
    int32 mask = 0;
    for (int32 i = 0; i < fNoteCount; ++i)
        mask |= 1 << (11 - PitchClassOf(fRoot + fIntervals[i]));
    return mask;
}

bool Scale::ContainsAllChordNotes(const BasicChord* chordToTest) const
{
    if (chordToTest == nullptr)
        return true;
    // Rendering changes the chord, so it is done on a copy and the caller's chord stays as it was.
    BasicChord rendered(*chordToTest);
    rendered.UpdateAbsoluteNotes(this);
    // Tested before the scale's own count, so a chord without notes fits even an empty scale.
    if (rendered.renderedCount == 0)
        return true;
    if (fNoteCount == 0)
        return false;
    for (int32 i = 0; i < rendered.renderedCount; ++i) {
        if (!Contains(rendered.renderedNotes[i]))
            return false;
    }
    return true;
}

void Scale::GetDisplayName(PString& out) const
{
    if (fName.Equals("Auto")) {
        out = "Auto";
        if (chord.IsSet()) {
            BasicChord named(chord);
            PString chordName;
            named.FormatShortName(chordName, 0, this);
            out = PString::Format("Auto (%s)", chordName.String());
        }
        return;
    }
    PString rootName;
    GetNoteName(rootName, fRoot, false, this, false);
    out = PString::Format("%s %s", rootName.String(), fName.String());
}

PString Scale::NoteNamesText(const BasicChord* chordToMark, const char* before, const char* after) const
{
    std::string text;
    for (int32 i = 0; i < fNoteCount; ++i) {
        if (i > 0)
            text += ", ";
        PString name;
        GetNoteName(name, fRoot + fIntervals[i], false, this, true);
        // Nothing is rendered here: the marks follow the notes the chord already holds, so the
        // caller must have rendered it.
        const bool marked = chordToMark != nullptr && chordToMark->HasRenderedPitchClass(PitchClassOf(fRoot + fIntervals[i]));
        if (marked && before != nullptr)
            text += before;
        text += name.String();
        if (marked && after != nullptr)
            text += after;
    }
    return PString(text.c_str());
}

status_t Scale::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kChunkTag);
    buffer.AddUInt8(kChunkVersion);
    buffer.AddString(fName);
    buffer.AddUInt8(fValid);
    buffer.AddInt16(int16(fRoot));
    buffer.AddInt32(fNoteCount);
    for (int32 i = 0; i < fNoteCount; ++i)
        buffer.AddInt16(fIntervals[i]);
    // Announces the name-according-to list that follows; Read tests the same bit. Field order and
    // widths must stay in step with Read.
    buffer.AddUInt16(1);
    buffer.AddInt32(fNameAccordingToCount);
    for (int32 i = 0; i < fNameAccordingToCount; ++i)
        buffer.AddInt16(fNameAccordingTo[i]);
    return P_OK;
}

status_t Scale::Read(PBuffer& buffer)
{
    // The fields go into locals and reach the scale after the last check. Each refusal returns to
    // this position, leaving the buffer where the caller had it.
    const int32 start = buffer.Position();
    uint32 tag = 0;
    buffer.ReadUInt32(tag);
    if (tag != kChunkTag || buffer.Remaining() == 0) {
        buffer.SetPosition(start);
        return P_ERROR;
    }
    uint8 version = 0;
    buffer.ReadUInt8(version);
    if (version != kChunkVersion) {
        buffer.SetPosition(start);
        return P_ERROR;
    }
    PString name;
    uint8 validFlag = 0;
    int16 root = 0;
    int32 count = 0;
    buffer.ReadString(name).ReadUInt8(validFlag).ReadInt16(root).ReadInt32(count);
    // The count comes from the stored data and the array below holds twelve entries, so it is
    // checked before the loop.
    if (count < 0 || count > kMaxNotes) {
        buffer.SetPosition(start);
        return P_ERROR;
    }
    int16 intervals[kMaxNotes] = {};
    for (int32 i = 0; i < count; ++i)
        buffer.ReadInt16(intervals[i]);
    uint16 flags = 0;
    buffer.ReadUInt16(flags);
    int32 namedCount = 0;
    int16 named[kMaxNotes] = {};
    if (flags & 1) {
        buffer.ReadInt32(namedCount);
        if (namedCount < 0 || namedCount > kMaxNotes) {
            buffer.SetPosition(start);
            return P_ERROR;
        }
        for (int32 i = 0; i < namedCount; ++i)
            buffer.ReadInt16(named[i]);
    }
    fName = name;
    fValid = validFlag;
    fRoot = root;
    setFixedNotes(intervals, count);
    fNameAccordingToCount = namedCount;
    // Copies the whole array; named starts zeroed, so unused entries become 0. Without the flag
    // bit the count is 0 and an earlier list is dropped.
    std::memcpy(fNameAccordingTo, named, sizeof(fNameAccordingTo));
    UpdateDegreeTable();
    return P_OK;
}
