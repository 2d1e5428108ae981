// ScaleDB: the scale records, their library files and the lookups by name.
#include "music/chords/ScaleDB.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

#include "music/chords/LibraryMenus.h"
#include "music/chords/LibraryRecords.h"
#include "music/databases/RecordFile.h"
#include "music/databases/RecordText.h"

// Turns record lines into Scale objects and back, and finds them by name. Each parsed line becomes
// a heap Scale hung on its record's object pointer, which FreeRecordObject deletes; the record
// carries a copy of the name, and the searches compare that copy. The lookups end in
// GetScaleByName or FindRecord and hand out copies, except GetScaleByName and GetScaleAt, which
// return the library's own object. SetScaleDB also installs the library as the lookup that Scale
// uses for named scales.
static_assert(int8(ScaleDB::kRecordRefused) == Database2::kRecordSkipped, "a refused scale is skipped by the loader");
static_assert(kRecordScrambleKey == 0xA7, "music/chords/CMakeLists.txt scrambles the built-in table with 0xA7");

// The table, scrambled by the build (see CMakeLists.txt).
extern const unsigned char kBuiltinScales[];

namespace {

std::atomic<ScaleDB*> sScaleDB{nullptr};
std::atomic<int32> sOfferAutomaticScale{0};

// Accepts a null record, so callers can pass a search result straight in and test just the scale.
Scale* scaleOf(const Record2* record)
{
    return record != nullptr ? static_cast<Scale*>(record->object) : nullptr;
}

// The keys the scale writer owns; the base writes whatever else the record holds.
constexpr const char* kOwnKeys[] = {
    "name", "notes", "intervals", "additionalnotes", "nameaccordingto", "nochordbase", "group2", "group"};

// The elements of an integer list, at most max of them; the count read.
int32 readList(const RecordFile& line, const char* key, int16* out, int32 max)
{
    int32 count = 0;
    int32 value = 0;
    // The count doubles as the index of the next element, so reading stops at the first one that
    // is missing or unreadable.
    while (count < max && line.GetIntList(key, &value, count) == P_OK)
        out[count++] = int16(value);
    return count;
}

// The notes from the steps between them: 0, then the running sums, ending at the list's end,
// after the step that reaches the octave, or after 12 steps. The step back to the octave is
// never a note. A step is read within the range of a note, so that twelve of them cannot
// overflow the sum (a number too large for the line reads as the largest int32), and a sum
// below the lowest note ends the list as the octave does above.
int32 notesFromIntervals(const RecordFile& line, int16* out)
{
    int32 count = 0;
    int32 sum = 0;
    int32 value = 0;
    while (count < Scale::kMaxNotes && line.GetIntList("intervals", &value, count) == P_OK) {
        // The sum is stored before the step is added: steps 2 2 1 2 2 2 1 give 0 2 4 5 7 9 11, and
        // the last step reaches 12 and ends the loop. If the list ends early, as in 2 2 3 2, the
        // notes are 0 2 4 7 and the final sum 9 is not a note.
        out[count++] = int16(sum);
        sum += std::clamp<int32>(value, INT16_MIN, INT16_MAX);
        if (sum >= 12 || sum < INT16_MIN)
            break;
    }
    return count;
}

} // namespace

int32 GetOfferAutomaticScale()
{
    return sOfferAutomaticScale.load();
}

void SetOfferAutomaticScale(int32 option)
{
    // Read when a library is constructed, so a change affects libraries made later, not existing
    // ones.
    sOfferAutomaticScale.store(option);
}

ScaleDB* GetScaleDB()
{
    return sScaleDB.load();
}

void SetScaleDB(ScaleDB* library)
{
    sScaleDB.store(library);
    // Both pointers change together: passing null also takes the lookup away from Scale, whose
    // operations then use their fallbacks.
    SetScaleLookup(library);
}

const char* BuiltinScalesText()
{
    return reinterpret_cast<const char*>(kBuiltinScales);
}

