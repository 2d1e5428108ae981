// Segments of a phrase note list: cutting at phrase ends and by steps, merging, the segment
// records and their array, FindFirstStartAtOrAfter, RearrangeSegments with its moves,
// repeats, mutes and orders, and SwapSegments with locked segments.
#include "music/notes/NoteSegment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/RandomNumbers.h"
#include "music/notes/NoteSegmenting.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// The part of a segment the cutting tests compare. Ids, locks and event indices are left out and
// checked on their own.
struct Span {
    int32 start;
    int32 length;

    bool operator==(const Span&) const = default;
};

// GoogleTest finds this overload through the type's namespace and uses it in failure messages, so
// a start of 256 with a length of 128 reads as [256, +128).
void PrintTo(const Span& span, std::ostream* out)
{
    *out << "[" << span.start << ", +" << span.length << ")";
}

std::vector<Span> spansOf(const TArray<NoteSegment>& segments)
{
    std::vector<Span> out;
    for (const NoteSegment& segment : segments)
        out.push_back({segment.start, segment.length});
    return out;
}

// Fully determined by its argument, so the seed printed by a failing check is enough to repeat the
// run. The multiplication may exceed 64 bits, which simply wraps for an unsigned type.
rnd_context seeded(uint64 seed)
{
    return rnd_context{seed * 0x9E3779B97F4A7C15ULL + 3, seed ^ 0x2545F4914F6CDD1DULL};
}

// A bar of four quarter notes, 60 to 63.
PhraseNoteList fourQuarters()
{
    return MakePhraseList(1024, {{0, 256, 60}, {256, 256, 61}, {512, 256, 62}, {768, 256, 63}});
}

TEST(NoteSegments, Segmenting)
{
    struct Case {
        const char* name;
        int32 length;
        std::vector<TestEvent> events;
        // In order: the step in ticks, where 0 cuts at phrase ends; the cut mode, where 0 keeps
        // held notes whole and 1 cuts across them; the length to divide; the largest number of
        // segments to keep; and a flag.
        SegmentingRules rules;
        // The number of segments before any merging. In the row merged to two, this is 4 although
        // only two segments are left in the array.
        int32 found;
        std::vector<Span> segments;
    };
    const std::vector<Case> cases = {
        {"an empty list is one segment", 1024, {}, {0, 0, 1024, 8, false}, 1, {{0, 1024}}},
        {"an empty list of no length has none", 0, {}, {0, 0, 0, 8, false}, 0, {}},
        {"phrase ends: quarter, then eighth line before the next onset", 1024, {{0, 200}, {256, 100}, {400, 400}},
            {0, 0, 1024, 8, false}, 3, {{0, 256}, {256, 128}, {384, 640}}},
        {"phrase ends: no cut where a note is held across the end", 1024, {{0, 300}, {100, 300}, {512, 100}},
            {0, 0, 1024, 8, false}, 1, {{0, 1024}}},
        {"phrase ends: notes of no length move the walk on", 1024, {{0, 0}, {0, 100}, {256, 0}, {512, 256}},
            {0, 0, 1024, 8, false}, 2, {{0, 512}, {512, 512}}},
        {"phrase ends: a negative length", 1024, {{300, -200}, {600, 10}}, {0, 0, 1024, 8, false}, 2,
            {{0, 512}, {512, 512}}},
        {"step 256 across notes: four", 1024, {{0, 1024}}, {256, 1, 1024, 8, false}, 4,
            {{0, 256}, {256, 256}, {512, 256}, {768, 256}}},
        {"step 256 around a note held across 512: three", 1024, {{400, 300}}, {256, 0, 1024, 8, false}, 3,
            {{0, 256}, {256, 512}, {768, 256}}},
        {"a step past the length: one", 1024, {{0, 10}}, {2048, 0, 1024, 8, false}, 1, {{0, 1024}}},
        {"merged to two: off the 64 grid first, then the smallest pair", 1024,
            {{0, 96}, {96, 160}, {256, 256}, {512, 512}}, {0, 0, 1024, 2, false}, 4, {{0, 512}, {512, 512}}},
        {"a maximum of 0 merges into one", 1024, {{0, 10}}, {256, 1, 1024, 0, false}, 4, {{0, 1024}}},
        {"a negative maximum too", 1024, {{0, 10}}, {256, 1, 1024, -5, false}, 4, {{0, 1024}}},
        {"neighbouring locked segments merge first", 1024,
            {{0, 10, 60, NOTE_ABSOLUTE | NOTE_LOCKED}, {256, 10}, {512, 10, 60, NOTE_ABSOLUTE | NOTE_LOCKED},
                {768, 10, 60, NOTE_ABSOLUTE | NOTE_LOCKED}},
            {256, 1, 1024, 3, true}, 4, {{0, 256}, {256, 256}, {512, 512}}},
    };
    for (const Case& c : cases) {
        const PhraseNoteList list = MakePhraseList(c.length, c.events);
        TArray<NoteSegment> segments;
        // A stale record in the output array: the segments must replace it, not follow it.
        InsertNew(segments, 0).start = 99;
        EXPECT_EQ(MakeNoteSegments(list, c.rules, segments), c.found) << c.name;
        EXPECT_EQ(spansOf(segments), c.segments) << c.name;
        // Ids match the positions after merging as well, so merged segments are numbered anew
        // without holes.
        for (int32 i = 0; i < segments.Count(); ++i)
            EXPECT_EQ(segments[i].id, i) << c.name;
    }
}

