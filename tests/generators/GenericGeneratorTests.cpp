// The "Generic Generator" and its three steps: repeats, polyphony and notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "music/generators/bodies/GenericGenerator.h"
#include "music/phrases/PatternText.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// These index the generator's params, so their order must match its own. The random state sits in
// params[0] beside the value of kUsage, and Set writes only the value, so changing a percentage
// keeps the seed.
enum GenericSlot { kUsage, kPartial, kAllowed, kRepetition, kChordSelection, kOtherSelection };

// The rhythm has one event every 128 ticks, each 100 long. Eight events fill one bar of 1024
// ticks, fewer still get a full bar, and nine make 1152 ticks. Repeats start switched off, so a
// test meets them only when it asks for them.
struct GenericPhrase {
    GenericPhrase(int32 events, uint64 seed = 3) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        InitializeGenericGenerator(&phrase.def);
        phrase.resizedLength = std::max(events * 128, 1024);
        phrase.def.rhythmNotes.Reset(phrase.resizedLength);
        for (int32 i = 0; i < events; i++)
            phrase.def.rhythmNotes.events += PhraseNoteEvent(i * 128, 100, 60, 100);
        Generator().params[0].random = rnd_context{seed * 0x9E3779B97F4A7C15ull, seed * 40503 + 1};
        SetRepetition(0, 0);
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    void Set(int32 slot, float value) { Generator().params[slot].value = value; }
    void SetRepetition(float last, float secondLast)
    {
        Generator().params[kRepetition].value = last;
        Generator().params[kRepetition].value2 = secondLast;
    }
    // The notes at each start, as their pattern texts.
    std::vector<std::vector<std::string>> Run()
    {
        Generator().Apply(&phrase, nullptr);
        // The map sorts by start, so cells[i] is the i-th sounding cell in time. A start without
        // notes gets no entry, which is why the tests check the number of cells first.
        std::map<int32, std::vector<std::string>> byStart;
        for (const PhraseNoteEvent& event : phrase.def.notes.events) {
            // Each generated event must carry flag 0x800. It is then removed from a copy, so that
            // the text can be compared with plain pattern texts such as "#1".
            EXPECT_NE(event.flags & 0x800, 0u);
            PhraseNoteEvent plain = event;
            plain.flags &= ~0x800u;
            byStart[event.start].push_back(EventToPatternText(plain).String());
        }
        std::vector<std::vector<std::string>> cells;
        for (auto& [start, notes] : byStart)
            cells.push_back(notes);
        return cells;
    }

    PhraseInstance phrase;
};

// What a full cell holds when the chord selection is left at its default. The test compares
// multisets, so a doubled note fails as well as a missing one.
const std::vector<std::string> kFullChord = {"#1", "#2", "#3", "(#4)", "(#5)", "(#6)", "(#7)"};
const std::set<std::string> kOtherNotes = {"I", "II", "III", "IV", "V", "VI", "VII"};

// Bare cells for calling the three steps directly, without a phrase. `taken` keeps its default,
// which the repeat test reads as 0 for an unmarked cell. The polyphony step stores its result in
// `velocity`: 100 for a full chord, otherwise a number of notes.
std::vector<RhythmCell> ownCells(int32 count)
{
    std::vector<RhythmCell> cells;
    for (int32 i = 0; i < count; i++) {
        RhythmCell cell;
        cell.position = i * 128;
        cell.velocity = -2;
        cells.push_back(cell);
    }
    return cells;
}

} // namespace

TEST(GenericGenerator, FullChordsEverywhere)
{
    GenericPhrase generic(8);
    generic.Set(kUsage, 100);
    generic.Set(kPartial, 0);
    const auto cells = generic.Run();
    ASSERT_EQ(cells.size(), 8u);
    for (const auto& cell : cells) {
        EXPECT_EQ(std::multiset<std::string>(cell.begin(), cell.end()),
            std::multiset<std::string>(kFullChord.begin(), kFullChord.end()));
    }
}

TEST(GenericGenerator, OneOtherNoteEverywhere)
{
    GenericPhrase generic(8);
    // With no share left for chords, each cell takes a single note from the other selection.
    generic.Set(kUsage, 0);
    const auto cells = generic.Run();
    ASSERT_EQ(cells.size(), 8u);
    for (const auto& cell : cells) {
        ASSERT_EQ(cell.size(), 1u);
        EXPECT_TRUE(kOtherNotes.count(cell[0])) << cell[0];
    }
}

TEST(GenericGenerator, RepeatLastEverywhereRepeatsTheFirstCell)
{
    for (uint64 seed = 1; seed <= 10; seed++) {
        GenericPhrase generic(9, seed);
        // The first cell has nothing before it and is generated. Each later one copies its
        // predecessor, so equality with cells[0] follows along the chain.
        generic.SetRepetition(100, 0);
        const auto cells = generic.Run();
        ASSERT_EQ(cells.size(), 9u);
        for (const auto& cell : cells)
            EXPECT_EQ(cell, cells[0]) << seed;
    }
}

