// ChordProgressionDB: the progression records, their library files, storing and lookups.
#include "music/progressions/ChordProgressionDB.h"

#include <atomic>
#include <memory>

#include "core/TArray.h"
#include "music/chords/LibraryRecords.h"
#include "music/chords/NoteNames.h"
#include "music/databases/DatabaseUI.h"
#include "music/databases/LibraryPaths.h"
#include "music/databases/RecordFile.h"
#include "music/progressions/ChordProgression.h"

// Turns the text lines of the library files into chord progressions and back, and answers lookups,
// stores and list columns from them. Database2 keeps the records; the overrides here translate one
// record at a time, and a record's object pointer leads to the progression it owns. Parsing and
// writing mirror each other: what the progression itself holds is taken out of the record's
// property list, so that it is written from the progression alone. A library withdraws itself from
// the process-wide pointer when it is destroyed.
static_assert(int8(ChordProgressionDB::kRecordRefused) == Database2::kRecordSkipped,
    "a refused progression line is skipped by the loader");

namespace {

// Atomic for the pointer alone; the records behind it get no protection from this.
std::atomic<ChordProgressionDB*> sProgressionDB{nullptr};

// The keys the record's progression carries, and the computed column keys: never kept in
// the properties.
constexpr const char* kParsedKeys[] = {"chordcount", "complexity", "name", "chords", "length", "lengths"};
// The keys the writer writes itself.
constexpr const char* kWrittenKeys[] = {"name", "chords", "length", "lengths", "group2", "group"};

// The separator of a "chords" item that holds a whole progression.
constexpr const char* kProgressionSeparator = " - ";

// The chord names read an octave number from 2 to 4 after the root; any other would read as
// a chord type ("C5" the fifth, "C-1" minor), so such an octave is not written.
bool octaveReadsBack(const BasicChord& chord)
{
    const int32 number = chord.octave + BaseOctave;
    return chord.octave >= 0 && number >= 2 && number <= 4;
}

// The cast is unchecked: it holds because ParseRecord and StoreProgression put nothing but a
// ChordProgression into a record. A null record and a record without an object both give null, so
// callers need one test.
ChordProgression* progressionOf(const Record2* record)
{
    return record != nullptr ? static_cast<ChordProgression*>(record->object) : nullptr;
}

// One chord per name; a name that gives no notes is a major triad.
void appendNamedChord(ChordProgression& progression, BasicChord& scratch, const char* name, const int32* length)
{
    scratch.SetName(name);
    // Without a length the chord keeps whatever length scratch has after SetName.
    if (length != nullptr)
        scratch.length = *length;
    if (scratch.noteCount == 0)
        scratch.SetMajorTriad();
    progression.InsertChord(&scratch, -1);
}

// Reads either of two forms. A first item such as "C - F - G" is split into three chords;
// otherwise each item is one chord, and the first missing index ends the list.
void readChords(const RecordFile& line, ChordProgression& progression)
{
    BasicChord scratch;
    PString item;
    if (line.GetPString("chords", &item, 0) == P_OK && item.Contains(kProgressionSeparator)) {
        // A whole progression in one item: no lengths in this form.
        const TArray<PString> names = item.SplitAtString(PString(kProgressionSeparator));
        for (const PString& name : names)
            appendNamedChord(progression, scratch, name.String(), nullptr);
        return;
    }
    for (int32 i = 0; line.GetPString("chords", &item, i) == P_OK; ++i) {
        int32 length = 0;
        // Lengths pair with chords by index, so a "lengths" list shorter than "chords" is
        // accepted, and surplus lengths are never read.
        const bool hasLength = line.GetIntList("lengths", &length, i) == P_OK;
        appendNamedChord(progression, scratch, item.String(), hasLength ? &length : nullptr);
    }
}

// The names of the chords, each as the library writes it without bass or octave, joined.
PString joinedChordNames(const ChordProgression& progression, const char* separator)
{
    PString text;
    for (int32 i = 0; i < progression.CountChords(); ++i) {
        PString name;
        progression.GetChord(i)->GetName(name, 15, nullptr, false, false);
        if (i > 0)
            text.Append(separator);
        text.AppendString(name);
    }
    return text;
}

// A signed byte of the name, 0 past its end.
int32 nameByte(const PString& name, int32 index)
{
    // The index equal to the length is allowed because it reads the terminating zero. Bytes from
    // 128 up come out negative.
    return index <= name.Length() ? int32(int8(name.String()[index])) : 0;
}

} // namespace

ChordProgressionDB* GetChordProgressionDB()
{
    return sProgressionDB.load();
}

void SetChordProgressionDB(ChordProgressionDB* library)
{
    sProgressionDB.store(library);
}

ChordProgressionDB::ChordProgressionDB(const char* folder) : Database2(kLoadOptions)
{
    SetExtension(kExtension);
    // The loader runs inside this constructor's body, where virtual calls already reach this
    // class's ParseRecord; from the base constructor they would not.
    LoadLibraryFolder(*this, folder, kUserFileName, kFilePattern, kLoadOptions);
}

