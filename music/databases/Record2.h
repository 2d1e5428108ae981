// Record2: one record of an engine library: its name, the subclass's object, its property
// tags, where it is stored (group, file, position in the file) and its state flags.
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/Types.h"
#include "music/databases/RecordArena.h"
#include "music/databases/TagList.h"

class Database2;

// Belongs to its database and follows its rules (Database2.h).
class Record2 {
public:
    Record2() = default;
    ~Record2() = default;
    Record2(const Record2&) = delete;
    Record2& operator=(const Record2&) = delete;
    // Libraries make records by the thousand: they come from the record arena.
    static void* operator new(size_t size) { return RecordArena::Allocate(size); }
    static void operator delete(void* record) { RecordArena::Free(record); }

    // The debug text, appended to out.
    void Dump(PString* out) const;

    // The name within its group; empty when the subclass sets none. Name, group, file and
    // position are fixed once the record is in a database, whose lookups are indexed by
    // them (a record moves by being stored anew).
    PString name;
    // The subclass's object; owned, freed by Database2::FreeRecordObject.
    void* object = nullptr;
    // Shown by the template "{flags}".
    int32 flags = 0;
    Database2* db = nullptr; // not owned; set when the record is added
    // Written at the next save.
    bool dirty = false;
    // The selection mark of the list view.
    bool marked = false;
    // Never written (built-in records made in code).
    bool writeProtected = false;
    // Left out of the list view.
    bool inhibitShowing = false;
    // Every field of the record's line; null until parsed or stored.
    std::unique_ptr<TagList> properties;
    // The id of its entry in the list view's group tree; -1 for none.
    int32 groupTreeId = -1;
    // Index into the database's group paths; -1 for none.
    int32 group = -1;
    // Index into the database's file paths; -1 for none.
    int32 file = -1;
    // The index within a library file of several records; -1 for a file of its own.
    int32 position = -1;

private:
    friend class RecordIndex;
    // The next record of the same name and of the same group and name, in list order.
    Record2* fNextSameName = nullptr;
    Record2* fNextInGroup = nullptr;
};
