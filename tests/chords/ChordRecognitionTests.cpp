// Chord recognition on note lists built in the tests: progressions struck as blocks and
// played as arpeggios, sevenths and inversions, bar lengths of the time signatures, two-note
// chords, the weighing of a section, weak notes, beat-by-beat bars, the forced lookup of the
// block-chord method, and chords that always tile the analysed range.
#include "music/chords/ChordRecognition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/Signature.h"
#include "tests/chords/ChordTestSupport.h"
#include "tests/chords/ChordTypeTestLibrary.h"

namespace {

Signature signatureOf(int numerator, int denominator)
{
    Signature signature;
    signature.numerator = int8(numerator);
    signature.denominator = int8(denominator);
    return signature;
}

// Each chord struck at the start of its bar and held to the bar's last tick.
TArray<noteinfo> blocks(const std::vector<std::vector<int>>& chords, int bar)
{
    TArray<noteinfo> notes;
    for (size_t k = 0; k < chords.size(); ++k) {
        for (const int pitch : chords[k])
            notes.Add(noteinfo{int32(k) * bar, int32(k + 1) * bar - 1, pitch});
    }
    return notes;
}

// Each chord broken upwards: its notes enter a quarter of the bar apart and ring to the end.
TArray<noteinfo> arpeggios(const std::vector<std::vector<int>>& chords, int bar)
{
    TArray<noteinfo> notes;
    for (size_t k = 0; k < chords.size(); ++k) {
        for (size_t n = 0; n < chords[k].size(); ++n)
            notes.Add(noteinfo{int32(k) * bar + int32(n) * bar / 4, int32(k + 1) * bar - 1, chords[k][n]});
    }
    return notes;
}

// "G Major@0+1024" for each chord found.
std::vector<std::string> detect(const TArray<noteinfo>& notes, Signature signature, uint32 options,
    const int64* weights = nullptr, int32 start = 0, int32 end = 0)
{
    TObjectList<BasicChord*> chords;
    BasicChord::DetectChords(notes, start, end, chords, signature, options, weights);
    std::vector<std::string> found;
    for (const BasicChord* chord : chords)
        found.push_back(DescribeChord(*chord) + "@" + std::to_string(chord->position) + "+"
            + std::to_string(chord->length));
    return found;
}

// The chords lie end to end from the start; the last reaches the limit.
void expectTiling(const TObjectList<BasicChord*>& chords, int64 start, int64 limit)
{
    ASSERT_FALSE(chords.IsEmpty());
    int64 position = start;
    for (const BasicChord* chord : chords) {
        EXPECT_EQ(chord->position, position);
        EXPECT_GE(chord->length, 0);
        position += chord->length;
    }
    EXPECT_GE(position, limit);
}

const std::vector<std::vector<int>> kOneFiveSixFourInG = {{55, 59, 62}, {50, 54, 57}, {52, 55, 59}, {48, 52, 55}};
const std::vector<std::string> kOneFiveSixFourChords = {
    "G Major@0+1024", "D Major@1024+1024", "E Minor@2048+1024", "C Major@3072+1024"};

class ChordRecognition : public testing::Test {
protected:
    TestChordTypes fChordTypes;
};

} // namespace

TEST_F(ChordRecognition, ProgressionsStruckAsBlocks)
{
    const struct {
        const char* what;
        std::vector<std::vector<int>> chords;
        std::vector<std::string> expected;
    } cases[] = {
        {"I-V-vi-IV in G", kOneFiveSixFourInG, kOneFiveSixFourChords},
        {"ii-V-I with sevenths", {{50, 53, 57, 60}, {43, 47, 50, 53}, {48, 52, 55, 59}},
            {"D Minor 7th@0+1024", "G 7th@1024+1024", "C Major 7th@2048+1024"}},
        // Inversions are named by their root.
        {"C/E, G/B, F/C", {{52, 55, 60}, {47, 50, 55}, {48, 53, 57}},
            {"C Major@0+1024", "G Major@1024+1024", "F Major@2048+1024"}},
        // The same chord struck again is one chord.
        {"C, C, F", {{48, 52, 55}, {60, 64, 67}, {53, 57, 60}}, {"C Major@0+2048", "F Major@2048+1024"}},
    };
    for (const uint32 options : {13u, 5u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " options " + std::to_string(options));
            EXPECT_EQ(detect(blocks(c.chords, 1024), signatureOf(4, 4), options), c.expected);
        }
    }
}

