// Song: keeping the part/line tree consistent (merging, pruning, layout, names and colours),
// the default structures, the lookups by tick, and random trees checked against a plain scan.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "draw/ColorOKLab.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/song/SongTrees.h"

namespace {

// The expected hue is 160 for the first part and 205 for the second; the mask fills the top byte,
// which the stored colours carry as well.
uint32 partColour(float hue)
{
    return HCLToColor(hue, 0.22f, 0.65f, 1.0f) | 0xFF000000;
}

TEST(SongTree, AppendedPartsAreLaidOutNamedAndColoured)
{
    Song song;
    // AppendPart builds a part, a line and a chord in one call and returns the line, so the part
    // is reached through the parent and the chord through a lookup.
    SongFragment* line = song.AppendPart(1024, nullptr);
    ASSERT_NE(line, nullptr);
    SongFragment* chord = song.FragmentAt(0, -1);
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->parent, line);
    EXPECT_EQ(chord->depth, SongFragment::kChordDepth);
    EXPECT_EQ(chord->length, 1024);
    // The chord holds -1 while the root holds 120: the song's tempo is kept at the root and a new
    // chord brings none of its own.
    EXPECT_EQ(chord->tempo, -1.0f);
    EXPECT_TRUE(chord->chord.IsMajorTriad());
    EXPECT_EQ(chord->chord.position, 0) << "a leaf's chord takes the leaf's timing";
    EXPECT_EQ(chord->chord.length, 1024);
    EXPECT_STREQ(line->name.String(), "Line 1");
    EXPECT_STREQ(line->parent->name.String(), "Part 1");
    EXPECT_STREQ(chord->name.String(), "Line 1A") << "a chord is named after its line";
    EXPECT_EQ(song.currentFragment, chord);

    const SongFragment* root = song.GetRootFragment();
    EXPECT_EQ(root->tempo, 120.0f);
    EXPECT_EQ(root->timeSignature, (Signature{4, 4}));
    EXPECT_STREQ(root->scale.Name().String(), "Major");
    EXPECT_STREQ(root->chord.name.String(), "Major") << "the scale's tonic chord";

    SongFragment* second = song.AppendPart(512, nullptr);
    EXPECT_STREQ(second->parent->name.String(), "Part 2");
    EXPECT_EQ(second->parent->colour, partColour(205.0f));
    EXPECT_EQ(line->parent->colour, partColour(160.0f));
    // Positions count from the start of the song, not of the parent: the second part begins at
    // 1024, where the first ends, and 1024 + 512 gives the root its 1536.
    EXPECT_EQ(second->parent->position, 1024);
    EXPECT_EQ(root->length, 1536);
    EXPECT_EQ(song.FragmentAt(1100, -1), second->ChildAt(0));

    Scale minor;
    // A scale passed to AppendPart replaces that of the whole song, and the root's chord is
    // derived again from it; the null passed earlier left the major scale in place.
    minor.SetMajorOrMinor(9, true);
    song.AppendPart(256, &minor);
    EXPECT_TRUE(root->scale.Equals(&minor));
    EXPECT_STREQ(root->chord.name.String(), "Minor");
}

TEST(SongTree, ChordsOfAnUnnamedLineAfterZ)
{
    Song song;
    // The 28 chords are equal neighbours, yet none is marked mergeable, so all of them survive the
    // update. Indices 0 to 25 use up the letters; index 26 starts again at A with a 1 behind it,
    // and after that only the number grows.
    BuildSong(song, {{std::vector<int32>(28, 64)}});
    song.UpdateTree();
    const SongFragment* line = song.GetRootFragment()->ChildAt(0)->ChildAt(0);
    EXPECT_STREQ(line->ChildAt(0)->name.String(), "Line 1A");
    EXPECT_STREQ(line->ChildAt(25)->name.String(), "Line 1Z");
    EXPECT_STREQ(line->ChildAt(26)->name.String(), "Line 1A1");
    EXPECT_STREQ(line->ChildAt(27)->name.String(), "Line 1A2");
}

