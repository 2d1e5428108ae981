// Song: placing chord fragments into the lines, cutting and removing the chords they cover.
#include <gtest/gtest.h>

#include <string>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/song/SongEditFixtures.h"

namespace {

struct PlaceCase {
    const char* what;
    SongShape shape;
    int32 tick;
    int32 length;
    std::string expected;
};

TEST(SongPlaceFragment, CutsAndReplacesTheChordsItCovers)
{
    const PlaceCase cases[] = {
        {"over a chord of its length", {{{1024}}}, 0, 1024, "B0+1024"},
        {"in a chord's middle", {{{1024}}}, 256, 256, "A0+256 B256+256 C512+512"},
        {"at a chord's start", {{{1024}}}, 0, 256, "B0+256 A256+768"},
        {"to a chord's end", {{{1024}}}, 768, 256, "A0+768 B768+256"},
        {"over two chords", {{{1024, 1024}}}, 0, 2048, "C0+2048"},
        {"into the next chord", {{{1024, 1024}}}, 512, 1024, "A0+512 C512+1024 B1536+512"},
        {"over a chord to the next one's end", {{{512, 512, 1024}}}, 256, 1792, "A0+256 D256+1792"},
        {"past the line's end", {{{1024}, {1024}}}, 512, 1024, "A0+512 B512+512 | B1024+512 A1536+512"},
        {"past a part's last line", {{{1024}}, {{1024}}}, 512, 1024, "A0+512 B512+512 || B1024+512 A1536+512"},
        {"over the next line whole", {{{1024}, {512}, {512}}}, 0, 2048, "B0+1024 | B1024+512 | B1536+512"},
        {"past the song's last line", {{{1024}}}, 512, 1024, "A0+512 B512+512"},
    };
    for (const PlaceCase& c : cases) {
        Song song;
        BuildNamedSong(song, c.shape);
        EXPECT_TRUE(song.PlaceFragment(c.tick, NewChordFragment(c.length, 7))) << c.what;
        EXPECT_EQ(DescribeLines(song), c.expected) << c.what;
        SongFragment* placed = song.FragmentAt(c.tick, -1);
        ASSERT_NE(placed, nullptr) << c.what;
        EXPECT_EQ(placed->chord.GetRoot(), 7) << c.what;
        EXPECT_EQ(placed->depth, SongFragment::kChordDepth) << c.what;
        EXPECT_EQ(placed->song, &song) << c.what;
    }
}

TEST(SongPlaceFragment, ReplacedChordsAreRetiredNotFreed)
{
    Song song;
    BuildNamedSong(song, {{{1024, 1024}}});
    SongFragment* first = song.FragmentAt(0, -1);
    SongFragment* second = song.FragmentAt(1024, -1);
    ASSERT_TRUE(song.PlaceFragment(0, NewChordFragment(2048)));
    EXPECT_TRUE(song.retiredFragments.HasItem(first));
    EXPECT_TRUE(song.retiredFragments.HasItem(second));
}

TEST(SongPlaceFragment, ALineWithoutChordsTakesItAsItsFirst)
{
    Song song;
    BuildNamedSong(song, {{{1024}}});
    SongFragment* part = song.GetRootFragment()->ChildAt(0);
    auto* emptyLine = new SongFragment;
    emptyLine->name = part->NextChildName();
    part->AddChild(emptyLine);
    emptyLine->length = 512;
    // Laid out but not pruned: the line spans 1024..1536 without a child list.
    song.MarkLayoutChanged(true);
    ASSERT_EQ(song.FragmentAt(1100, -1), emptyLine);
    ASSERT_TRUE(song.PlaceFragment(1024, NewChordFragment(512)));
    EXPECT_EQ(DescribeLines(song), "A0+1024 | A1024+512");
}

TEST(SongPlaceFragment, RefusedFragmentsAreFreed)
{
    struct Refused {
        const char* what;
        int32 tick;
        int32 length;
    } cases[] = {
        {"past the song's end", 4096, 256},
        {"before the song", -10, 256},
        {"of no length", 0, 0},
        {"of a negative length", 256, -256},
    };
    for (const Refused& c : cases) {
        Song song;
        BuildNamedSong(song, {{{1024}}});
        // The sanitizer build sees a refused fragment that is not freed.
        EXPECT_FALSE(song.PlaceFragment(c.tick, NewChordFragment(c.length))) << c.what;
        EXPECT_EQ(DescribeLines(song), "A0+1024") << c.what;
    }
    Song empty;
    EXPECT_FALSE(empty.PlaceFragment(0, NewChordFragment(256))) << "a song without parts";
}

} // namespace