TEST_F(ChordRecognition, ArpeggiosAreWeighedBarByBar)
{
    EXPECT_EQ(detect(arpeggios(kOneFiveSixFourInG, 1024), signatureOf(4, 4), 13), kOneFiveSixFourChords);
    EXPECT_EQ(detect(arpeggios(kOneFiveSixFourInG, 1024), signatureOf(4, 4), 5), kOneFiveSixFourChords);

    // Bars of every time signature (an invalid one has bars of a quarter note).
    const struct {
        int numerator;
        int denominator;
        int bar;
    } signatures[] = {{4, 4, 1024}, {3, 4, 768}, {6, 8, 768}, {5, 16, 320}, {2, 2, 1024}, {7, 8, 896}, {0, 4, 256},
        {4, 3, 256}, {17, 4, 256}};
    for (const auto& s : signatures) {
        SCOPED_TRACE(std::to_string(s.numerator) + "/" + std::to_string(s.denominator));
        const std::vector<std::vector<int>> cfcf = {{60, 64, 67}, {53, 57, 60}, {60, 64, 67}, {53, 57, 60}};
        const std::string bar = std::to_string(s.bar);
        EXPECT_EQ(detect(arpeggios(cfcf, s.bar), signatureOf(s.numerator, s.denominator), 13),
            (std::vector<std::string>{"C Major@0+" + bar, "F Major@" + bar + "+" + bar,
                "C Major@" + std::to_string(2 * s.bar) + "+" + bar, "F Major@" + std::to_string(3 * s.bar) + "+" + bar}));
    }
}

