// The timed depth-first search over integer candidates: depth-first order through repeated
// runs, levels without candidates, the time limit read from a manual clock, and the release
// of every candidate and copy.
#include <gtest/gtest.h>

#include <vector>

#include "core/ManualClock.h"
#include "music/song/HarmonizeSearch.h"

namespace {

// Candidates are new ints: depth * 10 + index, plus 100 times the candidate chosen above.
struct IntCandidates {
    explicit IntCandidates(std::vector<int32> levelCounts) : counts(std::move(levelCounts)) {}

    // One entry per depth; a depth past the end gets no candidates.
    std::vector<int32> counts;
    // Generate and Copy add to this count and Release takes away, so 0 at the end means that every
    // int was freed once.
    int32 live = 0;
    // One entry per call of Generate, with -1 for a call without a candidate above. The size
    // therefore also tells how many levels were made.
    std::vector<int32> previousSeen;
    ManualClock* clock = nullptr;
    // The default -1 matches no depth, so the clock moves only in a test that names a depth.
    int32 advanceAtDepth = -1;

    static void Generate(void* user, int32 depth, void* previous, TList<void*>& out)
    {
        auto* self = static_cast<IntCandidates*>(user);
        const int32 above = previous != nullptr ? *static_cast<int32*>(previous) : -1;
        self->previousSeen.push_back(above);
        const int32 count = depth < int32(self->counts.size()) ? self->counts[size_t(depth)] : 0;
        for (int32 i = 0; i < count; ++i) {
            // The value comes from depth and index alone: index 1 at depth 1 is 11, whichever
            // candidate was chosen above it.
            out.Add(new int32(depth * 10 + i));
            ++self->live;
        }
        if (depth == self->advanceAtDepth && self->clock != nullptr)
            self->clock->Advance(1000);
    }
    static void Release(void* user, TList<void*>& list)
    {
        auto* self = static_cast<IntCandidates*>(user);
        // Null entries stand for levels without a candidate; they were not counted when made and
        // are not counted here. Emptying the list afterwards keeps the freed pointers from being
        // released again.
        for (void* item : list) {
            if (item != nullptr) {
                delete static_cast<int32*>(item);
                --self->live;
            }
        }
        list.MakeEmpty();
    }
    static void* Copy(void* user, void* item)
    {
        if (item == nullptr)
            return nullptr;
        // Copies are counted like generated candidates, so a copy that is not released shows up in
        // the final balance.
        ++static_cast<IntCandidates*>(user)->live;
        return new int32(*static_cast<int32*>(item));
    }
};

// A null entry reads as -1, which no candidate can have, since depth and index are not negative.
std::vector<int32> valuesOf(const TList<void*>& result)
{
    std::vector<int32> values;
    for (void* item : result)
        values.push_back(item != nullptr ? *static_cast<int32*>(item) : -1);
    return values;
}

constexpr int64 kLongEnough = 60'000'000;

TEST(TimedDepthFirstSearch, RepeatedRunsWalkEveryPathInDepthFirstOrder)
{
    // Two candidates on each of three levels make 2 * 2 * 2 = 8 paths, the number of runs in the
    // loop below.
    IntCandidates ints{{2, 2, 2}};
    ManualClock clock;
    {
        TimedDepthFirstSearch search(3, &clock);
        search.SetCallbacks(&ints, IntCandidates::Generate, IntCandidates::Release, IntCandidates::Copy);
        std::vector<std::vector<int32>> paths;
        for (int32 run = 0; run < 8; ++run) {
            TList<void*> result;
            // Only the first run starts afresh. Each later one goes on from the path before it, so
            // the same search object must serve all eight.
            ASSERT_TRUE(search.Run(run == 0, result, kLongEnough)) << run;
            paths.push_back(valuesOf(result));
        }
        // The deepest level changes fastest: 20 and 21 are both tried under 0, 10 before level 1
        // moves on to 11.
        const std::vector<std::vector<int32>> expected = {{0, 10, 20}, {0, 10, 21}, {0, 11, 20}, {0, 11, 21},
            {1, 10, 20}, {1, 10, 21}, {1, 11, 20}, {1, 11, 21}};
        EXPECT_EQ(paths, expected);
        TList<void*> result;
        // The ninth run finds nothing left. TimedOut tells this end apart from one forced by the
        // clock.
        EXPECT_FALSE(search.Run(false, result, kLongEnough));
        EXPECT_FALSE(search.TimedOut());
        // From the start again, the first path.
        TList<void*> again;
        ASSERT_TRUE(search.Run(true, again, kLongEnough));
        EXPECT_EQ(valuesOf(again), (std::vector<int32>{0, 10, 20}));
    }
    // The test does not release its result lists, and the count is read only after the search has
    // been destroyed. The balance thus covers what the search still held, which is why the inner
    // block is needed.
    EXPECT_EQ(ints.live, 0);
}

TEST(TimedDepthFirstSearch, LevelsWithoutCandidates)
{
    struct Case {
        const char* what;
        std::vector<int32> counts;
        bool found;
        std::vector<int32> result;
    };
    // An empty level is accepted only as the last of several: {2, 0} gives 0 and a null entry,
    // read as -1. With {2, 0, 2} no path gets past level 1, and the result still holds the 0
    // chosen above it. An empty first level leaves the result empty.
    const std::vector<Case> cases = {
        {"an empty last level succeeds with a null entry", {2, 0}, true, {0, -1}},
        {"an empty middle level exhausts every path", {2, 0, 2}, false, {0}},
        {"an empty first level", {0, 2}, false, {}},
        {"one level", {3}, true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IntCandidates ints{c.counts};
        ManualClock clock;
        {
            TimedDepthFirstSearch search(int32(c.counts.size()), &clock);
            search.SetCallbacks(&ints, IntCandidates::Generate, IntCandidates::Release, IntCandidates::Copy);
            TList<void*> result;
            EXPECT_EQ(search.Run(true, result, kLongEnough), c.found);
            EXPECT_FALSE(search.TimedOut());
            EXPECT_EQ(valuesOf(result), c.result);
        }
        EXPECT_EQ(ints.live, 0);
    }
}

TEST(TimedDepthFirstSearch, EachLevelSeesTheCandidateChosenAbove)
{
    IntCandidates ints{{2, 1, 1}};
    // A search may also be made without a clock of its own.
    TimedDepthFirstSearch search(3, nullptr);
    search.SetCallbacks(&ints, IntCandidates::Generate, IntCandidates::Release, IntCandidates::Copy);
    TList<void*> result;
    ASSERT_TRUE(search.Run(true, result, kLongEnough));
    // The first path succeeds without backing up, so Generate runs once per level: nothing lies
    // above level 0, level 1 sees 0 and level 2 sees 10.
    EXPECT_EQ(ints.previousSeen, (std::vector<int32>{-1, 0, 10}));
}

TEST(TimedDepthFirstSearch, TheTimeLimit)
{
    {
        IntCandidates ints{{2, 2}};
        ManualClock clock;
        TimedDepthFirstSearch search(2, &clock);
        search.SetCallbacks(&ints, IntCandidates::Generate, IntCandidates::Release, IntCandidates::Copy);
        TList<void*> result;
        // A limit of -1 has already passed when the run begins, so it ends before Generate is
        // called even once.
        EXPECT_FALSE(search.Run(true, result, -1));
        EXPECT_TRUE(search.TimedOut());
        EXPECT_TRUE(result.IsEmpty());
        EXPECT_TRUE(ints.previousSeen.empty());
    }
    IntCandidates ints{{2, 2, 2, 2}};
    ManualClock clock;
    ints.clock = &clock;
    // Making level 2 moves the clock by 1000, which is beyond the limit of 500 in the first run
    // and within the 5000 of the second.
    ints.advanceAtDepth = 2;
    {
        TimedDepthFirstSearch search(4, &clock);
        search.SetCallbacks(&ints, IntCandidates::Generate, IntCandidates::Release, IntCandidates::Copy);
        TList<void*> result;
        // The clock passes the limit while level 2 is made: the walk ends on entering level 3
        // with the three levels above it.
        EXPECT_FALSE(search.Run(true, result, 500));
        EXPECT_TRUE(search.TimedOut());
        EXPECT_EQ(valuesOf(result), (std::vector<int32>{0, 10, 20}));
        EXPECT_EQ(ints.previousSeen.size(), 3u);
        // Within the limit the same search finds its path.
        TList<void*> found;
        // The clock already stands at 1000 and this run adds another 1000. True as the first
        // argument starts again from level 0 and drops the path that was cut short.
        EXPECT_TRUE(search.Run(true, found, 5000));
        EXPECT_FALSE(search.TimedOut());
        EXPECT_EQ(valuesOf(found), (std::vector<int32>{0, 10, 20, 30}));
    }
    EXPECT_EQ(ints.live, 0);
}

TEST(TimedDepthFirstSearch, UnsetCallbacksDoNothing)
{
    TimedDepthFirstSearch search(2, nullptr);
    TList<void*> result;
    // Without a Generate callback the first level stays empty, so the run fails as it does for an
    // empty first level.
    EXPECT_FALSE(search.Run(true, result, kLongEnough));
    EXPECT_TRUE(result.IsEmpty());
    int32 value = 5;
    EXPECT_EQ(search.CopyCandidate(&value), nullptr);
}

} // namespace
