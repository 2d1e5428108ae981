// ChordProgressionRuleDB: the rule-set records, their files, storing, replacing and the
// lookups by name.
#include "music/progressions/ChordProgressionRuleDB.h"

#include <cstring>
#include <memory>

#include "music/chords/Scale.h"
#include "music/databases/LibraryPaths.h"
#include "music/databases/RecordFile.h"
#include "music/progressions/BuiltinRuleSets.h"
#include "music/progressions/ChordProgressionRule.h"
#include "music/progressions/RuleFile.h"

namespace {

// Reads a folder of rule files into records, one rule set to each, adds the built-in sets that are
// absent, and serves lookups, copies and replacements from those records. AddRuleSet is the
// centre: it overwrites a set of the same name, hands new names to storeNewRecord, and passes a
// renamed set to ReplaceRuleSet, which deletes the old records and calls back into AddRuleSet. A
// record's object pointer carries ownership of its set, so code that wants the set to outlive the
// record clears that pointer first.
constexpr const char* kHeaderLine = "Chord Progression Rules";
constexpr const char* kDefaultMajorSet = "Default Major Scale Rules";
constexpr const char* kDefaultMinorSet = "Default Minor Scale Rules";
constexpr const char* kHarmonicMinorSet = "Evrin Harmonic Minor Scale Rules";
// Sets live in the group with the empty name.
constexpr const char* kNoGroup = "";

ChordProgressionRule* setOf(const Record2* record)
{
    return record != nullptr ? static_cast<ChordProgressionRule*>(record->object) : nullptr;
}

PString fileNameOf(const PString& name)
{
    return EncodeFileNameSegment(name.String()).Plus(".").Plus(ChordProgressionRuleDB::kExtension);
}

PString withoutTrailingSlashes(const char* folder)
{
    PString path(folder);
    // The length test keeps a bare root: "/rules//" becomes "/rules", while "/" stays as it is.
    while (path.Length() > 1 && path.LastChar() == '/')
        path.RemoveLast(1);
    return path;
}

} // namespace

int CompareRuleSetRecords(const Record2* const* a, const Record2* const* b)
{
    const ChordProgressionRule* first = setOf(*a);
    const ChordProgressionRule* second = setOf(*b);
    // A record without a set is ordered by its own name, so the comparison works on such records
    // too.
    const char* firstName = first != nullptr ? first->name.String() : (*a)->name.String();
    const char* secondName = second != nullptr ? second->name.String() : (*b)->name.String();
    // The order is by byte value and tells case apart, so "Zeta" comes before "alpha", although
    // lookups by name ignore case.
    return std::strcmp(firstName, secondName);
}

ChordProgressionRuleDB::ChordProgressionRuleDB(const char* folder)
    : Database2(kLoadOptions), fInMemory(folder == nullptr || folder[0] == 0)
{
    SetExtension(kExtension);
    if (!fInMemory) {
        const PString root = withoutTrailingSlashes(folder);
        SetDefaultPath(root.String(), false);
        Load(root.String(), kFilePattern, kLoadOptions);
    }
    // A stored set of a built-in set's name takes its place.
    for (int32 i = 0; i < CountBuiltinRuleSets(); ++i) {
        const char* name = BuiltinRuleSetName(i);
        if (FindRecord(name, kNoGroup) != nullptr)
            continue;
        ChordProgressionRule* set = BuildBuiltinRuleSet(name);
        // Any other return value means the library did not take ownership, so the set is freed
        // here. A null set comes back as null, which counts as equal and deletes nothing.
        if (AddRuleSet(set) != set)
            delete set;
    }
    for (int32 i = 0; i < CountRecords(); ++i) {
        if (ChordProgressionRule* set = GetRuleSetAt(i))
            set->SortRules();
    }
    // Needed even though storeNewRecord sorts: when the folder already holds all the built-in
    // sets, nothing is added and the loaded records have not been sorted yet.
    sortRecordsByName();
}

