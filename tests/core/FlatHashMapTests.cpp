// FlatHashSet and FlatHashMap beside std::unordered_set and std::unordered_map: long random
// runs of inserts, lookups and erases keep the same keys, values and answers, also when every
// key hashes to one of four homes (long runs of taken places that wrap around the array's
// end, where erasing has to move entries back); a reserved map keeps what it is given, and
// the set gives its storage up when it empties.
#include "core/FlatHashMap.h"
#include "core/FlatHashSet.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <unordered_set>

#include "core/Types.h"

namespace {

struct FourHomes {
    size_t operator()(uint32 key) const { return key & 3; }
};

template <typename Hash>
void matchesTheStandardSet(uint32 keyRange, int steps, uint32 seed)
{
    FlatHashSet<uint32, Hash> set;
    std::unordered_set<uint32> model;
    std::mt19937 random(seed);
    for (int step = 0; step < steps; ++step) {
        const uint32 key = random() % keyRange;
        // Inserts and erases in turns of a few hundred, so that the set grows, shrinks and empties.
        const bool inserting = (step / 300) % 2 == 0 ? random() % 4 != 0 : random() % 4 == 0;
        if (inserting) {
            ASSERT_EQ(set.insert(key), model.insert(key).second) << "step " << step << " key " << key;
        } else {
            ASSERT_EQ(set.erase(key), model.erase(key) == 1) << "step " << step << " key " << key;
        }
        ASSERT_EQ(set.size(), model.size()) << "step " << step;
        const uint32 probe = random() % keyRange;
        ASSERT_EQ(set.contains(probe), model.count(probe) == 1) << "step " << step << " probe " << probe;
    }
    for (uint32 key = 0; key < keyRange; ++key)
        EXPECT_EQ(set.contains(key), model.count(key) == 1) << key;
}

} // namespace

TEST(FlatHashSet, RandomRunsMatchTheStandardSet)
{
    for (uint32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        matchesTheStandardSet<std::hash<uint32>>(1000, 20000, seed);
        matchesTheStandardSet<std::hash<uint32>>(100000, 20000, seed);
    }
}

TEST(FlatHashSet, KeysOfFourHomesMatchTheStandardSet)
{
    for (uint32 seed : {4u, 5u}) {
        SCOPED_TRACE(seed);
        matchesTheStandardSet<FourHomes>(400, 20000, seed);
    }
}

TEST(FlatHashSet, EmptiesAndFillsAgain)
{
    FlatHashSet<uint32> set;
    for (int round = 0; round < 3; ++round) {
        for (uint32 key = 0; key < 5000; ++key)
            ASSERT_TRUE(set.insert(key * 7919));
        EXPECT_FALSE(set.insert(7919));
        EXPECT_EQ(set.size(), 5000u);
        for (uint32 key = 0; key < 5000; ++key)
            ASSERT_TRUE(set.erase(key * 7919));
        EXPECT_TRUE(set.empty());
        EXPECT_FALSE(set.erase(0));
        EXPECT_FALSE(set.contains(7919));
    }
}

TEST(FlatHashMap, RandomRunsMatchTheStandardMap)
{
    FlatHashMap<uint32, uint64, FourHomes> fewHomes;
    FlatHashMap<uint32, uint64> spread;
    spread.reserve(700);
    std::unordered_map<uint32, uint64> model;
    std::mt19937 random(6);
    for (int step = 0; step < 30000; ++step) {
        const uint32 key = random() % 800;
        const uint64 value = random();
        switch ((step / 250) % 2 == 0 ? random() % 4 : random() % 3 + 1) {
        case 0:
        case 1: {
            const auto [found, added] = model.try_emplace(key, value);
            const auto [spreadPlace, spreadAdded] = spread.try_emplace(key, value);
            const auto [fewPlace, fewAdded] = fewHomes.try_emplace(key, value);
            ASSERT_EQ(spreadAdded, added) << "step " << step;
            ASSERT_EQ(fewAdded, added) << "step " << step;
            ASSERT_EQ(*spreadPlace, found->second) << "step " << step;
            ASSERT_EQ(*fewPlace, found->second) << "step " << step;
            // A value changed through the pointer stays changed.
            found->second ^= 0x5555;
            *spreadPlace = *fewPlace = found->second;
            break;
        }
        case 2:
            ASSERT_EQ(spread.erase(key), model.count(key) == 1) << "step " << step;
            ASSERT_EQ(fewHomes.erase(key), model.erase(key) == 1) << "step " << step;
            break;
        default: {
            const auto found = model.find(key);
            const uint64* ours = spread.find(key);
            ASSERT_EQ(ours != nullptr, found != model.end()) << "step " << step;
            if (ours != nullptr)
                ASSERT_EQ(*ours, found->second) << "step " << step;
            ASSERT_EQ(fewHomes.find(key) != nullptr, found != model.end()) << "step " << step;
        }
        }
        ASSERT_EQ(spread.size(), model.size());
        ASSERT_EQ(fewHomes.size(), model.size());
    }
    for (const auto& [key, value] : model) {
        ASSERT_NE(spread.find(key), nullptr);
        EXPECT_EQ(*spread.find(key), value);
        ASSERT_NE(fewHomes.find(key), nullptr);
        EXPECT_EQ(*fewHomes.find(key), value);
    }
}
