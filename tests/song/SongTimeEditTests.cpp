// Song: the fragment clipboard, fragments taken out of the tree, and time inserted, deleted,
// cut and pasted on the chords and the tracks together, on small songs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/notes/MIDICCCurve.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/song/SongEditFixtures.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Each test builds a small song of named chords, edits it and compares the whole tree as text from
// DescribeLines: name, position, plus sign and length for a chord, "|" between lines and "||"
// between parts. The fragment clipboard is read back in the same position and length form, and a
// track's phrases as a list of start positions. Edits of time have to move chords and phrases
// together, so those tests check both after a step. Fragments that leave the tree are looked up in
// retiredFragments, where they stay allocated, so a test may keep using its pointers to them.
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
    // The expected spans keep the positions the chords had in the song and do not start again from
    // 0. A start before the song moves to 0 with the length kept: -100 and 300 give 0+300, not
    // 0+200.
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
        // The clipboard remembers the length asked for, not the length covered: "past the song's
        // end" stores 1024 although its one span is 512 long.
        EXPECT_EQ(song.fragmentClipboardLength, c.length) << c.what;
        EXPECT_EQ(song.IsClipboardEmpty(), c.expected.empty()) << c.what;
        EXPECT_EQ(DescribeLines(song), before) << c.what << ": copying leaves the song as it was";
    }
    Song source;
    BuildNamedSong(source, {{{512, 512}}});
    Song target;
    source.CopyRange(256, 512, &target);
    // Copying into another song fills only that song's clipboard, and the copied fragments name
    // the target as their song.
    EXPECT_TRUE(source.IsClipboardEmpty());
    EXPECT_EQ(clipboardSpans(target), "256+256 512+256");
    EXPECT_EQ(target.fragmentClipboard.First()->song, &target);
}

TEST(SongFragmentClipboard, PasteInsideAChordSplitsIt)
{
    Song song;
    BuildNamedSong(song, {{{512, 1024}}, {{1024}}});
    song.CopyRange(0, 512, nullptr);
    // Tick 768 lies 256 into B, which runs from 512 to 1536. B keeps 256, the pasted 512 becomes
    // D, and B's other 768 follow as C at 1280. The second part moves from 1536 to 2048.
    EXPECT_EQ(song.PasteFragments(768), 512);
    EXPECT_EQ(DescribeLines(song), "A0+512 B512+256 D768+512 C1280+768 || A2048+1024");
    // Pasting leaves the pasted chord marked, and the split halves of B are not.
    TList<SongFragment*> marked;
    song.GetRootFragment()->CollectMarked(marked, 0, 3);
    ASSERT_EQ(marked.Count(), 1);
    EXPECT_STREQ(marked.First()->name.String(), "D");
    EXPECT_EQ(marked.First()->parent, song.GetRootFragment()->ChildAt(0)->ChildAt(0));
    // The song is 3072 long after the first paste, so 4000 is outside it.
    EXPECT_EQ(song.PasteFragments(4000), 0) << "past the song's end";
    Song empty;
    EXPECT_EQ(empty.PasteFragments(0), 0) << "an empty clipboard";
}

TEST(SongFragmentClipboard, PasteOverwritePlacesOverTheChords)
{
    Song source;
    BuildNamedSong(source, {{{512, 512}}});
    // A root of 7 tells the second copied chord from the first once both are in the other song.
    ChordOf(source, 0, 0, 1)->chord.SetTriad(7, false);
    source.CopyRange(0, 1024, nullptr);
    Song song;
    BuildNamedSong(song, {{{1024, 1024}}});
    // Overwriting keeps the song at 2048: the pasted 1024 cover 512 to 1536, which leaves the
    // first half of A and the last half of B.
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
    // With nothing marked the outputs are left alone, so the -1 set above is still there.
    EXPECT_EQ(start, -1);
    ChordOf(song, 0, 0, 1)->marked = true;
    ChordOf(song, 0, 0, 2)->marked = true;
    // A mark on the root must not bring in the whole song; only the marked chords are copied.
    song.GetRootFragment()->marked = true;
    song.CopyMarkedChords(&start, &end);
    EXPECT_EQ(start, 512);
    EXPECT_EQ(end, 1536);
    EXPECT_EQ(clipboardSpans(song), "512+512 1024+512");
    // From the first marked start to the last marked end: 1536 - 512.
    EXPECT_EQ(song.fragmentClipboardLength, 1024);
}