TEST(NoteSegments, EventsOfEachSegment)
{
    const PhraseNoteList list = MakePhraseList(1024, {{0, 300, 60}, {256, 100, 61}, {600, 10, 62}});
    TArray<NoteSegment> segments;
    // With a step of 256 the first note, which lasts to 300, reaches into the second segment. Cut
    // mode 1 lists it in the first segment alone, while mode 2 lists it in both.
    MakeNoteSegments(list, {256, 1, 1024, 8, true}, segments);
    ASSERT_EQ(segments.Count(), 4);
    EXPECT_EQ(IndicesOf(segments[0].eventIndices), (std::vector<int32>{0}));
    EXPECT_EQ(IndicesOf(segments[1].eventIndices), (std::vector<int32>{1})) << "cut mode 1: starting notes only";
    EXPECT_EQ(IndicesOf(segments[2].eventIndices), (std::vector<int32>{2}));
    EXPECT_TRUE(segments[3].eventIndices.IsEmpty());
    // Reuses the filled array, so the index lists of the first run must be gone for the check of
    // the second segment to hold.
    MakeNoteSegments(list, {256, 2, 1024, 8, true}, segments);
    ASSERT_EQ(segments.Count(), 4);
    EXPECT_EQ(IndicesOf(segments[1].eventIndices), (std::vector<int32>{0, 1})) << "cut mode 2: also the sounding";
    // No event of this list was given a lock flag, so no segment may be locked.
    for (const NoteSegment& segment : segments)
        EXPECT_EQ(segment.locked, 0);
}

TEST(NoteSegments, RecordsAndTheirArray)
{
    TArray<NoteSegment> segments;
    InsertNew(segments, 0).id = 1;
    // The array holds one record, so index 5 appends, and so does -1 on the next line.
    InsertNew(segments, 5).id = 2;
    InsertNew(segments, -1).id = 3;
    // A new record starts zeroed with no events. The reference points into the array, so it is
    // used before the array changes again.
    NoteSegment& middle = InsertNew(segments, 1);
    EXPECT_EQ(middle.id, 0);
    EXPECT_EQ(middle.start, 0);
    EXPECT_EQ(middle.length, 0);
    EXPECT_EQ(middle.locked, 0);
    EXPECT_TRUE(middle.eventIndices.IsEmpty());
    middle.id = 4;
    // Marks the first and the last record with different events, which shows after the removal
    // below whether the index arrays travelled with their records.
    segments[0].eventIndices.Add(7);
    segments[3].eventIndices.Add(8);
    std::vector<int32> ids;
    for (const NoteSegment& segment : segments)
        ids.push_back(segment.id);
    EXPECT_EQ(ids, (std::vector<int32>{1, 4, 2, 3}));
    EXPECT_EQ(IndicesOf(segments[0].eventIndices), (std::vector<int32>{7}));
    EXPECT_EQ(IndicesOf(segments[3].eventIndices), (std::vector<int32>{8}));

    // Removing -1 or the count changes nothing; removing one moves the later ones down with
    // their arrays.
    segments.RemoveAt(-1);
    segments.RemoveAt(segments.Count());
    EXPECT_EQ(segments.Count(), 4);
    segments.RemoveAt(1);
    // The record with id 3 moved down from place 3 and still lists event 8.
    EXPECT_EQ(segments[2].id, 3);
    EXPECT_EQ(IndicesOf(segments[2].eventIndices), (std::vector<int32>{8}));

    NoteSegment copy(segments[2]);
    copy.eventIndices.Add(9);
    EXPECT_EQ(IndicesOf(segments[2].eventIndices), (std::vector<int32>{8})) << "copies are deep";
    // Another name for the copy, so both assignments below are to itself and must keep the events
    // 8 and 9.
    NoteSegment& same = copy;
    copy = same;
    copy = std::move(same);
    EXPECT_EQ(IndicesOf(copy.eventIndices), (std::vector<int32>{8, 9})) << "assigned to itself";
    NoteSegment moved(std::move(copy));
    EXPECT_EQ(IndicesOf(moved.eventIndices), (std::vector<int32>{8, 9}));
    EXPECT_TRUE(copy.eventIndices.IsEmpty());
}