// Notes that enter up to 12 ticks after the others are struck with them, whatever the ends;
// a note entering later while another sounds on for more than 12 ticks breaks the blocks.
// The block-chord method shows in a chord change off the beat, at the second block's onset.
TEST_F(ChordRecognition, NotesStruckTogetherWithinTwelveTicksMakeBlocks)
{
    const struct {
        int32 entry;
        int32 otherEnds;
        bool blocks;
    } cases[] = {{0, 319, true}, {12, 319, true}, {13, 319, false}, {40, 319, false}, {300, 319, false},
        // Entering 13 ticks after the others, but 12 or fewer before they end.
        {13, 25, true}, {13, 26, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("entering at " + std::to_string(c.entry) + ", the others ending at " + std::to_string(c.otherEnds));
        const TArray<noteinfo> notes = {{0, c.otherEnds, 60}, {0, c.otherEnds, 64}, {c.entry, 319, 67},
            {320, 1023, 53}, {320, 1023, 57}, {320, 1023, 60}};
        const std::vector<std::string> found = detect(notes, signatureOf(4, 4), 13);
        bool changesAtTheSecondOnset = false;
        for (const std::string& chord : found)
            changesAtTheSecondOnset = changesAtTheSecondOnset || chord.find("@320+") != std::string::npos;
        EXPECT_EQ(changesAtTheSecondOnset, c.blocks) << ::testing::PrintToString(found);
    }
}

TEST_F(ChordRecognition, TwoNoteChords)
{
    // C and G held over two bars: two notes never make a block.
    const TArray<noteinfo> power = {{0, 2047, 48}, {0, 2047, 55}};
    int64 withMajorThird[12] = {};
    withMajorThird[0] = withMajorThird[7] = 2048;
    withMajorThird[4] = 100;
    int64 withMinorThird[12] = {};
    withMinorThird[0] = withMinorThird[7] = 2048;
    withMinorThird[3] = 100;
    const struct {
        uint32 options;
        const int64* weights;
        std::vector<std::string> expected;
    } cases[] = {
        {cdo_two_note_major_minor, withMajorThird, {"C Major@0+1024", "C Major@1024+1024"}},
        {cdo_two_note_major_minor, withMinorThird, {"C Minor@0+1024", "C Minor@1024+1024"}},
        {cdo_two_note_major_minor, nullptr, {"C 5th@0+1024", "C 5th@1024+1024"}},
        {cdo_two_note_chords, withMajorThird, {"C 5th@0+1024", "C 5th@1024+1024"}},
        // Bars of two notes are not looked up alone: neighbours are joined into one.
        {cdo_drop_weak_1, withMajorThird, {"C 5th@0+2048"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(detect(power, signatureOf(4, 4), c.options, c.weights), c.expected);
    }
}

TEST_F(ChordRecognition, WeighingASection)
{
    const RecognitionNotes notes(TArray<noteinfo>{
        // Held from the previous bar: half of its part inside.
        {512, 1535, 60},
        {1024, 2047, 64},
        {1100, 1299, 67},
        // Ends exactly at the section's start: no weight, but the lowest pitch.
        {900, 1024, 59},
        // Lasts beyond the section: half of its part inside.
        {1948, 2999, 62},
        // Outside.
        {2048, 3000, 65},
    });
    chordsection section;
    PrepareChordSection(notes, section, 1024, 1024);
    EXPECT_EQ(section.start, 1024);
    EXPECT_EQ(section.length, 1024);
    EXPECT_FALSE(section.detected);
    EXPECT_EQ(section.bass, 59);
    ASSERT_EQ(section.notes.Count(), 4);
    const std::pair<int, float> expected[] = {{4, 1023}, {0, 255.5f}, {7, 199}, {2, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(section.notes[i].pitchClass, expected[i].first) << i;
        EXPECT_FLOAT_EQ(section.notes[i].weight, expected[i].second) << i;
    }
    EXPECT_FLOAT_EQ(section.weightSum, 1023 + 255.5f + 199 + 50 + 0);
    EXPECT_TRUE(DescribeChord(section.chord) == "C Major");

    // A pitch class below 1 % of the sum goes; the three heaviest always stay.
    const RecognitionNotes thin(TArray<noteinfo>{{0, 999, 60}, {0, 999, 64}, {0, 999, 67}, {0, 5, 62}, {0, 4, 65}});
    PrepareChordSection(thin, section, 0, 1000);
    EXPECT_EQ(section.notes.Count(), 3);
    const RecognitionNotes three(TArray<noteinfo>{{0, 999, 60}, {0, 1, 64}, {0, 1, 67}});
    PrepareChordSection(three, section, 0, 1000);
    EXPECT_EQ(section.notes.Count(), 3);

    // The block-chord weighing: struck within 24 ticks of the start, ending within 24 of the
    // end, each pitch class once.
    const RecognitionNotes struck(TArray<noteinfo>{{-20, 1000, 48}, {10, 1010, 60}, {5, 1020, 52}, {-30, 1000, 55},
        {30, 1020, 57}, {40, 1030, 50}, {990, 2000, 62}, {1000, 1500, 65}});
    PrepareChordSectionWithTolerance(struck, section, 0, 1000, 24);
    EXPECT_EQ(section.bass, 48);
    ASSERT_EQ(section.notes.Count(), 3);
    EXPECT_EQ(section.notes[0].pitchClass, 0);
    EXPECT_EQ(section.notes[1].pitchClass, 4);
    EXPECT_EQ(section.notes[2].pitchClass, 9);
    EXPECT_FLOAT_EQ(section.weightSum, 3);
}

TEST_F(ChordRecognition, WeakNotesAndUnclearBars)
{
    // C E G held through the bar with a short D (about 1.4 %) passing in.
    const TArray<noteinfo> passing = {{0, 1023, 60}, {0, 1023, 64}, {0, 1023, 67}, {500, 545, 62}};
    EXPECT_EQ(detect(passing, signatureOf(4, 4), cdo_drop_weak_1), (std::vector<std::string>{"C Major@0+1024"}));
    EXPECT_EQ(detect(passing, signatureOf(4, 4), 0), (std::vector<std::string>{"C Add 9th@0+1024"}));

    // Half a bar of C major and half of F major: with beats the bar splits in two.
    const TArray<noteinfo> twoHalves = {{0, 511, 60}, {64, 511, 64}, {128, 511, 67}, {512, 1023, 53}, {576, 1023, 57},
        {640, 1023, 60}};
    EXPECT_EQ(detect(twoHalves, signatureOf(4, 4), cdo_split_beats),
        (std::vector<std::string>{"C Major@0+512", "F Major@512+512"}));
    EXPECT_EQ(detect(twoHalves, signatureOf(4, 4), 0).size(), 1u);
    // With one beat per bar, beats of the same pitch classes are one section.
    EXPECT_EQ(detect(twoHalves, signatureOf(1, 4), 0), (std::vector<std::string>{"C Major@0+512", "F Major@512+512"}));
}

TEST_F(ChordRecognition, ForcedLookupOfStruckNotes)
{
    auto entries = [](std::initializer_list<int> pitchClasses) {
        TArray<notequality> notes;
        for (const int pitchClass : pitchClasses)
            notes.Add(notequality{pitchClass, 1});
        return notes;
    };
    int64 dMinorMusic[12] = {};
    dMinorMusic[2] = dMinorMusic[5] = dMinorMusic[9] = 500;
    int64 augmentedMusic[12] = {};
    augmentedMusic[4] = augmentedMusic[8] = 500;
    const struct {
        TArray<notequality> notes;
        int bass;
        const int64* weights;
        const char* expected;
    } cases[] = {
        {entries({2}), 50, dMinorMusic, "D Minor"},
        {entries({2}), 50, nullptr, "D Major"},
        {entries({0}), 48, augmentedMusic, "C Augmented"},
        // C and E: C major beats A minor (root not struck, not the bass).
        {entries({0, 4}), 48, nullptr, "C Major"},
        {entries({9, 0}), 57, nullptr, "A Minor"},
        {entries({0, 4, 7}), 52, nullptr, "C Major"},
    };
    for (const auto& c : cases) {
        BasicChord chord;
        ASSERT_TRUE(FindChordForNotesForce(c.notes, c.notes.Count(), c.bass, c.weights, chord)) << c.expected;
        EXPECT_EQ(DescribeChord(chord), c.expected);
    }
    BasicChord untouched;
    EXPECT_FALSE(FindChordForNotesForce(TArray<notequality>(), 0, -1, nullptr, untouched));
}

TEST_F(ChordRecognition, BlockSectionsSnapToTheGrid)
{
    // Chords struck off the grid: each section runs to the next onset, snapped to 64 ticks.
    const TArray<noteinfo> notes = {{0, 699, 48}, {0, 699, 52}, {0, 699, 55}, {700, 1399, 53}, {700, 1399, 57},
        {700, 1399, 60}, {1400, 1899, 55}, {1400, 1899, 59}, {1400, 1899, 62}};
    EXPECT_EQ(detect(notes, signatureOf(4, 4), 13),
        (std::vector<std::string>{"C Major@0+704", "F Major@704+704", "G Major@1408+512"}));
}

TEST_F(ChordRecognition, ChordsTileTheRange)
{
    // A piece of scattered notes, chords and held notes, from a fixed generator.
    uint32 seed = 12345;
    auto next = [&seed](uint32 range) {
        seed = seed * 1103515245u + 12345u;
        return int32((seed >> 8) % range);
    };
    TArray<noteinfo> notes;
    for (int i = 0; i < 400; ++i) {
        const int32 start = next(40000);
        const int32 length = next(8) == 0 ? next(20000) : 30 + next(600);
        notes.Add(noteinfo{start, start + length, 36 + next(48)});
    }
    // Stretches without notes inside the piece.
    notes.Add(noteinfo{200000, 200100, 60});
    const Signature signatures[] = {signatureOf(4, 4), signatureOf(3, 4), signatureOf(1, 8), signatureOf(0, 0)};
    for (const Signature& signature : signatures) {
        for (const uint32 options : {0u, 1u, 3u, 4u, 5u, 8u, 13u, 16u, 31u}) {
            SCOPED_TRACE(std::to_string(signature.numerator) + " " + std::to_string(options));
            TObjectList<BasicChord*> chords;
            BasicChord::DetectChords(notes, 0, 0, chords, signature, options, nullptr);
            expectTiling(chords, 0, 200100);
            // The chords of an inner range begin at its start; none starts past its end.
            BasicChord::DetectChords(notes, 5000, 30000, chords, signature, options, nullptr);
            expectTiling(chords, 5000, 30000);
            EXPECT_LT(chords.Last()->position, 30000);
        }
    }
}

TEST_F(ChordRecognition, EmptyAndHostileRanges)
{
    // No notes: one chord of one bar at the start.
    TObjectList<BasicChord*> chords;
    chords.Add(new BasicChord);
    BasicChord::DetectChords(TArray<noteinfo>(), 480, 0, chords, signatureOf(0, 4), 13, nullptr);
    ASSERT_EQ(chords.Count(), 1);
    EXPECT_EQ(chords.First()->position, 480);
    EXPECT_EQ(chords.First()->length, 256);

    // One note near the end of the 32-bit range: bars without notes are one section.
    const TArray<noteinfo> late = {{1999999000, 1999999999, 60}};
    BasicChord::DetectChords(late, 0, 0, chords, signatureOf(4, 4), 13, nullptr);
    EXPECT_LE(chords.Count(), 4);
    expectTiling(chords, 0, 1999999999);
    const TArray<noteinfo> extremes = {{INT32_MIN, INT32_MIN + 10, 60}, {INT32_MAX - 10, INT32_MAX, 64}};
    BasicChord::DetectChords(extremes, INT32_MIN, 0, chords, signatureOf(4, 4), 13, nullptr);
    EXPECT_LE(chords.Count(), 12);
    expectTiling(chords, INT32_MIN, INT32_MAX);

    // A range starting past the notes just below the top of the 32-bit range: the grid
    // point nearest its start does not fit in a position, the chord starts at the one below.
    const TArray<noteinfo> struck = {{0, 480, 60}, {0, 480, 64}, {0, 480, 67}};
    for (const TArray<noteinfo>* piece : {&late, &struck}) {
        BasicChord::DetectChords(*piece, INT32_MAX - 8, 0, chords, signatureOf(1, 16), 31, nullptr);
        ASSERT_FALSE(chords.IsEmpty());
        EXPECT_TRUE(chords.First()->position == INT32_MAX - 8 || chords.First()->position == INT32_MAX - 63)
            << chords.First()->position;
        for (const BasicChord* chord : chords)
            EXPECT_GE(chord->length, 0);
    }
}

// A piece struck in blocks finds for each block the chord that block finds alone (equal
// neighbours joined), however often its pitch classes came before over this bass or
// another: the same four pitch classes over C and over A, inversions, and repeats.
TEST_F(ChordRecognition, EachBlockFindsTheChordItFindsAlone)
{
    const std::vector<std::vector<int>> kinds = {{48, 52, 55, 57}, {45, 48, 52, 55}, {48, 52, 55}, {52, 55, 60},
        {55, 60, 64}, {50, 53, 57}, {47, 50, 53}, {48, 52, 55, 58}, {43, 47, 50, 53}, {45, 49, 52}};
    std::vector<std::string> alone;
    for (const std::vector<int>& kind : kinds) {
        const std::vector<std::string> found = detect(blocks({kind}, 1024), signatureOf(4, 4), 13);
        ASSERT_EQ(found.size(), 1u);
        alone.push_back(found[0].substr(0, found[0].find('@')));
    }
    EXPECT_NE(alone[0], alone[1]) << "the same pitch classes over another bass";
    std::mt19937 random(8);
    for (int round = 0; round < 100; ++round) {
        std::vector<std::vector<int>> piece;
        std::vector<std::string> expected;
        int64 joinedStart = 0;
        for (int k = 0; k < 12; ++k) {
            const size_t kind = random() % kinds.size();
            piece.push_back(kinds[kind]);
            if (k > 0 && expected.back().starts_with(alone[kind] + "@"))
                continue;
            if (k > 0)
                expected.back() += "+" + std::to_string((k - joinedStart) * 1024);
            expected.push_back(alone[kind] + "@" + std::to_string(k * 1024));
            joinedStart = k;
        }
        expected.back() += "+" + std::to_string((12 - joinedStart) * 1024);
        ASSERT_EQ(detect(blocks(piece, 1024), signatureOf(4, 4), 13), expected) << "round " << round;
    }
}

// The searches that begin at an index answer what the searches over every note answer,
// wherever they begin at or before that answer: random notes with ties, every tick around
// them.
TEST(RecognitionNotesSearch, SearchingOnFromAnIndexFindsWhatTheWholeSearchFinds)
{
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        TArray<noteinfo> list;
        for (int i = int(random() % 40); i > 0; --i) {
            const int32 start = int32(random() % 60);
            list.Add(noteinfo{start, start + int32(random() % 20), 60});
        }
        const RecognitionNotes notes(list);
        for (int64 tick = -2; tick < 84; ++tick) {
            const int32 from = notes.FirstStartingFrom(tick);
            const int32 after = notes.FirstStartingAfter(tick);
            for (int32 index = 0; index <= from; ++index)
                ASSERT_EQ(notes.FirstStartingFrom(tick, index), from) << round << " " << tick << " " << index;
            for (int32 index = 0; index <= after; ++index)
                ASSERT_EQ(notes.FirstStartingAfter(tick, index), after) << round << " " << tick << " " << index;
        }
    }
}

// The notes come in order of start, equal starts in list order, as a stable sort orders
// them: lists of random ordered runs (as the MIDI import gives them, track after track), of
// notes at random, and one run, with ties between and inside runs; the pitch tells ties apart.
TEST(RecognitionNotesSearch, NotesAreInTheOrderOfAStableSortByStart)
{
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        TArray<noteinfo> list;
        const int runs = round % 4 == 0 ? int(random() % 60) : round % 4 == 1 ? 1 : 1 + int(random() % 9);
        for (int run = 0; run < runs; ++run) {
            int32 start = int32(random() % 50) - 10;
            for (int i = int(random() % 30); i > 0; --i) {
                start += round % 4 == 0 ? int32(random() % 41) - 20 : int32(random() % 4);
                list.Add(noteinfo{start, start + int32(random() % 30) - 5, int32(list.Count())});
            }
        }
        std::vector<noteinfo> expected(list.begin(), list.end());
        for (noteinfo& note : expected)
            note.end = std::max(note.end, note.start);
        std::stable_sort(expected.begin(), expected.end(), [](const noteinfo& a, const noteinfo& b) { return a.start < b.start; });
        const RecognitionNotes notes(list);
        ASSERT_EQ(notes.Count(), int32(expected.size()));
        for (int32 i = 0; i < notes.Count(); ++i) {
            ASSERT_EQ(notes.At(i).pitch, expected[size_t(i)].pitch) << "round " << round << ", note " << i;
            ASSERT_EQ(notes.At(i).start, expected[size_t(i)].start);
            ASSERT_EQ(notes.At(i).end, expected[size_t(i)].end);
        }
    }
}
