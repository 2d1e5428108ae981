// Song: placing chord fragments into the lines, cutting and removing the chords they cover.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "music/chords/Scale.h"
#include "music/progressions/ChordProgression.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/song/SongEditFixtures.h"

namespace {

// One placement and the lines expected after it. The shape nests parts, lines and chord lengths,
// so {{{1024}, {512}}} is one part with two lines.
struct PlaceCase {
    const char* what;
    SongShape shape;
    int32 tick;
    int32 length;
    // Each chord reads as letter, start tick, plus sign and length. A single bar separates lines
    // and a double bar separates parts.
    std::string expected;
};

TEST(SongPlaceFragment, CutsAndReplacesTheChordsItCovers)
{
    // A chord cut in its middle leaves a rest on both sides: 1024 ticks with 256 placed at 256
    // become 0+256, 256+256 and 512+512. What runs over a line's end goes on as a further chord in
    // the next line, also across parts, and is dropped after the last line. The new chord is named
    // while the covered ones still hold their letters, so replacing A and B gives C.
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
        // With -1 the lookup goes down to the deepest fragment at the tick, which is a chord here.
        SongFragment* placed = song.FragmentAt(c.tick, -1);
        ASSERT_NE(placed, nullptr) << c.what;
        // Root 7 was given to the new fragment, so this tells it from a remainder of an old chord
        // that happens to start at the tick.
        EXPECT_EQ(placed->chord.GetRoot(), 7) << c.what;
        EXPECT_EQ(placed->depth, SongFragment::kChordDepth) << c.what;
        EXPECT_EQ(placed->song, &song) << c.what;
    }
}

TEST(SongPlaceFragment, ReplacedChordsAreRetiredNotFreed)
{
    Song song;
    BuildNamedSong(song, {{{1024, 1024}}});
    // Both pointers are taken before the edit, because afterwards the tree no longer leads to
    // these chords.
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
    // The length has to be set before the layout step below, which works out the span of the line
    // from it.
    emptyLine->length = 512;
    // Laid out but not pruned: the line spans 1024..1536 without a child list.
    song.MarkLayoutChanged(true);
    // Checks the starting state: with no chord beneath it, the line itself is the deepest fragment
    // at 1100.
    ASSERT_EQ(song.FragmentAt(1100, -1), emptyLine);
    ASSERT_TRUE(song.PlaceFragment(1024, NewChordFragment(512)));
    EXPECT_EQ(DescribeLines(song), "A0+1024 | A1024+512");
}

// The song takes over the fragment on failure as well as on success, so a caller must not delete
// or use it after a false result.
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
        // A refusal leaves the tree as it was, with no chord cut in advance.
        EXPECT_EQ(DescribeLines(song), "A0+1024") << c.what;
    }
    Song empty;
    EXPECT_FALSE(empty.PlaceFragment(0, NewChordFragment(256))) << "a song without parts";
}

// Chords owned by the test, handed to the song as a list.
struct ChordList {
    // Held through pointers, so the addresses stored in the list stay valid when this vector
    // grows.
    std::vector<std::unique_ptr<BasicChord>> owned;
    // Borrowed pointers that are good as long as this object lives. Tests may also add null or a
    // chord of their own here directly, without an entry in the owning vector.
    TList<BasicChord*> list;

    BasicChord* Add(int32 root, bool minor, int32 length)
    {
        owned.push_back(std::make_unique<BasicChord>());
        BasicChord* chord = owned.back().get();
        chord->SetTriad(root, minor);
        chord->length = length;
        list.Add(chord);
        return chord;
    }
};