ScaleDB::ScaleDB(const char* dbFolder) : Database2(kLoadOptions)
{
    SetExtension(kExtension);
    if (GetOfferAutomaticScale() != 0) {
        static constexpr int16 kAutoNotes[7] = {0, 2, 4, 5, 7, 9, 11};
        // Added ahead of the folder load so that "Auto" comes first. The record takes over the new
        // scale.
        AddScaleRecord(new Scale("Auto", 7, kAutoNotes), nullptr, true);
    }
    // Loading has to run in this constructor's body: during the base constructor the virtual calls
    // would not yet reach the overrides of ScaleDB.
    LoadLibraryFolder(*this, dbFolder, kUserFileName, kFilePattern, kLoadOptions);
}

ScaleDB::~ScaleDB()
{
    // Another library may have been installed meanwhile; the process-wide pointers are cleared
    // just when they point here.
    if (GetScaleDB() == this)
        SetScaleDB(nullptr);
    // Saving comes before clearing because it needs the records. Both belong in this destructor,
    // since the overrides for writing and freeing scales are gone once the base destructor runs.
    SaveDirty();
    Clear();
}

int8 ScaleDB::ParseRecord(Record2* record, RecordFile* line)
{
    const int8 result = Database2::ParseRecord(record, line);
    if (result != kRecordTaken)
        return result;
    // Held by a unique_ptr so that the refusals below free it. The record's object is replaced at
    // the very end, so a refused line does not touch an earlier scale.
    auto scale = std::make_unique<Scale>();
    PString name;
    if (line->GetPString("name", &name) != P_OK)
        return int8(kRecordRefused);
    scale->SetName(name.String());
    int16 notes[Scale::kMaxNotes] = {};
    int32 count = readList(*line, "notes", notes, Scale::kMaxNotes);
    // "notes" takes precedence whenever the key is present, even with an empty list, which is then
    // refused; "intervals" is consulted when the key is absent.
    if (line->FindField("notes") == nullptr)
        count = notesFromIntervals(*line, notes);
    if (count == 0)
        return int8(kRecordRefused);
    scale->SetNotes(notes, count);
    int16 named[Scale::kMaxNotes] = {};
    // The arguments are evaluated before the call is entered, so readList has filled the array by
    // the time the scale copies from it.
    scale->SetNameAccordingTo(named, readList(*line, "nameaccordingto", named, Scale::kMaxNotes));
    int16 noChordBase[Scale::kMaxNoChordBase] = {};
    scale->SetNoChordBase(noChordBase, readList(*line, "nochordbase", noChordBase, Scale::kMaxNoChordBase));
    // Frees a scale the record may already hold; overwriting the pointer would leak it.
    FreeRecordObject(record);
    record->name = scale->Name();
    record->object = scale.release();
    return kRecordTaken;
}

int8 ScaleDB::WriteRecord(Record2* record, RecordFile* writer)
{
    const Scale* scale = scaleOf(record);
    if (scale == nullptr || writer == nullptr)
        return kAbandonFile;
    writer->SetString("name", scale->Name().String());
    // The notes are written out even if the line was read from "intervals": steps 2 2 1 2 2 2 1
    // come back as notes 0 2 4 5 7 9 11.
    for (int32 i = 0; i < scale->CountNotes(); ++i)
        writer->SetInt("notes", scale->NoteAt(i));
    for (int32 i = 0; i < scale->CountNameAccordingTo(); ++i)
        writer->SetInt("nameaccordingto", scale->NameAccordingToAt(i));
    for (int32 i = 0; i < scale->CountNoChordBase(); ++i)
        writer->SetInt("nochordbase", scale->NoChordBaseAt(i));
    const char* group = GetRecordGroup(record);
    if (group != nullptr && group[0] != 0)
        writer->SetString("group2", group);
    if (record->properties != nullptr) {
        // The properties may still hold these keys from the line that was read. They are removed
        // from the record itself, so that the base does not write old values beside the new ones.
        for (const char* key : kOwnKeys)
            RemoveOwnKey(*record->properties, key);
        Database2::WriteRecord(record, writer);
    }
    return 0;
}

