// VariationDB: the library of variation definitions, each record one PhraseController set up by
// its definition function and found by its name. Readers of placed phrases copy a definition
// before they read the stored values into it; menus list the definitions of one category.
// The built-in variations are registered when the library is made; no file of its folder
// ever becomes a record ("*.lua" files are only named, never read or run).
// Threads: as a Database2; lookups take no lock and run on the threads that load or render.
#pragma once

#include "core/PMutex.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "music/databases/Database2.h"
#include "music/phrases/PhraseLookups.h"

class PhraseController;

class VariationDB : public Database2, public VariationLookup {
public:
    // Registers the built-in variations (sorted by name ignoring case) for the folder.
    explicit VariationDB(const char* folder);
    // Saves what is dirty and deletes every definition.
    ~VariationDB() override;

    // Refuses every line: no record is read from a file.
    int8 ParseRecord(Record2* record, RecordFile* line) override;
    void FreeRecordObject(Record2* record) override;

    // Appends a write-protected record of the root group named after the definition, which
    // the library owns from then on.
    void AddVariation(PhraseController* definition);
    // 0 and the record's own definition, or -1; names compare exactly, after the aliases
    // "Drum Accents 8ths&16ths" and "Rhythm Mapper From Track". "Adjust Note Lengths" is never
    // looked up: each call builds a new definition, which the library keeps until it is
    // deleted, so callers copy it as they copy any other.
    status_t FindByName(const char* name, PhraseController** out) override;
    // Appends every definition in record order; the record count.
    int32 CollectAll(TList<PhraseController*>* out) const;
    // The definitions of the category whose flags share no bit with the mask, in record order
    // or sorted by name (case-sensitive: capitals first).
    TArray<PhraseController*> CollectByCategory(int32 category, bool sorted, uint32 excludeMask) const;
    const char* GetFolder() const { return GetDefaultPath(); }

private:
    // The definitions FindByName built on request; guarded by fBuiltLock, since lookups run
    // on the threads that load and render.
    TObjectList<PhraseController*> fBuiltOnRequest;
    PMutex fBuiltLock;
};

// Called by every new VariationDB once its base is set up, before the built-in variations are
// registered; the engine adds nothing there.
void VariationDBInitHook(VariationDB* database);