TEST(SongInsertChords, FromATick)
{
    struct Case {
        const char* what;
        int32 tick;
        std::vector<int32> lengths;
        // The tick after the last chord placed, or 0 when none was. It counts from the tick asked
        // for and not from the grid: 100 is placed at 96, yet the result is 100 + 1024 = 1124.
        int32 result;
        std::string expected;
    } cases[] = {
        {"a chord without length", 0, {0}, 1024, "C0+1024 B1024+1024"},
        {"off the grid at 100", 100, {0}, 1124, "A0+96 D96+1024 B1120+928"},
        {"two chords from a bar", 1024, {512, 512}, 2048, "A0+1024 C1024+512 D1536+512"},
        {"running past the song's end", 1024, {1024, 1024}, 2048, "A0+1024 C1024+1024"},
        {"a negative tick counts from 0", -300, {512}, 512, "C0+512 A512+512 B1024+1024"},
        {"past the song's end", 2048, {512}, 0, "A0+1024 B1024+1024"},
        {"an empty list", 0, {}, 0, "A0+1024 B1024+1024"},
    };
    for (const Case& c : cases) {
        Song song;
        BuildNamedSong(song, {{{1024, 1024}}});
        ChordList chords;
        // A length of 0 is replaced by a whole bar of 1024 ticks, as the first two cases show.
        for (int32 length : c.lengths)
            chords.Add(9, true, length);
        EXPECT_EQ(song.InsertChords(c.tick, chords.list, 90.0f, nullptr), c.result) << c.what;
        EXPECT_EQ(DescribeLines(song), c.expected) << c.what;
    }
}

TEST(SongInsertChords, TempoScaleAndProgression)
{
    Song song;
    BuildNamedSong(song, {{{1024, 1024}}});
    ChordProgression progression;
    BasicChord chord;
    chord.SetTriad(5, false);
    progression.AddChord(&chord, 0, 512);
    chord.SetTriad(7, false);
    progression.AddChord(&chord, 512, 1024);
    Scale dorian;
    dorian.SetMajorOrMinor(2, true);
    // The chords are laid end to end from 512: the first fills 512 to 1024, the second 1024 to
    // 2048, which is the result. The old first chord is cut to 512 ticks and the old second one is
    // covered completely.
    EXPECT_EQ(song.InsertProgression(512, &progression, 140.0f, &dorian), 2048);
    EXPECT_EQ(DescribeLines(song), "A0+512 D512+512 C1024+1024") << "a retired chord's letter is free again";
    SongFragment* placed = song.FragmentAt(1024, -1);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->chord.GetRoot(), 7);
    EXPECT_EQ(placed->tempo, 140.0f);
    EXPECT_TRUE(placed->scale.Equals(&dorian));
    EXPECT_FALSE(placed->marked);
    // No update is called here, so the insertion itself has to bring the tempo map up to date.
    EXPECT_EQ(song.GetTempoAt(1024), 140.0f) << "the tempo map follows";
}

TEST(SongInsertChords, ChordDegreeMode)
{
    Song song;
    SongFragment* line = song.AppendPart(2048, nullptr);
    ASSERT_NE(line, nullptr);
    // Set before the insertion, since the mode decides in which form the chords are stored.
    song.GetRootFragment()->chordDegreeMode = 1;
    ChordList chords;
    chords.Add(7, false, 1024);  // G major: inside C major
    chords.Add(2, false, 1024);  // D major: its F sharp is not
    ASSERT_EQ(song.InsertChords(0, chords.list, -1.0f, nullptr), 2048);
    SongFragment* first = song.FragmentAt(0, -1);
    SongFragment* second = song.FragmentAt(1024, -1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->chord.scaleRelative);
    // Degrees count from 0 in the scale: G is the fifth note of C major and so gets 4, and D gets
    // 1.
    EXPECT_EQ(first->chord.root, 4) << "the fifth degree";
    EXPECT_EQ(first->chord.scaleFitFlags, 0u);
    EXPECT_TRUE(second->chord.scaleRelative);
    EXPECT_EQ(second->chord.root, 1);
    EXPECT_EQ(second->chord.scaleFitFlags, uint32(BasicChord::kNoteOutsideScale));

    // Kept absolute, a degree chord is resolved through the scale in force.
    Song absolute;
    absolute.AppendPart(1024, nullptr);
    absolute.GetRootFragment()->chordDegreeMode = 0;
    // A copy with its degree form intact, root 1 and relative to the scale. It lives on the stack,
    // so it goes into the borrowed list and not among the owned chords.
    BasicChord degree = second->chord;
    ChordList resolved;
    resolved.list.Add(&degree);
    ASSERT_EQ(absolute.InsertChords(0, resolved.list, -1.0f, nullptr), 1024);
    const SongFragment* placed = absolute.FragmentAt(0, -1);
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->chord.scaleRelative);
    // Degree 1 of C major is D, two semitones above the root.
    EXPECT_EQ(placed->chord.GetRoot(), 2);
}