void ScaleDB::WriteHeader(RecordFile* writer)
{
    if (writer == nullptr)
        return;
    writer->AddComment("Scale Database");
    writer->AddComment("#format: name=<scale name>; notes=<list of notes 0..11]; [additionalnotes=<list of additional "
                       "notes dispayed as relative to notes degree>;] [nochordbase=<list of notes that won't be "
                       "displayed as chord root notes>;]");
}

void ScaleDB::FreeRecordObject(Record2* record)
{
    if (record == nullptr)
        return;
    delete static_cast<Scale*>(record->object);
    // Reset so that a second call deletes null, which does nothing.
    record->object = nullptr;
}

bool ScaleDB::GetColumnText(Record2* record, const char* key, PString* out)
{
    const Scale* scale = scaleOf(record);
    if (scale == nullptr || key == nullptr || out == nullptr)
        return false;
    const PString column(key);
    if (column.Equals("notecount")) {
        *out = PString::Format("%d", scale->CountNotes());
        return true;
    }
    if (column.Equals("scalekind")) {
        *out = PString::Format("%d", ScaleKindMask(*scale));
        return true;
    }
    return false;
}

Record2* ScaleDB::AddScaleRecord(Scale* scale, const char* group, bool builtIn, status_t* saved)
{
    // Set before the null test, so a null scale reports P_OK while returning null; callers must
    // look at the returned record too.
    if (saved != nullptr)
        *saved = P_OK;
    if (scale == nullptr)
        return nullptr;
    return AddLibraryRecord(*this, scale, scale->Name(), group, builtIn, saved);
}

int32 ScaleDB::FindScaleByName(const char* name, Scale* out) const
{
    return FindScaleByNameInGroup(nullptr, name, out);
}

int32 ScaleDB::FindScaleByNameInGroup(const char* group, const char* name, Scale* out) const
{
    const Scale* scale = nullptr;
    if (group == nullptr) {
        scale = GetScaleByName(name, false);
    } else if (const Record2* record = name != nullptr ? FindRecord(name, group) : nullptr) {
        // The name is compared again, so the answer is an exact match whatever FindRecord accepts.
        scale = record->name.Equals(name) ? scaleOf(record) : nullptr;
    }
    if (scale == nullptr)
        return -1;
    // Assignment carries the valid flag over as well. When nothing is found out is left alone.
    if (out != nullptr)
        *out = *scale;
    return 0;
}

Scale* ScaleDB::GetScaleByName(const char* name, bool fallback) const
{
    if (name != nullptr) {
        for (int32 i = 0; i < CountRecords(); ++i) {
            const Record2* record = GetRecord(i);
            // The first match in record order wins when names repeat; records without a scale are
            // passed over.
            if (record->object != nullptr && record->name.Equals(name))
                return scaleOf(record);
        }
    }
    if (!fallback)
        return nullptr;
    // One object shared by all callers that get the fallback, and it lives until the program ends;
    // they must not change or delete it.
    static Scale empty;
    return &empty;
}

Scale* ScaleDB::GetScaleAt(int32 index) const
{
    return scaleOf(GetRecord(index));
}

bool ScaleDB::CopyScaleNamed(const char* name, Scale* out) const
{
    // Turns the 0 or -1 of the search into the bool that Scale's copyFromLookup expects.
    return FindScaleByName(name, out) == 0;
}

void ScaleDB::PrepareScaleMenu(UIPopUp* menu, int32 what, const char* markedName, int32 layout,
    const PMessage* templateMessage)
{
    PrepareLibraryMenu(*this, menu, layout, LibraryMenuOptions(what, templateMessage, markedName));
}

void ScaleDB::AddGroupSubmenu(UIPopUp* menu, const char* groupPath, const PMessage* templateMessage,
    const char* markedName)
{
    // There is no message code parameter here, so 0 is passed as the code in the options.
    AddLibraryGroupItems(*this, menu, groupPath, LibraryMenuOptions(0, templateMessage, markedName));
}
