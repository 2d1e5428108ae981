// Chords detected in a placed phrase of absolute notes: bars by the time signature, busy bars
// split, neighbours merged, the recognizer's candidates and bass, which notes count in a
// range, and the chords heard under a song fragment across tracks.
#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "PlacedPhraseFixture.h"
#include "music/chords/Scale.h"
#include "music/phrases/ChordSection.h"
#include "tests/chords/ChordTypeTestLibrary.h"

namespace {

// What a case expects of one chord: its place in ticks, and a symbol such as "C" that BasicChord
// reads into a root and a name.
struct Detected {
    int32 position;
    int32 length;
    const char* chord;
};

// Notes of chords one after another: each entry's notes from its start for its length.
struct Block {
    // Counted from the phrase's start, not the song's: the case placed at tick 192 still has its
    // block at 0.
    int32 start;
    int32 length;
    std::vector<int32> notes;
};

// Places an empty phrase and then puts each block's notes straight into its note list, one event
// per note, so all notes of a block sound together. The caller owns the phrase. An empty block
// list leaves the phrase without notes, which the case "an empty phrase" relies on.
std::unique_ptr<PhraseInstance> phraseOf(PlacedPhraseSong& song, int32 position, int32 length,
    const std::vector<Block>& blocks)
{
    auto phrase = song.Place(position, length, {});
    for (const Block& block : blocks) {
        for (int32 note : block.notes)
            phrase->def.notes.AddEvent(PhraseNoteEvent(block.start, block.length, note, 100));
    }
    return phrase;
}

// Turns a whole detection into one string, so a single comparison covers the number of chords,
// their order, places, roots and names, and a failure prints both sides in full. An empty list
// gives an empty string.
std::string describe(const TObjectList<BasicChord*>& chords)
{
    std::string text;
    for (int32 i = 0; i < chords.Count(); ++i) {
        const BasicChord* chord = chords.ItemAt(i);
        text += "[" + std::to_string(chord->position) + "+" + std::to_string(chord->length) + " root "
            + std::to_string(chord->GetRoot()) + " " + chord->name.String() + "]";
    }
    return text;
}

// Has to keep exactly the format of the overload above, since the two strings are compared. Root
// and name are taken from a BasicChord built from the symbol, so a case need not spell out the
// root.
std::string describe(const std::vector<Detected>& expected)
{
    std::string text;
    for (const Detected& d : expected) {
        const BasicChord chord(d.chord);
        text += "[" + std::to_string(d.position) + "+" + std::to_string(d.length) + " root "
            + std::to_string(chord.GetRoot()) + " " + chord.name.String() + "]";
    }
    return text;
}

// The lowest note of each triad is its root: 60 % 12 = 0 for C, 53 % 12 = 5 for F and 55 % 12 = 7
// for G.
const std::vector<int32> kC = {60, 64, 67};
const std::vector<int32> kF = {53, 57, 60};
const std::vector<int32> kG = {55, 59, 62};

} // namespace