TEST(SongAssignChordsToLeaves, LeavesKeepTheirTiming)
{
    Song song;
    BuildNamedSong(song, {{{512, 512}, {1024}}});
    ChordList chords;
    // This length of 4096 and the lengths of 1 below are there to be ignored, because the leaves
    // keep the lengths they have.
    chords.Add(2, true, 4096);
    chords.list.Add(nullptr);
    chords.Add(7, false, 1);
    chords.Add(9, false, 1);
    // Tick 256 lies inside the first leaf, and the walk starts with that whole leaf. Three leaves
    // use up the first three entries, the fourth finds no leaf, and the result is the end of the
    // last leaf.
    EXPECT_EQ(song.AssignChordsToLeaves(256, chords.list), 2048) << "the list outlasts the leaves";
    EXPECT_EQ(DescribeLines(song), "A0+512 B512+512 | A1024+1024");
    SongFragment* first = ChordOf(song, 0, 0, 0);
    EXPECT_EQ(first->chord.GetRoot(), 2);
    EXPECT_EQ(first->chord.length, 512);
    EXPECT_EQ(first->chord.position, 0);
    EXPECT_FALSE(ChordOf(song, 0, 0, 1)->chord.IsSet()) << "a null entry skips its leaf";
    EXPECT_EQ(ChordOf(song, 0, 1, 0)->chord.GetRoot(), 7);
    // No leaf lies at or after the song's end, so nothing is assigned and the result is 0.
    EXPECT_EQ(song.AssignChordsToLeaves(2048, chords.list), 0);
    ChordList one;
    one.Add(4, true, 0);
    // The walk stops when the list runs out, and the result is the end of the first leaf, 512.
    EXPECT_EQ(song.AssignChordsToLeaves(0, one.list), 512);
}

TEST(SongAppendChordFragments, UpToTheMaximum)
{
    struct Case {
        // The most ticks the appended chords may fill together, with 0 for no limit. For 768 the
        // first chord takes 512, the next is cut from 512 to 256 and the last is left out.
        int32 maximum;
        std::string expected;
    } cases[] = {
        {0, "A0+256 | Line 2A256+512 Line 2B768+512 Line 2C1280+1024"},
        {768, "A0+256 | Line 2A256+512 Line 2B768+256"},
        {1024, "A0+256 | Line 2A256+512 Line 2B768+512"},
    };
    for (const Case& c : cases) {
        Song song;
        BuildNamedSong(song, {{{256}}});
        auto* line = new SongFragment;
        song.GetRootFragment()->ChildAt(0)->AddChild(line);
        ChordList chords;
        chords.Add(0, false, 512);
        // A chord of no length adds no fragment here, so the unlimited case yields three fragments
        // from four entries.
        chords.Add(0, true, 0);
        chords.Add(5, false, 512);
        chords.Add(7, false, 1024);
        // The result is the number of entries in the list, whether they were added, cut or left
        // out.
        EXPECT_EQ(song.AppendChordFragments(line, chords.list, c.maximum), 4) << c.maximum;
        EXPECT_EQ(DescribeLines(song), c.expected) << c.maximum;
    }
}

} // namespace
