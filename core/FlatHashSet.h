// FlatHashSet<Key, Hash>: a set of small keys kept in one array, a FlatHashMap of keys alone
// (see there for how it keeps them and what it asks of the hash).
#pragma once

#include <cstddef>
#include <functional>

#include "core/FlatHashMap.h"

template <typename Key, typename Hash = std::hash<Key>>
class FlatHashSet {
public:
    size_t size() const { return fMap.size(); }
    bool empty() const { return fMap.empty(); }
    // False when an equal key is in the set already.
    bool insert(const Key& key) { return fMap.try_emplace(key, Nothing{}).second; }
    bool contains(const Key& key) const { return fMap.find(key) != nullptr; }
    // False when no equal key is in the set.
    bool erase(const Key& key) { return fMap.erase(key); }
    void clear() { fMap.clear(); }

private:
    struct Nothing {};
    FlatHashMap<Key, Nothing, Hash> fMap;
};
