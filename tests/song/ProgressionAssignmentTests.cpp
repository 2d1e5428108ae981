// ChordProgression on a song: the beat plans of the fitted form, the kept form, spreading over
// children, shares over parts and lines, the pick functions and the failure box.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/RandomNumbers.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ProgressionPicks.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/song/SongEditFixtures.h"
#include "ui/platform/MessageBox.h"

namespace {

// Stands in for the message box while it lives. Show records the box and answers OK at once, so
// the code under test never waits for a user. boxes and icons grow together, so equal indexes
// belong to the same box.
class RecordingPresenter : public MessageBoxPresenter {
public:
    RecordingPresenter() { SetMessageBoxPresenter(this); }
    ~RecordingPresenter() override { SetMessageBoxPresenter(nullptr); }
    int32 Show(MessageBoxIcon icon, MessageBoxButtons, const char* title, const char* text, void*) override
    {
        boxes.push_back(std::string(title) + "|" + text);
        icons.push_back(icon);
        return kBoxOk;
    }
    std::vector<std::string> boxes;
    std::vector<MessageBoxIcon> icons;
};

// A progression of triads on the roots 0, 1, 2, ..., the harmony values given (0 when short).
void fillProgression(ChordProgression& progression, int32 count, const std::vector<float>& harmony = {})
{
    // The name is quoted in the text of the failure box, so a test below depends on it.
    progression.SetName("X");
    for (int32 i = 0; i < count; ++i) {
        BasicChord chord;
        // Roots wrap after 12, so chord 12 has root 0 again. A root identifies its chord only in
        // progressions of up to 12 chords.
        chord.SetTriad(i % 12, false);
        // -1 appends, which puts the chord at index i as long as the progression was empty at the
        // start. The harmony is then set on the stored chord, since the local one ends with this
        // pass.
        progression.InsertChord(&chord, -1);
        progression.GetChord(i)->harmony = size_t(i) < harmony.size() ? harmony[size_t(i)] : 0.0f;
    }
}

// The song's only line, in the signature, holding one chord of the length.
SongFragment* lineOfSong(Song& song, Signature signature, int32 length)
{
    // The braces nest as parts, lines and chord lengths. The returned line belongs to the song and
    // is valid no longer than the song is.
    BuildNamedSong(song, {{{length}}});
    song.GetRootFragment()->timeSignature = signature;
    return song.GetRootFragment()->ChildAt(0)->ChildAt(0);
}

// Beats of each child, in order, with the names checked to be "M<index>" rising and the
// children checked to tile from 0.
std::vector<int32> childBeats(SongFragment* fragment, int32 beatTicks, std::vector<int32>* indexes = nullptr)
{
    // The division drops a remainder, so a child that is not a whole number of beats is reported
    // first: 300 ticks at 256 would otherwise pass as 1 beat. indexes is appended to, not cleared,
    // so pass an empty vector.
    std::vector<int32> beats;
    for (int32 i = 0; i < fragment->CountChildren(); ++i) {
        const SongFragment* child = fragment->ChildAt(i);
        EXPECT_EQ(child->length % beatTicks, 0);
        beats.push_back(child->length / beatTicks);
        EXPECT_EQ(child->name.String()[0], 'M');
        if (indexes != nullptr)
            indexes->push_back(std::atoi(child->name.String() + 1));
    }
    return beats;
}

TEST(ProgressionAssignment, BeatPlans)
{
    // No random state is set in this test, so each plan must hold whatever is drawn; a new row
    // with equal values needs a result that ties cannot change. For 6 beats over the values 1, 5,
    // 2, 6, each chord ends with one beat and the two left go to 6 and 5, giving 1, 2, 1, 2. In
    // 3/4 the extra beats come as a bar: 12 beats give 3, 6, 3.
    struct Case {
        const char* what;
        Signature signature;
        int32 beats;
        int32 chords;
        std::vector<float> harmony;
        std::vector<int32> expected;
    } cases[] = {
        {"4/4, 16 beats, 4 chords", {4, 4}, 16, 4, {}, {4, 4, 4, 4}},
        {"4/4, 6 beats: the two highest get more", {4, 4}, 6, 4, {1, 5, 2, 6}, {1, 2, 1, 2}},
        {"4/4, 12 beats, 5 chords", {4, 4}, 12, 5, {0, 0, 9, 0, 0}, {2, 2, 4, 2, 2}},
        {"4/4, 7 beats, 2 chords", {4, 4}, 7, 2, {}, {4, 3}},
        {"3/4, 12 beats, 3 chords", {3, 4}, 12, 3, {0, 7, 0}, {3, 6, 3}},
        {"3/4, 7 beats, 3 chords", {3, 4}, 7, 3, {}, {3, 3, 1}},
        {"more chords than beats", {4, 4}, 3, 5, {}, {1, 1, 1}},
        {"6/8, 12 eighths, 2 chords", {6, 8}, 12, 2, {}, {6, 6}},
    };
    for (const Case& c : cases) {
        Song song;
        // A beat is the note of the signature's denominator, so the 6/8 row counts eighths and not
        // quarters.
        const int32 beatTicks = c.signature.GetDenominatorTicks();
        SongFragment* line = lineOfSong(song, c.signature, c.beats * beatTicks);
        ChordProgression progression;
        fillProgression(progression, c.chords, c.harmony);
        // The fitted form, chosen by the last argument, returns beats and not ticks.
        EXPECT_EQ(progression.AssignToSong(line, c.beats * beatTicks, 1, 8, true), c.beats) << c.what;
        std::vector<int32> indexes;
        EXPECT_EQ(childBeats(line, beatTicks, &indexes), c.expected) << c.what;
        for (size_t i = 0; i < indexes.size(); ++i) {
            EXPECT_EQ(indexes[i], int32(i)) << c.what;
            // This works because fillProgression gives chord i the root i, and no row has more
            // than 12 chords.
            EXPECT_EQ(line->ChildAt(int32(i))->chord.GetRoot(), int32(i)) << c.what << ": the chord's own root";
        }
    }
}

TEST(ProgressionAssignment, OneChordAndLessThanABeat)
{
    Song song;
    SongFragment* line = lineOfSong(song, {4, 4}, 1536);
    ChordProgression one;
    fillProgression(one, 1);
    // A length of 0 stands for the line's own 1536 ticks, and 1536 / 256 = 6 beats.
    EXPECT_EQ(one.AssignToSong(line, 0, 1, 8, true), 6) << "the fragment's own length";
    ASSERT_EQ(line->CountChildren(), 1);
    EXPECT_STREQ(line->ChildAt(0)->name.String(), "M0");
    EXPECT_EQ(line->ChildAt(0)->length, 1536);

    ChordProgression two;
    fillProgression(two, 2);
    // Taken before the next call, which removes this child from the line. The song keeps it in
    // retiredFragments, so the address can still be looked up there.
    SongFragment* old = line->ChildAt(0);
    // 100 ticks are less than one beat of 256, so there are 0 beats to share out. The old children
    // go all the same: a result of 0 does not mean the line is unchanged.
    EXPECT_EQ(two.AssignToSong(line, 100, 1, 8, true), 0);
    EXPECT_EQ(line->CountChildren(), 0) << "children deleted, none placed";
    EXPECT_TRUE(song.retiredFragments.HasItem(old));
    ChordProgression empty;
    // The result counts the beats of the length, 1024 / 256 = 4, and not the chords placed, so it
    // is above 0 even for an empty progression.
    EXPECT_EQ(empty.AssignToSong(line, 1024, 1, 8, true), 4) << "nothing to place";
}

TEST(ProgressionAssignment, RandomStatesOfTheReduction)
{
    // 4/4, 10 beats, 3 equal chords: all start at 4 and one pair gives 4 back. A state that
    // picks chord 0 first and then draws at least one half gives 2, 2 and the rest 6.
    bool found = false;
    // Searches for a state with the wanted first two draws instead of fixing one seed. The loop
    // ends with the first match, and the check after it fails if none turned up.
    for (uint64 seed = 1; seed < 500 && !found; ++seed) {
        rnd_context state{seed * 0x9E3779B97F4A7C15ULL, (seed + 77) * 0xBF58476D1CE4E5B9ULL};
        SetGlobalRandomState(&state);
        const float first = PickFraction();
        const float second = PickFraction();
        // first x 3, cut to an integer, is the chord picked: 0.2 gives 0 and is kept, 0.4 gives 1
        // and is skipped. The second draw must be at least 0.5.
        if (int32(first * 3.0f) != 0 || second < 0.5f)
            continue;
        found = true;
        Song song;
        SongFragment* line = lineOfSong(song, {4, 4}, 2560);
        ChordProgression progression;
        fillProgression(progression, 3);
        // Sets the same state again so that the assignment sees the two draws just tested. This
        // relies on the draws leaving the local state untouched, and it comes after the song is
        // built so that nothing in between can use up a draw.
        SetGlobalRandomState(&state);
        progression.AssignToSong(line, 2560, 1, 8, true);
        EXPECT_EQ(childBeats(line, 256), (std::vector<int32>{2, 2, 6}));
    }
    EXPECT_TRUE(found);

    // Equal values: each chord of the 6-beat case gets its extra beat under some state.
    std::set<int32> favoured;
    // Six beats over four equal chords leave two chords with 2 beats. Across the states, the set
    // gathers the indexes that were favoured at least once.
    for (uint64 seed = 1; seed < 200; ++seed) {
        rnd_context state{seed * 0x9E3779B97F4A7C15ULL, (seed + 77) * 0xBF58476D1CE4E5B9ULL};
        Song song;
        SongFragment* line = lineOfSong(song, {4, 4}, 1536);
        ChordProgression progression;
        fillProgression(progression, 4);
        SetGlobalRandomState(&state);
        progression.AssignToSong(line, 1536, 1, 8, true);
        const std::vector<int32> beats = childBeats(line, 256);
        // Guards the indexing below, where exactly four children are expected.
        ASSERT_EQ(beats.size(), 4u);
        for (int32 i = 0; i < 4; ++i) {
            if (beats[size_t(i)] == 2)
                favoured.insert(i);
        }
    }
    EXPECT_EQ(favoured.size(), 4u) << "every chord gets chosen under some state";
}

TEST(ProgressionAssignment, KeptLengthsGoToTheChordLine)
{
    Song song;
    BuildNamedSong(song, {{{1024, 1024}}});
    SongFragment* line = song.GetRootFragment()->ChildAt(0)->ChildAt(0);
    SongFragment* second = line->ChildAt(1);
    ChordProgression progression;
    BasicChord chord;
    chord.SetTriad(7, false);
    progression.AddChord(&chord, 0, 256);
    // The same chord object is changed and added again, so the progression must have copied its
    // earlier value.
    chord.SetTriad(9, true);
    progression.AddChord(&chord, 0, 512);
    // The kept form returns ticks: 256 + 512 = 768. The progression is not stretched to the 2048
    // asked for.
    EXPECT_EQ(progression.AssignToSong(line, 2048, 1, 8, false), 768);
    // The new chords cover the start of the line, so the first old chord, once 0 to 1024, is cut
    // to its last 256 ticks at 768. The second is not touched.
    EXPECT_EQ(DescribeLines(song), "C0+256 D256+512 A768+256 B1024+1024");
    EXPECT_EQ(line->ChildAt(3), second) << "the fragment's children stay";
}

TEST(ProgressionAssignment, SpreadingOverChildren)
{
    // The share of children need not be even: two chords over four equal children come out as 3 +
    // 1. With fewer children than chords, the last chord is left out.
    struct Case {
        const char* what;
        std::vector<int32> children;
        int32 chords;
        std::vector<int32> roots;
    } cases[] = {
        {"two chords over four equal children", {1024, 1024, 1024, 1024}, 2, {0, 0, 0, 1}},
        {"fewer children than chords", {1024, 1024}, 3, {0, 1}},
        {"the chord with more beats takes the next child", {4096, 512, 512}, 2, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Song song;
        BuildNamedSong(song, {{c.children}});
        SongFragment* line = song.GetRootFragment()->ChildAt(0)->ChildAt(0);
        ChordProgression progression;
        fillProgression(progression, c.chords);
        // A length of -1 keeps the line's children and gives them chords, where the other lengths
        // used in these tests replace them. Comparing whole vectors also checks that the number of
        // children has not changed.
        progression.AssignToSong(line, -1, 1, 8, true);
        std::vector<int32> roots;
        for (int32 i = 0; i < line->CountChildren(); ++i)
            roots.push_back(line->ChildAt(i)->chord.GetRoot());
        EXPECT_EQ(roots, c.roots) << c.what;
    }
}

TEST(ProgressionAssignment, SharesOverPartsAndLines)
{
    Song song;
    BuildNamedSong(song, {{{1024}, {1024}}, {{1024}, {1024}, {1024}}});
    SongFragment* root = song.GetRootFragment();
    ChordProgression four;
    fillProgression(four, 4);
    four.AssignToSongParts(root->ChildAt(0), 1024, false, 1, 8, true);
    for (int32 l = 0; l < 2; ++l) {
        SongFragment* line = root->ChildAt(0)->ChildAt(l);
        ASSERT_EQ(line->CountChildren(), 2);
        EXPECT_EQ(line->ChildAt(0)->chord.GetRoot(), 2 * l);
        EXPECT_EQ(line->ChildAt(1)->chord.GetRoot(), 2 * l + 1);
        EXPECT_EQ(childBeats(line, 256), (std::vector<int32>{2, 2}));
    }

    // Two chords cannot fill three lines without a repeat. Which one is used twice is left open,
    // so both results are accepted, but the order must stay rising.
    ChordProgression two;
    fillProgression(two, 2);
    two.AssignToSongParts(root->ChildAt(1), 1024, false, 1, 8, true);
    std::vector<int32> roots;
    for (int32 l = 0; l < 3; ++l) {
        SongFragment* line = root->ChildAt(1)->ChildAt(l);
        ASSERT_EQ(line->CountChildren(), 1);
        roots.push_back(line->ChildAt(0)->chord.GetRoot());
    }
    EXPECT_TRUE(roots == (std::vector<int32>{0, 0, 1}) || roots == (std::vector<int32>{0, 1, 1}))
        << "one chord shared by two lines";

    // The lines still hold the one or two chords from the steps above. A count of exactly 3 shows
    // that those were replaced and not added to.
    ChordProgression three;
    fillProgression(three, 3);
    three.AssignToEveryLine(root, 1024, 1, 8, true);
    for (int32 p = 0; p < root->CountChildren(); ++p) {
        for (int32 l = 0; l < root->ChildAt(p)->CountChildren(); ++l)
            EXPECT_EQ(root->ChildAt(p)->ChildAt(l)->CountChildren(), 3) << "the whole progression on every line";
    }
}

TEST(ProgressionAssignment, MoreChordsOrChildrenThanTheOldTables)
{
    // Both directions are run: more chords than places, and more places than chords.
    for (const auto& [chords, lines] : std::vector<std::pair<int32, int32>>{{200, 150}, {150, 200}}) {
        Song song;
        BuildNamedSong(song, {{std::vector<int32>(size_t(lines), 1024)}});
        SongFragment* line = song.GetRootFragment()->ChildAt(0)->ChildAt(0);
        ChordProgression progression;
        fillProgression(progression, chords);
        progression.AssignToSong(line, -1, 1, 8, true);
        std::set<int32> used;
        for (int32 i = 0; i < line->CountChildren(); ++i)
            used.insert(line->ChildAt(i)->chord.GetRoot());
        // The roots wrap at 12, so 12 is the most that can differ, and finding that many shows
        // that the spread does not stick to a few chords.
        EXPECT_EQ(used.size(), size_t(std::min(chords, 12))) << chords << " over " << lines;

        Song parts;
        // Here each length sits on a line of its own, so the chords are shared over lines; above,
        // one line held all the children.
        std::vector<std::vector<int32>> shape(size_t(lines), std::vector<int32>{1024});
        BuildNamedSong(parts, {shape});
        SongFragment* part = parts.GetRootFragment()->ChildAt(0);
        progression.AssignToSongParts(part, 1024, false, 1, 8, true);
        for (int32 l = 0; l < part->CountChildren(); ++l) {
            const std::vector<int32> beats = childBeats(part->ChildAt(l), 256);
            int32 sum = 0;
            for (int32 b : beats)
                sum += b;
            // Whether a line receives one chord or several, its 1024 ticks must be filled with
            // exactly 4 beats.
            EXPECT_EQ(sum, 4) << chords << " over " << lines << ", line " << l;
        }
    }
}

TEST(ProgressionAssignment, AFailedReductionShowsOneBoxAndStaysInside)
{
    // Has to be in place before the assignment, since the box is shown during that call.
    RecordingPresenter presenter;
    Song song;
    // 1024 ticks are 4 beats, less than one bar of 5/4, and three chords have to share them.
    SongFragment* line = lineOfSong(song, {5, 4}, 1024);
    ChordProgression progression;
    fillProgression(progression, 3);
    progression.AssignToSong(line, 1024, 1, 10, true);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0],
        "Progression Error|Progression 'X' could not be assigned!\nSignature:5  Chords:3  Beats:4  LFI:1024  "
        "Remained:5");
    EXPECT_EQ(presenter.icons[0], MessageBoxIcon::Warning);
    int32 sum = 0;
    for (int32 b : childBeats(line, 256))
        sum += b;
    // The failure is reported but not fatal: children are still placed, and together they cover
    // the 4 beats of the line and no more.
    EXPECT_EQ(sum, 4) << "the chords end within the fragment";
}