TEST(GenericGenerator, OnlyFourAllowedOnATriadGivesThreeNotePartials)
{
    GenericPhrase generic(6);
    generic.Set(kUsage, 100);
    generic.Set(kPartial, 100);
    // Mask 8 is bit 3, which allows four notes and no other count. The chord has three tones, so
    // the count is cut to three.
    generic.Set(kAllowed, 8);
    for (const auto& cell : generic.Run())
        EXPECT_EQ(std::set<std::string>(cell.begin(), cell.end()), (std::set<std::string>{"#1", "#2", "#3"}));
}

TEST(GenericGenerator, EventsSharingAStartMakeOneCell)
{
    GenericPhrase generic(0);
    generic.Set(kUsage, 0);
    PhraseNoteList& rhythm = generic.phrase.def.rhythmNotes;
    PhraseNoteEvent first(256, 77, 60, 100);
    first.level = 255;
    rhythm.events += first;
    // This event shares tick 256 with the first one, so it must add neither a cell nor its own
    // length of 300. The cell keeps length 77 and level 255 from the event that came first.
    rhythm.events += PhraseNoteEvent(256, 300, 64, 50);
    rhythm.events += PhraseNoteEvent(512, 90, 60, 100);
    generic.Run();
    const TArray<PhraseNoteEvent>& events = generic.phrase.def.notes.events;
    ASSERT_EQ(events.Count(), 2);
    EXPECT_EQ(events[0].start, 256);
    EXPECT_EQ(events[0].length, 77);
    EXPECT_EQ(events[0].level, 255);
    EXPECT_EQ(events[1].start, 512);
}

TEST(GenericGenerator, AnEmptyRhythmWritesNothing)
{
    GenericPhrase generic(0);
    EXPECT_TRUE(generic.Run().empty());
    // The output list still takes the phrase length, 1024 ticks, when there is nothing to write.
    EXPECT_EQ(generic.phrase.def.notes.len, 1024);
}

TEST(GenericGenerator, CellKindsNumberAsThePercentagesSay)
{
    for (uint64 seed = 1; seed <= 30; seed++) {
        GenericPhrase generic(20, seed);
        generic.Set(kUsage, 60);
        generic.Set(kPartial, 50);
        generic.Set(kAllowed, 2);
        // Five chord notes make the kinds tell apart by size: five notes are a full chord, two are
        // a partial one under mask 2, and one note from kOtherNotes is a single. A cell of any
        // other shape is counted nowhere, so the sums below would fall short of 20.
        generic.Generator().params[kChordSelection].format = "#1,#2,#3,#4,#5";
        int32 full = 0;
        int32 single = 0;
        int32 partial = 0;
        for (const auto& cell : generic.Run()) {
            if (cell.size() == 5)
                full++;
            else if (cell.size() == 1 && kOtherNotes.count(cell[0]))
                single++;
            else if (cell.size() == 2)
                partial++;
        }
        // 20 cells: 20 * 0.6 * 0.5 full chords, 20 * 0.4 single notes, the rest two notes.
        EXPECT_EQ(full, 6) << seed;
        // The counts are exact for every seed: the percentages fix how many cells of each kind
        // there are, and the seed only decides which ones.
        EXPECT_EQ(single, 8) << seed;
        EXPECT_EQ(partial, 6) << seed;
    }
}

TEST(GenericGeneratorSteps, RepeatMarks)
{
    for (uint64 seed = 1; seed <= 20; seed++) {
        rnd_context random{seed * 0x9E3779B97F4A7C15ull, seed};
        std::vector<RhythmCell> cells = ownCells(11);
        // The steps take fractions where the params take percentages. The first cell cannot repeat
        // anything, so half of the other ten are marked: 10 * 0.5 = 5, with -1 for a copy of the
        // cell before.
        MarkGenericGeneratorRepeats(random, cells, 0.5f, 0.0f);
        EXPECT_EQ(cells[0].taken, 0);
        EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const RhythmCell& c) { return c.taken == -1; }), 5);

        std::vector<RhythmCell> second = ownCells(11);
        // A copy of the second-last cell, marked -2, needs two cells before it, so cells 0 and 1
        // stay unmarked even at a share of 1.
        MarkGenericGeneratorRepeats(random, second, 0.0f, 1.0f);
        EXPECT_EQ(second[0].taken, 0);
        EXPECT_EQ(second[1].taken, 0);
        for (size_t i = 2; i < second.size(); i++)
            EXPECT_EQ(second[i].taken, -2);

        std::vector<RhythmCell> none = ownCells(11);
        MarkGenericGeneratorRepeats(random, none, 0.0f, 0.0f);
        for (const RhythmCell& cell : none)
            EXPECT_EQ(cell.taken, 0);
    }
    rnd_context random{1, 2};
    std::vector<RhythmCell> one = ownCells(1);
    // A lone cell has no predecessor, so even full shares must leave it unmarked.
    MarkGenericGeneratorRepeats(random, one, 1.0f, 1.0f);
    EXPECT_EQ(one[0].taken, 0);
}

