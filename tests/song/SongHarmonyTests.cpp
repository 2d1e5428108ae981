// Song: chords and scales over time: scale runs and change markers, the chords of a range,
// fitting, snapping and transposing chords, voice leading, and the chord, scale and
// neighbours at a tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "music/chords/Scale.h"
#include "music/progressions/ChordProgression.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/song/SongTrees.h"

namespace {

// Semitone distances of the seven major scale degrees above the root. The Auto scales below are
// built from them with a count of 7.
const int16 kMajorIntervals[] = {0, 2, 4, 5, 7, 9, 11};

// The false argument selects major, so majorOn(0) is the scale that the last test sees printed as
// "C Major". Roots are pitch classes, with 0 for C.
Scale majorOn(int32 root)
{
    Scale scale;
    scale.SetMajorOrMinor(root, false);
    return scale;
}

// The triad is major unless the caller asks for minor, whether or not it fits the scale in force:
// triad(2) is D major, whose F sharp lies outside C major.
BasicChord triad(int32 root, bool minor = false)
{
    BasicChord chord;
    chord.SetTriad(root, minor);
    return chord;
}

// One part of one line with a chord per root, each 512 ticks, in C major.
void chordLine(Song& song, const std::vector<int32>& roots)
{
    // The nested lists are parts, then lines, then chord lengths. The roots {0, 5} give one line
    // of two 512-tick chords, at ticks 0 and 512.
    BuildSong(song, {{std::vector<int32>(roots.size(), 512)}});
    // Scale and chord are set on the root fragment only. The leaves get chords of their own below
    // but take the scale from here, which the snapping test relies on.
    song.GetRootFragment()->scale = majorOn(0);
    song.GetRootFragment()->chord = triad(0);
    for (size_t i = 0; i < roots.size(); ++i)
        ChordOf(song, 0, 0, int(i))->chord = triad(roots[i]);
    song.UpdateTree();
}

// Writes each chord as root@position+length, so a whole progression compares as a list of strings:
// "5@512+256" is an F at tick 512 that lasts 256 ticks.
std::vector<std::string> spansOf(const ChordProgression& progression)
{
    std::vector<std::string> spans;
    for (int32 i = 0; i < progression.CountChords(); ++i) {
        const BasicChord* chord = progression.GetChord(i);
        spans.push_back(std::to_string(chord->root) + "@" + std::to_string(chord->position) + "+"
            + std::to_string(chord->length));
    }
    return spans;
}

// Runs and markers go by the value of a scale, not by the fragment that holds it. Both lines get
// their own equal C major, and still there is one run of 1024 ticks with its only marker on the
// first chord.
TEST(SongHarmony, OneScaleSetTwiceIsOneRunAndOneChange)
{
    Song song;
    BuildSong(song, {{{256, 256}, {256, 256}}});
    SongFragment* part = song.GetRootFragment()->ChildAt(0);
    part->ChildAt(0)->scale = majorOn(0);
    part->ChildAt(1)->scale = majorOn(0);
    song.UpdateTree();
    song.ComputeChangeMarkers();
    const std::vector<SongFragment*> chords = LeavesOf(song);
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_TRUE(chords[0]->scaleChanged);
    // The source is the fragment on which the scale was set, here the line, while the marker
    // itself sits on the line's first chord. A chord without a marker has no source.
    EXPECT_EQ(chords[0]->scaleSource, part->ChildAt(0));
    for (size_t i = 1; i < chords.size(); ++i) {
        EXPECT_FALSE(chords[i]->scaleChanged) << i;
        EXPECT_EQ(chords[i]->scaleSource, nullptr) << i;
    }
    song.RebuildScaleList();
    ASSERT_EQ(song.scaleList.Count(), 1);
    EXPECT_EQ(song.scaleList.First()->position, 0);
    EXPECT_EQ(song.scaleList.First()->length, 1024);

    // Another scale on the second line: a second run and a change at its first chord.
    part->ChildAt(1)->scale = majorOn(2);
    // The scale was assigned directly to the field, so the tree is marked changed before the
    // update, and the markers and the scale list are then computed again from the updated tree.
    song.MarkTreeChanged();
    song.UpdateTree();
    song.ComputeChangeMarkers();
    EXPECT_TRUE(chords[2]->scaleChanged);
    EXPECT_EQ(chords[2]->scaleSource, part->ChildAt(1));
    EXPECT_FALSE(chords[3]->scaleChanged);
    song.RebuildScaleList();
    ASSERT_EQ(song.scaleList.Count(), 2);
    // The two runs meet at the line boundary: 0 to 512 in C, then 512 to 1024 in D.
    EXPECT_EQ(song.scaleList.ItemAt(0)->length, 512);
    EXPECT_EQ(song.scaleList.ItemAt(1)->position, 512);
    EXPECT_EQ(song.scaleList.ItemAt(1)->length, 512);
    EXPECT_EQ(song.scaleList.ItemAt(1)->GetRoot(), 2);

    // Scales derived from the chords ("Auto") count as one, whatever the chords.
    const Scale autoScale("Auto", 7, kMajorIntervals);
    // Both lines carry the same Auto scale while the chords under them are C, A minor and G.
    // Comparing derived scales would split the run, so it is the Auto setting that has to match.
    part->ChildAt(0)->scale = autoScale;
    part->ChildAt(1)->scale = autoScale;
    chords[0]->chord = triad(0);
    chords[1]->chord = triad(9, true);
    chords[2]->chord = triad(7);
    song.MarkTreeChanged();
    song.UpdateTree();
    song.ComputeChangeMarkers();
    EXPECT_TRUE(chords[0]->scaleChanged);
    EXPECT_FALSE(chords[2]->scaleChanged);
    song.RebuildScaleList();
    ASSERT_EQ(song.scaleList.Count(), 1);
    EXPECT_EQ(song.scaleList.First()->length, 1024);
    EXPECT_EQ(song.scaleList.First()->GetRoot(), 0) << "the scale derived for the run's first leaf";
}

TEST(SongHarmony, TempoAndSignatureChangesAreMarkedWhereTheValueChanges)
{
    struct Case {
        const char* what;
        float secondTempo;
        Signature secondSignature;
        bool tempoMarked, signatureMarked;
    };
    // A tempo of 0 and a signature of {0, 0} mean that the part sets nothing and inherits. The row
    // with another signature therefore expects no tempo marker, although 0 differs from 100.
    const Case cases[] = {
        {"the same tempo set again", 100.0f, {0, 0}, false, false},
        {"another tempo", 112.0f, {0, 0}, true, false},
        {"another signature", 0.0f, {3, 4}, false, true},
        {"the same signature set again", 0.0f, {4, 4}, false, false},
    };
    for (const Case& c : cases) {
        Song song;
        BuildSong(song, {{{256, 256}}, {{256, 256}}});
        SongFragment* root = song.GetRootFragment();
        root->ChildAt(0)->tempo = 100.0f;
        root->ChildAt(0)->timeSignature = Signature{4, 4};
        root->ChildAt(1)->tempo = c.secondTempo;
        root->ChildAt(1)->timeSignature = c.secondSignature;
        song.UpdateTree();
        song.ComputeChangeMarkers();
        // The leaves come in song order: 0 and 1 belong to the first part, 2 and 3 to the second.
        // A change made on the second part can thus show only on leaf 2.
        const std::vector<SongFragment*> chords = LeavesOf(song);
        EXPECT_TRUE(chords[0]->tempoChanged && chords[0]->signatureChanged) << c.what << ": the first chord marks";
        EXPECT_EQ(chords[0]->tempoSource, root->ChildAt(0)) << c.what;
        EXPECT_EQ(chords[2]->tempoChanged, c.tempoMarked) << c.what;
        EXPECT_EQ(chords[2]->tempoSource, c.tempoMarked ? root->ChildAt(1) : nullptr) << c.what;
        EXPECT_EQ(chords[2]->signatureChanged, c.signatureMarked) << c.what;
        // The second chord of each part inherits the value already in force, so it never marks a
        // tempo change.
        EXPECT_FALSE(chords[1]->tempoChanged || chords[3]->tempoChanged) << c.what;
    }
}

TEST(SongHarmony, AttachingATreeMarksItsChanges)
{
    Song song;
    SongFragment* root = song.GetRootFragment();
    auto* part = new SongFragment;
    auto* line = new SongFragment;
    auto* chord = new SongFragment;
    chord->length = 512;
    chord->chord = triad(2);
    line->AddChild(chord);
    part->AddChild(line);
    part->tempo = 90.0f;
    root->AddChild(part);
    // The fragments are linked first and attached in one call at depth 0. That call has to reach
    // down to the chord, set its depth and compute the markers, since neither UpdateTree nor
    // ComputeChangeMarkers is called here.
    root->AttachToSong(&song, 0);
    EXPECT_EQ(chord->depth, SongFragment::kChordDepth);
    EXPECT_TRUE(chord->tempoChanged);
    EXPECT_EQ(chord->tempoSource, part);
    // No fragment set a scale, yet the first leaf marks one, because nothing comes before it to
    // compare with.
    EXPECT_TRUE(chord->scaleChanged);
}

TEST(SongHarmony, ChordsOfARange)
{
    Song song;
    chordLine(song, {0, 5});
    struct Case {
        int32 from, to;
        bool relative;
        std::vector<std::string> chords;
    };
    // The song covers ticks 0 to 1024. Chords are clipped to the range at both ends, and relative
    // positions count from its start: 256 to 768 leaves 256 ticks of each chord, at 0 and 256. An
    // empty range inside the song still gives the chord there with length 0, while a range
    // starting at the song's end gives nothing.
    const Case cases[] = {
        {256, 512, false, {"0@256+256"}},
        {256, 512, true, {"0@0+256"}},
        {256, 768, false, {"0@256+256", "5@512+256"}},
        {256, 768, true, {"0@0+256", "5@256+256"}},
        {600, 600, false, {"5@600+0"}},
        {0, 2000, false, {"0@0+512", "5@512+512"}},
        {1024, 1500, false, {}},
    };
    for (const Case& c : cases) {
        ChordProgression progression;
        // The progression starts with a chord that no row expects, so the call has to replace the
        // old contents and not append to them.
        progression.AddChord(&song.GetRootFragment()->chord, 9, 9);
        song.GetChordsInRange(c.from, c.to, &progression, c.relative);
        EXPECT_EQ(spansOf(progression), c.chords) << c.from << " to " << c.to;
    }
}

TEST(SongHarmony, ChordsCollectedFromTheLeaves)
{
    Song song;
    chordLine(song, {0, 5, 7});
    ChordProgression all;
    song.CollectChordsIntoProgression(&all);
    EXPECT_EQ(spansOf(all), (std::vector<std::string>{"0@0+512", "5@512+512", "7@1024+512"}));
    ChordOf(song, 0, 0, 0)->marked = true;
    ChordOf(song, 0, 0, 2)->marked = true;
    ChordProgression marked;
    song.CollectMarkedChordsIntoProgression(&marked, false);
    EXPECT_EQ(spansOf(marked), (std::vector<std::string>{"0@0+512", "7@1024+512"}));
    // With true the marked chords are packed together: the G moves from 1024 to 512, closing the
    // gap left by the unmarked F. The result of the call before is replaced.
    song.CollectMarkedChordsIntoProgression(&marked, true);
    EXPECT_EQ(spansOf(marked), (std::vector<std::string>{"0@0+512", "7@512+512"}));

    TList<BasicChord*> copies;
    song.CollectLeafChords(copies);
    ASSERT_EQ(copies.Count(), 3);
    EXPECT_EQ(copies.ItemAt(1)->root, 5);
    EXPECT_EQ(copies.ItemAt(1)->position, 512);
    // Each entry is a separate copy that the caller owns, hence the deletes below. The chords in
    // force collected further down point into the song and must not be deleted.
    EXPECT_NE(copies.ItemAt(1), &ChordOf(song, 0, 0, 1)->chord);
    for (BasicChord* copy : copies)
        delete copy;

    // Leaves that inherit share the chord in force; the engine's default chord is never
    // written to.
    Song bare;
    BuildSong(bare, {{{256, 256}}});
    TList<BasicChord*> inForce;
    bare.CollectChordsInForce(inForce);
    ASSERT_EQ(inForce.Count(), 2);
    EXPECT_EQ(inForce.ItemAt(0), inForce.ItemAt(1));
    EXPECT_EQ(inForce.ItemAt(0), &bare.defaultChord);
    // Both entries are the same object, so its position is the one written last, that of the
    // second leaf at 256. Code that needs a position for each leaf has to use the copies instead.
    EXPECT_EQ(bare.defaultChord.position, 256);
    EXPECT_EQ(DefaultSongChord().position, 0);
    EXPECT_TRUE(bare.defaultChord.IsMajorTriad());
}

TEST(SongHarmony, ChordsThatDoNotFitTheScaleAreCounted)
{
    struct Case {
        std::vector<int32> roots;
        int32 result;
        const char* message;
    };
    // All triads here are major and the scale is C major. D and E bring F sharp and G sharp and do
    // not fit; C, F and G do. A single misfit already gives -1.
    const Case cases[] = {
        {{0, 2, 7}, -1, "1 chord did not fit the scale."},
        {{2, 4, 0}, -1, "2 chords did not fit the scale."},
        {{0, 5, 7}, 0, ""},
    };
    for (const Case& c : cases) {
        Song song;
        chordLine(song, c.roots);
        // The old text has to go even when all chords fit and the message is empty.
        PString message("stale");
        EXPECT_EQ(song.FitChordsToScale(nullptr, message, false), c.result) << c.message;
        EXPECT_STREQ(message.String(), c.message);
        // In the second row this chord is the D major that did not fit, so chords become scale
        // relative whether they fit or not.
        EXPECT_TRUE(ChordOf(song, 0, 0, 0)->chord.scaleRelative);
    }
}

TEST(SongHarmony, TransposingWithAndWithoutTheScales)
{
    for (const bool withScales : {true, false}) {
        Song song;
        chordLine(song, {0, 7});
        // Roots wrap within the octave: C down one semitone is 11, not -1, and G becomes 6. The
        // root fragment's own chord moves too, with or without the scales.
        song.Transpose(nullptr, -1, withScales);
        EXPECT_EQ(song.GetRootFragment()->scale.GetRoot(), withScales ? 11 : 0);
        EXPECT_EQ(ChordOf(song, 0, 0, 0)->chord.root, 11);
        EXPECT_EQ(ChordOf(song, 0, 0, 1)->chord.root, 6);
        EXPECT_EQ(song.GetRootFragment()->chord.root, 11);
    }
    Song song;
    chordLine(song, {0, 7});
    // A shift may exceed an octave: 7 + 14 = 21, which wraps to 9.
    song.Transpose(ChordOf(song, 0, 0, 1), 14, true);
    EXPECT_EQ(ChordOf(song, 0, 0, 0)->chord.root, 0) << "only the fragment given";
    EXPECT_EQ(ChordOf(song, 0, 0, 1)->chord.root, 9);
}

TEST(SongHarmony, SnappingToTheScaleObjectInForce)
{
    TestChordTypes library;
    Song song;
    chordLine(song, {4, 4});
    // The second chord's scale in force is a C major of its own: not the one snapped to.
    ChordOf(song, 0, 0, 1)->scale = majorOn(0);
    // The scale is matched by address, not by value. The first chord inherits this very object and
    // is snapped; the second has an equal scale in another object and stays major.
    song.SnapChordsToScale(nullptr, &song.GetRootFragment()->scale);
    const BasicChord& snapped = ChordOf(song, 0, 0, 0)->chord;
    EXPECT_STREQ(snapped.name.String(), "Minor");
    EXPECT_EQ(snapped.root, 4);
    // HasNote counts from the chord's root: 3 above E is G, the scale note that replaced G sharp.
    EXPECT_TRUE(snapped.HasNote(3));
    EXPECT_STREQ(ChordOf(song, 0, 0, 1)->chord.name.String(), "Major");
}

TEST(SongHarmony, VoiceLeadingRestartsWhereItsModeSays)
{
    // Two parts of two lines of two chords; 'v' marks a chord voiced against the one before.
    struct Case {
        int32 mode;
        std::string voiced;
    };
    // Mode 1 leads through the whole song, mode 2 starts again at each part and mode 3 at each
    // line. The chord at a restart has none before it to follow, so it keeps its own voicing.
    const Case cases[] = {
        {1, "-vvvvvvv"},
        {2, "-vvv-vvv"},
        {3, "-v-v-v-v"},
    };
    for (const Case& c : cases) {
        Song song;
        BuildSong(song, {{{256, 256}, {256, 256}}, {{256, 256}, {256, 256}}});
        song.GetRootFragment()->scale = majorOn(0);
        // C and F alternate, so each chord differs from its neighbours.
        int32 index = 0;
        for (SongFragment* leaf : LeavesOf(song))
            leaf->chord = triad(index++ % 2 == 0 ? 0 : 5);
        song.GetRootFragment()->ApplyVoiceLeading(c.mode);
        std::string voiced;
        // Voice leading saves a chord's own octave before changing it, so a saved octave tells
        // that the chord was voiced.
        for (SongFragment* leaf : LeavesOf(song))
            voiced += leaf->chord.savedOctave != BasicChord::kNothingSaved ? 'v' : '-';
        EXPECT_EQ(voiced, c.voiced) << "mode " << c.mode;
        EXPECT_EQ(song.GetRootFragment()->voiceLeading, c.mode);

        // Every invalidation applies the mode again; mode 0 gives the chords their own back.
        song.MarkTreeChanged();
        song.GetRootFragment()->ApplyVoiceLeading(0);
        for (SongFragment* leaf : LeavesOf(song))
            EXPECT_EQ(leaf->chord.savedOctave, BasicChord::kNothingSaved) << "mode " << c.mode;
    }
    // A song that never had voice leading gets none from an invalidation.
    Song song;
    chordLine(song, {0, 5, 7});
    song.MarkTreeChanged();
    EXPECT_EQ(ChordOf(song, 0, 0, 1)->chord.savedOctave, BasicChord::kNothingSaved);
    // The value -1 means that no mode was ever applied, which differs from mode 0, the request to
    // restore the chords.
    EXPECT_EQ(song.GetRootFragment()->voiceLeading, -1);
}

TEST(SongHarmony, ChordAndScaleAtATick)
{
    Song song;
    EXPECT_EQ(song.GetChordAt(0), nullptr) << "a song without fragments";
    EXPECT_EQ(song.GetScaleAt(0), nullptr);
    chordLine(song, {0, 9});
    ChordOf(song, 0, 0, 1)->chord = triad(9, true);
    ChordOf(song, 0, 0, 1)->scale = Scale("Auto", 7, kMajorIntervals);
    EXPECT_EQ(song.GetChordAt(100)->root, 0);
    EXPECT_EQ(song.GetChordAt(5000)->root, 9) << "clamped to the last tick";
    // The lookup also records the leaf it found as the song's current fragment. Here that is the
    // last one, since tick 5000 was clamped into a song of 1024 ticks.
    EXPECT_EQ(song.currentFragment, ChordOf(song, 0, 0, 1));
    EXPECT_EQ(song.GetChordAt(-5)->root, 0);
    EXPECT_TRUE(song.GetScaleAt(0)->Equals(&song.GetRootFragment()->scale));
    const Scale* derived = song.GetScaleAt(600);
    EXPECT_EQ(derived->GetRoot(), 9) << "an Auto scale comes derived from the chord";
}

TEST(SongHarmony, NeighbouringScalesAndChords)
{
    Song song;
    BuildSong(song, {{{256, 256}, {256, 256}}});
    SongFragment* part = song.GetRootFragment()->ChildAt(0);
    part->ChildAt(0)->scale = majorOn(0);
    part->ChildAt(1)->scale = majorOn(0);
    const int32 roots[] = {0, 2, 4, 5};
    int32 index = 0;
    for (SongFragment* leaf : LeavesOf(song))
        leaf->chord = triad(roots[index++]);
    const std::vector<SongFragment*> chords = LeavesOf(song);

    Scale next;
    song.GetNextScale(chords[0], next);
    EXPECT_STREQ(next.Name().String(), "Major") << "another scale object counts as a change, even of equal value";
    // The same variable is passed again, still holding "Major", so an empty name proves that the
    // call clears its output when it finds nothing.
    song.GetNextScale(chords[2], next);
    EXPECT_TRUE(next.Name().IsEmpty()) << "none after the last line";
    Scale previous;
    song.GetPreviousScale(chords[3], previous);
    EXPECT_STREQ(previous.Name().String(), "Major");
    song.GetPreviousScale(chords[1], previous);
    EXPECT_TRUE(previous.Name().IsEmpty());

    BasicChord third, second, first;
    // The outputs run from the farthest chord to the nearest: before the F at index 3 come E as
    // first, D as second and C as third.
    song.GetPreviousChords(chords[3], &third, &second, &first);
    EXPECT_EQ(first.root, 4);
    EXPECT_EQ(second.root, 2);
    EXPECT_EQ(third.root, 0);
    third = triad(11);
    // An output that is not wanted may be null. Only one chord precedes index 1, so third, filled
    // with a B beforehand, has to come back empty.
    song.GetPreviousChords(chords[1], &third, nullptr, &first);
    EXPECT_EQ(first.root, 0);
    EXPECT_TRUE(third.name.IsEmpty()) << "nothing found that far back";
}

TEST(SongHarmony, DumpOfChordsAndScales)
{
    Song song;
    chordLine(song, {0, 5});
    // Positions and lengths are printed in hexadecimal: 0x200 is 512 ticks, and the single scale
    // run of 0x400 covers both chords.
    EXPECT_STREQ(song.DumpChordsAndScales().String(),
        "\nChords:\n{pos=0x0 len=0x200 C} {pos=0x200 len=0x200 F} \nScales:\n{pos=0x0 len=0x400 C Major} \n");
}

} // namespace
