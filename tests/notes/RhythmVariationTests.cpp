// The rhythm variation step, FillLargestGap, and RepeatWithVariations with its variants and its
// copy of the random state.
#include "music/notes/RhythmVariation.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/RandomNumbers.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// A state whose first draw is 1.0 as a float: RandomIntWith(state, 0, n) answers n itself.
constexpr rnd_context kTopDraw{0x7FFFFFFFFFFFFFFFULL, 0};

// Neither word depends on earlier calls, so a test can rebuild the same state from its seed. For
// the small seeds used here the second word is not zero, so RepeatWithVariations does not seed the
// state itself.
rnd_context seeded(uint64 seed)
{
    return rnd_context{seed * 0x9E3779B97F4A7C15ULL + 1, seed ^ 0xD1B54A32D192ED03ULL};
}

// Keeps the list's order and does not sort, so a comparison also checks the order of the events.
std::vector<int32> startsOf(const PhraseNoteList& list)
{
    std::vector<int32> starts;
    for (const PhraseNoteEvent& event : list.events)
        starts.push_back(event.start);
    return starts;
}

// Compares both words, so a single draw that changes either of them is noticed.
bool sameState(const rnd_context& a, const rnd_context& b)
{
    return a.s0 == b.s0 && a.s1 == b.s1;
}

// Every event ends by the next start, the last by the length.
void expectCutAtNextStart(const PhraseNoteList& list, const char* what)
{
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        // Start and length are added as 64-bit values below, so a very long note cannot wrap
        // around and pass the check. Taking the following event as the limit assumes that the list
        // is ordered by start.
        const int64 limit = i + 1 < list.CountEvents() ? list.events[i + 1].start : list.len;
        EXPECT_LE(int64(list.events[i].start) + list.events[i].length, limit) << what << " at " << i;
    }
}

TEST(FillLargestGap, EmptyListGetsNote60OnAQuarterLastingToTheEnd)
{
    // Comparing the whole set at the end proves two things: no other place is ever chosen, and
    // each of the four quarters of the 1024 list is reached by some seed.
    std::set<int32> places;
    for (uint64 seed = 1; seed <= 200; ++seed) {
        rnd_context state = seeded(seed);
        PhraseNoteList list(1024);
        list.FillLargestGap(&state);
        ASSERT_EQ(list.CountEvents(), 1) << seed;
        const PhraseNoteEvent& note = list.events[0];
        EXPECT_EQ(note.note_rendered, 60);
        EXPECT_EQ(note.level, 255);
        EXPECT_EQ(note.start % 256, 0) << seed;
        EXPECT_EQ(note.start + note.length, 1024) << seed;
        places.insert(note.start);
    }
    EXPECT_EQ(places, (std::set<int32>{0, 256, 512, 768}));

    // A draw of 1.0 picks the last line, never the list's end.
    rnd_context top = kTopDraw;
    PhraseNoteList list(1024);
    list.FillLargestGap(&top);
    EXPECT_EQ(TimesOf(list), (EventTimes{{768, 256, 60}}));
}

TEST(FillLargestGap, PlacesACopyInALargestGap)
{
    struct Case {
        const char* name;
        int32 length;
        std::vector<TestEvent> events;
        // The complete set of results that the seeds may produce, while topDraw is the single
        // result for a draw of 1.0.
        std::set<EventTimes> outcomes;
        EventTimes topDraw;
    };
    // In the first case both gaps last 512, so the new note goes to 256 as a copy of note 60 or to
    // 768 as a copy of note 62. In the second, the gap before the note and the one from its start
    // to the end are both 512. A copy placed in front keeps its length of 600 and overlaps, while
    // the copy at 768 is cut to 1024 - 768 = 256.
    const std::vector<Case> cases = {
        {"two gaps of a half note: a copy a quarter after either note", 1024, {{0, 100, 60}, {512, 100, 62}},
            {{{0, 100, 60}, {256, 100, 60}, {512, 100, 62}}, {{0, 100, 60}, {512, 100, 62}, {768, 100, 62}}},
            {{0, 100, 60}, {512, 100, 62}, {768, 100, 62}}},
        {"the leading gap takes a copy of the first note", 1024, {{512, 600, 62}},
            {{{0, 600, 62}, {512, 600, 62}}, {{256, 600, 62}, {512, 600, 62}}, {{512, 600, 62}, {768, 256, 62}}},
            {{512, 600, 62}, {768, 256, 62}}},
        {"a gap shorter than its grid at the end adds nothing", 80, {{0, 40, 60}, {40, 40, 62}},
            {{{0, 40, 60}, {40, 40, 62}}}, {{0, 40, 60}, {40, 40, 62}}},
    };
    for (const Case& c : cases) {
        std::set<EventTimes> seen;
        for (uint64 seed = 1; seed <= 200; ++seed) {
            rnd_context state = seeded(seed);
            // The list is built anew for each seed because FillLargestGap changes it in place; a
            // reused list would have its gaps filled already.
            PhraseNoteList list = MakePhraseList(c.length, c.events);
            list.FillLargestGap(&state);
            seen.insert(TimesOf(list));
        }
        EXPECT_EQ(seen, c.outcomes) << c.name;
        rnd_context top = kTopDraw;
        PhraseNoteList list = MakePhraseList(c.length, c.events);
        list.FillLargestGap(&top);
        EXPECT_EQ(TimesOf(list), c.topDraw) << c.name << ", a draw of 1.0";
    }
}