ChordProgressionDB::~ChordProgressionDB()
{
    // Another library may have been set meanwhile, so the pointer is cleared only if it still
    // names this one.
    if (GetChordProgressionDB() == this)
        SetChordProgressionDB(nullptr);
    // Saving and clearing must happen here, in this order: Clear drops the records that SaveDirty
    // needs, and once the base destructor runs, calls no longer reach the WriteRecord and
    // FreeRecordObject of this class.
    SaveDirty();
    Clear();
}

// The progression is built aside and handed to the record only once the line is accepted, so a
// refused line frees it and leaves the record's object as it was.
int8 ChordProgressionDB::ParseRecord(Record2* record, RecordFile* line)
{
    const int8 result = Database2::ParseRecord(record, line);
    if (result != kRecordTaken)
        return result;
    auto progression = std::make_unique<ChordProgression>();
    PString name;
    // A line needs a name. The answer 254 becomes -2 as an int8, which the assertion above ties to
    // the loader's skip value.
    if (line->GetPString("name", &name) != P_OK)
        return int8(kRecordRefused);
    progression->SetName(name.String());
    readChords(*line, *progression);
    // The name "*" asks for one made from the chords, so this has to come after readChords. The
    // record's name is taken later still, to get the final one.
    if (name.Equals("*"))
        progression->SetName(joinedChordNames(*progression, " ").String());
    // Frees a progression the record may already hold before the pointer is overwritten.
    FreeRecordObject(record);
    record->name = progression->GetName();
    record->object = progression.release();
    // Computed columns such as "chordcount" go too, or a stored value would outlive a change to
    // the chords. The base parser must have left a property list here.
    for (const char* key : kParsedKeys)
        RemoveOwnKey(*record->properties, key);
    return kRecordTaken;
}

int8 ChordProgressionDB::WriteRecord(Record2* record, RecordFile* writer)
{
    ChordProgression* progression = progressionOf(record);
    if (progression == nullptr || writer == nullptr)
        return kAbandonFile;
    writer->SetString("name", progression->GetName());
    for (int32 i = 0; i < progression->CountChords(); ++i) {
        BasicChord* chord = progression->GetChord(i);
        PString name;
        // An octave outside the readable range is dropped from the text, while the bass is still
        // written.
        chord->GetName(name, 15, nullptr, true, octaveReadsBack(*chord));
        const PString& voicing = chord->GetVoicingName();
        if (!voicing.IsEmpty())
            name = name.Plus("[").Plus(voicing.String()).Plus("]");
        // One call per chord builds the list that readChords later takes by index; a voicing
        // follows its chord in brackets, as in "IIm7[open]".
        writer->SetString("chords", name.String());
    }
    // The first chord decides for the whole list. Once lengths are written, every chord gets one,
    // zeros included, so that the indexes stay matched to "chords".
    if (progression->CountChords() > 0 && progression->GetChord(0)->length > 0) {
        for (int32 i = 0; i < progression->CountChords(); ++i)
            writer->SetInt("lengths", progression->GetChord(i)->length);
    }
    // The group is fetched and written before the loop below removes the group keys from the
    // properties.
    const char* group = GetRecordGroup(record);
    if (group[0] != 0)
        writer->SetString("group2", group);
    if (record->properties != nullptr) {
        // Removes the keys from the record's own list, not from a copy, so the base writer is left
        // with the other properties.
        for (const char* key : kWrittenKeys)
            RemoveOwnKey(*record->properties, key);
        Database2::WriteRecord(record, writer);
    }
    return 0;
}

void ChordProgressionDB::WriteHeader(RecordFile* writer)
{
    if (writer == nullptr)
        return;
    writer->AddComment("Chord Progression Database");
    writer->AddComment("format: name=<name>; chords=<list of chords with short names>;");
}

void ChordProgressionDB::FreeRecordObject(Record2* record)
{
    if (record == nullptr)
        return;
    delete progressionOf(record);
    record->object = nullptr;
}

int32 ChordProgressionDB::FindProgression(const char* name, const char* group, ChordProgression* out) const
{
    const Record2* record = name != nullptr ? FindRecord(name, group) : nullptr;
    const ChordProgression* progression = progressionOf(record);
    // Covers a null name, an unknown name and a record without a progression alike.
    if (progression == nullptr)
        return -1;
    if (out != nullptr)
        out->CopyFrom(progression, false);
    return 0;
}