ChordProgressionRuleDB::~ChordProgressionRuleDB()
{
    // Saving and clearing must happen here, while virtual calls still reach this class's
    // WriteRecord and FreeRecordObject; in the base destructor they no longer would.
    SaveDirty();
    Clear();
}

int8 ChordProgressionRuleDB::ParseRecord(Record2* record, RecordFile* line)
{
    if (record == nullptr || line == nullptr)
        return kRecordSkipped;
    auto set = std::make_unique<ChordProgressionRule>();
    // The name comes from the file's path, so renaming a rule file renames its set.
    set->name = RuleSetNameFromPath(GetRecordFileName(record).String());
    ReadRuleLines(*line, *set);
    set->PrepareTickets(0.0f);
    // The old set is freed only after the new one has been read, and before the pointer to it is
    // overwritten.
    FreeRecordObject(record);
    record->name = set->name;
    record->object = set.release();
    record->properties = std::make_unique<TagList>();
    return kRecordTaken;
}

int8 ChordProgressionRuleDB::WriteRecord(Record2* record, RecordFile* writer)
{
    const ChordProgressionRule* set = setOf(record);
    if (set == nullptr || writer == nullptr)
        return kAbandonFile;
    WriteRuleLines(*set, *writer);
    return 0;
}

void ChordProgressionRuleDB::WriteHeader(RecordFile* writer)
{
    if (writer != nullptr)
        writer->AddComment(kHeaderLine);
}

void ChordProgressionRuleDB::FreeRecordObject(Record2* record)
{
    if (record == nullptr)
        return;
    delete setOf(record);
    // With the pointer cleared, a second call deletes null, which does nothing.
    record->object = nullptr;
}

bool ChordProgressionRuleDB::acceptsName(const PString& name) const
{
    // The limit applies to the encoded name with its extension: ".tfCPRL" takes 7 of the 255
    // bytes, leaving 248 for the encoded name.
    return IsSafeLibraryName(name.String()) && fileNameOf(name).Length() <= kMaxFileNameBytes;
}

void ChordProgressionRuleDB::sortRecordsByName()
{
    // SortRecords takes a "comes before" test, so the three-way result is turned into one; the
    // comparer wants pointers to record pointers, hence the addresses of the parameters.
    SortRecords([](const Record2* a, const Record2* b) { return CompareRuleSetRecords(&a, &b) < 0; });
}

bool ChordProgressionRuleDB::storeNewRecord(ChordProgressionRule* set)
{
    if (!acceptsName(set->name))
        return false;
    auto* record = new Record2();
    record->object = set;
    record->name = set->name;
    record->dirty = true;
    record->position = -1;
    record->properties = std::make_unique<TagList>();
    if (fInMemory) {
        // A relative file is never written.
        record->dirty = false;
        record->file = FindOrAddFile(fileNameOf(set->name).String());
        AddRecord(record);
    } else if (StoreRecord(record, kNoGroup, nullptr, false, true) == kRefusedName) {
        // Detached before the record is deleted, so a refused set stays with the caller.
        record->object = nullptr;
        delete record;
        return false;
    }
    sortRecordsByName();
    return true;
}

ChordProgressionRule* ChordProgressionRuleDB::AddRuleSet(ChordProgressionRule* set)
{
    if (set == nullptr)
        return nullptr;
    Record2* named = FindRecord(set->name.String(), kNoGroup);
    // The set is already held under another name, so it was renamed since it was stored.
    // ReplaceRuleSet detaches it from that record before calling back, so this branch is not taken
    // a second time.
    if (Record2* holder = FindRecordByObject(set); holder != nullptr && holder != named)
        return ReplaceRuleSet(set, holder->name.String());
    if (named == nullptr)
        return storeNewRecord(set) ? set : nullptr;

    ChordProgressionRule* target = setOf(named);
    if (target != set)
        *target = *set;
    // The lookup ignores case but this test does not: giving "blues" while "Blues" is held lands
    // here.
    if (!named->name.Equals(set->name.String())) {
        // File names tell case apart: the set moves to a file of its new spelling, and the
        // old one is retired.
        named->object = nullptr;
        DeleteRecord(named);
        if (!storeNewRecord(target)) {
            delete target;
            return nullptr;
        }
        return target;
    }
    MarkRecordDirty(named);
    if (!fInMemory)
        SaveDirty();
    else
        named->dirty = false;
    return target;
}

