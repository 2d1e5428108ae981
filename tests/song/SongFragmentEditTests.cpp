// SongFragment: splitting chords and lines, joining neighbours, copies, marks and rescaling
// lines to another time signature, checked on small songs through the song's layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/song/SongEditFixtures.h"

namespace {

SongFragment* lineOf(Song& song, int part, int line)
{
    return song.GetRootFragment()->ChildAt(part)->ChildAt(line);
}

// Only an offset strictly between 0 and the chord's length splits it: 256 of 1024 leaves 256 ticks
// in the old chord and gives the new one the other 768.
TEST(SongFragmentSplit, SplitAtInsideOnly)
{
    struct Case {
        int32 offset;
        bool splits;
        // DescribeLines writes each chord as name, start tick, plus sign and length, so "B256+768"
        // is B from 256 to 1024. A single bar stands between lines and a double bar between parts.
        std::string expected;
    } cases[] = {
        {0, false, "A0+1024"},
        {1024, false, "A0+1024"},
        {-5, false, "A0+1024"},
        {256, true, "A0+256 B256+768"},
    };
    for (const Case& c : cases) {
        Song song;
        BuildNamedSong(song, {{{1024}}});
        SongFragment* chord = ChordOf(song, 0, 0, 0);
        chord->chord.SetTriad(2, true);
        chord->tempo = 90.0f;
        SongFragment* piece = nullptr;
        EXPECT_EQ(chord->SplitAt(c.offset, &piece), c.splits) << c.offset;
        EXPECT_EQ(DescribeLines(song), c.expected) << c.offset;
        if (c.splits) {
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->chord.GetRoot(), 2);
            EXPECT_EQ(piece->tempo, 90.0f);
            EXPECT_FALSE(chord->mergeable) << "a split made on purpose stays";
        } else {
            EXPECT_EQ(piece, nullptr);
        }
    }
    SongFragment orphan;
    orphan.length = 1024;
    EXPECT_FALSE(orphan.SplitAt(256, nullptr)) << "a node without a parent";
}

TEST(SongFragmentSplit, SplitChildAtMergesBackUnchanged)
{
    Song song;
    BuildNamedSong(song, {{{512, 1024}}});
    SongFragment* line = lineOf(song, 0, 0);
    SongFragment* second = line->ChildAt(1);
    // B covers 512 to 1536. Its first tick needs no cut and gives B itself, 4096 lies past the
    // end, and 768 cuts B into 256 and 768 ticks.
    EXPECT_EQ(line->SplitChildAt(512), second) << "a child starting at the tick";
    EXPECT_EQ(line->SplitChildAt(4096), nullptr) << "no child holds the tick";
    SongFragment* right = line->SplitChildAt(768);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->position, 768);
    EXPECT_EQ(right->length, 768);
    EXPECT_EQ(second->length, 256);
    EXPECT_TRUE(second->mergeable);
    EXPECT_STREQ(right->name.String(), "B") << "a member-wise copy";
    // Has to follow the checks on the two pieces, since the description already shows them joined:
    // 256 + 768 is B's 1024 again.
    EXPECT_EQ(DescribeLines(song), "A0+512 B512+1024") << "merged back at the next update";
}

TEST(SongFragmentSplit, SplitLine)
{
    struct Case {
        const char* what;
        int32 tick;
        bool result;
        // A tick inside a chord cuts that chord too, so 1024 leaves 512 ticks of B on each side of
        // the break. The line's end, 1536, counts as success though nothing changes.
        std::string expected;
    } cases[] = {
        {"at the line's end", 1536, true, "A0+512 B512+1024"},
        {"past the line's end", 2000, false, "A0+512 B512+1024"},
        {"inside the second chord", 1024, true, "A0+512 B512+512 | B1024+512"},
        {"at the second chord's start", 512, true, "A0+512 | B512+1024"},
    };
    for (const Case& c : cases) {
        Song song;
        BuildNamedSong(song, {{{512, 1024}}});
        EXPECT_EQ(lineOf(song, 0, 0)->SplitLine(c.tick), c.result) << c.what;
        EXPECT_EQ(DescribeLines(song), c.expected) << c.what;
    }
    Song song;
    BuildNamedSong(song, {{{512}}});
    EXPECT_FALSE(ChordOf(song, 0, 0, 0)->SplitLine(256)) << "only lines split";
}

TEST(SongFragmentJoin, NeighboursOnly)
{
    struct Case {
        const char* what;
        // Only the line that follows directly in song order joins, even across a part boundary.
        // Each line's single chord is called A, so the lengths tell the lines apart.
        int partA, lineA, partB, lineB;
        bool joins;
        std::string expected;
    } cases[] = {
        {"the next line", 0, 0, 0, 1, true, "A0+512 A512+256 | A768+128 || A896+64"},
        {"two places further", 0, 0, 0, 2, false, "A0+512 | A512+256 | A768+128 || A896+64"},
        {"the previous line", 0, 1, 0, 0, false, "A0+512 | A512+256 | A768+128 || A896+64"},
        {"the first line of the next part", 0, 2, 1, 0, true, "A0+512 | A512+256 | A768+128 A896+64"},
    };
    for (const Case& c : cases) {
        Song song;
        BuildNamedSong(song, {{{512}, {256}, {128}}, {{64}}});
        SongFragment* other = lineOf(song, c.partB, c.lineB);
        EXPECT_EQ(lineOf(song, c.partA, c.lineA)->JoinWith(other), c.joins) << c.what;
        EXPECT_EQ(DescribeLines(song), c.expected) << c.what;
        if (c.joins) {
            // The absorbed line hands over its chords and goes to the song's retired list, so the
            // pointer can still be read here.
            EXPECT_TRUE(song.retiredFragments.HasItem(other)) << c.what;
            EXPECT_EQ(other->CountChildren(), 0) << c.what;
        }
    }
}

