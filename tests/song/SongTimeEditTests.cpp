// Song: the fragment clipboard, and fragments taken out of the tree, on small songs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/song/SongEditFixtures.h"

namespace {

std::string clipboardSpans(const Song& song)
{
    std::string text;
    for (const SongFragment* fragment : song.fragmentClipboard) {
        if (!text.empty())
            text += " ";
        text += std::to_string(fragment->position) + "+" + std::to_string(fragment->length);
    }
    return text;
}

TEST(SongFragmentClipboard, CopyRange)
{
    struct Case {
        const char* what;
        std::vector<int32> chords;
        int32 from, length;
        std::string expected;
    } cases[] = {
        {"across two chords", {512, 512}, 256, 512, "256+256 512+256"},
        {"past the song's end", {1024}, 512, 1024, "512+512"},
        {"whole chords", {512, 512}, 0, 1024, "0+512 512+512"},
        {"up to a chord's start", {512, 512, 512}, 0, 512, "0+512"},
        {"inside one chord", {1024}, 256, 256, "256+256"},
        {"from before the song", {1024}, -100, 300, "0+300"},
        {"of no length", {1024}, 0, 0, ""},
        {"past the end", {1024}, 1024, 256, ""},
    };
    for (const Case& c : cases) {
        Song song;
        BuildNamedSong(song, {{c.chords}});
        const std::string before = DescribeLines(song);
        song.CopyRange(c.from, c.length, nullptr);
        EXPECT_EQ(clipboardSpans(song), c.expected) << c.what;
        EXPECT_EQ(song.fragmentClipboardLength, c.length) << c.what;
        EXPECT_EQ(song.IsClipboardEmpty(), c.expected.empty()) << c.what;
        EXPECT_EQ(DescribeLines(song), before) << c.what << ": copying leaves the song as it was";
    }
    Song source;
    BuildNamedSong(source, {{{512, 512}}});
    Song target;
    source.CopyRange(256, 512, &target);
    EXPECT_TRUE(source.IsClipboardEmpty());
    EXPECT_EQ(clipboardSpans(target), "256+256 512+256");
    EXPECT_EQ(target.fragmentClipboard.First()->song, &target);
}

TEST(SongFragmentClipboard, PasteInsideAChordSplitsIt)
{
    Song song;
    BuildNamedSong(song, {{{512, 1024}}, {{1024}}});
    song.CopyRange(0, 512, nullptr);
    EXPECT_EQ(song.PasteFragments(768), 512);
    EXPECT_EQ(DescribeLines(song), "A0+512 B512+256 D768+512 C1280+768 || A2048+1024");
    TList<SongFragment*> marked;
    song.GetRootFragment()->CollectMarked(marked, 0, 3);
    ASSERT_EQ(marked.Count(), 1);
    EXPECT_STREQ(marked.First()->name.String(), "D");
    EXPECT_EQ(marked.First()->parent, song.GetRootFragment()->ChildAt(0)->ChildAt(0));
    EXPECT_EQ(song.PasteFragments(4000), 0) << "past the song's end";
    Song empty;
    EXPECT_EQ(empty.PasteFragments(0), 0) << "an empty clipboard";
}

TEST(SongFragmentClipboard, PasteOverwritePlacesOverTheChords)
{
    Song source;
    BuildNamedSong(source, {{{512, 512}}});
    ChordOf(source, 0, 0, 1)->chord.SetTriad(7, false);
    source.CopyRange(0, 1024, nullptr);
    Song song;
    BuildNamedSong(song, {{{1024, 1024}}});
    EXPECT_EQ(song.PasteFragmentsOverwrite(512, &source), 1024);
    EXPECT_EQ(DescribeLines(song), "A0+512 D512+512 C1024+512 B1536+512");
    SongFragment* pasted = song.FragmentAt(1024, -1);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->chord.GetRoot(), 7);
    EXPECT_TRUE(pasted->marked);
    EXPECT_EQ(pasted->song, &song);
    EXPECT_FALSE(song.FragmentAt(1536, -1)->marked);
}

TEST(SongFragmentClipboard, CopyMarkedChords)
{
    Song song;
    BuildNamedSong(song, {{{512, 512, 512}}});
    int32 start = -1, end = -1;
    song.CopyMarkedChords(&start, &end);
    EXPECT_TRUE(song.IsClipboardEmpty());
    EXPECT_EQ(start, -1);
    ChordOf(song, 0, 0, 1)->marked = true;
    ChordOf(song, 0, 0, 2)->marked = true;
    song.GetRootFragment()->marked = true;
    song.CopyMarkedChords(&start, &end);
    EXPECT_EQ(start, 512);
    EXPECT_EQ(end, 1536);
    EXPECT_EQ(clipboardSpans(song), "512+512 1024+512");
    EXPECT_EQ(song.fragmentClipboardLength, 1024);
}

TEST(SongFragmentRemoval, RemoveKeepsTheLastChordAndTakesEmptyParentsAlong)
{
    Song single;
    BuildNamedSong(single, {{{512}}});
    EXPECT_FALSE(ChordOf(single, 0, 0, 0)->Remove(false)) << "the song keeps one chord";
    EXPECT_EQ(DescribeLines(single), "A0+512");

    Song song;
    BuildNamedSong(song, {{{512}}, {{256, 128}, {64}}});
    SongFragment* firstLine = song.GetRootFragment()->ChildAt(0)->ChildAt(0);
    SongFragment* firstPart = firstLine->parent;
    EXPECT_TRUE(firstLine->Remove(false));
    EXPECT_EQ(DescribeLines(song), "A0+256 B256+128 | A384+64") << "the part's last line took the part";
    EXPECT_TRUE(song.retiredFragments.HasItem(firstLine));
    EXPECT_TRUE(song.retiredFragments.HasItem(firstPart));
    SongFragment* chord = ChordOf(song, 0, 0, 0);
    EXPECT_TRUE(chord->Remove(true));
    EXPECT_EQ(DescribeLines(song), "B0+128 | A128+64");
    EXPECT_TRUE(song.retiredFragments.HasItem(chord));
}

TEST(SongFragmentRemoval, DetachedFragmentsAreDeletedWithTheSong)
{
    Song song;
    BuildNamedSong(song, {{{512, 256}, {128}}});
    SongFragment* second = ChordOf(song, 0, 0, 1);
    TList<SongFragment*> detached;
    song.DetachFragment(second, detached, false);
    ASSERT_EQ(detached.Count(), 1);
    EXPECT_EQ(DescribeLines(song), "A0+512 | A512+128");
    SongFragment* lastChord = ChordOf(song, 0, 1, 0);
    song.DetachFragment(lastChord, detached, true);
    EXPECT_EQ(DescribeLines(song), "A0+512") << "the line left empty went too";
    detached.Add(second);
    detached.Add(ChordOf(song, 0, 0, 0));
    song.DeleteFragments(detached);
    EXPECT_TRUE(detached.IsEmpty());
    EXPECT_TRUE(song.retiredFragments.HasItem(second));
    EXPECT_TRUE(song.retiredFragments.HasItem(lastChord));
    EXPECT_FALSE(song.retiredFragments.HasItem(ChordOf(song, 0, 0, 0))) << "still in the tree";
    EXPECT_EQ(DescribeLines(song), "A0+512");
}

} // namespace