TEST(SongFragmentRemoval, RemoveKeepsTheLastChordAndTakesEmptyParentsAlong)
{
    Song single;
    BuildNamedSong(single, {{{512}}});
    // Removing the chord, its line or its part would each leave the song without a chord, so all
    // three are refused and the tree stays as it was.
    EXPECT_FALSE(ChordOf(single, 0, 0, 0)->Remove(false)) << "the song keeps one chord";
    EXPECT_FALSE(single.GetRootFragment()->ChildAt(0)->ChildAt(0)->Remove(false)) << "and the line holding it";
    EXPECT_FALSE(single.GetRootFragment()->ChildAt(0)->Remove(true)) << "and the part";
    EXPECT_EQ(DescribeLines(single), "A0+512");

    Song song;
    BuildNamedSong(song, {{{512}}, {{256, 128}, {64}}});
    SongFragment* firstLine = song.GetRootFragment()->ChildAt(0)->ChildAt(0);
    // Read before the removal, while the line is still in the tree.
    SongFragment* firstPart = firstLine->parent;
    // The first part has no other line and goes too. The second part then starts at 0 instead of
    // 512, and its last chord at 384.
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
    // This is the only chord of its line.
    song.DetachFragment(lastChord, detached, true);
    EXPECT_EQ(DescribeLines(song), "A0+512") << "the line left empty went too";
    // The list now holds second twice and also a chord that is still in the tree. DeleteFragments
    // has to cope with the repeat, pass over the attached chord and still empty the list.
    detached.Add(second);
    detached.Add(ChordOf(song, 0, 0, 0));
    song.DeleteFragments(detached);
    EXPECT_TRUE(detached.IsEmpty());
    EXPECT_TRUE(song.retiredFragments.HasItem(second));
    EXPECT_TRUE(song.retiredFragments.HasItem(lastChord));
    EXPECT_FALSE(song.retiredFragments.HasItem(ChordOf(song, 0, 0, 0))) << "still in the tree";
    EXPECT_EQ(DescribeLines(song), "A0+512");
}

TEST(SongTimeRanges, DeletingEverythingLeavesTheLastChord)
{
    Song song;
    BuildNamedSong(song, {{{512, 512}, {512}}});
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 0, 256);
    PutPhrase(*track, 600, 256);
    PutPhrase(*track, 1100, 256);
    // The largest int32 reaches past the end of the song. Chords and tracks differ here: A stays
    // with its full 512, yet the phrase at 0 goes with the others.
    song.DeleteRange(0, 0x7FFFFFFF);
    EXPECT_EQ(DescribeLines(song), "A0+512") << "the song keeps one chord";
    EXPECT_EQ(track->CountPhrases(), 0) << "the tracks lose the whole range";

    Song middle;
    BuildNamedSong(middle, {{{1024, 1024}}});
    Track* phrases = AddPlainTrack(middle);
    PutPhrase(*phrases, 0, 256);
    PutPhrase(*phrases, 1536, 256);
    // The range 512 to 1536 takes the second half of A and the first half of B. What is left of B
    // shows up as C at 512, and the phrase at 1536 moves back by 1024 to 512.
    middle.DeleteRange(512, 1024);
    EXPECT_EQ(DescribeLines(middle), "A0+512 C512+512");
    EXPECT_EQ(PositionsOf(*phrases), (std::vector<int32>{0, 512}));
    // The song is now 1024 long, so 2000 lies outside it.
    middle.DeleteRange(2000, 100);
    middle.DeleteRange(0, -5);
    EXPECT_EQ(DescribeLines(middle), "A0+512 C512+512") << "outside the song or of no length";
}

TEST(SongTimeRanges, InsertTimeGrowsTheChordAndMovesLaterPhrases)
{
    Song song;
    BuildNamedSong(song, {{{1024, 1024}}});
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 0, 256);
    PutPhrase(*track, 512, 256);
    PutPhrase(*track, 1280, 256);
    // Lies after the insert position, so it has to move by the inserted 256, from 768 to 1024.
    song.envelope.params[0].curve.InsertPoint(768, 0.5f, 0.0f, 0, false);
    // Tick 512 is inside A, which grows from 1024 to 1280 instead of being split. A phrase
    // starting exactly there counts as later and moves to 768.
    song.InsertTime(512, 256);
    EXPECT_EQ(DescribeLines(song), "A0+1280 B1280+1024");
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 768, 1536}));
    const MIDICCCurve& envelope = song.envelope.params[0].curve;
    EXPECT_EQ(envelope.points[envelope.CountPoints() - 1].position, 1024) << "the song's envelope moves too";
    song.InsertTime(512, -256);
    song.InsertTime(512, 0);
    EXPECT_EQ(DescribeLines(song), "A0+1280 B1280+1024") << "no negative or empty amounts";
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 768, 1536}));
}

