// PhraseNoteList's order and clean-up passes, one table per pass: sorting, deletion marks and
// purges, duplicates and same-note overlaps, merging, monophony, cutting at the next start,
// the overlap tests, and every operation on an empty list.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/PBuffer.h"
#include "core/RandomNumbers.h"
#include "music/notes/MIDICCCurveSet.h"

namespace {

constexpr int16 kCondemned = PhraseNoteList::kCondemnedNote;

// One pass over a list and what it leaves.
struct PassCase {
    const char* name;
    int32 length;
    std::vector<TestEvent> before;
    std::function<void(PhraseNoteList&)> pass;
    // Start, length and note of the events left, in list order. Flags are not compared, so a pass
    // that only sets a mark shows here after a purge.
    EventTimes after;
};

// Builds a new list for each row, so that one table of events can serve several passes without one
// pass seeing what another left. A mismatch is reported under the row's name and the remaining
// rows still run.
void runPassCases(const std::vector<PassCase>& cases)
{
    for (const PassCase& c : cases) {
        PhraseNoteList list = MakePhraseList(c.length, c.before);
        c.pass(list);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }
}

// Every field of every event as its record holds it, and which curves it carries.
std::vector<uint8> recordOf(const PhraseNoteList& list)
{
    PBuffer buffer;
    buffer.AddInt32(list.len);
    for (const PhraseNoteEvent& event : list.events) {
        event.Write(buffer);
        // Bit 0 stands for a curve set and bit 1 for an expression curve, so an event with both
        // adds 3. A curve set without points counts as present, because only the pointer is
        // tested.
        buffer.AddUInt8(uint8((event.curves ? 1 : 0) | (event.expression_curve ? 2 : 0)));
    }
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// Curves on some events: an expression curve, a curve set without points, one with a point.
void addCurves(PhraseNoteList& list, std::mt19937& random)
{
    for (PhraseNoteEvent& event : list.events) {
        // NOTE_DELETED has every bit set, so it is tested by equality; a bit test would also be
        // true for an ordinary event with some flag. The skip comes before the draw, so a deleted
        // event uses up no random number and the same seed over the same events gives the same
        // curves.
        if (event.flags == NOTE_DELETED)
            continue;
        switch (random() % 4) {
        case 0:
            event.MakeExpressionCurve(0);
            break;
        case 1:
            event.curves = std::make_unique<MIDICCCurveSet>();
            break;
        case 2:
            event.curves = std::make_unique<MIDICCCurveSet>();
            event.curves->AddCurve(1, 1, false, -1)->InsertPoint(0, 0.5f, 0, 0, false);
            break;
        default:
            break;
        }
    }
}

// SortEvents sorts by Compare only when some start is smaller than the one before it. Equal starts
// in the wrong note order are therefore left alone: 62 before 60 at start 0 stays and the answer
// is false. In the second row the 0 after the 100 brings on a full sort, which also puts 61 before
// 62.
TEST(PhraseNoteListOrder, SortEventsSortsOnlyStartsOutOfOrder)
{
    struct Case {
        const char* name;
        std::vector<TestEvent> before;
        bool sorted;
        std::vector<int32> indexOrder;
    };
    // The note index of each event is its note: Compare orders equal starts by it.
    const std::vector<Case> cases = {
        {"equal starts out of description order", {{0, 10, 62}, {0, 10, 60}, {5, 10, 50}}, false, {62, 60, 50}},
        {"a start out of order", {{100, 10, 60}, {0, 10, 62}, {0, 10, 61}, {50, 10, 60}}, true, {61, 62, 60, 60}},
        {"negative starts", {{0, 10, 60}, {-256, 10, 64}}, true, {64, 60}},
        {"one event", {{5, 1, 60}}, false, {60}},
        {"none", {}, false, {}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(1024, c.before);
        EXPECT_EQ(list.SortEvents(), c.sorted) << c.name;
        std::vector<int32> order;
        for (const PhraseNoteEvent& event : list.events)
            order.push_back(event.note_index);
        EXPECT_EQ(order, c.indexOrder) << c.name;
    }

    // Events that compare equal keep their order.
    PhraseNoteList ties = MakePhraseList(1024, {{300, 1, 60}, {0, 1, 60}, {0, 2, 60}, {0, 3, 60}});
    // The start at 300 in front is what makes the sort run at all. The three events at 0 differ in
    // length only, so the lengths 1, 2, 3 show whether their order was kept.
    EXPECT_TRUE(ties.SortEvents());
    EXPECT_EQ(TimesOf(ties), (EventTimes{{0, 1, 60}, {0, 2, 60}, {0, 3, 60}, {300, 1, 60}}));
}

// Checks SortEvents against std::stable_sort over the same events, for 200 seeded lists. The model
// is sorted only if a start is out of order, as SortEvents does it, so ties in an ordered list
// must stay unsorted on both sides.
TEST(PhraseNoteListOrder, SortedOrderIsTheStableOrderOfCompare)
{
    // Zero stands three times to make ties in single fields frequent, so that the later fields of
    // Compare get to decide. The ends of the int8 range would show a sort that orders negative
    // bytes differently from Compare.
    const int8 bytes[] = {-128, -2, -1, 0, 0, 0, 1, 2, 127};
    for (uint64 seed = 1; seed <= 200; ++seed) {
        rnd_context state{seed * 0x9E3779B97F4A7C15ULL, seed + 3};
        PhraseNoteList list(4096);
        const int32 count = RandomInt(2, 300, &state);
        for (int32 i = 0; i < count; ++i) {
            PhraseNoteEvent event;
            const int32 wide = RandomInt(0, 20, &state);
            // Multiples of 64 from a short range give many equal starts. The rare starts at the
            // ends of int32 catch a sort that compares by subtraction: INT32_MAX minus -64 does
            // not fit in an int32.
            event.start = wide == 0 ? INT32_MIN + RandomInt(0, 3, &state) : (wide == 1 ? INT32_MAX : RandomInt(-4, 8, &state) * 64);
            // The table has nine entries, so the index relies on RandomInt staying below its upper
            // bound.
            event.note_index = bytes[RandomInt(0, 9, &state)];
            event.steps = bytes[RandomInt(0, 9, &state)];
            event.semi = bytes[RandomInt(0, 9, &state)];
            event.oct = bytes[RandomInt(0, 9, &state)];
            // Tags the event with the order in which it was added. Events with the same start and
            // bytes can then still be told apart after the sort, which is how a lost stable order
            // shows.
            event.articulation_id = i;
            list.AddEvent(event);
        }
        std::vector<PhraseNoteEvent> expected(list.events.begin(), list.events.end());
        const bool outOfOrder = !std::is_sorted(expected.begin(), expected.end(),
            [](const PhraseNoteEvent& a, const PhraseNoteEvent& b) { return a.start < b.start; });
        if (outOfOrder) {
            std::stable_sort(expected.begin(), expected.end(),
                [](const PhraseNoteEvent& a, const PhraseNoteEvent& b) { return a.Compare(b) < 0; });
        }
        EXPECT_EQ(list.SortEvents(), outOfOrder);
        ASSERT_EQ(list.CountEvents(), count);
        for (int32 i = 0; i < count; ++i)
            ASSERT_EQ(list.events[i].articulation_id, expected[size_t(i)].articulation_id) << "seed " << seed << " at " << i;
    }
}

// Marks leave an event at its index and a purge takes it out. RemoveNonNotes looks at the note
// alone and therefore keeps the deleted event with note 61, while RemoveDroppedEvents takes out
// deleted and wrapped events as well as notes outside 0..127.
TEST(PhraseNoteListOrder, MarksAndPurges)
{
    const std::vector<TestEvent> mixed = {
        {0, 10, 60}, {10, 0, 61, NOTE_DELETED}, {20, 10, 62, NOTE_ABSOLUTE | NOTE_EXCLUDED},
        {30, 10, 63, NOTE_ABSOLUTE | NOTE_REMOVE}, {40, 10, 129}, {50, 10, -1000}, {60, 10, 0},
        {70, 10, 127, NOTE_ABSOLUTE | NOTE_WRAPPED}, {80, -5, 128}, {90, 10, -1}};
    // The 4 that RemoveDroppedEvents returns is the number of events left: of the ten, those
    // starting at 10, 40, 50, 70, 80 and 90 go. RemoveMarkedEvents takes the deleted event along
    // with the one flagged NOTE_REMOVE, because NOTE_DELETED contains that bit.
    const std::vector<PassCase> cases = {
        {"PurgeDeleted", 1024, mixed, [](PhraseNoteList& l) { l.PurgeDeleted(); },
            {{0, 10, 60}, {20, 10, 62}, {30, 10, 63}, {40, 10, 129}, {50, 10, -1000}, {60, 10, 0}, {70, 10, 127},
                {80, -5, 128}, {90, 10, -1}}},
        {"PurgeExcluded takes the deleted event too (it has every bit)", 1024, mixed,
            [](PhraseNoteList& l) { l.PurgeExcluded(); },
            {{0, 10, 60}, {30, 10, 63}, {40, 10, 129}, {50, 10, -1000}, {60, 10, 0}, {70, 10, 127}, {80, -5, 128},
                {90, 10, -1}}},
        {"RemoveMarkedEvents", 1024, mixed, [](PhraseNoteList& l) { l.RemoveMarkedEvents(); },
            {{0, 10, 60}, {20, 10, 62}, {40, 10, 129}, {50, 10, -1000}, {60, 10, 0}, {70, 10, 127}, {80, -5, 128},
                {90, 10, -1}}},
        {"RemoveNonNotes", 1024, mixed, [](PhraseNoteList& l) { l.RemoveNonNotes(); },
            {{0, 10, 60}, {10, 0, 61}, {20, 10, 62}, {30, 10, 63}, {60, 10, 0}, {70, 10, 127}}},
        {"RemoveDroppedEvents", 1024, mixed, [](PhraseNoteList& l) { EXPECT_EQ(l.RemoveDroppedEvents(), 4); },
            {{0, 10, 60}, {20, 10, 62}, {30, 10, 63}, {60, 10, 0}}},
        {"MarkDeleted and a purge", 1024, {{0, 10, 60}, {10, 10, 61}, {20, 10, 62}},
            [](PhraseNoteList& l) {
                // Of these three indices only 1 names an event; 3 is one past the end and -1 lies
                // before the start, and both must be ignored. No event moves until the purge, so
                // indices stay usable between marks.
                l.MarkDeleted(1);
                l.MarkDeleted(3);
                l.MarkDeleted(-1);
                l.PurgeDeleted();
            },
            {{0, 10, 60}, {20, 10, 62}}},
        {"MarkDeletedInRange", 1024, {{0, 10, 60}, {10, 10, 61}, {20, 10, 62}, {30, 10, 63}},
            [](PhraseNoteList& l) {
                l.MarkDeletedInRange(10, 30);
                l.PurgeDeleted();
            },
            {{0, 10, 60}, {30, 10, 63}}},
        {"MarkZeroLengthDeleted", 1024, {{0, 0, 60}, {10, 1, 61}, {20, -4, 62}},
            [](PhraseNoteList& l) {
                // A length of 0 or less counts as zero length, so 0 and -4 are marked and 1 is
                // not. The return value is the number marked; the events stay until the purge.
                EXPECT_EQ(l.MarkZeroLengthDeleted(), 2);
                l.PurgeDeleted();
            },
            {{10, 1, 61}}},
        {"RemoveEventsAtIndices clamps and sorts", 1024, {{300, 1, 60}, {200, 1, 61}, {100, 1, 62}, {0, 1, 63}},
            [](PhraseNoteList& l) {
                // The 99 is clamped to 3, the last index. Indices refer to the order before any
                // sorting: 3 and 1 are the starts 0 and 200, and the remaining 300 and 100 are
                // then put in order. The answer true reports that sort.
                EXPECT_TRUE(l.RemoveEventsAtIndices(TArray<int32>{99, 1}));
            },
            {{100, 1, 62}, {300, 1, 60}}},
        {"RemoveEventsAtIndices spares events it was not given", 1024,
            {{0, 1, 60}, {10, 1, 61, NOTE_ABSOLUTE | NOTE_EXCLUDED}, {20, 1, 62}},
            [](PhraseNoteList& l) {
                // The -3 is clamped to 0 and takes out the first event. The answer is false
                // although an event went, because the rest was already in order. The excluded
                // event must survive, so the removal may not sweep up that flag.
                EXPECT_FALSE(l.RemoveEventsAtIndices(TArray<int32>{-3}));
            },
            {{10, 1, 61}, {20, 1, 62}}},
    };
    runPassCases(cases);
}

// The one-pass span replacement against the steps it stands for: marking the span deleted,
// inserting each source event there one at a time, purging. Random small lists with ties,
// deleted events, and events out of order on both sides.
TEST(PhraseNoteListOrder, ReplacingASpanMatchesInsertingEachEvent)
{
    std::mt19937 random(94);
    const auto randomList = [&random](int32 count) {
        std::vector<TestEvent> events;
        for (int32 i = 0; i < count; ++i) {
            const int32 start = int32(random() % 24) - 2;
            const bool deleted = random() % 6 == 0;
            events.push_back({start, int32(random() % 9), 40 + i, deleted ? NOTE_DELETED : NOTE_ABSOLUTE});
        }
        if (random() % 2 == 0) {
            std::stable_sort(events.begin(), events.end(),
                [](const TestEvent& a, const TestEvent& b) { return a.start < b.start; });
        }
        return events;
    };
    for (int32 round = 0; round < 2000; ++round) {
        const std::vector<TestEvent> before = randomList(int32(random() % 12));
        PhraseNoteList source = MakePhraseList(1024, randomList(int32(random() % 12)));
        // Moves the source notes to 80 and up, while those of the list stay at 50 or below, so the
        // result tells which list an event came from.
        for (PhraseNoteEvent& event : source.events)
            event.note_rendered = int16(event.note_rendered + 40);
        const int32 from = int32(random() % 24) - 2;
        const int32 to = from + int32(random() % 14);

        PhraseNoteList expected = MakePhraseList(1024, before);
        // Marking must come before inserting, or the new events in the span would be marked along
        // with the old ones.
        expected.MarkDeletedInRange(from, to);
        for (const PhraseNoteEvent& event : source.events) {
            // Deleted source events are not filtered out here. The purge below removes them,
            // together with any deleted events of the list outside the span.
            if (event.start >= from && event.start < to)
                expected.InsertSorted(event, false);
        }
        expected.PurgeDeleted();

        PhraseNoteList replaced = MakePhraseList(1024, before);
        replaced.ReplaceSpanInStartOrder(source, from, to);
        ASSERT_EQ(TimesOf(replaced), TimesOf(expected)) << "round " << round << ", span " << from << ".." << to;
    }
}

// The moving replacement, once taken as a copy, against the copying one: every field and
// curve alike. Half the rounds replace a span holding every event of both lists (the
// moving form then takes the source's storage whole when the source is in order and has no
// deleted event); curves ride on some events of both lists.
TEST(PhraseNoteListOrder, ReplacingASpanByMovingGivesWhatCopyingGives)
{
    std::mt19937 random(17);
    const auto randomList = [&random](int32 count, bool withDeleted) {
        std::vector<TestEvent> events;
        for (int32 i = 0; i < count; ++i) {
            const bool deleted = withDeleted && random() % 6 == 0;
            events.push_back({int32(random() % 24) - 2, int32(random() % 9), 40 + i, deleted ? NOTE_DELETED : NOTE_ABSOLUTE});
        }
        if (random() % 2 == 0) {
            std::stable_sort(events.begin(), events.end(),
                [](const TestEvent& a, const TestEvent& b) { return a.start < b.start; });
        }
        return events;
    };
    int32 wholeTakes = 0;
    for (int32 round = 0; round < 2000; ++round) {
        const bool wholeSpan = round % 2 == 0;
        // Starts run from -2 to 21, so a span from -2 up to but not including 22 covers them all.
        const int32 from = wholeSpan ? -2 : int32(random() % 24) - 2;
        const int32 to = wholeSpan ? 22 : from + int32(random() % 14);
        const std::vector<TestEvent> before = randomList(int32(random() % 12), random() % 2 == 0);
        const std::vector<TestEvent> incoming = randomList(int32(random() % 12), random() % 2 == 0);
        // The two forms get lists made alike, curves and all (copies would drop some).
        const uint32 curveSeed = random();
        const auto make = [curveSeed](PhraseNoteList& list, int32 length, const std::vector<TestEvent>& events,
                              uint32 salt) {
            // The generator is local and seeded anew, so two calls with the same events and salt
            // make the same curves. The salt is 0 for the list and 1 for the source, so that the
            // two do not draw from the same sequence.
            std::mt19937 curves(curveSeed + salt);
            list = MakePhraseList(length, events);
            addCurves(list, curves);
        };
        PhraseNoteList copied, source;
        make(copied, 1024, before, 0);
        // The source's length differs from the list's 1024. recordOf writes the length first, so
        // the two forms would be told apart if just one of them took it over.
        make(source, 1000, incoming, 1);
        copied.ReplaceSpanInStartOrder(std::as_const(source), from, to);
        PhraseNoteList expected;
        // Both results go through TakeAsCopied before they are compared, since the moving form may
        // still hold curves that a copy drops.
        expected.TakeAsCopied(copied);

        PhraseNoteList moved, movedSource;
        make(moved, 1024, before, 0);
        make(movedSource, 1000, incoming, 1);
        const PhraseNoteEvent* sourceStorage = movedSource.events.Items();
        moved.ReplaceSpanInStartOrder(std::move(movedSource), from, to);
        // Equal addresses mean that the list now holds the source's storage. The null check keeps
        // out rounds in which neither side has any storage. The address must be read before
        // TakeAsCopied empties the list.
        wholeTakes += moved.events.Items() == sourceStorage && sourceStorage != nullptr ? 1 : 0;
        PhraseNoteList result;
        result.TakeAsCopied(moved);
        ASSERT_EQ(recordOf(result), recordOf(expected)) << "round " << round << ", span " << from << ".." << to;
        ASSERT_EQ(moved.CountEvents(), 0) << "round " << round;
    }
    // The whole-storage take was met.
    EXPECT_GT(wholeTakes, 20);
}

// Taking a list as copied gives every field and curve a copy has, leaves the other empty,
// and keeps no expression curve and no curve set without points; a swap trades lengths and
// events.
TEST(PhraseNoteListOrder, TakingAListGivesWhatACopyGives)
{
    std::mt19937 random(5);
    for (int32 round = 0; round < 200; ++round) {
        std::vector<TestEvent> events;
        for (int32 i = int32(random() % 20); i > 0; --i)
            events.push_back({int32(random() % 500), int32(random() % 50), 30 + i, random() % 5 == 0 ? NOTE_DELETED : NOTE_ABSOLUTE});
        PhraseNoteList list = MakePhraseList(512 + round, events);
        addCurves(list, random);
        // The copy is made first because taking empties the list.
        const PhraseNoteList copy(list);
        PhraseNoteList taken(7);
        taken.TakeAsCopied(list);
        ASSERT_EQ(recordOf(taken), recordOf(copy)) << "round " << round;
        EXPECT_EQ(list.CountEvents(), 0) << "round " << round;
        for (const PhraseNoteEvent& event : taken.events) {
            EXPECT_EQ(event.expression_curve, nullptr) << "round " << round;
            EXPECT_TRUE(event.curves == nullptr || !event.curves->IsEmpty()) << "round " << round;
        }
        PhraseNoteList other = MakePhraseList(3, {{1, 2, 61}});
        const std::vector<uint8> takenBytes = recordOf(taken);
        const std::vector<uint8> otherBytes = recordOf(other);
        taken.Swap(other);
        EXPECT_EQ(recordOf(other), takenBytes) << "round " << round;
        EXPECT_EQ(recordOf(taken), otherBytes) << "round " << round;
    }
}

TEST(PhraseNoteListOrder, ReplacingASpanKeepsTheEventsAroundIt)
{
    PhraseNoteList list = MakePhraseList(1024, {{0, 10, 60}, {256, 10, 61}, {300, 0, 62, NOTE_DELETED}, {512, 10, 63}});
    // A copy drops a curve set without points. This one is still there after the replacement only
    // if the event in front of the span was kept itself rather than copied.
    list.events[0].curves = std::make_unique<MIDICCCurveSet>();
    const PhraseNoteList source = MakePhraseList(1024, {{0, 5, 70}, {400, 5, 72}, {256, 5, 71}, {256, 6, 73}});
    // The source's start at 0 lies before the span and is passed over. The rest, given as 400,
    // 256, 256, ends up in start order with note 71 still before 73. The old events at 256 and 300
    // go, and the one at 512 stays because the span ends before it.
    list.ReplaceSpanInStartOrder(source, 256, 512);
    EXPECT_EQ(TimesOf(list), (EventTimes{{0, 10, 60}, {256, 5, 71}, {256, 6, 73}, {400, 5, 72}, {512, 10, 63}}));
    EXPECT_NE(list.events[0].curves, nullptr);
    // The list is its own source here, so its events are read and replaced in one call. The span
    // holds three events and must give back the same three, with none lost or doubled.
    list.ReplaceSpanInStartOrder(list, 0, 300);
    EXPECT_EQ(TimesOf(list), (EventTimes{{0, 10, 60}, {256, 5, 71}, {256, 6, 73}, {400, 5, 72}, {512, 10, 63}}));
}

TEST(PhraseNoteListOrder, DuplicatesAndSameNoteOverlaps)
{
    const uint32 chord = NOTE_CHORD;
    const auto dedupe = [](PhraseNoteList& l) { l.RemoveDuplicates(); };
    const auto sameNotes = [](PhraseNoteList& l) { l.RemoveSameNoteOverlaps(); };
    // A note is cut to a later start of the same note: 0..500 before a start at 200 becomes 200
    // long. At equal starts the shorter one stays. RemoveSameNoteOverlaps stops at the first later
    // same note in list order, so with 300 listed before 200 it cuts to 300, while
    // TrimSameNoteOverlaps goes on and cuts to 200. RemoveSameNoteOverlaps also cuts at the list
    // length, leaving 24 ticks from 1000 to 1024, which TrimSameNoteOverlaps does not do.
    const std::vector<PassCase> cases = {
        {"doubled, the shorter first: RemoveDuplicates keeps it", 1024, {{0, 100, 60}, {0, 200, 60}}, dedupe,
            {{0, 100, 60}}},
        {"doubled, the longer first: RemoveDuplicates keeps the shorter", 1024, {{0, 200, 60}, {0, 100, 60}}, dedupe,
            {{0, 100, 60}}},
        {"doubled, the shorter first: RemoveSameNoteOverlaps condemns the longer", 1024, {{0, 100, 60}, {0, 200, 60}},
            sameNotes, {{0, 100, 60}}},
        {"doubled, the longer first: RemoveSameNoteOverlaps condemns it", 1024, {{0, 200, 60}, {0, 100, 60}},
            sameNotes, {{0, 100, 60}}},
        {"a later same description is cut to", 1024, {{0, 500, 60}, {200, 100, 60}}, dedupe,
            {{0, 200, 60}, {200, 100, 60}}},
        {"note 0 of another description is not a note to RemoveDuplicates", 1024,
            {{0, 500, 0, chord}, {200, 100, 0}}, dedupe, {{0, 500, 0}, {200, 100, 0}}},
        {"but is to RemoveSameNoteOverlaps", 1024, {{0, 500, 0, chord}, {200, 100, 0}}, sameNotes,
            {{0, 200, 0}, {200, 100, 0}}},
        {"the same rendered note of another description is cut to", 1024, {{0, 500, 64, chord}, {200, 100, 64}},
            dedupe, {{0, 200, 64}, {200, 100, 64}}},
        {"another note overlaps freely", 1024, {{0, 500, 60}, {200, 100, 62}}, dedupe, {{0, 500, 60}, {200, 100, 62}}},
        {"an event starting at the end is still compared", 1024, {{0, 100, 60}, {100, 100, 60}, {100, 50, 60}},
            dedupe, {{0, 100, 60}, {100, 50, 60}}},
        {"events starting before are left alone", 1024, {{200, 100, 60}, {100, 300, 60}}, dedupe,
            {{200, 100, 60}, {100, 300, 60}}},
        {"the length limit leaves a start at the length with length 0", 1024, {{1024, 100, 60}, {1000, 100, 61}},
            sameNotes, {{1024, 0, 60}, {1000, 24, 61}}},
        {"same-note cut, and dropped notes go", 1024,
            {{0, 500, 60}, {200, 100, 60}, {300, 10, 129}, {400, 10, 61, NOTE_ABSOLUTE | NOTE_WRAPPED}}, sameNotes,
            {{0, 200, 60}, {200, 100, 60}}},
        {"RemoveSameNoteOverlaps ends its scan at the first later same note", 1024,
            {{0, 500, 60}, {300, 50, 60}, {200, 100, 60}}, sameNotes, {{0, 300, 60}, {300, 50, 60}, {200, 100, 60}}},
        {"TrimSameNoteOverlaps scans on to the end it began with", 4096,
            {{0, 500, 60}, {300, 50, 60}, {200, 100, 60}, {0, 500, 60}},
            [](PhraseNoteList& l) { l.TrimSameNoteOverlaps(); },
            {{0, 200, 60}, {300, 50, 60}, {200, 100, 60}, {0, 500, kCondemned}}},
        {"TrimSameNoteOverlaps keeps events past the length", 100, {{50, 500, 60}},
            [](PhraseNoteList& l) { l.TrimSameNoteOverlaps(); }, {{50, 500, 60}}},
    };
    runPassCases(cases);

    // Of two equally long doubles both passes keep the later one.
    for (const auto& pass : std::vector<std::function<void(PhraseNoteList&)>>{dedupe, sameNotes}) {
        PhraseNoteList list = MakePhraseList(1024, {{0, 100, 60}, {0, 100, 60}});
        // The two events are alike in start, length and note, so the id is the only thing that
        // tells which one was kept.
        list.events[0].articulation_id = 1;
        list.events[1].articulation_id = 2;
        pass(list);
        ASSERT_EQ(list.CountEvents(), 1);
        EXPECT_EQ(list.events[0].articulation_id, 2);
    }
    // Three events go in and one is dropped as a double, so the 2 is the number of events left,
    // not of those removed.
    PhraseNoteList counted = MakePhraseList(1024, {{0, 100, 60}, {0, 200, 60}, {0, 100, 62}});
    EXPECT_EQ(counted.RemoveDuplicates(), 2);
}

TEST(PhraseNoteListOrder, MergeSameNoteOverlaps)
{
    struct Case {
        const char* name;
        // Starts must be less than this many ticks apart, except that 0 still takes equal starts.
        // With 10, a start 9 ticks later is merged and one 10 ticks later is not.
        int32 tolerance;
        int32 secondStart;
        bool earlierStart;
        // True takes the smaller of the two ends and false the larger, independently of the same
        // choice for the start. For 0..100 and 9..209, the larger start and the smaller end give
        // 9..100, a length of 91.
        bool earlierEnd;
        EventTimes after;
    };
    // The first note lasts 0..100, the second from its start for 200 ticks.
    const std::vector<Case> cases = {
        {"equal starts, union", 0, 0, true, false, {{0, 200, 60}}},
        {"equal starts, common part", 0, 0, false, true, {{0, 100, 60}}},
        {"equal starts, later end", 0, 0, false, false, {{0, 200, 60}}},
        {"equal starts, earlier end", 0, 0, true, true, {{0, 100, 60}}},
        {"tolerance 0 takes equal starts only", 0, 1, true, false, {{0, 100, 60}, {1, 200, 60}}},
        {"9 ticks later, union", 10, 9, true, false, {{0, 209, 60}}},
        {"9 ticks later, common part", 10, 9, false, true, {{9, 91, 60}}},
        {"9 ticks later, later start and end", 10, 9, false, false, {{9, 200, 60}}},
        {"9 ticks later, earlier start and end", 10, 9, true, true, {{0, 100, 60}}},
        {"10 ticks later is no partner", 10, 10, true, false, {{0, 100, 60}, {10, 200, 60}}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(1024, {{0, 100, 60}, {c.secondStart, 200, 60}});
        list.MergeSameNoteOverlaps(c.tolerance, c.earlierStart, c.earlierEnd);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }

    // Partners must share the note and overlap; deleted events take no part; merges chain.
    PhraseNoteList list = MakePhraseList(1024,
        {{0, 100, 60}, {0, 300, 62}, {5, 50, 60}, {8, 400, 60, NOTE_DELETED}, {200, 10, 60}, {7, 150, 60}});
    // The first note takes in 5..55, which changes nothing, and then 7..157, which moves its end
    // to 157. Had the deleted event at 8 taken part, the end would be 408; it is gone from the
    // result as well. The note at 200 is too far away to merge.
    list.MergeSameNoteOverlaps(10, true, false);
    EXPECT_EQ(TimesOf(list), (EventTimes{{0, 157, 60}, {0, 300, 62}, {200, 10, 60}}));
}

TEST(PhraseNoteListOrder, MakeMonophonic)
{
    const std::vector<TestEvent> chordAfterANote = {{0, 600, 60}, {512, 256, 64}, {512, 256, 60}, {512, 256, 67}};
    // The second argument is an end tick, with -1 for none. With 960, the events starting at 960
    // and 1200 go and the note at 256 is cut to 704 ticks, since 256 + 704 = 960. Modes 0 and 1
    // are run with a null random state, so they must not draw from it.
    const std::vector<PassCase> cases = {
        {"mode 0 keeps the lowest", 1024, chordAfterANote, [](PhraseNoteList& l) { l.MakeMonophonic(0, -1, nullptr); },
            {{0, 512, 60}, {512, 256, 60}}},
        {"mode 1 keeps the highest", 1024, chordAfterANote,
            [](PhraseNoteList& l) { l.MakeMonophonic(1, -1, nullptr); }, {{0, 512, 60}, {512, 256, 67}}},
        {"an end removes what starts from it and cuts the last kept note", 2048,
            {{0, 300, 60}, {256, 1000, 62}, {960, 100, 64}, {1200, 10, 65}},
            [](PhraseNoteList& l) { l.MakeMonophonic(0, 960, nullptr); }, {{0, 256, 60}, {256, 704, 62}}},
        {"the end cuts the last note also when nothing starts after it", 2048, {{0, 2000, 60}},
            [](PhraseNoteList& l) { l.MakeMonophonic(1, 960, nullptr); }, {{0, 960, 60}}},
        {"single notes stay", 1024, {{0, 100, 60}, {200, 100, 62}},
            [](PhraseNoteList& l) { l.MakeMonophonic(1, -1, nullptr); }, {{0, 100, 60}, {200, 100, 62}}},
    };
    runPassCases(cases);

    // The random mode picks among the events up to the last one with a valid note, and the
    // same seed picks the same one.
    std::set<int32> picked;
    for (uint64 seed = 1; seed <= 64; ++seed) {
        rnd_context state{seed * 0x9E3779B97F4A7C15ULL, seed};
        // Copied before use, because a draw changes the state and the twin list has to begin from
        // the same one.
        rnd_context again = state;
        PhraseNoteList list = MakePhraseList(1024, {{0, 100, 60}, {0, 100, 64}, {0, 100, 67}, {0, 100, 129}});
        PhraseNoteList twin = MakePhraseList(1024, {{0, 100, 60}, {0, 100, 64}, {0, 100, 67}, {0, 100, 129}});
        list.MakeMonophonic(2, -1, &state);
        twin.MakeMonophonic(2, -1, &again);
        ASSERT_EQ(list.CountEvents(), 1);
        EXPECT_EQ(TimesOf(list), TimesOf(twin));
        picked.insert(list.events[0].note_rendered);
    }
    // Comparing with the whole set checks two things: over the 64 seeds each of the three valid
    // notes turns up, and the 129 standing last is not picked.
    EXPECT_EQ(picked, (std::set<int32>{60, 64, 67}));
    rnd_context state{7, 7};
    // Only the first event has a valid note, so the choice comes down to it whatever the state.
    // Mode 5 lies outside 0..2 and must still leave one note.
    PhraseNoteList withoutValidNotes = MakePhraseList(1024, {{0, 100, 60}, {0, 100, 129}, {0, 100, -1000}});
    withoutValidNotes.MakeMonophonic(5, -1, &state);
    EXPECT_EQ(TimesOf(withoutValidNotes), (EventTimes{{0, 100, 60}}));
}

TEST(PhraseNoteListOrder, CutAtNextStartAndTheOverlapTests)
{
    // The second event would end at 356 but is cut to 44 ticks by the start at 300. The last has
    // no next start and is cut by the list length, 600 - 300 leaving 300.
    PhraseNoteList cut = MakePhraseList(600, {{0, 300, 60}, {256, 100, 61}, {300, 500, 62}});
    cut.CutAtNextStart();
    EXPECT_EQ(TimesOf(cut), (EventTimes{{0, 256, 60}, {256, 44, 61}, {300, 300, 62}}));

    struct Case {
        const char* name;
        std::vector<TestEvent> events;
        std::function<bool(const PhraseNoteList&)> test;
        bool answer;
    };
    const auto hasOverlaps = [](const PhraseNoteList& l) { return l.HasOverlaps(); };
    const auto sameNote = [](const PhraseNoteList& l) { return l.HasSameNoteOverlap(); };
    const auto monophonic = [](const PhraseNoteList& l) { return l.IsMonophonic(); };
    // Zero-length events are the edge cases: HasOverlaps counts one lying exactly on another's
    // end, though touching events that have a length do not overlap. IsMonophonic accepts one
    // listed first at the start of a note, but not one inside a note.
    const std::vector<Case> cases = {
        {"touching events do not overlap", {{0, 100}, {100, 50}}, hasOverlaps, false},
        {"an event inside another", {{0, 100}, {50, 10}}, hasOverlaps, true},
        {"an unsorted pair", {{100, 50}, {0, 120}}, hasOverlaps, true},
        {"a zero-length event at the end of another", {{0, 100}, {100, 0}}, hasOverlaps, true},
        {"far apart", {{0, 10}, {500, 10}, {1000, 10}}, hasOverlaps, false},
        {"a same note before the end", {{0, 300, 60}, {200, 100, 60}}, sameNote, true},
        {"another note before the end", {{0, 300, 60}, {200, 100, 61}}, sameNote, false},
        {"a same note at the end", {{0, 300, 60}, {300, 100, 60}}, sameNote, false},
        {"a same note at the same start", {{0, 300, 60}, {0, 10, 60}}, sameNote, true},
        {"a same note starting earlier", {{100, 300, 60}, {50, 10, 60}}, sameNote, false},
        {"overlapping notes", {{0, 300}, {200, 100}}, monophonic, false},
        {"a line", {{0, 200}, {200, 100}, {300, 1}}, monophonic, true},
        {"a zero-length event inside another", {{0, 100}, {50, 0}}, monophonic, false},
        {"a zero-length event first", {{0, 0}, {0, 100}}, monophonic, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.test(MakePhraseList(1024, c.events)), c.answer) << c.name;

    // Event 3 has no length but lies inside 0..100 and counts as overlapping. Event 2 starts at
    // 150, just where event 1 ends. The indices 4 and -1 name no event and must answer false.
    const PhraseNoteList pair = MakePhraseList(1024, {{0, 100}, {50, 100}, {150, 10}, {40, 0}});
    EXPECT_TRUE(pair.OverlapsOthers(0));
    EXPECT_TRUE(pair.OverlapsOthers(1));
    EXPECT_FALSE(pair.OverlapsOthers(2)) << "touching only";
    EXPECT_TRUE(pair.OverlapsOthers(3));
    EXPECT_FALSE(pair.OverlapsOthers(4));
    EXPECT_FALSE(pair.OverlapsOthers(-1));

    const PhraseNoteList one = MakePhraseList(1024, {{100, 50}});
    // A note sounds strictly between its start and its end, which for 100..150 means 101 to 149.
    EXPECT_FALSE(one.IsSoundingAt(100)) << "not at its own start";
    EXPECT_TRUE(one.IsSoundingAt(101));
    EXPECT_TRUE(one.IsSoundingAt(149));
    EXPECT_FALSE(one.IsSoundingAt(150));
}

TEST(PhraseNoteListOrder, EveryOperationOnAnEmptyList)
{
    PhraseNoteList list(1024);
    EXPECT_FALSE(list.SortEvents());
    list.MarkDeleted(0);
    list.MarkDeletedInRange(-100, 100);
    EXPECT_EQ(list.MarkZeroLengthDeleted(), 0);
    list.PurgeDeleted();
    list.PurgeExcluded();
    list.RemoveMarkedEvents();
    // Indices are otherwise clamped to the list, but here there is no last index to clamp to, so
    // nothing may be touched.
    EXPECT_FALSE(list.RemoveEventsAtIndices(TArray<int32>{0, 5}));
    list.RemoveNonNotes();
    EXPECT_EQ(list.RemoveDroppedEvents(), 0);
    EXPECT_EQ(list.RemoveDuplicates(), 0);
    list.RemoveSameNoteOverlaps();
    list.TrimSameNoteOverlaps();
    list.MergeSameNoteOverlaps(10, true, true);
    list.MakeMonophonic(0, 960, nullptr);
    // Mode 2 needs a random state to choose, yet null must do when there is nothing to choose
    // from.
    list.MakeMonophonic(2, -1, nullptr);
    list.CutAtNextStart();
    EXPECT_FALSE(list.HasOverlaps());
    EXPECT_FALSE(list.OverlapsOthers(0));
    EXPECT_FALSE(list.HasSameNoteOverlap());
    EXPECT_TRUE(list.IsMonophonic());
    EXPECT_FALSE(list.IsSoundingAt(0));
    EXPECT_EQ(list.CountEvents(), 0);
    // The length belongs to the list and not to its events, so it must come through all of these
    // calls unchanged.
    EXPECT_EQ(list.len, 1024);
}

} // namespace
