// "Modern Random Rhythm", its note-list form, and "Rest".
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "music/generators/bodies/RestGenerator.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/notes/NoteList.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Equality compares both fields, while operator< orders by start alone, so {0, 64} and {0, 96} are
// unequal yet neither sorts before the other.
struct Event {
    int32 start;
    int32 length;
    bool operator==(const Event&) const = default;
    bool operator<(const Event& other) const { return start < other.start; }
};

// These values go into the notes parameter as floats. The tests below expect eighths to last 96
// ticks on a step of at least 128, and sixteenths to last 64.
enum Notes { kEighths = 0, kSixteenths = 1 };

struct ModernPhrase {
    ModernPhrase(int32 length, float density, int32 complexity, int32 notes, int32 shuffle, uint64 seed)
        : phrase(nullptr)
    {
        // The controller has to exist before the initializer and before Generator(), which
        // dereferences it without a check. The parameter values follow the initializer, so that
        // Apply sees the test's values.
        phrase.def.generator = std::make_unique<PhraseController>();
        InitializeModernRandomRhythm(&phrase.def);
        phrase.resizedLength = length;
        // The position in this array is the parameter slot: density 0, complexity 1, notes 2,
        // shuffle 3.
        const float values[] = {density, float(complexity), float(notes), float(shuffle)};
        for (int32 i = 0; i < 4; i++)
            Generator().params[i].value = values[i];
        // The second word is the complement of the first, so the two always differ and the state
        // is never all zero, whatever the seed.
        Generator().params[0].random = rnd_context{seed, ~seed};
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    std::vector<Event> Run()
    {
        // Apply leaves its result in phrase.def.rhythmNotes. Calling Run twice on one phrase must
        // give the same list, so Apply has to replace the old events and not append to them.
        Generator().Apply(&phrase, nullptr);
        std::vector<Event> events;
        for (const PhraseNoteEvent& event : phrase.def.rhythmNotes.events) {
            EXPECT_EQ(event.level, 255);
            EXPECT_EQ(event.flags, 0u);
            events.push_back({event.start, event.length});
        }
        return events;
    }

    PhraseInstance phrase;
};

// Dropping the lengths lets the variant sets below count different placements only.
std::vector<int32> startsOf(const std::vector<Event>& events)
{
    std::vector<int32> starts;
    for (const Event& event : events)
        starts.push_back(event.start);
    return starts;
}

} // namespace

TEST(ModernRandomRhythm, SixteenthsAtTheLowestDensityWithoutShuffle)
{
    // Four notes in 1024 ticks fall on the quarters, 256 apart. With shuffle 0 the seed must not
    // move them, hence one expected list for 25 seeds.
    for (uint64 seed = 1; seed <= 25; seed++) {
        ModernPhrase phrase(1024, 0.0f, 0, kSixteenths, 0, seed);
        EXPECT_EQ(phrase.Run(), (std::vector<Event>{{0, 64}, {256, 64}, {512, 64}, {768, 64}})) << seed;
    }
}

TEST(ModernRandomRhythm, ComplexAtFullDensityIsSixteenEighths)
{
    // Sixteen eighths of 128 ticks fill the 2048-tick cycle completely, so no shuffle setting has
    // a free place to move a note to.
    for (int32 shuffle = 0; shuffle <= 3; shuffle++) {
        ModernPhrase phrase(2048, 1.0f, 1, kEighths, shuffle, 3);
        const std::vector<Event> events = phrase.Run();
        ASSERT_EQ(events.size(), 16u) << "shuffle " << shuffle;
        for (size_t i = 0; i < events.size(); i++)
            EXPECT_EQ(events[i], (Event{int32(i) * 128, 96}));
    }
}

