// The name and group indexes of a library's records.
#include "music/databases/RecordIndex.h"

#include <functional>
#include <type_traits>

#include "music/databases/Record2.h"

namespace {

std::string_view nameOf(const Record2* record)
{
    return std::string_view(record->name.String(), size_t(record->name.Length()));
}

// Appends to a chain, or starts one under the key.
template <typename Map, typename Key>
void append(Map& map, const Key& key, Record2* record, Record2* Record2::*next)
{
    using Chain = std::remove_reference_t<decltype(*map.find(key))>;
    const auto [chain, added] = map.try_emplace(key, Chain{record, record});
    if (added)
        return;
    chain->tail->*next = record;
    chain->tail = record;
}

// Takes the record out of its chain; a chain that loses its head is keyed anew by the
// next record's name, which the key views.
template <typename Map, typename Key, typename MakeKey>
void unlink(Map& map, const Key& key, Record2* record, Record2* Record2::*next, MakeKey makeKey)
{
    using Chain = std::remove_reference_t<decltype(*map.find(key))>;
    Chain* entry = map.find(key);
    if (entry == nullptr)
        return;
    const auto chain = *entry;
    Record2* previous = nullptr;
    Record2* current = chain.head;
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
        if (chain.tail == record)
            entry->tail = previous;
        return;
    }
    map.erase(key);
    if (following != nullptr)
        map.try_emplace(makeKey(following), Chain{following, chain.tail});
}

// The finaliser of MurmurHash3: the table takes the low bits as they are.
size_t mixed(size_t hash)
{
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    return hash ^ (hash >> 33);
}

} // namespace

size_t RecordIndex::NameHash::operator()(std::string_view name) const
{
    return mixed(CaseInsensitiveHash()(name));
}

size_t RecordIndex::GroupKeyHash::operator()(const GroupKey& key) const
{
    return mixed(std::hash<std::string_view>()(key.name) ^ (size_t(uint32(key.group)) * 0x9E3779B97F4A7C15ull));
}

void RecordIndex::Add(Record2* record)
{
    record->fNextSameName = nullptr;
    record->fNextInGroup = nullptr;
    append(fByName, nameOf(record), record, &Record2::fNextSameName);
    append(fByGroup, GroupKey{record->group, nameOf(record)}, record, &Record2::fNextInGroup);
}

bool RecordIndex::AddUnlessInSameFile(Record2* record)
{
    record->fNextSameName = nullptr;
    record->fNextInGroup = nullptr;
    const auto [chain, added] = fByGroup.try_emplace(GroupKey{record->group, nameOf(record)}, Chain{record, record});
    if (!added) {
        for (const Record2* twin = chain->head; twin != nullptr; twin = twin->fNextInGroup) {
            if (twin->file == record->file)
                return false;
        }
        chain->tail->fNextInGroup = record;
        chain->tail = record;
    }
    append(fByName, nameOf(record), record, &Record2::fNextSameName);
    return true;
}

void RecordIndex::Remove(Record2* record)
{
    unlink(fByName, nameOf(record), record, &Record2::fNextSameName, [](Record2* r) { return nameOf(r); });
    unlink(fByGroup, GroupKey{record->group, nameOf(record)}, record, &Record2::fNextInGroup,
        [](Record2* r) { return GroupKey{r->group, nameOf(r)}; });
}

void RecordIndex::Clear()
{
    fByName.clear();
    fByGroup.clear();
}

void RecordIndex::Reserve(size_t count)
{
    fByName.reserve(count);
    fByGroup.reserve(count);
}

Record2* RecordIndex::FirstNamed(const char* name) const
{
    const Chain* found = fByName.find(std::string_view(name != nullptr ? name : ""));
    return found != nullptr ? found->head : nullptr;
}

Record2* RecordIndex::NextNamed(const Record2* record)
{
    return record->fNextSameName;
}

Record2* RecordIndex::FirstInGroup(int32 group, const char* name) const
{
    const Chain* found = fByGroup.find(GroupKey{group, std::string_view(name != nullptr ? name : "")});
    return found != nullptr ? found->head : nullptr;
}

Record2* RecordIndex::NextInGroup(const Record2* record)
{
    return record->fNextInGroup;
}