ChordProgressionRule* ChordProgressionRuleDB::ReplaceRuleSet(ChordProgressionRule* set, const char* name)
{
    // The name is checked before any record is deleted, so a refusal leaves the library as it was.
    if (set == nullptr || !acceptsName(set->name))
        return nullptr;
    Record2* named = name != nullptr ? FindRecord(name, kNoGroup) : nullptr;
    Record2* holder = FindRecordByObject(set);
    // When the named record is also the holder, the second entry is null, so no record is deleted
    // twice.
    for (Record2* record : {named, holder != named ? holder : nullptr}) {
        if (record == nullptr)
            continue;
        // The set itself survives its record.
        if (record->object == set)
            record->object = nullptr;
        DeleteRecord(record);
    }
    // If a further record already bears the set's own name, the set is copied into that one, and
    // the returned pointer is then not the given set.
    return AddRuleSet(set);
}

void ChordProgressionRuleDB::DeleteRuleSet(const char* name)
{
    if (Record2* record = name != nullptr ? FindRecord(name, kNoGroup) : nullptr)
        DeleteRecord(record);
}

Record2* ChordProgressionRuleDB::MarkRuleSetDirty(ChordProgressionRule* set)
{
    // Found by the set's address, not its name, so a set whose name was edited in place is still
    // found.
    Record2* record = set != nullptr ? FindRecordByObject(set) : nullptr;
    if (record != nullptr)
        MarkRecordDirty(record);
    return record;
}

ChordProgressionRule* ChordProgressionRuleDB::GetRuleSet(const char* name) const
{
    return name != nullptr ? setOf(FindRecord(name, kNoGroup)) : nullptr;
}

int32 ChordProgressionRuleDB::CopyRuleSet(const char* name, ChordProgressionRule* target) const
{
    const ChordProgressionRule* set = GetRuleSet(name);
    if (set == nullptr)
        return -1;
    // A null target makes the call a plain test of whether the set exists.
    if (target != nullptr)
        *target = *set;
    return 0;
}

int32 ChordProgressionRuleDB::CopyDefaultRuleSet(const Scale* scale, ChordProgressionRule* target) const
{
    // A null scale matches none of the names below and so gets the default major set.
    const PString scaleName = scale != nullptr ? scale->Name() : PString();
    const char* name = scaleName.Equals("Major")  ? kDefaultMajorSet
        : scaleName.Equals("Minor")               ? kDefaultMinorSet
        : scaleName.Equals("Harmonic Minor")      ? kHarmonicMinorSet
                                                  : kDefaultMajorSet;
    return CopyRuleSet(name, target);
}

void ChordProgressionRuleDB::FindRuleSetNameFor(PString& out, const PString& text) const
{
    // Cleared before the text is read, so the two arguments must not be the same string.
    out = PString();
    const char* defaultSet = text.Equals("major") ? kDefaultMajorSet : text.Equals("minor") ? kDefaultMinorSet : nullptr;
    // If the default set has been deleted, the search below still looks for the word in the other
    // names.
    if (defaultSet != nullptr && GetRuleSet(defaultSet) != nullptr) {
        out = defaultSet;
        return;
    }
    for (int32 i = 0; i < CountRecords(); ++i) {
        const ChordProgressionRule* set = GetRuleSetAt(i);
        if (set == nullptr)
            return;
        // The first match in sorted order wins. "Major" with a capital misses the shortcut above,
        // so a set called "Blues Major" would be found before "Default Major Scale Rules".
        if (set->name.ContainsString(text, false)) {
            out = set->name;
            return;
        }
    }
}

ChordProgressionRule* ChordProgressionRuleDB::GetRuleSetAt(int32 index) const
{
    return setOf(GetRecord(index));
}
