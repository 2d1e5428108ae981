// ChordDB: the chord-type records, their library files and the lookups by name.
#include "music/chords/ChordDB.h"

#include <memory>

#include "music/chords/BasicChord.h"
#include "music/chords/LibraryRecords.h"
#include "music/chords/ChordTypeRecord.h"
#include "music/databases/RecordFile.h"
#include "music/databases/TagList.h"

// Moves chord types between record lines and the BasicChord objects that the records own.
// ParseRecord builds a chord from a line and hands it to the record, WriteRecord turns it back
// into keys, and FreeRecordObject deletes it. The lookups read the same stored objects and answer
// -1, null or false when there is no chord. The assertion matters because ParseRecord returns the
// refusal code directly as its own result.
static_assert(int8(kChordRecordRefused) == Database2::kRecordSkipped, "a refused chord type is skipped by the loader");

namespace {

const BasicChord* chordOf(const Record2* record)
{
    return record != nullptr ? static_cast<const BasicChord*>(record->object) : nullptr;
}

// The keys the chord writer owns, also in their "_" spelling (which the reader takes for
// the same field); the base writes whatever else the record holds. "notes" carries every
// note, so "notes1" is never written back: read again after "notes", it would add the notes
// it holds beyond their count a second time.
constexpr const char* kOwnKeys[] = {"name", "shortname", "notes", "notes1", "kind", "_harmony", "group2", "group"};

} // namespace

ChordDB::ChordDB(const char* dbFolder) : Database2(kLoadOptions)
{
    SetExtension(kExtension);
    LoadLibraryFolder(*this, dbFolder, kUserFileName, kFilePattern, kLoadOptions);
}

ChordDB::~ChordDB()
{
    // Saving comes before Clear, while the records still exist. Both must run here, because once
    // the base destructor starts, virtual calls no longer reach this class's WriteRecord and
    // FreeRecordObject.
    SaveDirty();
    Clear();
}

int8 ChordDB::ParseRecord(Record2* record, RecordFile* line)
{
    const int8 result = Database2::ParseRecord(record, line);
    if (result != kRecordTaken)
        return result;
    // The unique_ptr frees the new chord if the line is refused, and the record then keeps the
    // object it had.
    auto chord = std::make_unique<BasicChord>();
    if (ParseChordTypeRecord(*line, chord.get()) != 0)
        return int8(kChordRecordRefused);
    record->properties->SetValue("_harmony", PString::Format("%.3f", double(chord->harmony)).String());
    // The record may already hold a chord from an earlier parse; it has to be deleted before the
    // pointer is overwritten, or it would leak.
    FreeRecordObject(record);
    record->name = chord->name;
    record->object = chord.release();
    return kRecordTaken;
}

int8 ChordDB::WriteRecord(Record2* record, RecordFile* writer)
{
    const BasicChord* chord = chordOf(record);
    if (chord == nullptr || writer == nullptr)
        return kAbandonFile;
    WriteChordTypeRecord(*writer, *chord);
    writer->SetString("group2", GetRecordGroup(record));
    if (record->properties != nullptr) {
        // These keys must go before the base writes the remaining properties, or the line would
        // carry them twice. They are taken out of the record's own properties, not out of a copy.
        for (const char* key : kOwnKeys)
            RemoveOwnKey(*record->properties, key);
        Database2::WriteRecord(record, writer);
    }
    return 0;
}

void ChordDB::WriteHeader(RecordFile* writer)
{
    if (writer == nullptr)
        return;
    writer->AddComment("Chord Database");
    writer->AddComment("format: name=<name>; shortname=<short name>; [kind=0(keyboard chord, DEFAULT) or 1(guitar "
                       "chord)]; notes=<list of notes, lowest is 0>}");
}

void ChordDB::FreeRecordObject(Record2* record)
{
    if (record == nullptr)
        return;
    delete static_cast<BasicChord*>(record->object);
    record->object = nullptr;
}

bool ChordDB::GetColumnText(Record2* record, const char* key, PString* out)
{
    const BasicChord* chord = chordOf(record);
    if (chord == nullptr || key == nullptr || out == nullptr)
        return false;
    const PString column(key);
    if (column.Equals("chordkind")) {
        // Sorts the types by their highest extension.
        static constexpr struct {
            int32 code;
            const char* text;
        } kKinds[] = {{13, "32"}, {11, "16"}, {9, "8"}, {7, "4"}, {6, "2"}};
        *out = "1";
        // The table runs from the highest extension down and the first hit wins, so a type with
        // both a 9th and a 7th gets "8", not "4".
        for (const auto& kind : kKinds) {
            if (chord->HasInterval(kind.code, nullptr)) {
                *out = kind.text;
                break;
            }
        }
        return true;
    }
    if (column.Equals("notecount")) {
        *out = PString::Format("%d", chord->noteCount);
        return true;
    }
    if (column.Equals("aliases")) {
        *out = chord->shortNames;
        return true;
    }
    if (column.Equals("harmony")) {
        *out = PString::Format("%.3f", double(chord->harmony));
        return true;
    }
    return false;
}

Record2* ChordDB::AddChordRecord(BasicChord* chord, const char* group, bool builtIn, status_t* saved)
{
    // Set before the null check, so the caller reads a defined status even when no record is made.
    if (saved != nullptr)
        *saved = P_OK;
    if (chord == nullptr)
        return nullptr;
    return AddLibraryRecord(*this, chord, chord->name, group, builtIn, saved);
}

int32 ChordDB::FindChordByName(const char* name, BasicChord* out) const
{
    return FindChordByNameInGroup(name, nullptr, out);
}

int32 ChordDB::FindChordByNameInGroup(const char* name, const char* group, BasicChord* out) const
{
    if (name == nullptr)
        return -1;
    const BasicChord* type = chordOf(FindRecord(name, group));
    if (type == nullptr)
        return -1;
    // The caller gets a copy that outlives the record; with a null out the call only tests whether
    // the name exists. On failure out stays untouched.
    if (out != nullptr)
        *out = *type;
    return 0;
}

BasicChord* ChordDB::GetChord(int32 index) const
{
    // The pointer still belongs to the record and dangles once FreeRecordObject has run for it, so
    // callers must neither delete it nor keep it.
    Record2* record = GetRecord(index);
    return record != nullptr ? static_cast<BasicChord*>(record->object) : nullptr;
}