TEST(SongTree, EmptyNodesArePrunedAndKeptAllocated)
{
    Song song;
    BuildSong(song, {{{256}}, {{0, 0}, {}}, {{128, 0, 128}}});
    // Both pointers are fetched before the update, because pruning shifts the indices: the part at
    // index 2 is at index 1 afterwards.
    SongFragment* emptyPart = song.GetRootFragment()->ChildAt(1);
    SongFragment* zeroChord = ChordOf(song, 2, 0, 1);
    song.UpdateTree();
    ASSERT_EQ(song.GetRootFragment()->CountChildren(), 2) << "the part of empty lines is gone";
    // Pruning works upwards: zero-length chords go first, then lines left without chords, then
    // parts left without lines. The survivors close up, so the last part starts at 256 and its two
    // chords are neighbours.
    EXPECT_EQ(LeafSpans(song), (std::vector<std::string>{"0+256", "256+128", "384+128"}));
    EXPECT_TRUE(song.retiredFragments.HasItem(emptyPart));
    EXPECT_TRUE(song.retiredFragments.HasItem(zeroChord));
    // Still allocated: a marker or a phrase may name them until the song goes.
    EXPECT_EQ(emptyPart->depth, SongFragment::kPartDepth);
    EXPECT_EQ(zeroChord->length, 0);

    // A part whose lines all lose their length disappears at the next update.
    ChordOf(song, 0, 0, 0)->length = 0;
    // The length was written straight into the node, which the song does not notice; without the
    // mark the update would find nothing to do.
    song.MarkTreeChanged();
    song.UpdateTree();
    EXPECT_EQ(song.GetRootFragment()->CountChildren(), 1);
    EXPECT_EQ(LeafSpans(song), (std::vector<std::string>{"0+128", "128+128"}));
}

// Two neighbours merge only if the left one is marked mergeable and their chords are equal. The
// left node survives and takes over the length, 512 + 512 = 1024, while the right one is retired.
TEST(SongTree, SplitNeighboursMergeBackAndOthersStay)
{
    struct Case {
        const char* what;
        bool mergeable;
        bool sameChord;
        std::vector<std::string> spans;
    };
    const Case cases[] = {
        {"a split pair still equal merges back", true, true, {"0+1024", "1024+256"}},
        {"an equal pair never split stays", false, true, {"0+512", "512+512", "1024+256"}},
        {"a split pair that changed stays", true, false, {"0+512", "512+512", "1024+256"}},
    };
    for (const Case& c : cases) {
        Song song;
        BuildSong(song, {{{512, 512, 256}}});
        SongFragment* left = ChordOf(song, 0, 0, 0);
        SongFragment* right = ChordOf(song, 0, 0, 1);
        left->chord.SetTriad(2, false);
        // The left chord is major; the right one is major too when the case wants equal chords and
        // minor otherwise, so the pair differs in nothing but the triad.
        right->chord.SetTriad(2, !c.sameChord);
        left->mergeable = c.mergeable;
        song.MarkTreeChanged();
        // LeafSpans collects the leaves through the song, which first carries out the pending
        // update, so no explicit UpdateTree is needed.
        EXPECT_EQ(LeafSpans(song), c.spans) << c.what;
        if (c.spans.size() == 2) {
            EXPECT_TRUE(song.retiredFragments.HasItem(right)) << c.what;
        }
    }
    // A merged line keeps the chords of the line it swallows.
    Song song;
    BuildSong(song, {{{256, 256}, {128}, {64}}});
    // Only the first line is marked, so it takes in the second but not the third: 512 + 128 = 640,
    // with the 64-tick line following. Its chords are not marked and stay apart although they are
    // equal.
    song.GetRootFragment()->ChildAt(0)->ChildAt(0)->mergeable = true;
    song.UpdateTree();
    const SongFragment* part = song.GetRootFragment()->ChildAt(0);
    ASSERT_EQ(part->CountChildren(), 2);
    EXPECT_EQ(part->ChildAt(0)->CountChildren(), 3);
    EXPECT_EQ(LeafSpans(song), (std::vector<std::string>{"0+256", "256+256", "512+128", "640+64"}));
    EXPECT_EQ(part->ChildAt(0)->length, 640);
}