TEST(SongTimeRanges, CountInGrowsShrinksAndGoes)
{
    Song song;
    BuildNamedSong(song, {{{1024, 1024}}});
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 0, 256);
    PutPhrase(*track, 1024, 256);
    struct Step {
        // The steps run one after another on the same song, and each length is the new total, not
        // an addition. Going from 1024 to 512 therefore takes 512 out, a negative length changes
        // nothing, and 0 removes the count-in chord and puts the phrases back where they began.
        int32 length;
        std::string lines;
        std::vector<int32> phrases;
    } steps[] = {
        {1024, "Count In0+1024 A1024+1024 B2048+1024", {1024, 2048}},
        {512, "Count In0+512 A512+1024 B1536+1024", {512, 1536}},
        {-256, "Count In0+512 A512+1024 B1536+1024", {512, 1536}},
        {0, "A0+1024 B1024+1024", {0, 1024}},
    };
    for (const Step& step : steps) {
        song.SetCountIn(step.length, true);
        EXPECT_EQ(DescribeLines(song), step.lines) << step.length;
        EXPECT_EQ(PositionsOf(*track), step.phrases) << step.length;
    }
    EXPECT_EQ(song.countInLength, 0);
    // Only the stored length changes.
    song.SetCountIn(512, false);
    EXPECT_EQ(song.countInLength, 512);
    EXPECT_EQ(DescribeLines(song), "A0+1024 B1024+1024") << "without the structure nothing moves";
}

TEST(SongTimeRanges, CopyAndPasteChordsWithPhrases)
{
    Song song;
    BuildNamedSong(song, {{{512, 512}}});
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 256, 256);
    PutPhrase(*track, 512, 256);
    // The range ends before 512, so the phrase at 256 is copied and the one at 512 is not.
    song.Copy(0, 512);
    // The copied phrase keeps its offset and lands on 512 + 256 = 768, while the phrase that stood
    // at 512 makes room and moves to 1024.
    EXPECT_EQ(song.Paste(512), 512);
    EXPECT_EQ(DescribeLines(song), "A0+512 C512+512 B1024+512");
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{256, 768, 1024}));
    // Cuts exactly what was pasted, so chords and phrases return to their starting places.
    song.Cut(512, 512);
    EXPECT_EQ(DescribeLines(song), "A0+512 B512+512");
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{256, 512}));
}

TEST(SongTimeRanges, FragmentsInsertedAndDeletedWithTheirTime)
{
    Song song;
    BuildNamedSong(song, {{{1024}, {1024}}});
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 0, 256);
    PutPhrase(*track, 1600, 256);
    auto* line = new SongFragment;
    // Set by hand because InsertFragment goes by the depth: it takes parts and lines and refuses a
    // chord, as the end of the test shows.
    line->depth = SongFragment::kLineDepth;
    line->AddChild(NewChordFragment(512));
    ASSERT_TRUE(song.InsertFragment(line, 1024, false));
    EXPECT_EQ(DescribeLines(song), "A0+1024 | Line 2A1024+512 | A1536+1024");
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 1600})) << "an empty clipboard inserts nothing";

    // The new line pushed this chord to 1536 to 2560 while the phrase at 1600 stayed, so the
    // phrase now falls within the chord's time and is deleted with it.
    SongFragment* last = ChordOf(song, 0, 2, 0);
    song.DeleteFragmentAndTime(last);
    EXPECT_EQ(DescribeLines(song), "A0+1024 | Line 2A1024+512");
    EXPECT_TRUE(song.retiredFragments.HasItem(last));
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0}));
    EXPECT_EQ(track->clipboard.Count(), 1) << "the phrase went to the clipboard first";

    auto* end = new SongFragment;
    end->depth = SongFragment::kLineDepth;
    end->AddChild(NewChordFragment(256));
    // The song ends at 1536 by now, so the line starts there and not at 5000.
    ASSERT_TRUE(song.InsertFragment(end, 5000, false)) << "past the end: appended";
    EXPECT_EQ(DescribeLines(song), "A0+1024 | Line 2A1024+512 | Line 3A1536+256");
    // This one can live on the stack because the insert is refused and the song never takes it
    // into its tree.
    SongFragment chord;
    chord.depth = SongFragment::kChordDepth;
    EXPECT_FALSE(song.InsertFragment(&chord, 0, false)) << "only parts and lines";
}

} // namespace
