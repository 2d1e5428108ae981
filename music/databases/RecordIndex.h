// RecordIndex: a library's lookups by record name (ignoring ASCII case) and by group and
// exact name, so that loads and lookups never walk the whole record list. Records of one
// key are chained through the records themselves in list order; a chain's head holds its
// key, whose name stays fixed while the record is indexed.
#pragma once

#include <cstddef>
#include <string_view>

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
    // Starts reading the places where adding the record will look, so that a load finds
    // them in the cache when it adds the record after other work. The next call that
    // changes the index must add that record, its name unchanged.
    void Prefetch(const Record2* record) const;

    // The first record named so (ignoring ASCII case); NextNamed follows the chain.
    Record2* FirstNamed(const char* name) const;
    static Record2* NextNamed(const Record2* record);
    // The first record of the group with exactly that name; NextInGroup follows the chain.
    Record2* FirstInGroup(int32 group, const char* name) const;
    static Record2* NextInGroup(const Record2* record);

private:
    // A record's name and its hash ignoring case; those Prefetch took are kept for the add
    // after it.
    struct HashedName {
        std::string_view name;
        size_t folded;
    };
    HashedName hashedNameOf(const Record2* record) const;
    // Add, or AddUnlessInSameFile when asked to refuse a record of the same file.
    bool add(Record2* record, bool unlessInSameFile);

    RecordChainTable fByName;
    RecordChainTable fByGroup;
    mutable const Record2* fPrefetched = nullptr;
    mutable HashedName fPrefetchedName{};
};
