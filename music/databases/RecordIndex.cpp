// The name and group indexes of a library's records.
#include "music/databases/RecordIndex.h"

#include "music/databases/CaseKey.h"
#include "music/databases/Record2.h"

namespace {

using Chain = RecordChainTable::Chain;

std::string_view nameOf(const Record2* record)
{
    return std::string_view(record->name.String(), size_t(record->name.Length()));
}

// The finaliser of MurmurHash3: the tables take the low bits as they are.
size_t mixed(size_t hash)
{
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    return hash ^ (hash >> 33);
}

// Both hashes come from the name's hash ignoring case, taken once per record; names that
// differ only in case share a group hash and are told apart by the exact comparison.
size_t nameHash(size_t foldedHash)
{
    return mixed(foldedHash);
}

size_t groupHash(size_t foldedHash, int32 group)
{
    return mixed(foldedHash ^ (size_t(uint32(group)) * 0x9E3779B97F4A7C15ull));
}

struct NamedSo {
    std::string_view name;
    bool operator()(const Record2* head) const { return CaseInsensitiveEqual()(nameOf(head), name); }
};

struct InGroupNamedSo {
    int32 group;
    std::string_view name;
    bool operator()(const Record2* head) const { return head->group == group && nameOf(head) == name; }
};

// Takes the record out of its chain; a chain that loses its head goes on from the next
// record, which holds the same key.
void unlink(RecordChainTable& table, Chain* chain, Record2* record, Record2* Record2::*next)
{
    if (chain == nullptr)
        return;
    Record2* previous = nullptr;
    Record2* current = chain->head;
    while (current != nullptr && current != record) {
        previous = current;
        current = current->*next;
    }
    if (current == nullptr)
        return;
    Record2* following = record->*next;
    record->*next = nullptr;
    if (previous != nullptr) {
        previous->*next = following;
        if (chain->tail == record)
            chain->tail = previous;
    } else if (following != nullptr) {
        chain->head = following;
    } else {
        table.Erase(chain);
    }
}

} // namespace

void RecordIndex::Add(Record2* record)
{
    add(record, false);
}

bool RecordIndex::AddUnlessInSameFile(Record2* record)
{
    return add(record, true);
}

RecordIndex::HashedName RecordIndex::hashedNameOf(const Record2* record) const
{
    if (record == fPrefetched)
        return fPrefetchedName;
    const std::string_view name = nameOf(record);
    return HashedName{name, CaseInsensitiveHash()(name)};
}

bool RecordIndex::add(Record2* record, bool unlessInSameFile)
{
    record->fNextSameName = nullptr;
    record->fNextInGroup = nullptr;
    const auto [name, folded] = hashedNameOf(record);
    fPrefetched = nullptr;
    const auto [inGroup, newGroupKey] =
        fByGroup.FindOrAdd(groupHash(folded, record->group), InGroupNamedSo{record->group, name}, record);
    if (!newGroupKey) {
        for (const Record2* twin = inGroup->head; unlessInSameFile && twin != nullptr; twin = twin->fNextInGroup) {
            if (twin->file == record->file)
                return false;
        }
        inGroup->tail->fNextInGroup = record;
        inGroup->tail = record;
    }
    const auto [named, newName] = fByName.FindOrAdd(nameHash(folded), NamedSo{name}, record);
    if (!newName) {
        named->tail->fNextSameName = record;
        named->tail = record;
    }
    return true;
}

void RecordIndex::Prefetch(const Record2* record) const
{
    const std::string_view name = nameOf(record);
    const size_t folded = CaseInsensitiveHash()(name);
    fPrefetched = record;
    fPrefetchedName = HashedName{name, folded};
    fByGroup.Prefetch(groupHash(folded, record->group));
    fByName.Prefetch(nameHash(folded));
}

void RecordIndex::Remove(Record2* record)
{
    fPrefetched = nullptr;
    const std::string_view name = nameOf(record);
    const size_t folded = CaseInsensitiveHash()(name);
    unlink(fByName, fByName.Find(nameHash(folded), NamedSo{name}), record, &Record2::fNextSameName);
    unlink(fByGroup, fByGroup.Find(groupHash(folded, record->group), InGroupNamedSo{record->group, name}), record,
        &Record2::fNextInGroup);
}

void RecordIndex::Clear()
{
    fPrefetched = nullptr;
    fByName.Clear();
    fByGroup.Clear();
}

void RecordIndex::Reserve(size_t count)
{
    fByName.Reserve(count);
    fByGroup.Reserve(count);
}

Record2* RecordIndex::FirstNamed(const char* name) const
{
    const std::string_view wanted(name != nullptr ? name : "");
    const Chain* found = fByName.Find(nameHash(CaseInsensitiveHash()(wanted)), NamedSo{wanted});
    return found != nullptr ? found->head : nullptr;
}

Record2* RecordIndex::NextNamed(const Record2* record)
{
    return record->fNextSameName;
}

Record2* RecordIndex::FirstInGroup(int32 group, const char* name) const
{
    const std::string_view wanted(name != nullptr ? name : "");
    const Chain* found =
        fByGroup.Find(groupHash(CaseInsensitiveHash()(wanted), group), InGroupNamedSo{group, wanted});
    return found != nullptr ? found->head : nullptr;
}

Record2* RecordIndex::NextInGroup(const Record2* record)
{
    return record->fNextInGroup;
}
