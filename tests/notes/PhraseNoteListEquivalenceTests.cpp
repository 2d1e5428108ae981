// The one-sweep removal passes of PhraseNoteList against the plain form they replace: remove
// the event, test the same index again. On random lists from fixed seeds (deletion marks,
// notes -1000 and 129, equal starts, unsorted stretches) both leave the same events.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"

namespace {

// Summed in 64 bits, because a start near the 32-bit limit plus a length would overflow an int32.
int64 endOf(const PhraseNoteEvent& event)
{
    return int64(event.start) + event.length;
}

// Only the low ten flag bits count, so two events that differ just in higher flags still have the
// same description.
bool sameDescription(const PhraseNoteEvent& a, const PhraseNoteEvent& b)
{
    return a.note_index == b.note_index && a.steps == b.steps && a.semi == b.semi && a.oct == b.oct
        && (a.flags & 0x3FF) == (b.flags & 0x3FF);
}

// Removes the events the predicate picks one at a time, testing the same index again.
void removeOneByOne(PhraseNoteList& list, const std::function<bool(const PhraseNoteEvent&)>& picks)
{
    // After a removal the next event slides into index i, so i moves on only when the event stays.
    // The count is read again on each round because the list shrinks.
    for (int32 i = 0; i < list.CountEvents();) {
        if (picks(list.events[i]))
            list.events.RemoveAt(i);
        else
            ++i;
    }
}

bool dropped(const PhraseNoteEvent& event)
{
    // The cast folds both bounds into one comparison: -1000 becomes 64536 and is above 127, just
    // as 129 is. Notes 0 and 127 stay.
    return (event.flags & NOTE_WRAPPED) != 0 || uint16(event.note_rendered) > 127;
}

// Reference form with a nested scan. Its outcome depends on the order of the events, also in
// unsorted stretches, so a sweep has to make the same comparisons in effect, not merely reach a
// similar list.
void plainRemoveDuplicates(PhraseNoteList& list)
{
    auto& events = list.events;
    for (int32 i = 0; i < events.Count();) {
        bool removedFirst = false;
        for (int32 j = i + 1; j < events.Count();) {
            // Both references are taken anew on each round, since a removal shifts the events
            // behind it.
            PhraseNoteEvent& a = events[i];
            const PhraseNoteEvent& b = events[j];
            // The end is that of the event as trimmed so far. An event starting exactly there is
            // still compared, and a later one ends the scan even if an unsorted double follows it.
            if (b.start > endOf(a))
                break;
            if (b.start == a.start && sameDescription(a, b)) {
                // Of two events with one start and one description the shorter stays: with lengths
                // 64 and 96, the 64 survives in either order. At equal lengths the later event
                // stays.
                if (a.length < b.length) {
                    events.RemoveAt(j);
                    continue;
                }
                events.RemoveAt(i);
                // Index i now holds a different event, so the outer loop must not advance past it.
                removedFirst = true;
                break;
            }
            // Note 0 does not count as a match here, although dropped() keeps it as a note. Marks
            // such as -1000 do not match either.
            const bool sameNote = a.note_rendered >= 1 && a.note_rendered <= 127 && b.note_rendered == a.note_rendered;
            // An event at 0 with length 96 is cut to 64 when its match starts at 64. Events that
            // merely touch are left alone.
            if (b.start > a.start && (sameDescription(a, b) || sameNote) && endOf(a) > b.start)
                a.length = SaturateToInt32(int64(b.start) - a.start);
            ++j;
        }
        if (!removedFirst)
            ++i;
    }
}

void plainRemoveSameNoteOverlaps(PhraseNoteList& list)
{
    auto& events = list.events;
    // The count can be fixed and references held because the loop only marks events with -1000.
    // Removal waits until the end, where dropped() takes wrapped events and other non-notes along
    // with them.
    const int32 count = events.Count();
    for (int32 i = 0; i < count; ++i) {
        PhraseNoteEvent& a = events[i];
        // An event starting past the list's length gets a negative length here: with a length of
        // 100 and a start of 128 it becomes -28. It is not removed for that.
        if (endOf(a) > list.len)
            a.length = SaturateToInt32(int64(list.len) - a.start);
        for (int32 j = i + 1; j < count && events[j].start < endOf(a); ++j) {
            PhraseNoteEvent& b = events[j];
            if (b.note_rendered != a.note_rendered)
                continue;
            // The same rule as for duplicates: the longer one is marked, and at equal lengths the
            // earlier one.
            if (b.start == a.start) {
                if (a.length < b.length)
                    b.note_rendered = -1000;
                else
                    a.note_rendered = -1000;
            } else if (b.start > a.start) {
                if (endOf(a) > b.start)
                    a.length = SaturateToInt32(int64(b.start) - a.start);
                // The nearest later event with the same note sets the new end, so nothing beyond
                // it can overlap any more. A match with an earlier start, from an unsorted
                // stretch, is passed over without a change.
                break;
            }
        }
    }
    removeOneByOne(list, dropped);
}

// A list with many doubles, overlaps and marks: starts on a coarse grid with unsorted
// stretches, few notes and descriptions, some of every mark.
PhraseNoteList randomList(uint64 seed, int32 count)
{
    // The state comes from the seed alone, so the seed named in a failure message rebuilds the
    // same list.
    rnd_context state{seed * 0x9E3779B97F4A7C15ULL + 1, seed ^ 0xD1B54A32D192ED03ULL};
    PhraseNoteList list(RandomInt(0, 4096, &state));
    // 60 stands twice to make equal notes likelier. 0 and 127 are the outermost valid notes, 129
    // and -1000 lie outside.
    const int16 notes[] = {60, 60, 62, 64, 0, 129, -1000, 127};
    const uint32 extraFlags[] = {0, 0, 0, NOTE_EXCLUDED, NOTE_REMOVE, NOTE_WRAPPED, NOTE_CHORD, NOTE_SELECTED};
    int32 start = 0;
    for (int32 i = 0; i < count; ++i) {
        // The upper bound is exclusive, as the array lookups below also need. Steps run from -2 to
        // 4: 0 repeats a start and a negative one breaks the order.
        const int32 step = RandomInt(-2, 5, &state);
        start += step * 32;
        PhraseNoteEvent event;
        event.start = start;
        // Lengths run from -32 to 352, so negative and zero lengths occur as well.
        event.length = RandomInt(-1, 12, &state) * 32;
        event.note_rendered = notes[RandomInt(0, 8, &state)];
        event.note_index = int8(RandomInt(0, 3, &state));
        event.semi = int8(RandomInt(0, 2, &state));
        event.flags = NOTE_ABSOLUTE | extraFlags[RandomInt(0, 8, &state)];
        if (RandomInt(0, 10, &state) == 0)
            event.flags = NOTE_DELETED;
        // The position at creation serves as an identity, which tells otherwise equal events apart
        // once some are gone.
        event.articulation_id = i;
        list.AddEvent(event);
    }
    return list;
}

// Covers identity, start, length and rendered note, so a wrong survivor, order or trim shows.
// Flags and description are not compared.
std::string describe(const PhraseNoteList& list)
{
    std::string text;
    for (const PhraseNoteEvent& event : list.events) {
        text += std::to_string(event.articulation_id) + ":" + std::to_string(event.start) + "+"
            + std::to_string(event.length) + "/" + std::to_string(event.note_rendered) + " ";
    }
    return text;
}

TEST(PhraseNoteListEquivalence, OneSweepPassesRemoveWhatOneByOneRemovalDoes)
{
    struct Case {
        const char* name;
        std::function<void(PhraseNoteList&)> sweep;
        std::function<void(PhraseNoteList&)> plain;
    };
    const std::vector<Case> cases = {
        {"PurgeDeleted", [](PhraseNoteList& l) { l.PurgeDeleted(); },
            [](PhraseNoteList& l) { removeOneByOne(l, [](const PhraseNoteEvent& e) { return e.flags == NOTE_DELETED; }); }},
        {"PurgeExcluded", [](PhraseNoteList& l) { l.PurgeExcluded(); },
            [](PhraseNoteList& l) {
                removeOneByOne(l, [](const PhraseNoteEvent& e) { return (e.flags & NOTE_EXCLUDED) != 0; });
            }},
        {"RemoveMarkedEvents", [](PhraseNoteList& l) { l.RemoveMarkedEvents(); },
            [](PhraseNoteList& l) {
                removeOneByOne(l, [](const PhraseNoteEvent& e) { return (e.flags & NOTE_REMOVE) != 0; });
            }},
        {"RemoveNonNotes", [](PhraseNoteList& l) { l.RemoveNonNotes(); },
            [](PhraseNoteList& l) {
                removeOneByOne(l, [](const PhraseNoteEvent& e) { return e.note_rendered < 0 || e.note_rendered > 127; });
            }},
        {"RemoveDroppedEvents", [](PhraseNoteList& l) { l.RemoveDroppedEvents(); },
            [](PhraseNoteList& l) { removeOneByOne(l, dropped); }},
        {"RemoveEventsAtIndices",
            [](PhraseNoteList& l) { l.RemoveEventsAtIndices(TArray<int32>{3, 3, 0, 17, 400, -2}); },
            [](PhraseNoteList& l) {
                // Old exclusion marks are cleared first, or events outside the index list would go
                // too. Deleted events are left alone because their mark is compared as a whole
                // word.
                for (PhraseNoteEvent& e : l.events) {
                    if (e.flags != NOTE_DELETED)
                        e.flags &= ~NOTE_EXCLUDED;
                }
                // Indices are clamped, so -2 means the first event and 400 the last, and the
                // repeated 3 marks one event once. Marking before removing makes them refer to the
                // original positions. An empty list would have no valid clamp range.
                for (int32 index : {3, 3, 0, 17, 400, -2})
                    l.events[std::clamp(index, 0, l.CountEvents() - 1)].flags |= NOTE_EXCLUDED;
                removeOneByOne(l, [](const PhraseNoteEvent& e) { return (e.flags & NOTE_EXCLUDED) != 0; });
                // The sweep leaves its list sorted, so the plain form has to sort before the texts
                // can match.
                l.SortEvents();
            }},
        {"RemoveDuplicates", [](PhraseNoteList& l) { l.RemoveDuplicates(); }, plainRemoveDuplicates},
        {"RemoveSameNoteOverlaps", [](PhraseNoteList& l) { l.RemoveSameNoteOverlaps(); }, plainRemoveSameNoteOverlaps},
    };
    for (const Case& c : cases) {
        for (uint64 seed = 1; seed <= 300; ++seed) {
            // Counts run from 1 to 97 and are never 0: seed 96 gives 97 events and seed 97 gives
            // one.
            PhraseNoteList swept = randomList(seed, int32(seed % 97) + 1);
            PhraseNoteList plain(swept);
            c.sweep(swept);
            c.plain(plain);
            ASSERT_EQ(describe(swept), describe(plain)) << c.name << ", seed " << seed;
        }
    }
}

// Guards the comparison above, which would pass without testing anything if the generator stopped
// producing these situations.
TEST(PhraseNoteListEquivalence, TheRandomListsHoldWhatThePassesLookFor)
{
    int32 doubles = 0;
    int32 deleted = 0;
    int32 unsorted = 0;
    for (uint64 seed = 1; seed <= 300; ++seed) {
        const PhraseNoteList list = randomList(seed, int32(seed % 97) + 1);
        for (int32 i = 1; i < list.CountEvents(); ++i) {
            doubles += list.events[i].start == list.events[i - 1].start ? 1 : 0;
            unsorted += list.events[i].start < list.events[i - 1].start ? 1 : 0;
        }
        for (const PhraseNoteEvent& event : list.events)
            deleted += event.flags == NOTE_DELETED ? 1 : 0;
    }
    // The 300 lists hold 14313 events. With even draws about 2000 repeat a start, 4000 step back
    // and 1400 are deleted, so 500 leaves a wide margin.
    EXPECT_GT(doubles, 500);
    EXPECT_GT(deleted, 500);
    EXPECT_GT(unsorted, 500);
}

} // namespace