TEST(ProgressionPicks, MarksAndLimits)
{
    // A tie may go to either 5. The pick overwrites its value with -1000, which keeps it from
    // being chosen again, so the next call must find the other one: the indexes 1 and 2 add up to
    // 3.
    float values[] = {2, 5, 5};
    const int32 first = PickHighestWeight(values, 3);
    EXPECT_TRUE(first == 1 || first == 2);
    EXPECT_EQ(values[first], -1000.0f);
    EXPECT_EQ(PickHighestWeight(values, 3), 3 - first);
    EXPECT_EQ(PickHighestWeight(values, 3), 0);
    // 0 is also a valid index, so the result alone cannot tell a pick of the first value from a
    // list with nothing left.
    EXPECT_EQ(PickHighestWeight(values, 3), 0) << "nothing left: 0 without a mark";
    EXPECT_EQ(values[0], -1000.0f);
    EXPECT_EQ(PickHighestWeight(values, 0), 0);

    // The function pointer lets four pick functions share one table. The limit of 100 or -100
    // itself counts for PickHighestWeight and PickLowestWeight, but not for the two PickFirst
    // functions, which return -1 instead.
    struct Case {
        const char* what;
        std::vector<float> values;
        int32 (*pick)(float*, int32);
        int32 expected;
        float mark;
    } cases[] = {
        {"-100 is a candidate for the highest", {-200, -100}, PickHighestWeight, 1, -1000},
        {"100 is a candidate for the lowest", {200, 100}, PickLowestWeight, 1, 1000},
        {"the first highest above -100", {3, 7, 7}, PickFirstHighest, 1, -1000},
        {"-100 is not above -100", {-100, -150}, PickFirstHighest, -1, 0},
        {"the first lowest below 100", {9, 2, 2}, PickFirstLowest, 1, 1000},
        {"100 is not below 100", {100, 120}, PickFirstLowest, -1, 0},
    };
    // Taken by reference and not const, since the pick writes its mark into the row's values. Rows
    // that expect -1 have no mark to check.
    for (Case& c : cases) {
        EXPECT_EQ(c.pick(c.values.data(), int32(c.values.size())), c.expected) << c.what;
        if (c.expected >= 0) {
            EXPECT_EQ(c.values[size_t(c.expected)], c.mark) << c.what;
        }
    }

    // With weights of 0 the scores are fixed. The two offsets repeat over five items, so 0, 2 and
    // 4 score 5 while 1 and 3 score 1. Equal scores keep index order, and the sixth place, with no
    // item left, gets -1.
    const float offsets[] = {5, 1};
    const float weights[] = {0, 0};
    int32 out[6];
    PickIndicesByRandomScore(out, 6, 5, 2, offsets, weights, false, false);
    EXPECT_EQ(std::vector<int32>(out, out + 6), (std::vector<int32>{0, 2, 4, 1, 3, -1}));
    // The scores are 1, 9, 1, 9, so by score alone 1 and 3 would be taken. forceFirst puts 0 in
    // front, which leaves room for 1.
    const float rising[] = {1, 9};
    PickIndicesByRandomScore(out, 2, 4, 2, rising, weights, true, false);
    EXPECT_EQ(std::vector<int32>(out, out + 2), (std::vector<int32>{0, 1})) << "forceFirst";
    // Three picks by score are 1, 3 and then 0; sorting puts them in index order.
    PickIndicesByRandomScore(out, 3, 4, 2, rising, weights, false, true);
    EXPECT_EQ(std::vector<int32>(out, out + 3), (std::vector<int32>{0, 1, 3})) << "sorted";
    // A score of -100 is not above the limit, so no item is picked and each place asked for is
    // filled with -1.
    const float none[] = {-100};
    PickIndicesByRandomScore(out, 2, 3, 1, none, weights, false, false);
    EXPECT_EQ(std::vector<int32>(out, out + 2), (std::vector<int32>{-1, -1}));
    // CompareInts takes addresses, as a qsort comparison does, and just the sign of its result is
    // relied on.
    const int32 a = 3, b = 7;
    EXPECT_LT(CompareInts(&a, &b), 0);
    EXPECT_GT(CompareInts(&b, &a), 0);
    EXPECT_EQ(CompareInts(&a, &a), 0);
}

} // namespace