TEST(NoteSegments, FindFirstStartAtOrAfter)
{
    // The starts are unsorted, so the search has to look for the smallest start not before the
    // tick instead of stopping at the first hit. For tick 200 that is 256, found at indices 1 and
    // 2, and the lower index wins. For 257 it is 512 at index 0, and past the last start the
    // answer is -1.
    const PhraseNoteList list = MakePhraseList(1024, {{512, 10}, {256, 10}, {256, 20}, {100, 10}});
    struct Case {
        int32 tick;
        int32 index;
    };
    for (const Case& c : std::vector<Case>{{200, 1}, {0, 3}, {100, 3}, {257, 0}, {513, -1}, {INT32_MIN, 3}})
        EXPECT_EQ(list.FindFirstStartAtOrAfter(c.tick), c.index) << c.tick;
    EXPECT_EQ(PhraseNoteList(1024).FindFirstStartAtOrAfter(0), -1);
}

TEST(NoteSegments, RenderSegmentOrder)
{
    const PhraseNoteList source = MakePhraseList(1024, {{0, 300, 60}, {-20, 50, 61}, {600, 300, 62}});
    TArray<NoteSegment> segments;
    NoteSegment& first = InsertNew(segments, -1);
    first.length = 256;
    first.eventIndices.Add(0);
    first.eventIndices.Add(1);
    NoteSegment& second = InsertNew(segments, -1);
    second.id = 1;
    second.start = 512;
    second.length = 512;
    second.eventIndices.Add(2);
    second.eventIndices.Add(7);
    TArray<int32> order{1, int32(0x80000000u), 0, 0x10005};
    // The order has one entry per segment to draw, and the top bit of an entry mutes it. The
    // destination starts with an event and a length of its own, both of which must be replaced.
    PhraseNoteList destination = MakePhraseList(5, {{1, 1, 40}});
    RenderSegmentOrder(source, segments, order, destination);
    // Segment 1 at 0, a muted segment 0 (256 ticks of silence) at 512, segment 0 at 768, and
    // an id past the segments drawing the last one at 1024; a note before its segment's start
    // is raised to it, notes are cut at their segment's end, an index outside the source
    // draws nothing.
    EXPECT_EQ(TimesOf(destination),
        (EventTimes{{88, 300, 62}, {768, 256, 60}, {768, 50, 61}, {1112, 300, 62}}));
    // The four pieces cover 512 + 256 + 256 + 512 = 1536 ticks and the last note ends at 1412, yet
    // the length is that of the source and notes beyond it stay.
    EXPECT_EQ(destination.len, 1024);
}