TEST(RhythmVariation, CodeBits)
{
    // Code 0 only cuts at the next start, and draws nothing.
    rnd_context state = seeded(3);
    // A copy taken before the call, so that the comparison afterwards can show that code 0 used no
    // random numbers.
    const rnd_context before = state;
    PhraseNoteList list = MakePhraseList(1024, {{0, 300}, {256, 300}, {512, 1000}});
    ApplyRhythmVariation(&state, list, 0);
    EXPECT_EQ(TimesOf(list), (EventTimes{{0, 256, 60}, {256, 256, 60}, {512, 512, 60}}));
    EXPECT_TRUE(sameState(state, before));

    // Bits 2-3 on an empty list add note 60 on a quarter, lasting to the end.
    for (uint8 code : {0x04, 0x08, 0x0C}) {
        // Collected separately for each code, so each of the three nonzero values of the two bits
        // has to reach all four quarters by itself.
        std::set<int32> places;
        for (uint64 seed = 1; seed <= 100; ++seed) {
            rnd_context s = seeded(seed);
            PhraseNoteList empty(1024);
            ApplyRhythmVariation(&s, empty, code);
            ASSERT_EQ(empty.CountEvents(), 1);
            EXPECT_EQ(empty.events[0].note_rendered, 60);
            EXPECT_EQ(empty.events[0].start + empty.events[0].length, 1024);
            places.insert(empty.events[0].start);
        }
        EXPECT_EQ(places, (std::set<int32>{0, 256, 512, 768})) << int(code);
    }

    // Bits 4-5 remove one event at random, nothing from an empty list, and the last one for a
    // draw of 1.0.
    for (uint8 code : {0x10, 0x20, 0x30}) {
        PhraseNoteList empty(1024);
        rnd_context s = seeded(1);
        ApplyRhythmVariation(&s, empty, code);
        EXPECT_TRUE(empty.IsEmpty()) << int(code);
        std::set<int32> removed;
        for (uint64 seed = 1; seed <= 100; ++seed) {
            rnd_context t = seeded(seed);
            PhraseNoteList four = MakePhraseList(1024, {{0, 256, 60}, {256, 256, 61}, {512, 256, 62}, {768, 256, 63}});
            ApplyRhythmVariation(&t, four, code);
            ASSERT_EQ(four.CountEvents(), 3);
            // The four notes are 60 plus 0, 1, 2 and 3, and those offsets add up to 6. Subtracting
            // the offsets of the remaining notes leaves the removed note: if 60, 61 and 63 remain,
            // 66 - 0 - 1 - 3 = 62.
            int32 missing = 60 + 6;
            for (const PhraseNoteEvent& event : four.events)
                missing -= event.note_rendered - 60;
            removed.insert(missing);
        }
        EXPECT_EQ(removed, (std::set<int32>{60, 61, 62, 63})) << int(code);
        rnd_context top = kTopDraw;
        PhraseNoteList four = MakePhraseList(1024, {{0, 256, 60}, {256, 256, 61}, {512, 256, 62}, {768, 256, 63}});
        ApplyRhythmVariation(&top, four, code);
        EXPECT_EQ(startsOf(four), (std::vector<int32>{0, 256, 512})) << int(code);
    }
}

TEST(RhythmVariation, DisplacementsKeepTheListInShape)
{
    for (uint8 code : {0x01, 0x02, 0x03, 0x40, 0x41}) {
        // More than one distinct set of starts over the seeds means that at least one result
        // differs from the original rhythm, so there is no need to compare with the original
        // itself.
        std::set<std::vector<int32>> startSets;
        for (uint64 seed = 1; seed <= 60; ++seed) {
            rnd_context state = seeded(seed);
            PhraseNoteList list = MakePhraseList(2048, {{0, 512, 60}, {512, 512, 62}, {1024, 256, 64}, {1280, 768, 65}});
            ApplyRhythmVariation(&state, list, code);
            EXPECT_EQ(list.len, 2048);
            expectCutAtNextStart(list, "a displaced list");
            for (const PhraseNoteEvent& event : list.events) {
                EXPECT_GE(event.start, 0);
                EXPECT_LT(event.start, 2048);
                EXPECT_GE(event.length, 0);
                EXPECT_NE(event.flags & NOTE_ABSOLUTE, 0u) << "rebuilt from the note list";
            }
            startSets.insert(startsOf(list));
        }
        EXPECT_GT(startSets.size(), 1u) << "code " << int(code) << " changes the rhythm";
    }
}