TEST(PhraseChords, DetectionCases)
{
    TestChordTypes types;
    const struct {
        const char* name;
        // The denominator sets the beat's length and the numerator the beats in a bar. With 1024
        // ticks to a whole note, 6/8 has beats of 1024 / 8 = 128 ticks and 3/4 beats of 256, so
        // both bars are 768 ticks long.
        Signature signature;
        // The beat of the bar on which the phrase starts, counted from zero. A 2 in 4/4 leaves two
        // beats of 256 ticks, so the first bar line falls at 512, where the case changes from C to
        // G.
        int32 startBeat;
        int32 position;
        int32 length;
        std::vector<Block> blocks;
        // Whether equal neighbours are joined. The two cases of two C bars differ in nothing else
        // and give one chord of 2048 ticks or two of 1024.
        bool merge;
        std::vector<Detected> chords;
    } cases[] = {
        {"6/8: bars of six 128-tick beats", {6, 8}, 0, 0, 1536, {{0, 768, kC}, {768, 768, kF}}, false,
            {{0, 768, "C"}, {768, 768, "F"}}},
        {"3/4: bars of three 256-tick beats", {3, 4}, 0, 0, 1536, {{0, 768, kG}, {768, 768, kC}}, false,
            {{0, 768, "G"}, {768, 768, "C"}}},
        {"a start on beat 3: the first bar is two beats", {4, 4}, 2, 0, 1536, {{0, 512, kC}, {512, 1024, kG}}, false,
            {{0, 512, "C"}, {512, 1024, "G"}}},
        {"C then F in one bar: split in two", {4, 4}, 0, 0, 1024, {{0, 512, kC}, {512, 512, kF}}, false,
            {{0, 512, "C"}, {512, 512, "F"}}},
        {"two C bars merged", {4, 4}, 0, 0, 2048, {{0, 1024, kC}, {1024, 1024, kC}}, true, {{0, 2048, "C"}}},
        {"two C bars kept apart without the flag", {4, 4}, 0, 0, 2048, {{0, 1024, kC}, {1024, 1024, kC}}, false,
            {{0, 1024, "C"}, {1024, 1024, "C"}}},
        // The phrase lies 192 ticks into its beat: the first chord starts 128 ticks later.
        {"off 192", {4, 4}, 0, 192, 1024, {{0, 1024, kC}}, true, {{128, 1152, "C"}}},
        {"an empty phrase", {4, 4}, 0, 0, 2048, {}, true, {}},
        // An invalid signature counts as 4/4 beats of a quarter.
        {"invalid signature", {0, 4}, 0, 0, 1024, {{0, 512, kC}, {512, 512, kF}}, false,
            {{0, 512, "C"}, {512, 512, "F"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedPhraseSong song;
        auto phrase = phraseOf(song, c.position, c.length, c.blocks);
        TObjectList<BasicChord*> chords;
        phrase->DetectChords(c.signature, c.startBeat, &types, chords, c.merge, 0);
        EXPECT_EQ(describe(chords), describe(c.chords));
    }
}

// Triads over their bass, one bar each: the chords by sound at the bar starts.
TEST(PhraseChords, TriadsWithTheirBassOneBarEach)
{
    // In each bar the first note doubles the triad's root an octave lower (48 under 60, 45 under
    // 57, 41 under 53, 43 under 55), so the bass agrees with the chord.
    TestChordTypes types;
    const std::vector<std::pair<const char*, std::vector<int32>>> bars = {
        {"C", {48, 60, 64, 67}}, {"Am", {45, 57, 60, 64}}, {"F", {41, 53, 57, 60}}, {"G", {43, 55, 59, 62}}};
    Scale major("Major", 0, nullptr);
    for (const Signature signature : {Signature {4, 4}, Signature {3, 4}}) {
        SCOPED_TRACE(int32(signature.numerator));
        // Both signatures have quarter beats of 256 ticks, so a bar is 1024 ticks in 4/4 and 768
        // in 3/4, and the fourth chord starts at 3072 or 2304.
        const int32 bar = 256 * signature.numerator;
        std::vector<Block> blocks;
        for (size_t i = 0; i < bars.size(); ++i)
            blocks.push_back({int32(i) * bar, bar, bars[i].second});
        PlacedPhraseSong song;
        auto phrase = phraseOf(song, 0, bar * 4, blocks);
        TObjectList<BasicChord*> chords;
        // Merging is on, yet four chords must come back, because no two neighbouring bars hold the
        // same triad.
        phrase->DetectChords(signature, 0, &types, chords, true, 48);
        // Stops the test here on a wrong count, since the loop below reads items 0 to 3.
        ASSERT_EQ(chords.Count(), 4) << describe(chords);
        for (int32 i = 0; i < 4; ++i) {
            const BasicChord expected(bars[size_t(i)].first);
            // Compared by sound within the scale, not by text as in the detection cases.
            EXPECT_TRUE(chords.ItemAt(i)->IsSameSound(&expected, &major)) << describe(chords);
            EXPECT_EQ(chords.ItemAt(i)->position, i * bar);
            EXPECT_EQ(chords.ItemAt(i)->length, bar);
        }
    }
}

TEST(PhraseChords, CandidatesOfHeardNotes)
{
    TestChordTypes types;
    // Indexed by note number, with 1 for a heard note. The recognizer also writes its result into
    // this array, so the input is gone after a call.
    int32 flags[128] = {};
    for (int32 note : {60, 62, 64, 67})
        flags[note] = 1;
    ChordSection all;
    // The result is the number of different pitch classes: 60, 62, 64 and 67 give 0, 2, 4 and 7,
    // hence 4.
    EXPECT_EQ(RecognizeChordsFromNotes(flags, ChordRecognizer::kModeAllCandidates, 0, &types, &all), 4);
    // The heard pitch classes, ascending, at the start of the flags.
    EXPECT_EQ(std::vector<int32>(flags, flags + 4), (std::vector<int32> {0, 2, 4, 7}));
    ASSERT_GT(all.chordCount, 0);
    EXPECT_STREQ(all.chords[0].name.String(), "Add 9th");
    EXPECT_EQ(all.chords[0].GetRoot(), 0);
    // The value depends on the mode: here it is 13 although the first chord fits, while the
    // best-chord call below gives 0 for the same notes.
    EXPECT_EQ(all.missingNotes, 13);
    EXPECT_EQ(all.candidateCount, all.chordCount);
    // Candidates and near chords are two separate lists: a chord that leaves a heard note
    // unexplained must appear in the second and not in the first.
    bool majorIsCandidate = false;
    for (const BasicChord& chord : all.chords)
        majorIsCandidate |= chord.name == PString("Major") && chord.GetRoot() == 0;
    EXPECT_FALSE(majorIsCandidate);
    // C major holds all its notes and leaves D over: a near chord.
    bool majorIsNear = false;
    for (const BasicChord& chord : all.nearChords)
        majorIsNear |= chord.name == PString("Major") && chord.GetRoot() == 0;
    EXPECT_TRUE(majorIsNear);
    EXPECT_EQ(all.nearCount, int32(all.nearChords.size()));

    // A fresh array, because the first call has replaced the start of the old one with pitch
    // classes, which a second call could take for heard notes.
    int32 again[128] = {};
    for (int32 note : {60, 62, 64, 67})
        again[note] = 1;
    ChordSection best;
    // Mode 0 asks for the best chord alone, so exactly one comes back instead of the list of
    // candidates.
    RecognizeChordsFromNotes(again, 0, 0, &types, &best);
    ASSERT_EQ(best.chordCount, 1);
    EXPECT_EQ(best.missingNotes, 0);
    EXPECT_STREQ(best.chords[0].name.String(), "Add 9th");
}

// A note becomes the bass when it lies below the limit and its pitch class is not heard higher up.
// In the first case 36 is the sole C: it is set aside as bass 0, and 64, 67 and 71 leave three
// pitch classes, E minor with root 4. At 48 the C is not below the limit, so it counts as a chord
// note and makes a major seventh. In the third case 60 repeats the C, so there is no separate bass
// and the field holds -1.
TEST(PhraseChords, ALowNoteHeardNowhereElseIsTheBass)
{
    TestChordTypes types;
    const struct {
        const char* name;
        std::vector<int32> notes;
        int16 bassLimit;
        int32 pitchClasses;
        const char* chord;
        int32 root;
        int32 bass;
    } cases[] = {
        {"C below E minor, under the limit", {36, 64, 67, 71}, 48, 3, "Minor", 4, 0},
        {"the same C at the limit", {48, 64, 67, 71}, 48, 4, "Major 7th", 0, -1},
        {"a low C heard above too", {36, 60, 64, 67}, 48, 3, "Major", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32 flags[128] = {};
        for (int32 note : c.notes)
            flags[note] = 1;
        ChordSection section;
        EXPECT_EQ(RecognizeChordsFromNotes(flags, 0, c.bassLimit, &types, &section), c.pitchClasses);
        ASSERT_GT(section.chordCount, 0);
        EXPECT_STREQ(section.chords[0].name.String(), c.chord);
        EXPECT_EQ(section.chords[0].GetRoot(), c.root);
        EXPECT_EQ(section.chords[0].bass, c.bass);
        EXPECT_EQ(section.missingNotes, 0);
    }
}

// Which notes of the phrase count in a tick range.
TEST(PhraseChords, NotesThatCountInARange)
{
    TestChordTypes types;
    const struct {
        const char* name;
        // Note 71 has pitch class 11. If it counts, the C triad beneath becomes a major seventh;
        // if not, the chord stays plain major, so the name alone tells which happened. The range
        // is 256 to 512: a note from 156 for 250 ticks ends at 406, 150 ticks inside, and one for
        // 292 ends at 448, 192 inside. The range's end is exclusive, so a start at 512 is outside.
        AbsoluteNote extra;
        const char* chord;
    } cases[] = {
        {"began 100 before, 150 into the range", {156, 250, 71}, "Major"},
        {"began 100 before, 192 into the range", {156, 292, 71}, "Major 7th"},
        {"length 15", {300, 15, 71}, "Major"},
        {"length 16", {300, 16, 71}, "Major 7th"},
        {"starts at the range's end", {512, 256, 71}, "Major"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedPhraseSong song;
        auto phrase = phraseOf(song, 0, 1024, {{256, 256, kC}});
        phrase->def.notes.AddEvent(PhraseNoteEvent(c.extra.start, c.extra.length, c.extra.note, 100));
        ChordSection section;
        BasicChord found;
        EXPECT_TRUE(phrase->DetectSectionChord(256, 512, 0, &types, &found, &section));
        EXPECT_STREQ(found.name.String(), c.chord);
        EXPECT_EQ(found.GetRoot(), 0);
    }
}

TEST(PhraseChords, RangesWithoutAChord)
{
    TestChordTypes types;
    PlacedPhraseSong song;
    // C, C# and D together fit no chord type.
    auto phrase = phraseOf(song, 0, 1024, {{0, 256, {60, 61, 62}}});
    ChordSection section;
    // The chord pointer may be null when the caller wants just the section.
    EXPECT_FALSE(phrase->DetectSectionChord(0, 256, 0, &types, nullptr, &section));
    // A failed detection still leaves an entry named "New" that holds the three notes. Whether a
    // chord was found shows in chordCount, not in the list being empty.
    EXPECT_EQ(section.chordCount, 0);
    ASSERT_FALSE(section.chords.empty());
    EXPECT_STREQ(section.chords[0].name.String(), "New");
    EXPECT_EQ(section.chords[0].noteCount, 3);

    // A note that is not absolute (a chord note) spoils the range.
    PhraseNoteEvent relative;
    relative.Init(0, 256, -1, 0, 0, 0);
    phrase->def.notes.AddEvent(relative);
    EXPECT_FALSE(phrase->DetectSectionChord(0, 256, 0, &types, nullptr, &section));
    // The three absolute notes are still in the range, but one relative note makes all of them
    // uncounted. The section is reused, so this also shows that the earlier result is cleared.
    EXPECT_EQ(section.noteCount, 0);
}

TEST(PhraseChords, ChordsUnderASongFragmentAcrossTracks)
{
    TestChordTypes types;
    PlacedPhraseSong song;
    Track* second = new Track(Track::kKindInstrument, 1, nullptr, &song.song, false);
    song.song.AppendTrack(second);
    Track* drums = new Track(Track::kKindPercussion, 2, nullptr, &song.song, false);
    song.song.AppendTrack(drums);
    // Place returns a phrase the caller owns; release() hands it to the track's list. The phrase's
    // own track pointer is set as well, so that phrase and list name the same track.
    auto place = [&](Track* track, int32 position, std::initializer_list<AbsoluteNote> notes) {
        auto phrase = song.Place(position, 1024, notes);
        phrase->track = track;
        track->phrases.Add(phrase.release());
    };
    // No single track holds the triad: 60 and 64 follow one another here and 55 sounds on the
    // second track. Together they give pitch classes 0, 4 and 7, so notes are gathered over the
    // whole fragment, sounding at once or not.
    place(song.track, 0, {{0, 512, 60}, {512, 512, 64}});
    place(second, 0, {{0, 1024, 55}});
    // Drums and notes outside the fragment do not count.
    place(drums, 0, {{0, 64, 42}, {256, 64, 38}});
    // Starts exactly at the fragment's end, 1024. Were this C# or the drum notes 42 and 38
    // counted, there would be more than three pitch classes.
    place(second, 1024, {{0, 256, 61}});
    SongFragment fragment;
    fragment.song = &song.song;
    fragment.position = 0;
    fragment.length = 1024;
    ChordSection result;
    EXPECT_EQ(fragment.RecognizeChords(false, 0, &types, &result), 3);
    ASSERT_GT(result.chordCount, 0);
    EXPECT_STREQ(result.chords[0].name.String(), "Major");
    EXPECT_EQ(result.chords[0].GetRoot(), 0);
}

// A bar of sixteen beats with a different triad on every beat: the cut search keeps cuts of
// at most twelve segments whole, so the chords still reach the bar's end.
TEST(PhraseChords, ABusyLongBarIsCoveredToItsEnd)
{
    TestChordTypes types;
    // C, F, G and A minor in turn. The last differs from the first too, so no two neighbouring
    // beats share a triad anywhere in the sixteen.
    const std::vector<int32> triads[] = {kC, kF, kG, {57, 60, 64}};
    std::vector<Block> blocks;
    for (int32 beat = 0; beat < 16; ++beat)
        blocks.push_back({beat * 256, 256, triads[beat % 4]});
    PlacedPhraseSong song;
    auto phrase = phraseOf(song, 0, 4096, blocks);
    TObjectList<BasicChord*> chords;
    phrase->DetectChords(Signature {16, 4}, 0, &types, chords, false, 0);
    ASSERT_GT(chords.Count(), 0);
    EXPECT_EQ(chords.ItemAt(0)->position, 0);
    // Each chord has to begin where the one before ended, which rules out gaps and overlaps. How
    // many chords there are and which ones is left open; what counts is that they reach 16 * 256 =
    // 4096.
    int32 end = 0;
    for (int32 i = 0; i < chords.Count(); ++i) {
        EXPECT_EQ(chords.ItemAt(i)->position, end) << describe(chords);
        end = chords.ItemAt(i)->position + chords.ItemAt(i)->length;
    }
    EXPECT_EQ(end, 4096) << describe(chords);
}

// Each detection has its own recognizer: two threads detecting at once both get the chords.
TEST(PhraseChords, TwoThreadsDetectAtOnce)
{
    // The chord types and the expected text are shared by both threads and just read here. Song,
    // phrase and chord list are made inside each thread.
    TestChordTypes types;
    const std::string expected = describe(std::vector<Detected> {{0, 512, "C"}, {512, 512, "F"}});
    // Mismatches are counted atomically and checked after both joins, so no test macro runs on a
    // worker thread. The lambda captures locals by reference, so the joins must come before the
    // test returns.
    std::atomic<int32> wrong {0};
    auto detectMany = [&] {
        PlacedPhraseSong song;
        auto phrase = phraseOf(song, 0, 1024, {{0, 512, kC}, {512, 512, kF}});
        for (int32 i = 0; i < 50; ++i) {
            TObjectList<BasicChord*> chords;
            phrase->DetectChords(Signature {4, 4}, 0, &types, chords, false, 0);
            if (describe(chords) != expected)
                ++wrong;
        }
    };
    std::thread first(detectMany);
    std::thread second(detectMany);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
}
