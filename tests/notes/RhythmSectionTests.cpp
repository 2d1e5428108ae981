// PhraseNoteList's rhythm sections: grouping by tolerance, snapping, sorting and lengths; their
// random displacement with its grid, its untouched destinations and the placement of notes;
// and the short form of FindOnsetGroup.
#include "music/notes/PhraseNoteListSections.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/RandomNumbers.h"

namespace {

// Equality is memberwise, so two shapes match only if start, length and the indices in their order
// all agree.
struct SectionShape {
    int32 start;
    int32 length;
    std::vector<int32> indices;

    bool operator==(const SectionShape&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SectionShape. The indices are not printed: two shapes that differ only in them look alike in
// a failure message.
void PrintTo(const SectionShape& shape, std::ostream* out)
{
    *out << "{" << shape.start << ", " << shape.length << "}";
}

std::vector<SectionShape> shapesOf(const TArray<PhraseNoteList::note_start>& sections)
{
    std::vector<SectionShape> out;
    for (const PhraseNoteList::note_start& section : sections)
        out.push_back({section.start, section.length, IndicesOf(section.eventIndices)});
    return out;
}

// The product wraps modulo 2^64 and its factor is odd, so different seeds give different first
// words. The second word is zero only for a seed equal to the constant, so the small seeds used
// here never give a state of two zero words.
rnd_context seeded(uint64 seed)
{
    return rnd_context{seed * 0x9E3779B97F4A7C15ULL + 7, seed ^ 0x5851F42D4C957F2DULL};
}

TEST(RhythmSections, GetRhythmSections)
{
    struct Case {
        const char* name;
        std::vector<int32> starts;
        int32 tolerance;
        bool snap;
        std::vector<SectionShape> sections;
    };
    // An event joins a section when it lies less than the tolerance from its start, so 10 joins 0
    // but 16 does not. A section lasts until the next one starts and the last until the list's
    // length of 1024: a start of 1100 gives 1024 - 1100 = -76, which is not clamped. Snapping
    // moves the start before later events are compared: 268 is 12 from the snapped 256 and joins,
    // but 18 from the unsnapped 250 and does not.
    const std::vector<Case> cases = {
        {"no events", {}, 16, false, {}},
        {"10 joins 0, 20 is 20 from the section's start", {0, 10, 20}, 16, false, {{0, 20, {0, 1}}, {20, 1004, {2}}}},
        {"16 apart is two sections", {0, 16}, 16, false, {{0, 16, {0}}, {16, 1008, {1}}}},
        {"250 snaps to the quarter", {250}, 16, true, {{256, 768, {0}}}},
        {"200 snaps to the sixteenth 192", {200}, 16, true, {{192, 832, {0}}}},
        {"100 is near no line", {100}, 16, true, {{100, 924, {0}}}},
        {"a later event is compared with the snapped start", {250, 268}, 16, true, {{256, 768, {0, 1}}}},
        {"and with the event's own start without snapping", {250, 268}, 16, false, {{250, 18, {0}}, {268, 756, {1}}}},
        {"a section keeps its first event's start, its indices in list order", {10, 0}, 16, false,
            {{10, 1014, {0, 1}}}},
        {"unsorted events: compared with the section made last, sorted at the end", {512, 0, 256, 5}, 16, false,
            {{0, 5, {1}}, {5, 251, {3}}, {256, 256, {2}}, {512, 512, {0}}}},
        {"a last section past the length", {0, 1100}, 16, false, {{0, 1100, {0}}, {1100, -76, {1}}}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list(1024);
        for (int32 start : c.starts)
            list.AddEvent(PhraseNoteEvent(start, 10, 60, 100));
        TArray<PhraseNoteList::note_start> sections;
        // A leftover record in the output array must be gone afterwards, even for the list without
        // events, whose expected result is empty.
        sections.Add(PhraseNoteList::note_start{});
        list.GetRhythmSections(sections, c.tolerance, c.snap);
        EXPECT_EQ(shapesOf(sections), c.sections) << c.name;
    }
}

TEST(RhythmSections, RecordsOwnTheirIndices)
{
    PhraseNoteList::note_start section;
    section.start = 5;
    section.eventIndices.Add(1);
    section.eventIndices.Add(2);
    PhraseNoteList::note_start copy(section);
    // The copy needs storage of its own: if it shared the array, the 3 would show up in section as
    // well.
    copy.eventIndices.Add(3);
    EXPECT_EQ(IndicesOf(section.eventIndices), (std::vector<int32>{1, 2}));
    // The alias makes both assignments below act on one object. An operator that released its
    // indices before reading the source would lose them here.
    PhraseNoteList::note_start& same = section;
    section = same;
    EXPECT_EQ(IndicesOf(section.eventIndices), (std::vector<int32>{1, 2})) << "assigned to itself";
    section = std::move(same);
    EXPECT_EQ(IndicesOf(section.eventIndices), (std::vector<int32>{1, 2})) << "moved to itself";
    PhraseNoteList::note_start moved(std::move(copy));
    EXPECT_EQ(IndicesOf(moved.eventIndices), (std::vector<int32>{1, 2, 3}));
    // Reading the moved-from record is intended: its indices have to be handed over, not copied.
    EXPECT_TRUE(copy.eventIndices.IsEmpty());
}

TEST(RhythmSections, DisplacementWithoutStepsCopiesSectionBySection)
{
    struct Case {
        const char* name;
        std::vector<TestEvent> events;
        EventTimes after;
    };
    // Sections at 0, 256, 700 and 900 last 256, 444, 200 and 124, which is where the cut lengths
    // of the first case come from. In the case of no length, the third event is compared with the
    // section at 100, made last, and so opens a second section at 0. The first one then has length
    // 0 and cuts its note from 50 to 0.
    const std::vector<Case> cases = {
        {"each note cut at its section's end", {{0, 300}, {10, 100}, {256, 600}, {700, 100}, {900, 500}},
            {{0, 256, 60}, {10, 100, 60}, {256, 444, 60}, {700, 100, 60}, {900, 124, 60}}},
        {"a note keeps its exact place in its section", {{0, 5}, {13, 5}, {22, 5}},
            {{0, 5, 60}, {13, 5, 60}, {22, 5, 60}}},
        {"unsorted events come out section by section", {{512, 10, 61}, {0, 10, 62}},
            {{0, 10, 62}, {512, 10, 61}}},
        {"a section of no length puts its notes at its start", {{0, 50, 61}, {100, 50, 62}, {0, 50, 63}},
            {{0, 0, 61}, {0, 50, 63}, {100, 50, 62}}},
        {"no events", {}, {}},
    };
    for (const Case& c : cases) {
        const PhraseNoteList source = MakePhraseList(1024, c.events);
        // Zero and negative step counts behave alike, and neither needs a random state, hence the
        // null pointer below.
        for (int32 steps : {0, -3}) {
            // The destination starts with a foreign length and event, so the checks also prove
            // that both are replaced, even when the source is empty.
            PhraseNoteList destination = MakePhraseList(77, {{5, 5, 40}});
            source.DisplaceRhythmSections(destination, steps, nullptr);
            EXPECT_EQ(TimesOf(destination), c.after) << c.name << ", steps " << steps;
            EXPECT_EQ(destination.len, 1024) << c.name;
        }
    }
}

// With a positive step count and nothing to split, the destination keeps its old event and its
// length of 77. This differs from a step count of 0 or less, which copies the source over it.
TEST(RhythmSections, DisplacementLeavesTheDestinationWhenNoSectionSplits)
{
    struct Case {
        const char* name;
        int32 length;
        std::vector<TestEvent> events;
    };
    const std::vector<Case> cases = {
        {"no events", 1024, {}},
        {"sections as short as the grid", 64, {{0, 16}, {16, 16}, {32, 16}, {48, 16}}},
    };
    for (const Case& c : cases) {
        const PhraseNoteList source = MakePhraseList(c.length, c.events);
        PhraseNoteList destination = MakePhraseList(77, {{5, 5, 40}});
        rnd_context state = seeded(1);
        source.DisplaceRhythmSections(destination, 3, &state);
        EXPECT_EQ(TimesOf(destination), (EventTimes{{5, 5, 40}})) << c.name;
        EXPECT_EQ(destination.len, 77) << c.name;
    }
}

// Four quarter sections of a bar make a grid of 128: every boundary moved lies on an odd
// multiple of 128. Sixty-four sections make a grid of 16: the section after the one long
// section moves onto a line of 16 inside it.
TEST(RhythmSections, DisplacementGrid)
{
    const PhraseNoteList quarters = MakePhraseList(1024, {{0, 256}, {256, 256}, {512, 256}, {768, 256}});
    // Gathered over all the seeds, because the check for multiples of 128 alone would also pass if
    // nothing ever moved.
    bool movedOffQuarter = false;
    for (uint64 seed = 1; seed <= 100; ++seed) {
        rnd_context state = seeded(seed);
        PhraseNoteList destination;
        quarters.DisplaceRhythmSections(destination, 1, &state);
        ASSERT_EQ(destination.CountEvents(), 4) << seed;
        EXPECT_EQ(destination.len, 1024);
        for (const PhraseNoteEvent& event : destination.events) {
            EXPECT_EQ(event.start % 128, 0) << seed;
            movedOffQuarter = movedOffQuarter || event.start % 256 != 0;
        }
    }
    EXPECT_TRUE(movedOffQuarter);

    // Sixty-four sections 16 apart fill the bar, so the long one lies before it.
    std::vector<TestEvent> many = {{-512, 16}};
    // These starts run from 16 to 1008, so each of the 63 sections is 16 long and cannot split.
    // Only the first one, from -512 to 16, has room for a boundary.
    for (int32 i = 1; i <= 63; ++i)
        many.push_back({i * 16, 16});
    const PhraseNoteList sixtyFour = MakePhraseList(1024, many);
    std::set<int32> moved;
    for (uint64 seed = 1; seed <= 200; ++seed) {
        rnd_context state = seeded(seed);
        PhraseNoteList destination;
        sixtyFour.DisplaceRhythmSections(destination, 1, &state);
        ASSERT_EQ(destination.CountEvents(), 64) << seed;
        // Event 1 is the one after the long section. The lines strictly inside that section run
        // from -512 + 16 = -496 to 16 - 16 = 0, which gives the bounds below.
        const int32 start = destination.events[1].start;
        EXPECT_EQ(start % 16, 0) << seed;
        EXPECT_GE(start, -496) << seed;
        EXPECT_LE(start, 0) << seed;
        moved.insert(start);
    }
    // A start that is no multiple of 32 shows that the grid really is 16 and not coarser. The
    // remainder test also works for negative starts: -496 % 32 is -16, not 0.
    bool offThirtySecond = false;
    for (int32 start : moved)
        offThirtySecond = offThirtySecond || start % 32 != 0;
    EXPECT_TRUE(offThirtySecond);
}

TEST(RhythmSections, DisplacementIsAFunctionOfTheState)
{
    const PhraseNoteList source
        = MakePhraseList(2048, {{0, 512}, {512, 256}, {768, 256}, {1024, 768}, {1792, 128}, {1920, 128}});
    for (uint64 seed = 1; seed <= 30; ++seed) {
        rnd_context first = seeded(seed);
        rnd_context second = seeded(seed);
        PhraseNoteList a;
        PhraseNoteList b;
        source.DisplaceRhythmSections(a, 4, &first);
        source.DisplaceRhythmSections(b, 4, &second);
        EXPECT_EQ(TimesOf(a), TimesOf(b)) << seed;
        // The loop below relies on six events, both for its indexing and for choosing 2048 as the
        // limit of the last note.
        ASSERT_EQ(a.CountEvents(), 6) << seed;
        for (int32 i = 0; i < a.CountEvents(); ++i) {
            EXPECT_GE(a.events[i].length, 0) << seed;
            EXPECT_LE(a.events[i].start + a.events[i].length, i + 1 < 6 ? a.events[i + 1].start : 2048) << seed;
        }
    }
    // Displacing into the list itself works from a copy.
    PhraseNoteList self = MakePhraseList(1024, {{0, 256}, {256, 256}, {512, 512}});
    self.DisplaceRhythmSections(self, 0, nullptr);
    EXPECT_EQ(TimesOf(self), (EventTimes{{0, 256, 60}, {256, 256, 60}, {512, 512, 60}}));
}

TEST(RhythmSections, ShortFindOnsetGroup)
{
    // The distinct onsets are 0, 256 and 768, the two events at 256 forming one group. With a
    // second argument of 0, the results are the distances to the next onset or to the length: 256,
    // 512 and 1024 - 768 = 256, then 0 for an index past the last group.
    PhraseNoteList list = MakePhraseList(1024, {{768, 10}, {0, 10}, {256, 10}, {256, 20}});
    EXPECT_EQ(list.FindOnsetGroup(0, 0), 256);
    EXPECT_EQ(list.FindOnsetGroup(1, 0), 512);
    EXPECT_EQ(list.FindOnsetGroup(2, 0), 256);
    EXPECT_EQ(list.FindOnsetGroup(3, 0), 0);
    EXPECT_EQ(list.FindOnsetGroup(0, 300), 512);
    PhraseNoteList empty(1024);
    EXPECT_EQ(empty.FindOnsetGroup(0, 0), 0);
}

} // namespace