TEST(RhythmVariation, OneStateGivesOneResult)
{
    // 0x7F sets bits of the displacing, filling and removing steps together, so their shared use
    // of one state is covered as well as each step alone.
    for (uint8 code : {0x01, 0x0C, 0x30, 0x40, 0x7F, 0xFF}) {
        for (uint64 seed = 1; seed <= 20; ++seed) {
            rnd_context first = seeded(seed);
            rnd_context second = seeded(seed);
            PhraseNoteList a = MakePhraseList(2048, {{0, 512, 60}, {512, 256, 62}, {1024, 768, 64}});
            PhraseNoteList b = MakePhraseList(2048, {{0, 512, 60}, {512, 256, 62}, {1024, 768, 64}});
            ApplyRhythmVariation(&first, a, code);
            ApplyRhythmVariation(&second, b, code);
            EXPECT_EQ(TimesOf(a), TimesOf(b)) << int(code) << " " << seed;
            // Equal lists are not enough: the states must also end equal, or whatever draws from
            // them next would diverge.
            EXPECT_TRUE(sameState(first, second));
            expectCutAtNextStart(a, "a varied list");
        }
    }
}

// The five variants over a two-note bar whose notes overlap: variant 1 keeps the overlap;
// with code bytes of 0 the others are the notes cut at the next start.
TEST(RepeatWithVariations, PatternsChooseTheVariants)
{
    const std::vector<TestEvent> bar = {{0, 300}, {256, 300}};
    const EventTimes plain = {{0, 300, 60}, {256, 300, 60}};
    // The second note is cut at 512, the period, and not at the list's length of 2048, so its
    // length is 512 - 256 = 256.
    const EventTimes cut = {{0, 256, 60}, {256, 256, 60}};
    struct Case {
        const char* name;
        int32 pattern;
        // Points at plain and cut above, one entry for each section played. Only variant 1 can be
        // told from the others here, because with code bytes of 0 variants 2 to 5 are equal; the
        // next test tells those apart.
        std::vector<const EventTimes*> sections;
    };
    // Patterns are read from the lowest nibble up, so 0x5431 plays 1 first and 5 last. A pattern
    // with fewer nibbles than sections starts over, as 0x21 does in the third section.
    const std::vector<Case> cases = {
        {"0x21 plays 1, 2, 1, 2", 0x21, {&plain, &cut, &plain, &cut}},
        {"0x3 plays 3 throughout", 0x3, {&cut, &cut, &cut, &cut}},
        {"0x5431 plays 1, 3, 4, 5", 0x5431, {&plain, &cut, &cut, &cut}},
        {"a nibble outside 1-5 plays 1 and restarts at 1", 0x27, {&plain, &cut, &plain, &plain}},
        {"a pattern of 0 plays 1 throughout", 0, {&plain, &plain, &plain, &plain}},
        {"a negative pattern plays its low nibbles", int32(0x80000002), {&cut, &cut, &cut, &cut}},
    };
    for (const Case& c : cases) {
        rnd_context state = seeded(5);
        PhraseNoteList list = MakePhraseList(2048, bar);
        list.RepeatWithVariations(512, 2048, 0, c.pattern, &state);
        EventTimes expected;
        for (size_t section = 0; section < c.sections.size(); ++section) {
            // Each section is its variant shifted by whole periods: the note at 256 comes out at
            // 256 + 2 * 512 = 1280 in the third section.
            for (const auto& [start, length, note] : *c.sections[section])
                expected.emplace_back(start + int32(section) * 512, length, note);
        }
        EXPECT_EQ(TimesOf(list), expected) << c.name;
        EXPECT_EQ(list.len, 2048) << c.name;
    }
}

