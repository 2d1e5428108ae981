// RecordIndex: a library's lookups by record name (ignoring ASCII case) and by group and
// exact name, so that loads and lookups never walk the whole record list. Records of one
// key are chained through the records themselves in list order; a chain's head holds its
// key, whose name stays fixed while the record is indexed.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "music/databases/RecordChainTable.h"

class Record2;

// Belongs to its database and follows its rules (Database2.h).
class RecordIndex {
public:
    // Appends the record to its chains (the record comes last in list order).
    void Add(Record2* record);
    // Add, unless a record of the same group, name and file is indexed already: then
    // nothing changes and the answer is false. One lookup of the group key does both.
    bool AddUnlessInSameFile(Record2* record);
    void Remove(Record2* record);
    void Clear();
    // Room for this many records in all, so that a large load does not grow the tables
    // step by step.
    void Reserve(size_t count);

    // A record that a load adds with others, its name's hash taken while the record is at
    // hand; the record is in no index.
    struct Pending {
        Record2* record;
        size_t foldedName;
        int32 group;
    };
    static Pending PendingOf(Record2* record);
    // Adds the records as AddUnlessInSameFile would one after the other, in their order (a
    // record counts as indexed for those after it); kept[i] tells whether records[i] was
    // added. The tables are visited in the order of their places: a load of many records
    // reads them as a stream instead of at random places of tables larger than the cache.
    void AddAllUnlessInSameFile(const std::vector<Pending>& records, std::vector<uint8>& kept);

    // The first record named so (ignoring ASCII case); NextNamed follows the chain.
    Record2* FirstNamed(const char* name) const;
    static Record2* NextNamed(const Record2* record);
    // The first record of the group with exactly that name; NextInGroup follows the chain.
    Record2* FirstInGroup(int32 group, const char* name) const;
    static Record2* NextInGroup(const Record2* record);

private:
    // Add, or AddUnlessInSameFile when asked to refuse a record of the same file.
    bool add(Record2* record, bool unlessInSameFile);

    RecordChainTable fByName;
    RecordChainTable fByGroup;
};
