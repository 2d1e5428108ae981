// The variation library.
#include "music/phrases/VariationDB.h"

#include <algorithm>

#include "music/phrases/PhraseController.h"
#include "music/phrases/variations/BuiltinVariations.h"
#include "music/phrases/variations/NoteLengthVariations.h"

namespace {

struct Alias {
    const char* asked;
    const char* stored;
};

// The asked names still resolve, though the records are searched under the stored ones. Renaming a
// stored variation means changing it here as well.
constexpr Alias kAliases[] = {
    {"Drum Accents 8ths&16ths", "Accents 4ths/8ths/16ths"},
    {"Rhythm Mapper From Track", "Follow Track Rhythm"},
};

PhraseController* definitionOf(const Record2* record)
{
    return static_cast<PhraseController*>(record->object);
}

} // namespace

void VariationDBInitHook(VariationDB*) {}

VariationDB::VariationDB(const char* folder) : Database2(0)
{
    VariationDBInitHook(this);
    SetDefaultPath(folder, false);
    SetExtension("lua");
    // The loader is only handed the pattern: it names no file, so nothing is read.
    const PString pattern = PString(folder).Plus("/*.lua");
    LoadFile(folder, pattern.String(), 0);
    // Each definition is filled in before it is added, because AddVariation copies its name into
    // the record at that moment.
    for (VariationDefinition define : BuiltinVariationDefinitions()) {
        auto* definition = new PhraseController;
        define(definition);
        AddVariation(definition);
    }
    // Sets the order in which CollectAll and an unsorted CollectByCategory answer; lookups by name
    // scan the records and do not rely on it.
    SortRecords([](const Record2* a, const Record2* b) { return a->name.CompareIgnoreCase(b->name) < 0; });
}

// Clearing happens here, while the object is still a VariationDB: in a base destructor a virtual
// call would no longer reach this class's FreeRecordObject.
VariationDB::~VariationDB()
{
    SaveDirty();
    Clear();
}

// Records from a file are skipped without being parsed; the constructor fills the library through
// AddVariation.
int8 VariationDB::ParseRecord(Record2*, RecordFile*)
{
    return kRecordSkipped;
}

void VariationDB::FreeRecordObject(Record2* record)
{
    delete definitionOf(record);
    // Reset so that a second call deletes null, which does nothing.
    record->object = nullptr;
}

// Takes the definition over: its record holds it until FreeRecordObject deletes it, so it must
// come from new and not be added twice.
void VariationDB::AddVariation(PhraseController* definition)
{
    if (definition == nullptr)
        return;
    auto* record = new Record2();
    record->name = definition->name;
    record->object = definition;
    record->group = FindOrAddGroup(nullptr);
    record->writeProtected = true;
    record->properties = std::make_unique<TagList>();
    AddRecord(record);
}

status_t VariationDB::FindByName(const char* name, PhraseController** out)
{
    if (name == nullptr)
        return P_ERROR;
    // Checked before aliases and records. Each request builds a fresh definition and keeps it in
    // fBuiltOnRequest, so callers do not delete it. The lock covers just the shared list, as the
    // new object is still unknown to other threads.
    if (PString(name).Equals("Adjust Note Lengths")) {
        auto* built = new PhraseController;
        InitializeAdjustNoteLengths(built);
        {
            PMutexLocker hold(fBuiltLock);
            fBuiltOnRequest.Add(built);
        }
        if (out != nullptr)
            *out = built;
        return P_OK;
    }
    // At most one replacement is made; an alias cannot lead to another alias.
    for (const Alias& alias : kAliases) {
        if (PString(name).Equals(alias.asked)) {
            name = alias.stored;
            break;
        }
    }
    for (int32 i = 0; i < CountRecords(); i++) {
        Record2* record = GetRecord(i);
        if (record->name.Equals(name) && record->object != nullptr) {
            if (out != nullptr)
                *out = definitionOf(record);
            return P_OK;
        }
    }
    return P_ERROR;
}

// The result counts records, including those without a definition, so it can exceed the number
// added to out. A null out just asks for the count.
int32 VariationDB::CollectAll(TList<PhraseController*>* out) const
{
    for (int32 i = 0; i < CountRecords(); i++) {
        if (out != nullptr && GetRecord(i)->object != nullptr)
            out->Add(definitionOf(GetRecord(i)));
    }
    return CountRecords();
}

TArray<PhraseController*> VariationDB::CollectByCategory(int32 category, bool sorted, uint32 excludeMask) const
{
    TArray<PhraseController*> found(0, 0, 128);
    for (int32 i = 0; i < CountRecords(); i++) {
        PhraseController* definition = definitionOf(GetRecord(i));
        // One shared bit with excludeMask is enough to leave a definition out; a mask of 0
        // excludes none.
        if (definition != nullptr && definition->category == category && (definition->flags & excludeMask) == 0)
            found.Add(definition);
    }
    if (sorted) {
        // Stable, so definitions whose names compare equal keep their record order.
        std::stable_sort(found.begin(), found.end(),
            [](const PhraseController* a, const PhraseController* b) { return a->name.Compare(b->name, true) < 0; });
    }
    return found;
}
