// RecordChainTable: the chains of records of one key (a name, or a group and a name), found
// by the key's hash. The key is never stored: a chain's head record holds it. A load adds
// tens of thousands of records in a row and each probes the table at a random place, so the
// table keeps its probing apart from its chains: an array of 4-byte hash tags (128 KiB for
// 32,768 places, which stays in the processor's cache) beside the chains' heads and tails.
// Adding a new key reads only tags and writes its chain; a record is looked at only where the
// tags agree. Open addressing with linear probing; an erased place is filled by shifting the
// entries behind it back.
// Belongs to its RecordIndex (not locked).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

class Record2;

class RecordChainTable {
public:
    struct Chain {
        Record2* head;
        Record2* tail;
    };

    size_t Count() const { return fCount; }

    // The chain of the hash whose head the predicate accepts; null when none.
    template <typename HeadMatches>
    Chain* Find(size_t hash, HeadMatches matches) const
    {
        if (fCount == 0)
            return nullptr;
        const uint32 tag = tagOf(hash);
        for (size_t place = tag & fMask; fTags[place] != 0; place = (place + 1) & fMask) {
            if (fTags[place] == tag && matches(fChains[place].head))
                return &fChains[place];
        }
        return nullptr;
    }

    // The chain found as Find does and false, or a new chain of the record alone and true.
    template <typename HeadMatches>
    std::pair<Chain*, bool> FindOrAdd(size_t hash, HeadMatches matches, Record2* record)
    {
        if ((fCount + 1) * 4 > PlaceCount() * 3)
            resize(fTags == nullptr ? kFirstPlaces : PlaceCount() * 2);
        const uint32 tag = tagOf(hash);
        size_t place = tag & fMask;
        for (; fTags[place] != 0; place = (place + 1) & fMask) {
            if (fTags[place] == tag && matches(fChains[place].head))
                return {&fChains[place], false};
        }
        fTags[place] = tag;
        fChains[place] = Chain{record, record};
        ++fCount;
        return {&fChains[place], true};
    }

    // Takes out a chain that Find or FindOrAdd answered.
    void Erase(const Chain* chain);

    // Where a probe of the hash starts, and how many places there are (0 without storage).
    size_t HomePlace(size_t hash) const { return tagOf(hash) & fMask; }
    size_t PlaceCount() const { return fTags == nullptr ? 0 : fMask + 1; }

    // Room for count chains without growing.
    void Reserve(size_t count);
    void Clear();

private:
    using uint32 = std::uint32_t;
    static constexpr size_t kFirstPlaces = 16;
    // 0 marks an empty place; a used place's tag has its top bit set and keeps the hash's
    // low bits, which choose its home place.
    static constexpr uint32 kUsed = uint32(1) << 31;

    static uint32 tagOf(size_t hash) { return uint32(hash) | kUsed; }
    void resize(size_t places);

    std::unique_ptr<uint32[]> fTags;
    // A place's chain is meaningful only where its tag is not 0.
    std::unique_ptr<Chain[]> fChains;
    size_t fMask = 0;
    size_t fCount = 0;
};
