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

// The same for a record of a batch, whose name is read only where a head's tag agrees: the
// batch visits its records out of their order, and most of them are new keys.
struct NamedAsRecord {
    const Record2* record;
    bool operator()(const Record2* head) const { return CaseInsensitiveEqual()(nameOf(head), nameOf(record)); }
};

struct InGroupNamedAsRecord {
    const Record2* record;
    bool operator()(const Record2* head) const
    {
        return head->group == record->group && nameOf(head) == nameOf(record);
    }
};

// A record of a batch with one of its hashes and its place in the batch.
struct Placed {
    Record2* record;
    size_t hash;
    size_t index;
};

// Those records (where kept, when given) in the order of the home places of their hashes in
// the table, in their own order where those are near: a counting sort by runs of
// kPlacesPerRun places, which the table's part for one run stays in the cache for. They are
// copied, so that the visit reads them one after the other too.
template <typename HashOf>
void inPlaceOrder(const RecordChainTable& table, const std::vector<RecordIndex::Pending>& records,
    const std::vector<uint8>* kept, HashOf hashOf, std::vector<Placed>& placed)
{
    constexpr size_t kPlacesPerRun = 1024;
    const size_t runs = table.PlaceCount() / kPlacesPerRun + 1;
    std::vector<size_t> starts(runs + 1, 0);
    std::vector<size_t> hashes(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        if (kept != nullptr && (*kept)[i] == 0)
            continue;
        hashes[i] = hashOf(records[i]);
        ++starts[table.HomePlace(hashes[i]) / kPlacesPerRun + 1];
    }
    for (size_t run = 0; run < runs; ++run)
        starts[run + 1] += starts[run];
    placed.resize(starts[runs]);
    for (size_t i = 0; i < records.size(); ++i) {
        if (kept == nullptr || (*kept)[i] != 0)
            placed[starts[table.HomePlace(hashes[i]) / kPlacesPerRun]++] = Placed{records[i].record, hashes[i], i};
    }
}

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

bool RecordIndex::add(Record2* record, bool unlessInSameFile)
{
    record->fNextSameName = nullptr;
    record->fNextInGroup = nullptr;
    const std::string_view name = nameOf(record);
    const size_t folded = CaseInsensitiveHash()(name);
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

RecordIndex::Pending RecordIndex::PendingOf(Record2* record)
{
    record->fNextSameName = nullptr;
    record->fNextInGroup = nullptr;
    return Pending{record, CaseInsensitiveHash()(nameOf(record)), record->group};
}

void RecordIndex::AddAllUnlessInSameFile(const std::vector<Pending>& records, std::vector<uint8>& kept)
{
    kept.assign(records.size(), 0);
    // Grown once, before the places are put in order.
    fByGroup.Reserve(fByGroup.Count() + records.size());
    fByName.Reserve(fByName.Count() + records.size());
    std::vector<Placed> placed;
    inPlaceOrder(fByGroup, records, nullptr,
        [](const Pending& pending) { return groupHash(pending.foldedName, pending.group); }, placed);
    for (const Placed& entry : placed) {
        Record2* const record = entry.record;
        const auto [inGroup, newGroupKey] = fByGroup.FindOrAdd(entry.hash, InGroupNamedAsRecord{record}, record);
        if (!newGroupKey) {
            // Records of one key come in their own order: the chain's records all came before.
            const Record2* twin = inGroup->head;
            while (twin != nullptr && twin->file != record->file)
                twin = twin->fNextInGroup;
            if (twin != nullptr)
                continue;
            inGroup->tail->fNextInGroup = record;
            inGroup->tail = record;
        }
        kept[entry.index] = 1;
    }
    inPlaceOrder(fByName, records, &kept, [](const Pending& pending) { return nameHash(pending.foldedName); }, placed);
    for (const Placed& entry : placed) {
        Record2* const record = entry.record;
        const auto [named, newName] = fByName.FindOrAdd(entry.hash, NamedAsRecord{record}, record);
        if (!newName) {
            named->tail->fNextSameName = record;
            named->tail = record;
        }
    }
}

void RecordIndex::Remove(Record2* record)
{
    const std::string_view name = nameOf(record);
    const size_t folded = CaseInsensitiveHash()(name);
    unlink(fByName, fByName.Find(nameHash(folded), NamedSo{name}), record, &Record2::fNextSameName);
    unlink(fByGroup, fByGroup.Find(groupHash(folded, record->group), InGroupNamedSo{record->group, name}), record,
        &Record2::fNextInGroup);
}

void RecordIndex::Clear()
{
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