TEST(SongTree, LookupsByTickAndDepth)
{
    Song song;
    // Laid out, the chords span 0 to 255, 256 to 767, 768 to 1023 and 1024 to 2047. The end of a
    // span belongs to the next chord, so 1023 and 1024 give different answers and 2048 gives none.
    BuildSong(song, {{{256, 512}, {256}}, {{1024}}});
    SongFragment* root = song.GetRootFragment();
    SongFragment* firstLine = root->ChildAt(0)->ChildAt(0);
    struct Case {
        // Depth 0 is the root, 1 a part, 2 a line and 3 a chord; -1 asks for the leaf.
        int32 tick, depth;
        SongFragment* expected;
    };
    const Case cases[] = {
        {0, -1, ChordOf(song, 0, 0, 0)},
        {300, -1, ChordOf(song, 0, 0, 1)},
        {300, 2, firstLine},
        {300, 1, root->ChildAt(0)},
        {300, 0, root},
        {1023, -1, ChordOf(song, 0, 1, 0)},
        {1024, -1, ChordOf(song, 1, 0, 0)},
        {2047, 3, ChordOf(song, 1, 0, 0)},
        {2048, -1, nullptr},
        {-1, -1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(song.FragmentAt(c.tick, c.depth), c.expected) << c.tick << " at depth " << c.depth;

    EXPECT_EQ(song.FragmentAtClamped(5000, -1), ChordOf(song, 1, 0, 0)) << "past the end: the last chord";
    EXPECT_EQ(song.FragmentAtClamped(-50, -1), ChordOf(song, 0, 0, 0));
    EXPECT_EQ(song.FragmentAtClamped(5000, 2), root->ChildAt(1)->ChildAt(0));
    EXPECT_EQ(song.FragmentAt(5000, -1), nullptr);
    // This variant does not lay the tree out itself; it can answer here because the lookups before
    // it already did.
    EXPECT_EQ(song.FragmentAtNoUpdate(300, -1), ChordOf(song, 0, 0, 1));
    EXPECT_EQ(song.FindFragmentByName("Line 2"), root->ChildAt(0)->ChildAt(1));
    EXPECT_EQ(song.FindFragmentByName("Part 2"), root->ChildAt(1));

    // The count is a number of chords to walk, across line and part borders: 0 returns the start
    // itself, 3 reaches the last of the four chords and 4 runs off the end.
    EXPECT_EQ(song.NextFragment(ChordOf(song, 0, 0, 0), 0), ChordOf(song, 0, 0, 0));
    EXPECT_EQ(song.NextFragment(ChordOf(song, 0, 0, 0), 1), ChordOf(song, 0, 0, 1));
    EXPECT_EQ(song.NextFragment(ChordOf(song, 0, 0, 0), 3), ChordOf(song, 1, 0, 0));
    EXPECT_EQ(song.NextFragment(ChordOf(song, 0, 0, 0), 4), nullptr);
    EXPECT_EQ(song.NextFragment(firstLine, 1), ChordOf(song, 0, 1, 0)) << "after a line: the chord at its end";
    // Walking back two chords from the second part passes the single chord of the second line and
    // lands on the last chord of the first.
    EXPECT_EQ(song.PreviousFragment(ChordOf(song, 1, 0, 0), 2), ChordOf(song, 0, 0, 1));
    EXPECT_EQ(song.PreviousFragment(ChordOf(song, 0, 0, 0), 1), nullptr);

    TList<SongFragment*> inTree;
    song.CollectIfInTree(ChordOf(song, 0, 1, 0), inTree);
    // This node was never added to the song, so collecting it must leave the list at one entry.
    SongFragment stranger;
    song.CollectIfInTree(&stranger, inTree);
    EXPECT_EQ(inTree.Count(), 1);
}

TEST(SongTree, LeavesAreNodesWithoutAChildList)
{
    Song song;
    BuildSong(song, {{{256}, {}}, {}});
    // Not yet laid out: the empty line and part are still there.
    SongFragment* root = song.GetRootFragment();
    TList<SongFragment*> leaves;
    // Binding the lock to a thread id other than this thread's makes it refuse the test's own
    // calls; binding it to 0 lifts that again.
    song.lock.SetBoundThread(CurrentThreadId() + 1);
    song.CollectLeaves(leaves, nullptr);
    EXPECT_TRUE(leaves.IsEmpty()) << "refused lock";
    song.lock.SetBoundThread(0);
    // Collecting below one part returns its 256-tick chord alone; the empty line adds no entry of
    // its own.
    song.CollectLeaves(leaves, root->ChildAt(0));
    ASSERT_EQ(leaves.Count(), 1);
    EXPECT_EQ(leaves.First()->length, 256);
    TList<SongFragment*> self;
    song.CollectLeaves(self, leaves.First());
    EXPECT_EQ(self.Count(), 1) << "a leaf collects itself";
}

TEST(SongTree, RoundedLayoutFillsWholeQuarters)
{
    Song song;
    BuildSong(song, {{{256, 100}, {512}}});
    song.UpdateTree();
    // The plain update leaves the first line at 256 + 100 = 356 ticks. Rounding stretches the
    // short chord to the next multiple of 256, and everything behind it shifts: the line becomes
    // 512 long and the second line starts there.
    song.UpdateLayoutRounded(nullptr);
    EXPECT_EQ(ChordOf(song, 0, 0, 1)->length, 256);
    SongFragment* part = song.GetRootFragment()->ChildAt(0);
    EXPECT_EQ(part->ChildAt(0)->length, 512);
    EXPECT_EQ(part->ChildAt(1)->position, 512);
    EXPECT_EQ(part->length, 1024);
    EXPECT_EQ(song.GetRootFragment()->length, 1024);
}

TEST(SongTree, ResetLineLeavesOneMajorTriad)
{
    Song song;
    BuildSong(song, {{{256, 256, 256}}});
    song.UpdateTree();
    SongFragment* line = song.GetRootFragment()->ChildAt(0)->ChildAt(0);
    SongFragment* oldChord = line->ChildAt(1);
    // Passing the part must change nothing: ResetLine checks the depth of the node, and the three
    // chords are still there.
    song.ResetLine(line->parent, 128);
    EXPECT_EQ(line->CountChildren(), 3) << "only a line is reset";
    song.ResetLine(line, 768);
    ASSERT_EQ(line->CountChildren(), 1);
    EXPECT_TRUE(line->ChildAt(0)->chord.IsMajorTriad());
    EXPECT_EQ(line->length, 768);
    // Replaced chords are retired like pruned ones, so a pointer taken before the reset still
    // names an allocated node.
    EXPECT_TRUE(song.retiredFragments.HasItem(oldChord));
}

TEST(SongTree, RefusedUpdateLeavesTheWorkPending)
{
    Song song;
    BuildSong(song, {{{256, 256}}});
    song.UpdateTree();
    ChordOf(song, 0, 0, 1)->length = 0;
    song.MarkTreeChanged();
    song.lock.SetBoundThread(CurrentThreadId() + 1);
    // The update gives up without the lock: the zero-length chord stays in the tree and both flags
    // stay set, which is what lets a later call finish the job. A lookup meanwhile returns null
    // even for tick 0.
    song.UpdateTree();
    EXPECT_EQ(song.GetRootFragment()->ChildAt(0)->ChildAt(0)->CountChildren(), 2);
    EXPECT_TRUE(song.treeChanged && song.layoutChanged);
    EXPECT_EQ(song.FragmentAt(0, -1), nullptr);
    song.lock.SetBoundThread(0);
    // With the lock free again, this read does the postponed work and clears the flags.
    EXPECT_EQ(LeafSpans(song), (std::vector<std::string>{"0+256"}));
    EXPECT_FALSE(song.treeChanged || song.layoutChanged || song.tempoMapChanged);
}

TEST(SongTree, MarkingTheTreeInvalidatesEveryTrack)
{
    Song song;
    auto* clean = new Track(Track::kKindInstrument, 0, nullptr, nullptr, false);
    auto* dirty = new Track(Track::kKindInstrument, 0, nullptr, nullptr, false);
    // One track starts with a narrow range and the other with none; both must end with the full
    // range, so marking the tree may not simply keep a range that is already set.
    dirty->InvalidateRange(100, 300, false);
    song.AppendTrack(clean);
    song.AppendTrack(dirty);
    song.renderSlot = 1;
    song.renderStart[1] = 512;
    song.renderEnd[1] = 1024;
    song.MarkTreeChanged();
    for (const Track* track : {clean, dirty}) {
        EXPECT_TRUE(track->dirty);
        EXPECT_TRUE(track->fullRebuild);
        EXPECT_EQ(track->dirtyFrom, 0);
        EXPECT_EQ(track->dirtyTo, 0x7FFFFF);
    }
    EXPECT_EQ(song.renderSlot, 0);
    // The combined value is zero only if both ends of the rendered range were cleared.
    EXPECT_EQ(song.renderStart[1] | song.renderEnd[1], 0);
}

// Random trees: after the update the chords tile their lines, the lines their parts, the
// parts the song, and FragmentAt answers what a scan of the leaves answers at every tick.
TEST(SongTree, RandomTreesTileAndAgreeWithAScanOfTheLeaves)
{
    // The seed is fixed and the values are reduced with a plain remainder, so the same trees come
    // up on every run and a reported round can be reproduced.
    std::mt19937 random(83);
    const auto below = [&random](int n) { return int(random() % uint32(n)); };
    for (int round = 0; round < 100; ++round) {
        Song song;
        SongShape shape(below(4) + 1);
        for (auto& lines : shape) {
            lines.resize(below(4));
            for (auto& lengths : lines) {
                lengths.resize(below(5));
                for (int32& length : lengths)
                    length = below(3) == 0 ? 0 : 16 * (below(24) + 1);
            }
        }
        BuildSong(song, shape);
        // Summed from the shape rather than the tree, so it shows what the length must be whatever
        // the update merges or prunes.
        int64 total = 0;
        for (const auto& lines : shape) {
            for (const auto& lengths : lines) {
                for (int32 length : lengths)
                    total += length;
            }
        }
        // Some neighbours are split pieces, some of them equal.
        SongFragment* root = song.GetRootFragment();
        for (int32 p = 0; p < root->CountChildren(); ++p) {
            for (int32 l = 0; l < root->ChildAt(p)->CountChildren(); ++l) {
                SongFragment* line = root->ChildAt(p)->ChildAt(l);
                for (int32 c = 0; c < line->CountChildren(); ++c) {
                    // The nodes are changed before the first update and BuildSong has already
                    // marked the tree, so no further mark is needed. With two possible triads and
                    // half the chords mergeable, roughly one pair in four merges.
                    line->ChildAt(c)->mergeable = below(2) == 0;
                    line->ChildAt(c)->chord.SetTriad(below(2), false);
                }
            }
        }
        song.UpdateTree();

        const std::vector<SongFragment*> leaves = LeavesOf(song);
        int64 expectedPosition = 0;
        for (SongFragment* leaf : leaves) {
            // A line or part left without children would show up here with a smaller depth.
            ASSERT_EQ(leaf->depth, SongFragment::kChordDepth) << "round " << round;
            EXPECT_GT(leaf->length, 0) << "round " << round;
            EXPECT_EQ(leaf->position, expectedPosition) << "round " << round;
            expectedPosition += leaf->length;
        }
        EXPECT_EQ(root->length, expectedPosition) << "round " << round;
        EXPECT_EQ(root->length, total) << "round " << round << ": merging and pruning lose no time";
        // The leaves were checked above; this walk checks the inner nodes, where each child must
        // start at the parent's position plus the lengths of the children before it.
        root->ForEach([round](SongFragment* node) {
            if (node->CountChildren() == 0)
                return;
            int64 sum = 0;
            for (int32 i = 0; i < node->CountChildren(); ++i) {
                SongFragment* child = node->ChildAt(i);
                EXPECT_EQ(child->parent, node);
                EXPECT_EQ(child->depth, node->depth + 1);
                EXPECT_EQ(child->position, node->position + sum) << "round " << round;
                EXPECT_FALSE(child->name.IsEmpty());
                sum += child->length;
            }
            EXPECT_EQ(node->length, sum) << "round " << round;
        });
        size_t leafIndex = 0;
        // Two ticks beyond either end are included, where the answer must be null. A shape that
        // prunes to nothing has length 0 and is still asked at ticks -2 to 1.
        for (int32 tick = -2; tick < root->length + 2; ++tick) {
            // Ticks only rise, so the index never goes back. A leaf is left once the tick reaches
            // its end: for 0+256 that happens at tick 256.
            while (leafIndex < leaves.size() && tick >= leaves[leafIndex]->position + leaves[leafIndex]->length)
                ++leafIndex;
            SongFragment* scanned = tick >= 0 && leafIndex < leaves.size() ? leaves[leafIndex] : nullptr;
            ASSERT_EQ(song.FragmentAt(tick, -1), scanned) << "round " << round << " tick " << tick;
        }
    }
}

} // namespace