// The arguments are, in order: largest number of segments, step selector, number of moves, cut
// mode, length, random state, destination, use of the order (0 makes a new one, 1 follows it, 2
// merges with it), the order itself, the share of repeats and the share of mutes. The result is
// the number of segments.
TEST(NoteSegments, RearrangeSegments)
{
    // The empty list of length 1024: one segment.
    {
        PhraseNoteList destination = MakePhraseList(5, {{1, 1, 40}});
        TArray<int32> order{7, 8};
        EXPECT_EQ(PhraseNoteList(1024).RearrangeSegments(8, 0, 3, 0, 1024, nullptr, destination, 1, order, 0.5f, 0.5f),
            1);
        // The order handed in has two entries for one segment, so it does not fit and is replaced
        // by one of the right size.
        EXPECT_EQ(IndicesOf(order).size(), 1u);
        EXPECT_TRUE(destination.IsEmpty());
        EXPECT_EQ(destination.len, 1024);
    }
    // The empty list of no length: no segment, an empty order, no events.
    {
        PhraseNoteList destination = MakePhraseList(5, {{1, 1, 40}});
        TArray<int32> order{7, 8};
        EXPECT_EQ(PhraseNoteList(0).RearrangeSegments(8, 0, 3, 0, 0, nullptr, destination, 0, order, 0.5f, 0.5f), 0);
        EXPECT_TRUE(order.IsEmpty());
        EXPECT_TRUE(destination.IsEmpty());
        EXPECT_EQ(destination.len, 0);
    }
    const PhraseNoteList source = fourQuarters();
    // Selector 4 (256 ticks), no moves: the list drawn again.
    {
        PhraseNoteList destination;
        TArray<int32> order;
        EXPECT_EQ(source.RearrangeSegments(8, 4, 0, 1, 1024, nullptr, destination, 0, order, 0, 0), 4);
        EXPECT_EQ(IndicesOf(order), (std::vector<int32>{0, 1, 2, 3}));
        EXPECT_EQ(TimesOf(destination), TimesOf(source));
    }
    // Following an order of the right size; a wrong size makes a new one and hands it out.
    {
        PhraseNoteList destination;
        TArray<int32> order{3, 2, int32(0x80000001u), 0};
        // Five moves are asked for, but a fitting order is followed as it stands, so no random
        // state is needed. Its third entry is muted, which leaves the gap from 512 to 768.
        source.RearrangeSegments(8, 4, 5, 1, 1024, nullptr, destination, 1, order, 0, 0);
        EXPECT_EQ(TimesOf(destination), (EventTimes{{0, 256, 63}, {256, 256, 62}, {768, 256, 60}}));
        TArray<int32> wrongSize{3, 2};
        rnd_context state = seeded(2);
        source.RearrangeSegments(8, 4, 0, 1, 1024, &state, destination, 1, wrongSize, 0, 0);
        // With no moves, the new order is the plain sequence.
        EXPECT_EQ(IndicesOf(wrongSize), (std::vector<int32>{0, 1, 2, 3}));
    }
    // Moves keep a permutation; repeats take one segment away each; mutes silence a share.
    for (uint64 seed = 1; seed <= 50; ++seed) {
        PhraseNoteList destination;
        TArray<int32> order;
        rnd_context state = seeded(seed);
        // Each move exchanges places in the order, so after six of them every segment still occurs
        // exactly once.
        source.RearrangeSegments(8, 4, 6, 1, 1024, &state, destination, 0, order, 0, 0);
        std::vector<int32> sorted = IndicesOf(order);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int32>{0, 1, 2, 3})) << seed;

        source.RearrangeSegments(8, 4, 6, 1, 1024, &state, destination, 0, order, 0.5f, 0);
        std::set<int32> distinct(order.begin(), order.end());
        // A share of 0.5 of four segments makes two repeats, each taking the place of another
        // segment, so two different ones are left. Every segment holds one note, so four notes are
        // still drawn.
        EXPECT_EQ(distinct.size(), 2u) << seed;
        EXPECT_EQ(destination.CountEvents(), 4) << seed;

        source.RearrangeSegments(8, 4, 0, 1, 1024, &state, destination, 0, order, 0, 0.5f);
        int32 muted = 0;
        for (int32 entry : order)
            muted += (uint32(entry) & kSegmentMuted) != 0 ? 1 : 0;
        // Half of the four entries carry the mute bit, and each silences one note. The length does
        // not shrink, as muted segments keep their time.
        EXPECT_EQ(muted, 2) << seed;
        EXPECT_EQ(destination.CountEvents(), 2) << seed;
        EXPECT_EQ(destination.len, 1024) << seed;
        // The source note 60 + i starts at i * 256, so the note value alone tells where an unmoved
        // segment belongs.
        for (const PhraseNoteEvent& event : destination.events)
            EXPECT_EQ(event.start, (event.note_rendered - 60) * 256) << "unmuted segments keep their place";
    }
}