TEST(SongFragmentJoin, NodesWithoutChildListsStay)
{
    Song song;
    BuildNamedSong(song, {{{512, 256}}});
    SongFragment* first = ChordOf(song, 0, 0, 0);
    // The two chords are direct neighbours, so their place is not what makes the join fail.
    EXPECT_FALSE(first->JoinWith(ChordOf(song, 0, 0, 1)));
    EXPECT_EQ(DescribeLines(song), "A0+512 B512+256");
}

TEST(SongFragmentRescale, LinesFollowTheBarLength)
{
    struct Case {
        const char* what;
        std::vector<int32> chords;
        Signature from, to;
        // Chords scale with the bar: 4/4 to 2/4 turns 512 into 256. With the length kept the line
        // still totals 1024, so B is stretched from 256 to the end, or drops out when the doubled
        // A already fills the line.
        bool keepLength;
        std::string expected;
    } cases[] = {
        {"4/4 to 2/4", {512, 512}, {4, 4}, {2, 4}, false, "A0+256 B256+256"},
        {"4/4 to 2/4 keeping the length", {512, 512}, {4, 4}, {2, 4}, true, "A0+256 B256+768"},
        {"2/4 to 4/4", {512, 512}, {2, 4}, {4, 4}, false, "A0+1024 B1024+1024"},
        {"2/4 to 4/4 keeping the length", {512, 512}, {2, 4}, {4, 4}, true, "A0+1024"},
        {"3/4 to 6/8", {768, 768}, {3, 4}, {6, 8}, false, "A0+768 B768+768"},
        {"4/4 to 1/4 squeezing chords out", {256, 256, 512}, {4, 4}, {1, 4}, false, "B0+256"},
    };
    for (const Case& c : cases) {
        Song song;
        BuildNamedSong(song, {{c.chords}});
        // From 4/4 to 1/4 the line shrinks from 1024 to 256 ticks, and of its three chords B alone
        // is left to fill them. Bars of 3/4 and 6/8 are equally long, so nothing moves there.
        song.GetRootFragment()->RescaleToSignature(c.from, c.to, c.keepLength);
        EXPECT_EQ(DescribeLines(song), c.expected) << c.what;
    }
}

TEST(SongFragmentCopies, CloneIsDeepAndRenamedCopiesAreCloned)
{
    Song song;
    BuildNamedSong(song, {{{512, 256}, {128}}});
    SongFragment* part = song.GetRootFragment()->ChildAt(0);
    part->marked = true;
    // No child list holds the copy, so this pointer is its owner and has to delete it.
    std::unique_ptr<SongFragment> copy(part->CloneRenamed(nullptr));
    EXPECT_EQ(copy->parent, song.GetRootFragment()) << "the top copy keeps its source's parent";
    EXPECT_EQ(song.GetRootFragment()->IndexOfChild(copy.get()), -1) << "but is in no child list";
    EXPECT_FALSE(copy->marked);
    std::vector<std::string> names;
    int nodes = 0;
    copy->ForEach([&](SongFragment* node) {
        ++nodes;
        EXPECT_STREQ(node->name.String(), "Cloned");
        // The top copy is left out because its parent lies outside the copy. Below it, every
        // parent pointer must lead into the copy and not back to the source.
        if (node != copy.get()) {
            EXPECT_TRUE(copy->Contains(node->parent));
            EXPECT_EQ(node->depth, node->parent->depth + 1);
            EXPECT_EQ(node->song, &song);
        }
    });
    EXPECT_EQ(nodes, 6);
    EXPECT_EQ(copy->ChildAt(0)->ChildAt(1)->length, 256);
    EXPECT_STREQ(part->name.String(), "Part 1") << "the source keeps its names";
}

TEST(SongFragmentMarks, RangesAndCollection)
{
    Song song;
    BuildNamedSong(song, {{{512, 512}, {512}}});
    SongFragment* root = song.GetRootFragment();
    // The end tick is excluded: the second chord starts at 512 and stays unmarked. The nodes above
    // a marked chord are marked as well.
    root->MarkRange(256, 512);
    TList<SongFragment*> marked;
    root->CollectMarked(marked, 0, 3);
    ASSERT_EQ(marked.Count(), 4) << "root, part, first line, first chord";
    EXPECT_EQ(marked.ItemAt(3), ChordOf(song, 0, 0, 0));
    // Marks add up, so the first chord is still collected. The second ends at 1024, just before
    // this range, and stays out.
    root->MarkRange(1024, 1100);
    TList<SongFragment*> chords;
    root->CollectMarked(chords, 3, 3);
    ASSERT_EQ(chords.Count(), 2);
    EXPECT_EQ(chords.ItemAt(1), ChordOf(song, 0, 1, 0));
    root->ClearMarks(nullptr);
    // Unlike MarkRange, SetMarks leaves the part and the root above the line unmarked.
    root->SetMarks(lineOf(song, 0, 1));
    TList<SongFragment*> lines;
    root->CollectMarked(lines, 0, 3);
    EXPECT_EQ(lines.Count(), 2) << "the second line and its chord";
}

} // namespace
