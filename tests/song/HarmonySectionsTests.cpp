// Melody sections before harmonisation: cutting a melody into bars, splitting and merging by
// the sectioning modes, empty sections, weights, thinning, metre weighting and the helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/song/HarmonyFixtures.h"

namespace {

constexpr int32 kC4 = 60;
constexpr int32 kE4 = 64;
constexpr int32 kG4 = 67;

// The defaulted comparison lets a test match a whole vector of spans in one expectation.
struct Span {
    int32 start;
    int32 length;
    bool operator==(const Span&) const = default;
};

std::vector<Span> spansOf(const SectionList& list)
{
    std::vector<Span> spans;
    for (const note_section_harm* section : list.sections)
        spans.push_back({section->start, section->length});
    return spans;
}

std::vector<int32> pitchesOf(const note_section_harm& section)
{
    std::vector<int32> pitches;
    for (const harm_note* note : section.notes)
        pitches.push_back(note->pitch);
    return pitches;
}

// Cuts from the melody's own position, then runs the preparation in the major scale on root 0, so
// pitches such as 61 fall outside the scale. The order matters: the second call works on the
// sections that the first one appends to the list.
void prepare(SectionList& list, PhraseInstance& melody, int32 mode, Signature signature)
{
    SplitMelodyIntoSections(&melody, list.sections, signature, melody.GetPosition());
    PrepareHarmonySections(list.sections, mode, MakeScale("Major", 0), signature);
}

TEST(HarmonySections, BarsFromTheMelodysBarToItsEnd)
{
    struct Case {
        const char* what;
        int32 position;
        int32 length;
        int32 start;
        Signature signature;
        std::vector<Span> spans;
    };
    // The bar holding the melody's end tick is cut too, even when the end lies exactly on its
    // first tick: length 2048 gives a third bar at 2048. A melody from 1500 to 2500 starts with
    // the bar at 1024, the one its position lies in. Bar lengths are the numerator times the beat:
    // 3 * 128 = 384 for 3/8 and 5 * 64 = 320 for 5/16.
    const std::vector<Case> cases = {
        {"4/4 from the bar start", 0, 2048, 0, {4, 4}, {{0, 1024}, {1024, 1024}, {2048, 1024}}},
        {"position inside a bar", 1500, 1000, 0, {4, 4}, {{1024, 1024}, {2048, 1024}}},
        {"start after the position stays", 500, 600, 1024, {4, 4}, {{1024, 1024}}},
        {"3/8 bars", 0, 700, 0, {3, 8}, {{0, 384}, {384, 384}}},
        {"5/16 bars", 0, 320, 0, {5, 16}, {{0, 320}, {320, 320}}},
        {"0/4 is cut in 4/4", 0, 2000, 0, {0, 4}, {{0, 1024}, {1024, 1024}}},
        {"17/4 is cut in 4/4", 0, 2000, 0, {17, 4}, {{0, 1024}, {1024, 1024}}},
        {"an unknown denominator beats in quarters", 0, 1000, 0, {2, 3}, {{0, 512}, {512, 512}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto melody = MakeMelody(c.position, c.length, {});
        SectionList list;
        SplitMelodyIntoSections(melody.get(), list.sections, c.signature, c.start);
        EXPECT_EQ(spansOf(list), c.spans);
    }
}

TEST(HarmonySections, NotesAreClippedToTheirSection)
{
    // At 256: a note across the first bar line, one ending at it, one above the MIDI range,
    // and one that does not sound.
    auto melody = MakeMelody(256, 1792,
        {{0, 1024, kC4}, {100, 668, kE4}, {200, 100, 128}, {300, 100, kG4}, {400, 100, 0}});
    // MakeMelody rendered this event as pitch 0, which is a valid MIDI note, so only the changed
    // rendered value keeps it out of the section.
    melody->workingNotes.GetEvent(4)->note_rendered = -1000;
    SectionList list;
    SplitMelodyIntoSections(melody.get(), list.sections, {4, 4}, 0);
    ASSERT_EQ(list.Count(), 3);
    // E runs from 356 to exactly 1024. It belongs to the first bar alone, which is why the second
    // bar holds nothing but C.
    EXPECT_EQ(pitchesOf(*list.At(0)), (std::vector<int32>{kC4, kE4, kG4}));
    const harm_note* across = list.At(1)->notes.First();
    ASSERT_EQ(pitchesOf(*list.At(1)), std::vector<int32>{kC4});
    // C sounds from 256 to 1280, so 256 ticks of it lie behind the bar line. The clipped piece
    // starts at the bar line, while its source fields keep the whole note.
    EXPECT_EQ(across->start, 1024);
    EXPECT_EQ(across->length, 256);
    EXPECT_EQ(across->sourceStart, 256);
    EXPECT_EQ(across->sourceLength, 1024);
    EXPECT_EQ(across->eventIndex, 0);
    // 256 sounding ticks against 1024 give 0.25.
    EXPECT_FLOAT_EQ(across->weight, 0.25f);
    EXPECT_TRUE(list.At(2)->notes.IsEmpty());
}

TEST(HarmonySections, SplittingABarByTheModes)
{
    struct Case {
        const char* what;
        int32 mode;
        int32 firstEnd;
        std::vector<Span> spans;
        std::vector<std::vector<int32>> pitches;
    };
    // The expected pitches also fix the order of the notes. With C ending at 448, the unsplit bar
    // lists G with its 512 ticks first; at 512 ticks each, C comes first as the earlier one.
    const std::vector<Case> cases = {
        {"mode 1 splits where the harmony changes", 1, 448, {{0, 512}, {512, 512}}, {{kC4}, {kG4}}},
        // The zero-length copy of C puts C into the tail as well.
        {"mode 1 keeps a bar whose C reaches the split", 1, 512, {{0, 1024}}, {{kC4, kG4}}},
        // The tail's copy of C weighs 0 and goes as a weak note.
        {"mode 2 always splits", 2, 512, {{0, 512}, {512, 512}}, {{kC4}, {kG4}}},
        {"no first step for other modes", 0, 448, {{0, 1024}}, {{kG4, kC4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The length is one tick short of the bar. With 1024 the end would fall on the next bar
        // line and an empty second bar would be cut.
        auto melody = MakeMelody(0, 1023, {{0, c.firstEnd, kC4}, {512, 512, kG4}});
        SectionList list;
        prepare(list, *melody, c.mode, {4, 4});
        // Stops the case when the sections differ, since the loop below reads a section for each
        // expected pitch list.
        ASSERT_EQ(spansOf(list), c.spans);
        for (size_t i = 0; i < c.pitches.size(); ++i)
            EXPECT_EQ(pitchesOf(*list.At(int32(i))), c.pitches[i]);
    }
}

TEST(HarmonySections, SplitPointsByNumerator)
{
    struct Case {
        Signature signature;
        int32 split;
    };
    // A split of 0 stands for a bar left whole, as in 3/4. The split need not be the middle: 7/4
    // has 1792 ticks and splits after four beats at 1024, 9/8 splits after five eighths at 5 * 128
    // = 640, and 13/4 after only two beats at 512.
    const std::vector<Case> cases = {{{4, 4}, 512}, {{6, 8}, 384}, {{7, 4}, 1024}, {{9, 8}, 640},
        {{12, 16}, 384}, {{13, 4}, 512}, {{3, 4}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int32(c.signature.numerator));
        const int32 bar = HarmonyBarTicks(c.signature);
        // One short note at each end of the bar puts a note on both sides of the split wherever it
        // falls. An empty part would be merged into its neighbour and hide the split.
        auto melody = MakeMelody(0, bar - 1, {{0, 64, kC4}, {bar - 64, 64, kG4}});
        SectionList list;
        prepare(list, *melody, 2, c.signature);
        if (c.split == 0) {
            EXPECT_EQ(spansOf(list), (std::vector<Span>{{0, bar}}));
        } else {
            EXPECT_EQ(spansOf(list), (std::vector<Span>{{0, c.split}, {c.split, bar - c.split}}));
        }
    }
}

TEST(HarmonySections, BeatsMergeUpToTheNextNoteStart)
{
    // In 3/4 cut in beats: C over two beats, E on the third; the beat after the melody's
    // end is empty.
    auto melody = MakeMelody(0, 768, {{0, 512, kC4}, {512, 256, kE4}});
    SectionList list;
    // The signature 1/4 makes each bar a single beat of 256 ticks, so the cut gives sections at 0,
    // 256, 512 and 768. The first two merge because no note starts at 256; the last one is empty
    // and lengthens the section of E to 1024.
    prepare(list, *melody, 3, {1, 4});
    ASSERT_EQ(spansOf(list), (std::vector<Span>{{0, 512}, {512, 512}}));
    const note_section_harm& merged = *list.At(0);
    // Merging keeps both clipped pieces of C as notes of their own; the pitch summary joins them
    // into one entry that carries the full weight.
    EXPECT_EQ(merged.notes.Count(), 2);
    ASSERT_EQ(merged.pitchSummary.Count(), 1);
    EXPECT_EQ(merged.pitchSummary.First()->pitch, kC4);
    EXPECT_FLOAT_EQ(merged.pitchSummary.First()->weight, 1.0f);
    EXPECT_EQ(merged.pitchSummary.First()->length, 768);
}

TEST(HarmonySections, EmptySectionsGiveTheirLength)
{
    struct Case {
        const char* what;
        std::vector<MelodyNote> notes;
        int32 length;
        std::vector<Span> spans;
    };
    // An empty section joins the one before it, and leading empty sections join the first one with
    // notes. In the first case bar 0 goes to bar 1 and bar 2 goes there as well, which gives 3 *
    // 1024 = 3072 ticks. In the last case pitch 61 is removed first, and only then does its bar
    // count as empty.
    const std::vector<Case> cases = {
        {"empty first and third of four", {{1024, 512, kC4}, {3072, 512, kE4}}, 4095, {{0, 3072}, {3072, 1024}}},
        {"two empty bars before the first note", {{2048, 512, kC4}}, 3071, {{0, 3072}}},
        {"a lone empty section stays", {}, 1023, {{0, 1024}}},
        {"notes outside the scale leave an empty bar", {{0, 512, kC4}, {1024, 512, 61}}, 2047, {{0, 2048}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto melody = MakeMelody(0, c.length, c.notes);
        SectionList list;
        prepare(list, *melody, 0, {4, 4});
        EXPECT_EQ(spansOf(list), c.spans);
    }
}

TEST(HarmonySections, WeakNotesGoByHowManyAreLeft)
{
    struct Case {
        const char* what;
        std::vector<int32> lengths;
        std::vector<int32> kept;
    };
    // Pitches C D E F G in that order, all from tick 0.
    const std::vector<Case> cases = {
        {"two: the second below a quarter goes", {800, 200}, {60}},
        {"two: a quarter stays", {600, 200}, {60, 62}},
        {"three: below a fifth goes", {600, 250, 150}, {60, 62}},
        {"three: both weak ones go", {700, 160, 140}, {60}},
        {"four: an eighth goes", {500, 250, 125, 125}, {60, 62}},
        {"five: a quarter of the first or less goes", {400, 200, 100, 100, 200}, {60, 62, 67}},
    };
    // These pitches all lie in the major scale on 0, so a missing one was dropped for its weight
    // and not for the scale.
    const int32 pitches[] = {60, 62, 64, 65, 67};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MelodyNote> notes;
        for (size_t i = 0; i < c.lengths.size(); ++i)
            notes.push_back({0, c.lengths[i], pitches[i]});
        auto melody = MakeMelody(0, 1023, notes);
        SectionList list;
        prepare(list, *melody, 0, {4, 4});
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(pitchesOf(*list.At(0)), c.kept);
    }
}

TEST(HarmonySections, NotesOfNoLengthWeighNothing)
{
    // Both lengths are zero, so their total is zero as well, and dividing by it would give NaN.
    // The exact comparison below fails on NaN.
    auto melody = MakeMelody(0, 1023, {{0, 0, kC4}, {0, 0, kE4}});
    SectionList list;
    SplitMelodyIntoSections(melody.get(), list.sections, {4, 4}, 0);
    PrepareHarmonySections(list.sections, 0, MakeScale("Major", 0), {4, 4});
    ASSERT_EQ(list.Count(), 1);
    for (const harm_note* note : list.At(0)->notes) {
        EXPECT_EQ(note->weight, 0.0f);
    }
}

TEST(HarmonySections, MetreFactorsOnAWholeBarGrid)
{
    struct Case {
        int32 start;
        float factor;
    };
    // Weights start at 1.0, so the result is the factor itself. Tick 1280 gets the same 0.9 as
    // tick 256 because positions repeat after one grid of 1024.
    const std::vector<Case> cases = {{0, 1.4f}, {256, 0.9f}, {512, 1.3f}, {768, 1.0f}, {64, 0.39999998f},
        {1024 + 256, 0.9f}, {250, 0.9f}, {96, 0.39999998f}};
    note_section_harm section(0, 1024);
    // The highest and lowest pitches take the further 1.2.
    AddNote(section, 40, 0, 64, 1.0f);
    // With 40 and 90 in the section, the cases at pitch 64 are neither lowest nor highest and show
    // their metre factor alone. The two outer notes reach 1.4 * 1.2 = 1.68.
    AddNote(section, 90, 0, 64, 1.0f);
    for (const Case& c : cases)
        AddNote(section, 64, c.start, 64, 1.0f);
    section.WeightNotesByMetre(1024);
    EXPECT_FLOAT_EQ(section.notes.ItemAt(0)->weight, 1.4f * 1.2f);
    EXPECT_FLOAT_EQ(section.notes.ItemAt(1)->weight, 1.4f * 1.2f);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].start);
        // 250 rounds to the sixteenth at 256, 96 to 128 off the quarter grid.
        EXPECT_FLOAT_EQ(section.notes.ItemAt(int32(i) + 2)->weight, cases[i].factor);
    }
    // Item 6 is the case at tick 64, after the two outer notes. EXPECT_FLOAT_EQ accepts a few
    // neighbouring floats and would take 0.4f for this value, so the exact result, one float below
    // 0.4f, is pinned separately.
    EXPECT_EQ(section.notes.ItemAt(6)->weight, 0.39999998f);
    EXPECT_LT(section.notes.ItemAt(6)->weight, 0.4f);
}

TEST(HarmonySections, MetreGridsBySectionLength)
{
    // The grid is the smallest of 256, 512 and 1024 that holds the section, so 257 already moves
    // up to 512 and 768 to 1024.
    EXPECT_EQ(note_section_harm(0, 256).GetMetreGrid(), 256);
    EXPECT_EQ(note_section_harm(0, 257).GetMetreGrid(), 512);
    EXPECT_EQ(note_section_harm(0, 512).GetMetreGrid(), 512);
    EXPECT_EQ(note_section_harm(0, 768).GetMetreGrid(), 1024);
    // On a half-note grid the step is an eighth: 128 is the second step.
    note_section_harm section(0, 512);
    // Pitch 64 lies between the 62 and 66 added next, so it escapes the factor for outer pitches.
    // Tick 128 gets 0.9 here, while the same place on the whole-bar grid gets 0.39999998.
    AddNote(section, 64, 128, 64, 1.0f);
    AddNote(section, 62, 0, 64, 1.0f);
    AddNote(section, 66, 0, 64, 1.0f);
    section.WeightNotesByMetre(512);
    EXPECT_FLOAT_EQ(section.notes.First()->weight, 0.9f);
}

TEST(HarmonySections, PitchClassesMainNoteAndThinning)
{
    note_section_harm section(0, 1024);
    // 60 and 72 share a pitch class, so the four notes make three classes.
    AddNote(section, 60, 0, 512, 0.2f);
    AddNote(section, 72, 512, 256, 0.3f);
    AddNote(section, 64, 256, 256, 0.35f);
    AddNote(section, 61, 768, 256, 0.15f);
    int32 counts[12] = {};
    EXPECT_EQ(section.CountPitchClasses(counts), 3);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 1);
    // Class 0 is the top bit of twelve and class n is bit 11 - n: classes 0, 1 and 4 give 0x800,
    // 0x400 and 0x80.
    EXPECT_EQ(section.GetPitchClassMask(), 0x800 | 0x400 | 0x80);

    TObjectList<harm_note*> classes;
    section.GetPitchClassWeights(classes);
    ASSERT_EQ(classes.Count(), 3);
    // The heaviest class comes first. C adds up both octaves, 0.2 + 0.3 in weight and 512 + 256 in
    // length, and so passes E, whose single note of 0.35 is heavier than either C.
    EXPECT_EQ(classes.ItemAt(0)->pitch, 60);
    EXPECT_FLOAT_EQ(classes.ItemAt(0)->weight, 0.5f);
    EXPECT_EQ(classes.ItemAt(0)->length, 768);
    EXPECT_EQ(classes.ItemAt(1)->pitch, 64);

    note_section_harm other(1024, 1024);
    AddNote(other, 64, 1024, 256, 1.0f);
    AddNote(other, 67, 1024, 256, 1.0f);
    int32 onlyHere = -1;
    int32 onlyThere = -1;
    // Classes 0, 1 and 4 against 4 and 7: two are found only here and one only there, and the
    // result is their sum.
    EXPECT_EQ(section.ComparePitchClasses(other, &onlyHere, &onlyThere), 3);
    EXPECT_EQ(onlyHere, 2);
    EXPECT_EQ(onlyThere, 1);

    // Five classes thinned to three: the two weakest classes go, by their pitch.
    note_section_harm wide(0, 1024);
    AddNote(wide, 60, 0, 1024, 0.4f);
    AddNote(wide, 64, 256, 256, 0.3f);
    AddNote(wide, 67, 512, 256, 0.2f);
    AddNote(wide, 69, 64, 64, 0.05f);
    AddNote(wide, 71, 192, 64, 0.05f);
    wide.DropIrrelevantNotes();
    EXPECT_EQ(pitchesOf(wide), (std::vector<int32>{60, 64, 67}));

    note_section_harm empty(0, 1024);
    EXPECT_EQ(empty.GetMainNote(), nullptr);
    note_section_harm single(0, 1024);
    harm_note* only = AddNote(single, 62, 64, 64, 0.1f);
    // A lone note is the main note however weak or off the beat it is, and asking for it leaves
    // its weight unchanged.
    EXPECT_EQ(single.GetMainNote(), only);
    EXPECT_FLOAT_EQ(only->weight, 0.1f);
}

TEST(HarmonySections, HelpersAndComparators)
{
    struct Case {
        int16 pitch;
        int16 floor;
        int16 expected;
    };
    // The first pitch counts only by its class, so 12 acts like 0. A floor already of that class
    // is returned itself, and the result may pass the MIDI range: class 0 at or above 127 is 132.
    const std::vector<Case> cases = {{0, 62, 72}, {2, 60, 62}, {60, 60, 60}, {71, 0, 11}, {12, 61, 72},
        {0, 127, 132}};
    for (const Case& c : cases) {
        EXPECT_EQ(PitchClassAtOrAbove(c.pitch, c.floor), c.expected) << c.pitch << " at or above " << c.floor;
    }

    harm_note heavy;
    heavy.weight = 0.5004f;
    heavy.start = 100;
    harm_note light;
    light.weight = 0.5f;
    light.start = 0;
    // Thousandths: 500 and 500 tie, so the earlier start comes first.
    EXPECT_EQ(CompareByWeight(&heavy, &light), 1);
    // Now 500 stands against 400 thousandths, and the heavier note comes first although it starts
    // later.
    light.weight = 0.4f;
    EXPECT_EQ(CompareByWeight(&heavy, &light), -1);
    harm_note notANumber;
    notANumber.weight = std::nanf("");
    // A NaN weight still compares equal to itself, as a sort needs.
    EXPECT_EQ(CompareByWeight(&notANumber, &notANumber), 0);

    note_section_harm early(0, 10);
    note_section_harm late(10, 10);
    EXPECT_EQ(CompareSectionsByStart(&early, &late), -1);
    EXPECT_EQ(CompareSectionsByStart(&late, &early), 1);
    EXPECT_EQ(CompareSectionsByStart(&late, &late), 0);
}

} // namespace