TEST(NoteSegments, RearrangeMergesWithAnOrderHandedIn)
{
    const PhraseNoteList source = fourQuarters();
    for (uint64 seed = 1; seed <= 30; ++seed) {
        PhraseNoteList destination;
        // Entries 0 and 2 are kept; 1 and 3 take what is left of the new order, in turn.
        TArray<int32> order{int32(0x40000002u), 1, int32(0x40000000u), 3};
        rnd_context state = seeded(seed);
        // Mode 2 merges a newly made order with the one handed in. The entries marked with
        // 0x40000000 hold segments 2 and 0 in place, and the mark itself survives in the order.
        source.RearrangeSegments(8, 4, 4, 1, 1024, &state, destination, 2, order, 0, 0);
        EXPECT_EQ(order[0], int32(0x40000002u));
        EXPECT_EQ(order[2], int32(0x40000000u));
        // The moves may leave segments 1 and 3 either way round, so they are compared as a set.
        std::set<int32> rest{order[1], order[3]};
        EXPECT_EQ(rest, (std::set<int32>{1, 3})) << seed;
        EXPECT_EQ(destination.events[0].note_rendered, 62);
        EXPECT_EQ(destination.CountEvents(), 4);
    }
}

TEST(NoteSegments, SwapSegments)
{
    // Every segment locked: a plain copy, 0.
    {
        PhraseNoteList locked = fourQuarters();
        // Nothing is selected in this list, so every event becomes locked. With no segment free to
        // move, no random state is needed.
        locked.LockUnselected();
        PhraseNoteList destination = MakePhraseList(5, {{1, 1, 40}});
        EXPECT_EQ(locked.SwapSegments(8, 256, 3, 1, 1024, nullptr, destination), 0);
        EXPECT_EQ(TimesOf(destination), TimesOf(locked));
        EXPECT_EQ(destination.len, 1024);
    }
    // An empty list of no length is copied.
    {
        PhraseNoteList destination = MakePhraseList(5, {{1, 1, 40}});
        EXPECT_EQ(PhraseNoteList(0).SwapSegments(8, 0, 3, 0, 0, nullptr, destination), 0);
        EXPECT_TRUE(destination.IsEmpty());
        EXPECT_EQ(destination.len, 0);
    }
    // Two unlocked segments change places once, whatever the count of swaps.
    PhraseNoteList twoFree = fourQuarters();
    // Locking the notes of the first and third quarter leaves segments 1 and 3 free, so 61 and 63
    // can change places.
    twoFree.events[0].flags |= NOTE_LOCKED;
    twoFree.events[2].flags |= NOTE_LOCKED;
    // A second swap of the same pair would restore the original, so an even count would show no
    // change if each swap were carried out. The expected result is the same for 0, 1, 2 and 7, and
    // the return value is the number of segments.
    for (int32 swaps : {0, 1, 2, 7}) {
        PhraseNoteList destination;
        rnd_context state = seeded(uint64(swaps) + 1);
        EXPECT_EQ(twoFree.SwapSegments(8, 256, swaps, 1, 1024, &state, destination), 4);
        EXPECT_EQ(TimesOf(destination), (EventTimes{{0, 256, 60}, {256, 256, 63}, {512, 256, 62}, {768, 256, 61}}))
            << swaps;
    }
    // Locked segments keep their place while the others are swapped.
    PhraseNoteList oneLocked = fourQuarters();
    // Segments 0, 2 and 3 stay free. One swap of two different ones gives the orders 62 61 60 63,
    // 63 61 62 60 or 60 61 63 62.
    oneLocked.events[1].flags |= NOTE_LOCKED;
    std::set<std::vector<int32>> arrangements;
    // Runs enough seeds for each of the three possible swaps to turn up. The unchanged order would
    // count as a fourth arrangement and fail the check below.
    for (uint64 seed = 1; seed <= 60; ++seed) {
        PhraseNoteList destination;
        rnd_context state = seeded(seed);
        oneLocked.SwapSegments(8, 256, 1, 1, 1024, &state, destination);
        ASSERT_EQ(destination.CountEvents(), 4);
        std::vector<int32> notes;
        for (const PhraseNoteEvent& event : destination.events)
            notes.push_back(event.note_rendered);
        EXPECT_EQ(notes[1], 61) << seed;
        arrangements.insert(notes);
    }
    EXPECT_EQ(arrangements.size(), 3u) << "one swap of two of the three free segments";
    // A negative step cuts at phrase ends instead, and the walk ends.
    {
        PhraseNoteList destination;
        rnd_context state = seeded(4);
        // Each quarter note ends where the next begins, so cutting at phrase ends also finds four
        // segments here. The swap may pick any two, so the number of notes is compared rather than
        // their places.
        EXPECT_EQ(fourQuarters().SwapSegments(8, -256, 1, 0, 1024, &state, destination), 4);
        EXPECT_EQ(destination.CountEvents(), 4);
    }
}

} // namespace
