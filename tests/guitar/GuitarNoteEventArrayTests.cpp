// Arrays of guitar note events: a new record's defaults, and records copied, moved and grown
// with their candidate lists.
#include "music/guitar/GuitarPositions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

// A record whose every field differs from the defaults and from its neighbours'.
GuitarNoteEvent filledEvent(int32 index)
{
    // Each value is derived from index, so the same index rebuilds an equal record and a mixed-up
    // or half-copied one shows. Casts keep the values within the narrow field types.
    GuitarNoteEvent event;
    event.noteEvent = reinterpret_cast<PhraseNoteEvent*>(uintptr_t(0x1000 + index)); // never read
    event.noteFlags = GuitarNoteEvent::kFixedGuitarPosition | uint32(index);
    event.fixedPosition = {int8(index % 6), int8(index % 12), 1, 0};
    event.note = int16(40 + index);
    event.release = uint8(index % 2);
    event.position = index * 96;
    // Adds index % 4 + 1 candidates, so the list is never empty and chosenIndex below names its
    // last entry: index 6 gives three candidates and chosenIndex 2.
    for (int32 i = 0; i <= index % 4; ++i)
        event.candidates.Add(guitar_position{int8(i), int8(index + i), 2, uint8(40 + index)});
    event.chosenIndex = index % 4;
    event.chosenPosition = {int8(index % 6), int8(index), 3, 0};
    for (int32 s = 0; s < kGuitarMaxStrings; ++s)
        event.savedStrings[s] = {int8(s), int8(index), 0, 0};
    event.savedLastFret = int8(index);
    event.savedLastString = int8(index % 6);
    return event;
}

// Rebuilds the record from index instead of comparing with a kept one, so the expected candidates
// can't share storage with the event under test.
void expectFilled(const GuitarNoteEvent& event, int32 index)
{
    SCOPED_TRACE(index);
    const GuitarNoteEvent expected = filledEvent(index);
    EXPECT_EQ(event.noteEvent, expected.noteEvent);
    EXPECT_EQ(event.noteFlags, expected.noteFlags);
    EXPECT_EQ(event.fixedPosition, expected.fixedPosition);
    EXPECT_EQ(event.note, expected.note);
    EXPECT_EQ(event.release, expected.release);
    EXPECT_EQ(event.position, expected.position);
    // A mismatch here returns from this helper only, before the loop could index past the shorter
    // list; the calling test carries on.
    ASSERT_EQ(event.candidates.Count(), expected.candidates.Count());
    for (int32 i = 0; i < event.candidates.Count(); ++i)
        EXPECT_EQ(event.candidates[i], expected.candidates[i]);
    EXPECT_EQ(event.chosenIndex, expected.chosenIndex);
    EXPECT_EQ(event.chosenPosition, expected.chosenPosition);
    for (int32 s = 0; s < kGuitarMaxStrings; ++s)
        EXPECT_EQ(event.savedStrings[s], expected.savedStrings[s]);
    EXPECT_EQ(event.savedLastFret, expected.savedLastFret);
    EXPECT_EQ(event.savedLastString, expected.savedLastString);
}

} // namespace

TEST(GuitarNoteEventArray, NewRecordsAreUnset)
{
    GuitarNoteEventList events;
    events.Add(GuitarNoteEvent());
    events.Reserve(8);
    // Raises the count from one to three, so the loop below sees one record that was added and two
    // that the list made itself.
    events.SetCount(3);
    for (const GuitarNoteEvent& event : events) {
        EXPECT_EQ(event.noteEvent, nullptr);
        EXPECT_EQ(event.note, 0);
        EXPECT_EQ(event.release, 0);
        EXPECT_EQ(event.position, 0);
        EXPECT_TRUE(event.candidates.IsEmpty());
        EXPECT_EQ(event.candidates.GrowthStep(), 128);
        EXPECT_EQ(event.chosenIndex, -1);
        EXPECT_FALSE(event.chosenPosition.IsSounding());
        EXPECT_EQ(event.chosenPosition.string, -1);
        EXPECT_EQ(event.chosenPosition.fret, -1);
        for (const guitar_position& saved : event.savedStrings)
            EXPECT_FALSE(saved.IsSounding());
        EXPECT_EQ(event.savedLastFret, -1);
        EXPECT_EQ(event.savedLastString, -1);
    }
}

TEST(GuitarNoteEventArray, CopiesMovesAndGrowthKeepEveryField)
{
    GuitarNoteEventList events(0, 0, 4);
    for (int32 i = 0; i < 10; ++i)
        events.Add(filledEvent(i)); // grows from 4 to 10, moving the records
    ASSERT_EQ(events.Count(), 10);
    for (int32 i = 0; i < 10; ++i)
        expectFilled(events[i], i);

    GuitarNoteEventList copy(events);
    GuitarNoteEventList assigned;
    // The target starts with a record of its own, so assignment has to replace contents: record 99
    // has four candidates where record 0 has one, and leftovers would fail the count.
    assigned.Add(filledEvent(99));
    assigned = events;
    for (int32 i = 0; i < 10; ++i) {
        expectFilled(copy[i], i);
        expectFilled(assigned[i], i);
    }
    // The copies own their candidate lists.
    copy[3].candidates.Add(guitar_position{5, 5, 5, 5});
    // Record 3 starts with four candidates and its copy now has five; a shared list would show
    // five here too.
    EXPECT_EQ(events[3].candidates.Count(), filledEvent(3).candidates.Count());

    GuitarNoteEventList moved(std::move(copy));
    // Reads the moved-from list on purpose: a move has to leave it empty.
    EXPECT_EQ(copy.Count(), 0);
    ASSERT_EQ(moved.Count(), 10);
    expectFilled(moved[0], 0);
    // The added candidate travels with the move, giving five, so expectFilled would fail for this
    // record.
    EXPECT_EQ(moved[3].candidates.Count(), filledEvent(3).candidates.Count() + 1);

    // Inserting at the front moves every record up by one.
    moved.Insert(filledEvent(50), 0);
    expectFilled(moved[0], 50);
    for (int32 i = 1; i < 10; ++i) {
        // Slot 4 now holds record 3 with its extra candidate.
        if (i != 4)
            expectFilled(moved[i], i - 1);
    }
    // Slots 1 and 2 hold records 0 and 1 after the insertion, so the swap puts record 1 first.
    std::swap(moved[1], moved[2]);
    expectFilled(moved[1], 1);
    expectFilled(moved[2], 0);
}

TEST(GuitarNoteEventArray, ReserveWithoutForceLeavesEnoughStorageAlone)
{
    GuitarNoteEventList events;
    for (int32 i = 0; i < 5; ++i)
        events.Add(filledEvent(i));
    // Kept only to compare addresses; growth further down may leave it dangling.
    const GuitarNoteEvent* storage = events.Items();
    const int32 capacity = events.Capacity();
    // Asks for exactly the present capacity, then for just the count: neither may reallocate or
    // shrink.
    events.Reserve(capacity);
    events.Reserve(5);
    EXPECT_EQ(events.Items(), storage);
    EXPECT_EQ(events.Capacity(), capacity);
    // One past the capacity forces growth, to exactly the requested size and not rounded up to a
    // growth step.
    events.Reserve(capacity + 1);
    EXPECT_EQ(events.Capacity(), capacity + 1);
    for (int32 i = 0; i < 5; ++i)
        expectFilled(events[i], i);
}