TEST(ModernRandomRhythm, TheCycleRepeatsAndIsCutAtTheLength)
{
    // 3000 ticks hold two whole cycles of 1024 and 952 ticks of a third.
    ModernPhrase phrase(3000, 0.5f, 0, kEighths, 2, 11);
    const std::vector<Event> events = phrase.Run();
    EXPECT_EQ(phrase.phrase.def.rhythmNotes.len, 3000);
    std::vector<Event> cycle;
    for (const Event& event : events) {
        if (event.start < 1024)
            cycle.push_back(event);
    }
    ASSERT_EQ(cycle.size(), 6u) << "density 0.5 on eighths: six notes a cycle";
    std::vector<Event> expected;
    for (int32 offset : {0, 1024, 2048}) {
        for (const Event& event : cycle) {
            // Only the start decides whether a repeated note stays, and its length is not trimmed:
            // a cycle note at 896 would return at 2944 with its full 96 ticks, although that ends
            // at 3040.
            if (offset + event.start < 3000)
                expected.push_back({offset + event.start, event.length});
        }
    }
    EXPECT_EQ(events, expected);
}

TEST(ModernRandomRhythm, EveryCycleHoldsItsNotesOnTheGrid)
{
    struct Case {
        float density;
        int32 complexity;
        int32 notes;
        int32 perCycle;
    };
    // The counts follow 4 + 4 * density for the 1024-tick cycle and 8 + 8 * density for the
    // 2048-tick one: density 0.25 with complexity 1 gives 8 + 2 = 10.
    const Case cases[] = {
        {0.0f, 0, kEighths, 4}, {0.5f, 0, kEighths, 6}, {1.0f, 0, kEighths, 8}, {0.5f, 0, kSixteenths, 6},
        {0.25f, 1, kSixteenths, 10}, {0.75f, 1, kEighths, 14}, {1.0f, 1, kSixteenths, 16},
    };
    for (const Case& c : cases) {
        const int32 cycle = c.complexity == 1 ? 2048 : 1024;
        std::set<std::vector<int32>> variants;
        for (uint64 seed = 1; seed <= 40; seed++) {
            for (int32 shuffle = 0; shuffle <= 3; shuffle++) {
                ModernPhrase phrase(cycle * 3, c.density, c.complexity, c.notes, shuffle, seed);
                const std::vector<Event> events = phrase.Run();
                std::vector<int32> counts(3, 0);
                for (size_t i = 0; i < events.size(); i++) {
                    EXPECT_EQ(events[i].start % 64, 0);
                    EXPECT_EQ(events[i].length, c.notes == kEighths ? 96 : 64);
                    if (i > 0) {
                        // An eighth takes two cells of 64, so the next start is at least 128 away.
                        // The index runs over the whole phrase, so the rule also holds between the
                        // last note of one cycle and the first of the next.
                        EXPECT_GE(events[i].start - events[i - 1].start, c.notes == kEighths ? 128 : 64);
                    }
                    // Dividing the start by the cycle length gives the cycle's index, 0 to 2,
                    // because the phrase is three cycles long.
                    counts[size_t(events[i].start / cycle)]++;
                }
                EXPECT_EQ(counts, std::vector<int32>(3, c.perCycle)) << c.density << " seed " << seed;
                variants.insert(startsOf(events));
            }
        }
        // Different placements are possible only when cells stay free. Fourteen eighths use 28 of
        // the 32 cells in 2048 ticks, so variants are required; eight eighths use all 16 cells of
        // 1024 ticks and are skipped.
        if (c.perCycle * (c.notes == kEighths ? 2 : 1) < cycle / 64) {
            EXPECT_GT(variants.size(), 1u) << "seeds do not all agree at density " << c.density;
        }
    }
}

TEST(ModernRandomRhythm, AStoredSeedRegeneratesAndStaysPut)
{
    ModernPhrase phrase(4096, 0.3f, 1, kSixteenths, 3, 42);
    // The state is copied before the first run. Apply must leave the stored one unchanged, since
    // the second run draws from it again and has to give the same notes.
    const rnd_context stored = phrase.Generator().params[0].random;
    const std::vector<Event> first = phrase.Run();
    EXPECT_EQ(phrase.Run(), first);
    EXPECT_EQ(phrase.Generator().params[0].random.s0, stored.s0);
    EXPECT_EQ(phrase.Generator().params[0].random.s1, stored.s1);
    std::set<std::vector<int32>> variants;
    for (uint64 seed = 1; seed <= 20; seed++)
        variants.insert(startsOf(ModernPhrase(4096, 0.3f, 1, kSixteenths, 3, seed).Run()));
    EXPECT_GT(variants.size(), 1u);
}