TEST(RepeatWithVariations, VariantsComeFromTheCodeBytesInOrder)
{
    // Variant 3 (the second byte) removes one of the four notes; variant 2 (the first byte)
    // fills a gap; 4 and 5 vary 2 and 3 again.
    const std::vector<TestEvent> bar = {{0, 128, 60}, {128, 128, 61}, {256, 128, 62}, {512, 128, 63}};
    // From the lowest byte up: 0x0C fills a gap for variant 2, 0x30 removes a note for variant 3,
    // 0x30 makes variant 4 from 2, and 0x0C makes variant 5 from 3.
    const int32 codes = 0x0C30300C;
    for (uint64 seed = 1; seed <= 30; ++seed) {
        const rnd_context given = seeded(seed);
        rnd_context state = given;
        PhraseNoteList list = MakePhraseList(1024, bar);
        list.RepeatWithVariations(1024, 4096, codes, 0x5432, &state);
        EXPECT_TRUE(sameState(state, given)) << "the caller's state does not advance";

        // The variants as the operation makes them, from one copy of the state in order.
        rnd_context draws = given;
        // Index 0 is variant 1, the unchanged bar, which the pattern 0x5432 never plays.
        PhraseNoteList variants[5];
        for (PhraseNoteList& variant : variants)
            variant = MakePhraseList(1024, bar);
        // The order of the four calls matters, since they all draw from one state and swapping two
        // would change the results. Each copy also has to follow the call that finishes its
        // source.
        ApplyRhythmVariation(&draws, variants[1], 0x0C);
        ApplyRhythmVariation(&draws, variants[2], 0x30);
        variants[3] = variants[1];
        ApplyRhythmVariation(&draws, variants[3], 0x30);
        variants[4] = variants[2];
        ApplyRhythmVariation(&draws, variants[4], 0x0C);
        // From four notes: 4 + 1 = 5, 4 - 1 = 3, 5 - 1 = 4 and 3 + 1 = 4. The counts confirm that
        // variants 4 and 5 build on 2 and 3 and not on the bar.
        EXPECT_EQ(variants[1].CountEvents(), 5);
        EXPECT_EQ(variants[2].CountEvents(), 3);
        EXPECT_EQ(variants[3].CountEvents(), 4);
        EXPECT_EQ(variants[4].CountEvents(), 4);

        EventTimes expected;
        const int32 played[] = {2, 3, 4, 5};
        for (int32 section = 0; section < 4; ++section) {
            // Variant numbers start at 1 and the array at 0, hence the subtraction.
            for (const auto& [start, length, note] : TimesOf(variants[played[section] - 1]))
                expected.emplace_back(start + section * 1024, length, note);
        }
        EXPECT_EQ(TimesOf(list), expected) << seed;

        // The same state gives the same phrase again.
        PhraseNoteList again = MakePhraseList(1024, bar);
        // Passing state instead of a fresh copy works because the first call left it equal to
        // given.
        again.RepeatWithVariations(1024, 4096, codes, 0x5432, &state);
        EXPECT_EQ(TimesOf(again), TimesOf(list)) << seed;
    }
}

TEST(RepeatWithVariations, StatesPeriodsAndEnds)
{
    // A state of two zero words is seeded first (and kept seeded, so that the phrase repeats).
    rnd_context unseeded{0, 0};
    PhraseNoteList first = MakePhraseList(1024, {{0, 256}, {256, 256}});
    first.RepeatWithVariations(512, 2048, 0x30, 0x2, &unseeded);
    EXPECT_FALSE(unseeded.s0 == 0 && unseeded.s1 == 0);
    PhraseNoteList second = MakePhraseList(1024, {{0, 256}, {256, 256}});
    // This call gets the words stored by the first one. If the seed were not written back to the
    // caller's state, the second phrase could differ from the first.
    second.RepeatWithVariations(512, 2048, 0x30, 0x2, &unseeded);
    EXPECT_EQ(TimesOf(first), TimesOf(second));
    // The period of 512 fits four times into 2048, and the pattern 0x2 plays variant 2 each time,
    // with one note left in it.
    EXPECT_EQ(first.CountEvents(), 4) << "one of the two notes removed in each section";

    struct Case {
        const char* name;
        int32 period;
        int32 end;
        EventTimes after;
    };
    // With an end of 1100, the third section starts at 1024 and keeps its first note, whose length
    // of 300 is not cut at the end, while the second would start at 1424 and is dropped. An end of
    // 0 removes even the notes that were there before, whereas a period of 0 or less leaves the
    // list as it was.
    const std::vector<Case> cases = {
        {"a period of 0 does nothing", 0, 2048, {{0, 300, 60}, {400, 10, 60}}},
        {"a negative period does nothing", -512, 2048, {{0, 300, 60}, {400, 10, 60}}},
        {"copies stop at the end", 512, 1100,
            {{0, 300, 60}, {400, 10, 60}, {512, 300, 60}, {912, 10, 60}, {1024, 300, 60}}},
        {"an end of 0 leaves no events", 512, 0, {}},
    };
    for (const Case& c : cases) {
        rnd_context state = seeded(9);
        PhraseNoteList list = MakePhraseList(2048, {{0, 300}, {400, 10}});
        // The pattern alternates variants 1 and 2, but these notes do not overlap and end before
        // 512, so with code bytes of 0 both variants are the same.
        list.RepeatWithVariations(c.period, c.end, 0, 0x21, &state);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }
}

} // namespace