TEST(GenericGeneratorSteps, PartialPolyphonyByTheAllowedMask)
{
    struct Case {
        int32 mask;
        int32 chordSize;
        std::set<int32> counts;
    };
    // Bit n allows n + 1 notes, so mask 5 = 1 + 4 gives one or three. Mask 0 falls back to one
    // note, a count above the chord size is cut to it (mask 15 on two tones gives one or two), and
    // bit 4 of 0x1F adds nothing.
    const Case cases[] = {{0, 4, {1}}, {1, 4, {1}}, {2, 4, {2}}, {4, 4, {3}}, {8, 4, {4}}, {8, 3, {3}},
        {3, 4, {1, 2}}, {5, 4, {1, 3}}, {6, 4, {2, 3}}, {7, 4, {1, 2, 3}}, {9, 4, {1, 4}}, {10, 4, {2, 4}},
        {11, 4, {1, 2, 4}}, {12, 4, {3, 4}}, {13, 4, {1, 3, 4}}, {14, 4, {2, 3, 4}}, {15, 4, {1, 2, 3, 4}},
        {15, 2, {1, 2}}, {0x1F, 4, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        std::set<int32> seen;
        for (uint64 seed = 1; seed <= 10; seed++) {
            rnd_context random{seed * 0x9E3779B97F4A7C15ull, seed};
            std::vector<RhythmCell> cells = ownCells(30);
            // Both shares are 0, so all 30 cells become partial chords. Ten seeds give 300 draws,
            // enough for every allowed count to turn up, and the set comparison also rejects any
            // count that is not allowed.
            AssignGenericGeneratorPolyphony(random, cells, 0.0f, 0.0f, c.mask, c.chordSize);
            for (const RhythmCell& cell : cells)
                seen.insert(cell.velocity);
        }
        EXPECT_EQ(seen, c.counts) << "mask " << c.mask;
    }
}

TEST(GenericGeneratorSteps, StrongAccentsAttractFullChords)
{
    int32 strongFull = 0;
    for (uint64 seed = 1; seed <= 20; seed++) {
        rnd_context random{seed * 0x9E3779B97F4A7C15ull, seed};
        std::vector<RhythmCell> cells = ownCells(16);
        // Accent -1 marks a strong cell, here cells 0, 4, 8 and 12.
        for (size_t i = 0; i < cells.size(); i += 4)
            cells[i].accent = -1;
        AssignGenericGeneratorPolyphony(random, cells, 0.25f, 0.0f, 1, 3);
        // Chance alone would put 4 * 4 / 16 = 1 full chord per run on a strong cell, about 20 over
        // the 20 seeds. The limit of 40 is twice that, and 80 is the most possible.
        for (size_t i = 0; i < cells.size(); i += 4)
            strongFull += cells[i].velocity == 100 ? 1 : 0;
    }
    // Four full chords among sixteen cells: the four strong ones win well over by chance.
    EXPECT_GT(strongFull, 40);
}

TEST(GenericGeneratorSteps, NotesFromEmptyAndLongSelections)
{
    rnd_context random{5, 6};
    std::vector<RhythmCell> cells = ownCells(3);
    // One cell of each kind: 100 asks for the full chord, 2 for a partial chord of two notes, and
    // 0 for a single note from the other selection.
    cells[0].velocity = 100;
    cells[1].velocity = 2;
    cells[2].velocity = 0;
    std::vector<std::vector<PhraseNoteEvent>> notes;
    const TArray<PhraseNoteEvent> empty;
    // Empty selections must still leave one list per cell, each of them empty.
    AssignGenericGeneratorNotes(random, cells, notes, empty, empty, 3);
    ASSERT_EQ(notes.size(), 3u);
    for (const auto& cell : notes)
        EXPECT_TRUE(cell.empty());

    TArray<PhraseNoteEvent> many;
    std::string text = "#1";
    for (int32 i = 0; i < 199; i++)
        text += ",#" + std::to_string(i % 5 + 1);
    FromString(many, text.c_str());
    ASSERT_EQ(many.Count(), 200);
    AssignGenericGeneratorNotes(random, cells, notes, many, many, 3);
    // A full cell takes the whole selection, so all 200 notes arrive although the chord size
    // passed in is 3.
    EXPECT_EQ(notes[0].size(), 200u);
    EXPECT_EQ(notes[1].size(), 2u);
    EXPECT_EQ(notes[2].size(), 1u);
}