int32 ChordProgressionDB::StoreProgression(ChordProgression* progression, const char* group)
{
    if (progression == nullptr)
        return kRefusedName;
    const char* groupPath = group != nullptr ? group : "";
    // The group is one file name in the library's folder, whatever characters it holds.
    const PString fileName = groupPath[0] != 0
        ? EncodeFileNameSegment(groupPath).Plus(".").Plus(kExtension)
        : PString(kUserFileName);
    // Measured after encoding: ".tfCHPR" takes 7 bytes, which leaves 248 for the encoded group.
    if (fileName.Length() > kMaxFileNameBytes)
        return kRefusedName;
    // Without a folder the path stays relative, and a library file is only written at an
    // absolute path: the record lives in memory.
    const PString folder = PString(GetDefaultPath()).ParentPath();
    // The check for a trailing slash keeps a folder such as "/" from giving a doubled one.
    const PString path = folder.IsEmpty() ? fileName : folder.Plus(folder.EndsWith("/") ? "" : "/").Plus(fileName.String());

    // From here the record points at the caller's progression; kRefusedName is the one answer that
    // undoes this.
    auto* record = new Record2();
    record->object = progression;
    record->name = progression->GetName();
    record->dirty = true;
    record->position = -1;
    record->properties = std::make_unique<TagList>();
    const int32 status = StoreRecord(record, groupPath, path.String(), false, true);
    if (status == kRefusedName) {
        // Refused before anything changed: the progression stays the caller's.
        record->object = nullptr;
        delete record;
    }
    return status;
}

void ChordProgressionDB::DeleteProgression(ChordProgression* progression)
{
    // Matches by pointer, not by name: a copy filled by FindProgression finds no record.
    if (Record2* record = progression != nullptr ? FindRecordByObject(progression) : nullptr)
        DeleteRecord(record);
}

void ChordProgressionDB::RefreshProgression(ChordProgression* progression)
{
    Record2* record = progression != nullptr ? FindRecordByObject(progression) : nullptr;
    if (record != nullptr && ListView() != nullptr)
        ListView()->Refresh(record);
}

ChordProgression* ChordProgressionDB::GetProgressionAt(int32 index) const
{
    return progressionOf(GetRecord(index));
}

// False means an unknown column or a missing argument or progression, and leaves out untouched.
bool ChordProgressionDB::GetColumnText(Record2* record, const char* key, PString* out)
{
    ChordProgression* progression = progressionOf(record);
    if (progression == nullptr || key == nullptr || out == nullptr)
        return false;
    const PString column(key);
    if (column.Equals("progkind")) {
        *out = PString::Format("%d", ProgressionKind(*progression));
    } else if (column.Equals("chordcount")) {
        *out = PString::Format("%d", progression->CountChords());
    } else if (column.Equals("length")) {
        *out = PString::Format("%d", progression->UpdateStarts());
    } else if (column.Equals("namewithlength")) {
        // A beat is 256 units: 256 gives " (1 beat)" and 1024 gives " (4 beats)". A length of 0 or
        // less adds nothing.
        const int32 length = progression->UpdateStarts();
        *out = progression->GetName();
        if (length >= 1 && length <= 256)
            out->Append(" (1 beat)");
        else if (length > 256)
            out->AppendString(PString::Format(" (%d beats)", length >> 8));
    } else if (column.Equals("complexity")) {
        *out = PString::Format("%d", ProgressionComplexity(*progression));
    } else if (column.Equals("chordlist")) {
        *out = joinedChordNames(*progression, " - ");
    } else {
        return false;
    }
    return true;
}

int32 ProgressionKind(const ChordProgression& progression)
{
    if (progression.CountChords() == 0)
        return 0;
    if (!progression.GetChord(0)->scaleRelative)
        return 4;
    // The triad on I decides, else the triad on V; major when neither does.
    for (const int16 degree : {int16(0), int16(4)}) {
        for (int32 i = 0; i < progression.CountChords(); ++i) {
            const BasicChord* chord = progression.GetChord(i);
            if (chord->root != degree || chord->rootAlteration != 0 || chord->noteCount < 3 || chord->notes[0] != 0)
                continue;
            if (chord->notes[1] == 4 && chord->notes[2] == 7)
                return 1;
            if (chord->notes[1] == 3 && chord->notes[2] == 7)
                return 2;
        }
    }
    return 1;
}

// Chords weigh most, then notes, then the name. Four chords with 12 notes named "Blues" give
// 1,000,000 + 400,000 + 12,000 + 660 + 5 = 1,412,665. An empty name adds 0.
int32 ProgressionComplexity(const ChordProgression& progression)
{
    int64 notes = 0;
    for (int32 i = 0; i < progression.CountChords(); ++i)
        notes += progression.GetChord(i)->noteCount;
    const PString name(progression.GetName());
    // For a name that begins with an ASCII letter the name's share is at most 10 * 90 + 9 = 909,
    // less than one note.
    int32 first = nameByte(name, 0);
    if (first >= 'a' && first <= 'z')
        first -= 'a' - 'A';
    const int32 tail = (nameByte(name, 1) + nameByte(name, 2)) % 10;
    return int32(1000000 + 100000 * int64(progression.CountChords()) + 1000 * notes + 10 * first + tail);
}
