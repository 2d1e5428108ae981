// FlatHashSet<Key, Hash>: a set of small keys kept in one array (open addressing with linear
// probing; an erased key's place is filled by shifting the keys behind it back), for sets
// that take and give up many keys in turn: a lookup reads one or two cache lines, and no
// key is allocated on its own. The storage goes when the last key does. The hash's low bits
// choose the place as they are: they must differ between keys (consecutive numbers do
// well, and keep keys used in order in neighbouring places).
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <typename Key, typename Hash = std::hash<Key>>
class FlatHashSet {
public:
    size_t size() const { return fCount; }
    bool empty() const { return fCount == 0; }

    // False when an equal key is in the set already.
    bool insert(const Key& key)
    {
        if ((fCount + 1) * 4 > fSlots.size() * 3)
            grow();
        size_t index = home(key);
        while (fSlots[index].used) {
            if (fSlots[index].key == key)
                return false;
            index = (index + 1) & mask();
        }
        fSlots[index] = Slot{key, true};
        ++fCount;
        return true;
    }

    bool contains(const Key& key) const { return find(key) != kNone; }

    // False when no equal key is in the set.
    bool erase(const Key& key)
    {
        size_t hole = find(key);
        if (hole == kNone)
            return false;
        // The keys after the hole up to the next empty place move back into it unless
        // their home lies cyclically after the hole and at or before where they are.
        for (size_t next = (hole + 1) & mask(); fSlots[next].used; next = (next + 1) & mask()) {
            const size_t wanted = home(fSlots[next].key);
            const bool staysPut = hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
            if (staysPut)
                continue;
            fSlots[hole] = fSlots[next];
            hole = next;
        }
        fSlots[hole].used = false;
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
    struct Slot {
        Key key{};
        bool used = false;
    };
    static constexpr size_t kNone = size_t(-1);

    size_t mask() const { return fSlots.size() - 1; }
    size_t home(const Key& key) const { return fHash(key) & mask(); }
    size_t find(const Key& key) const
    {
        if (fSlots.empty())
            return kNone;
        for (size_t index = home(key); fSlots[index].used; index = (index + 1) & mask()) {
            if (fSlots[index].key == key)
                return index;
        }
        return kNone;
    }
    void grow()
    {
        std::vector<Slot> old = std::exchange(fSlots, std::vector<Slot>(fSlots.empty() ? 16 : fSlots.size() * 2));
        fCount = 0;
        for (const Slot& slot : old) {
            if (slot.used)
                insert(slot.key);
        }
    }

    std::vector<Slot> fSlots;
    size_t fCount = 0;
    Hash fHash;
};
