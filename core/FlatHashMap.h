// FlatHashMap<Key, Value, Hash, Equal>: small keys and values kept in one array (open
// addressing with linear probing; an erased entry's place is filled by shifting the entries
// behind it back), for tables that take and give up many entries in turn or are looked up
// far more often than changed: a lookup reads one or two cache lines, compares keys only
// where the stored hashes agree, and no entry is allocated on its own. The storage goes when
// the last entry does. The hash's low bits choose the place as they are: give it a hash
// whose low bits are spread (mixed); runs of neighbouring hashes make long runs of taken
// places, which lookups and erases walk. Pointers to values stay valid only until the next
// insert or erase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <typename Key, typename Value, typename Hash = std::hash<Key>, typename Equal = std::equal_to<Key>>
class FlatHashMap {
public:
    size_t size() const { return fCount; }
    bool empty() const { return fCount == 0; }

    // Room for count entries without growing.
    void reserve(size_t count)
    {
        size_t places = fSlots.empty() ? 16 : fSlots.size();
        while (count * 4 > places * 3)
            places *= 2;
        if (places > fSlots.size())
            rehash(places);
    }

    // The value under the key and true when it was added now; the value already there and
    // false otherwise.
    std::pair<Value*, bool> try_emplace(const Key& key, const Value& value)
    {
        if ((fCount + 1) * 4 > fSlots.size() * 3)
            rehash(fSlots.empty() ? 16 : fSlots.size() * 2);
        const size_t tag = tagOf(key);
        size_t index = tag & mask();
        while (fSlots[index].tag != 0) {
            if (fSlots[index].tag == tag && fEqual(fSlots[index].key, key))
                return {&fSlots[index].value, false};
            index = (index + 1) & mask();
        }
        fSlots[index] = Slot{tag, key, value};
        ++fCount;
        return {&fSlots[index].value, true};
    }

    Value* find(const Key& key)
    {
        const size_t index = indexOf(key);
        return index == kNone ? nullptr : &fSlots[index].value;
    }
    const Value* find(const Key& key) const
    {
        const size_t index = indexOf(key);
        return index == kNone ? nullptr : &fSlots[index].value;
    }

    // False when the key is not there.
    bool erase(const Key& key)
    {
        size_t hole = indexOf(key);
        if (hole == kNone)
            return false;
        // The entries after the hole up to the next empty place move back into it unless
        // their home lies cyclically after the hole and at or before where they are.
        for (size_t next = (hole + 1) & mask(); fSlots[next].tag != 0; next = (next + 1) & mask()) {
            const size_t home = fSlots[next].tag & mask();
            const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (staysPut)
                continue;
            fSlots[hole] = std::move(fSlots[next]);
            hole = next;
        }
        fSlots[hole] = Slot();
        if (--fCount == 0)
            clear();
        return true;
    }

    void clear()
    {
        fSlots = std::vector<Slot>();
        fCount = 0;
    }

private:
    // tag: the key's hash with the top bit set, 0 for an empty place.
    struct Slot {
        size_t tag = 0;
        Key key{};
        Value value{};
    };
    static constexpr size_t kNone = SIZE_MAX;
    static constexpr size_t kUsed = size_t(1) << (sizeof(size_t) * 8 - 1);

    size_t mask() const { return fSlots.size() - 1; }
    size_t tagOf(const Key& key) const { return fHash(key) | kUsed; }
    size_t indexOf(const Key& key) const
    {
        if (fSlots.empty())
            return kNone;
        const size_t tag = tagOf(key);
        for (size_t index = tag & mask(); fSlots[index].tag != 0; index = (index + 1) & mask()) {
            if (fSlots[index].tag == tag && fEqual(fSlots[index].key, key))
                return index;
        }
        return kNone;
    }
    void rehash(size_t places)
    {
        std::vector<Slot> old = std::exchange(fSlots, std::vector<Slot>(places));
        for (Slot& slot : old) {
            if (slot.tag == 0)
                continue;
            size_t index = slot.tag & mask();
            while (fSlots[index].tag != 0)
                index = (index + 1) & mask();
            fSlots[index] = std::move(slot);
        }
    }

    std::vector<Slot> fSlots;
    size_t fCount = 0;
    Hash fHash;
    Equal fEqual;
};
