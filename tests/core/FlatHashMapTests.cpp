// FlatHashMap beside std::unordered_map: long random runs of inserts (values changed through
// the pointer they give), lookups and erases keep the same keys, values and answers, also when
// every key hashes to one of the array's last four places (long runs of taken places that wrap
// around its end, where erasing has to move entries back); a map that grows, empties (giving its
// storage up) and fills again, and one reserved first, keep what they are given.
#include "core/FlatHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

#include "core/Types.h"

namespace {

// The last four places of any table: the runs of taken places wrap around its end.
struct FourHomes {
    size_t operator()(uint32 key) const { return SIZE_MAX - 3 + (key & 3); }
};

// Inserts, lookups and erases, in turns of a few hundred that mostly add and then mostly
// take away, so that the map grows, shrinks and empties.
template <typename Hash>
void matchesTheStandardMap(uint32 keyRange, int steps, uint32 seed, bool reserved)
{
    FlatHashMap<uint32, uint64, Hash> map;
    if (reserved)
        map.reserve(keyRange);
    std::unordered_map<uint32, uint64> model;
    std::mt19937 random(seed);
    for (int step = 0; step < steps; ++step) {
        const uint32 key = random() % keyRange;
        const uint64 value = random();
        const bool adding = (step / 300) % 2 == 0;
        const uint32 action = random() % 4;
        if (action == 0) {
            const auto found = model.find(key);
            const uint64* ours = map.find(key);
            ASSERT_EQ(ours != nullptr, found != model.end()) << "step " << step;
            if (ours != nullptr) {
                ASSERT_EQ(*ours, found->second) << "step " << step;
            }
        } else if (adding == (action != 1)) {
            const auto [found, added] = model.try_emplace(key, value);
            const auto [place, inserted] = map.try_emplace(key, value);
            ASSERT_EQ(inserted, added) << "step " << step;
            ASSERT_EQ(*place, found->second) << "step " << step;
            found->second ^= 0x5555;
            *place = found->second;
        } else {
            ASSERT_EQ(map.erase(key), model.erase(key) == 1) << "step " << step;
        }
        ASSERT_EQ(map.size(), model.size()) << "step " << step;
        ASSERT_EQ(map.empty(), model.empty()) << "step " << step;
    }
    for (uint32 key = 0; key < keyRange; ++key) {
        const auto found = model.find(key);
        const uint64* ours = map.find(key);
        ASSERT_EQ(ours != nullptr, found != model.end()) << key;
        if (ours != nullptr) {
            EXPECT_EQ(*ours, found->second) << key;
        }
    }
}

} // namespace

TEST(FlatHashMap, RandomRunsMatchTheStandardMap)
{
    for (uint32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        matchesTheStandardMap<std::hash<uint32>>(1000, 20000, seed, false);
        matchesTheStandardMap<std::hash<uint32>>(100000, 20000, seed, false);
        matchesTheStandardMap<std::hash<uint32>>(700, 20000, seed, true);
    }
}

TEST(FlatHashMap, KeysOfFourHomesMatchTheStandardMap)
{
    for (uint32 seed : {4u, 5u}) {
        SCOPED_TRACE(seed);
        matchesTheStandardMap<FourHomes>(400, 20000, seed, false);
    }
}

TEST(FlatHashMap, EmptiesAndFillsAgain)
{
    FlatHashMap<uint32, uint32> map;
    for (int round = 0; round < 3; ++round) {
        for (uint32 key = 0; key < 5000; ++key)
            ASSERT_TRUE(map.try_emplace(key * 7919, key).second);
        EXPECT_FALSE(map.try_emplace(7919, 0).second);
        EXPECT_EQ(*map.find(7919), 1u);
        EXPECT_EQ(map.size(), 5000u);
        for (uint32 key = 0; key < 5000; ++key)
            ASSERT_TRUE(map.erase(key * 7919));
        EXPECT_TRUE(map.empty());
        EXPECT_FALSE(map.erase(0));
        EXPECT_EQ(map.find(7919), nullptr);
    }
}