TEST(ModernRandomRhythm, NoteListForm)
{
    PhraseDef definition;
    definition.generator = std::make_unique<PhraseController>();
    InitializeModernRandomRhythm(&definition);
    PhraseController& generator = *definition.generator;
    generator.params[0].random = rnd_context{5, 6};

    // A list of length zero is returned as it came: the note put in beforehand is still there,
    // although six were asked for.
    NoteList untouched(0);
    untouched.AddNote(NoteList::Note{1, 2, 3, 4, 5, 0.5f, 7, 8});
    GenerateModernRandomRhythm(&generator, untouched, 6, 0.0f, true, false, 2);
    ASSERT_EQ(untouched.CountNotes(), 1);
    EXPECT_EQ(untouched.NoteAt(0).pos, 1);

    // The whole length is one cell list: 6 notes over 12 sixteenths of 768 ticks.
    for (uint64 seed = 1; seed <= 30; seed++) {
        generator.params[0].random = rnd_context{seed, seed << 7};
        NoteList notes(768);
        // 768 ticks hold twelve cells of 64, so the five notes requested fit for each seed.
        GenerateModernRandomRhythm(&generator, notes, 5, 0.0f, true, true, 2);
        ASSERT_EQ(notes.CountNotes(), 5) << seed;
        for (int32 i = 0; i < notes.CountNotes(); i++) {
            const NoteList::Note& note = notes.NoteAt(i);
            EXPECT_EQ(note.len, 64);
            EXPECT_EQ(note.velo, 1.0f);
            EXPECT_EQ(note.pos % 64, 0);
            // Cells count from one: a note at tick 128 lies in the third cell, and 128 / 64 + 1
            // gives id 3.
            EXPECT_EQ(note.pos / 64 + 1, note.id) << "the id is the cell's number";
        }
    }
    // A negative count comes from the density on a base of 16 or 8.
    NoteList fromDensity(1024);
    GenerateModernRandomRhythm(&generator, fromDensity, -1, 0.0f, false, true, 0);
    EXPECT_EQ(fromDensity.CountNotes(), 4);
    // The same list is filled a second time. The count is 8 and not 4 + 8 = 12, so a call replaces
    // what a list of non-zero length held.
    GenerateModernRandomRhythm(&generator, fromDensity, -1, 0.0f, true, true, 0);
    EXPECT_EQ(fromDensity.CountNotes(), 8);
    // More notes than sixteenths: only note cells, cut at the length.
    NoteList crowded(1000);
    // Eighths step by 128, and 896 is the last multiple of 128 below 1000, which leaves 8 of the
    // 500 notes requested.
    GenerateModernRandomRhythm(&generator, crowded, 500, 0.0f, true, false, 3);
    ASSERT_EQ(crowded.CountNotes(), 8);
    EXPECT_EQ(crowded.NoteAt(7).pos, 896);
    NoteList huge(65536);
    // With the largest int32 as the count, doubling it or adding to it would overflow. The length
    // has to set the limit: 65536 / 64 = 1024 notes.
    GenerateModernRandomRhythm(&generator, huge, 0x7FFFFFFF, 0.0f, true, true, 1);
    EXPECT_EQ(huge.CountNotes(), 1024);
}

TEST(RestGenerator, AnEmptyPhraseOfTheInstanceLength)
{
    PhraseInstance phrase(nullptr);
    phrase.def.generator = std::make_unique<PhraseController>();
    InitializeRest(&phrase.def);
    PhraseController& generator = *phrase.def.generator;
    EXPECT_EQ(generator.name, PString("Rest"));
    EXPECT_EQ(generator.flags, 0x100000u);
    EXPECT_EQ(generator.CountParams(), 0);
    // The phrase starts with a note and a length of 256, so the checks after Apply show that old
    // events are cleared and the length is taken from resizedLength.
    phrase.def.notes = PhraseNoteList(256, 64);
    phrase.def.notes.AppendEvent(PhraseNoteEvent(0, 64, 60, 100));
    phrase.resizedLength = 1536;
    generator.Apply(&phrase, nullptr);
    EXPECT_EQ(phrase.def.notes.CountEvents(), 0);
    EXPECT_EQ(phrase.def.notes.len, 1536);
}
