// The name and group indexes of a library's records.
#include "music/databases/RecordIndex.h"

#include <functional>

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
    auto [entry, added] = map.try_emplace(key, typename Map::mapped_type{record, record});
    if (added)
        return;
    entry->second.tail->*next = record;
    entry->second.tail = record;
}

// Takes the record out of its chain; a chain that loses its head is keyed anew by the
// next record's name, which the key views.
template <typename Map, typename Key, typename MakeKey>
void unlink(Map& map, const Key& key, Record2* record, Record2* Record2::*next, MakeKey makeKey)
{
    auto entry = map.find(key);
    if (entry == map.end())
        return;
    auto chain = entry->second;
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
            entry->second.tail = previous;
        return;
    }
    map.erase(entry);
    if (following != nullptr)
        map.emplace(makeKey(following), typename Map::mapped_type{following, chain.tail});
}

} // namespace

size_t RecordIndex::GroupKeyHash::operator()(const GroupKey& key) const
{
    return std::hash<std::string_view>()(key.name) ^ (size_t(uint32(key.group)) * 0x9E3779B97F4A7C15ull);
}

RecordIndex::RecordIndex()
{
    fByName.reserve(4096);
    fByGroup.reserve(4096);
}

void RecordIndex::Add(Record2* record)
{
    record->fNextSameName = nullptr;
    record->fNextInGroup = nullptr;
    append(fByName, nameOf(record), record, &Record2::fNextSameName);
    append(fByGroup, GroupKey{record->group, nameOf(record)}, record, &Record2::fNextInGroup);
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

Record2* RecordIndex::FirstNamed(const char* name) const
{
    auto found = fByName.find(std::string_view(name != nullptr ? name : ""));
    return found != fByName.end() ? found->second.head : nullptr;
}

Record2* RecordIndex::NextNamed(const Record2* record)
{
    return record->fNextSameName;
}

Record2* RecordIndex::FirstInGroup(int32 group, const char* name) const
{
    auto found = fByGroup.find(GroupKey{group, std::string_view(name != nullptr ? name : "")});
    return found != fByGroup.end() ? found->second.head : nullptr;
}

Record2* RecordIndex::NextInGroup(const Record2* record)
{
    return record->fNextInGroup;
}
