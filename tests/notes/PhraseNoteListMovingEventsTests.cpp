// Shifted copies and moving events between phrase note lists: inserting and appending
// shifted and indexed copies (from another list, from an empty one and from the list itself),
// copying the selection, and handing events over through pointer lists with their ownership
// (the events carry curve sets, so that a leak or a second delete shows under the address
// sanitizer).
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/TObjectList.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"

namespace {

// Gives the event a curve set of its own on the heap, with a single point at the position. Any set
// it had before is deleted by the assignment.
void addCurve(PhraseNoteEvent& event, int32 position)
{
    event.curves = std::make_unique<MIDICCCurveSet>();
    event.curves->AddCurve(1, 1, false, -1)->InsertPoint(position, 0.5f, 1.0f, 0, false);
}

PhraseNoteList sourceList()
{
    // Starts are 240 ticks apart and the notes differ, so the expected times show which source
    // event each copy came from.
    return MakePhraseList(1920, {{0, 100, 60}, {240, 100, 62}, {480, 100, 64}, {720, 100, 65}});
}

// The function gets the destination first and the source second. The destination begins with one
// event at 600 with note 40, which no source event has, so the row shows where the copies went
// relative to it.
struct CopyCase {
    const char* name;
    std::function<void(PhraseNoteList&, const PhraseNoteList&)> copy;
    EventTimes after;
};

TEST(PhraseNoteListMovingEvents, ShiftedAndIndexedCopies)
{
    // The end is exclusive: shifted by 480 the copies start at 480, 720, 960 and 1200, and with an
    // end of 960 only the first two go in. Inserting keeps the list sorted by start, even with a
    // negative start such as -240, while appending leaves the event at 600 in front.
    const std::vector<CopyCase> cases = {
        {"copies up to the end",
            [](PhraseNoteList& l, const PhraseNoteList& s) { l.InsertShiftedCopies(s.events, 480, 960); },
            {{480, 100, 60}, {600, 10, 40}, {720, 100, 62}}},
        {"an end of -1 stops nowhere",
            [](PhraseNoteList& l, const PhraseNoteList& s) { l.InsertShiftedCopies(s.events, 480, -1); },
            {{480, 100, 60}, {600, 10, 40}, {720, 100, 62}, {960, 100, 64}, {1200, 100, 65}}},
        {"every copy", [](PhraseNoteList& l, const PhraseNoteList& s) { l.InsertShifted(s.events, -240); },
            {{-240, 100, 60}, {0, 100, 62}, {240, 100, 64}, {480, 100, 65}, {600, 10, 40}}},
        {"indexed copies, clamped into the source",
            [](PhraseNoteList& l, const PhraseNoteList& s) {
                // Clamping turns 3, -5, 99, 1 into 3, 0, 3, 1. Shifted by 100 these start at 820,
                // 100, 820 and 340; the event picked twice is inserted twice.
                TArray<int32> indices = IndexArray({3, -5, 99, 1});
                l.InsertIndexedShifted(indices, s.events, 100);
                // The call uses up the index array, so a caller has to fill it again before
                // another call.
                EXPECT_EQ(indices.Count(), 0);
            },
            {{100, 100, 60}, {340, 100, 62}, {600, 10, 40}, {820, 100, 65}, {820, 100, 65}}},
        {"appended in no order", [](PhraseNoteList& l, const PhraseNoteList& s) { l.AppendShifted(s.events, 10); },
            {{600, 10, 40}, {10, 100, 60}, {250, 100, 62}, {490, 100, 64}, {730, 100, 65}}},
        {"appended with a note",
            [](PhraseNoteList& l, const PhraseNoteList& s) {
                // Index 7 is clamped to 3, the last source event, so the copies start at 480 and
                // 720.
                TArray<int32> indices = IndexArray({2, 7});
                l.AppendIndexedWithNote(indices, s.events, 0, 200);
                EXPECT_EQ(indices.Count(), 0);
                // An int8 cannot hold 200, so this field reads -56, while the note compared in the
                // expected times stays 200.
                EXPECT_EQ(l.events[1].note_index, int8(200)) << "the note's low byte";
            },
            {{600, 10, 40}, {480, 100, 200}, {720, 100, 200}}},
        {"an empty source inserts nothing and empties the indices",
            [](PhraseNoteList& l, const PhraseNoteList&) {
                // An empty source has no event an index could be clamped to, so even index 0 must
                // be dropped.
                const PhraseNoteList empty(960);
                TArray<int32> indices = IndexArray({0, 3});
                l.InsertIndexedShifted(indices, empty.events, 100);
                EXPECT_EQ(indices.Count(), 0);
                // Filled again because the call above emptied it; -1 also covers an index below
                // the range.
                indices = IndexArray({-1, 0});
                l.AppendIndexedWithNote(indices, empty.events, 0, 60);
                EXPECT_EQ(indices.Count(), 0);
            },
            {{600, 10, 40}}},
    };
    for (const CopyCase& c : cases) {
        PhraseNoteList list = MakePhraseList(1920, {{600, 10, 40}});
        // The source is a temporary that lives only until this call returns, so the times compared
        // next come from copies the list holds itself.
        c.copy(list, sourceList());
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }
}

// A list long enough that one more event moves its storage.
PhraseNoteList fullList()
{
    PhraseNoteList list(100000);
    // Adds exactly one growth step of events, so that the storage is full; the check after the
    // loop confirms it.
    for (int32 i = 0; i < PhraseNoteList::kGrowthStep; ++i) {
        PhraseNoteEvent event(i * 10, 10, 60 + i % 12, 100);
        addCurve(event, i);
        // Selects the even indexes, which is half the list as long as the growth step is even.
        event.flags |= i % 2 == 0 ? NOTE_SELECTED : 0;
        list.AddEvent(event);
    }
    EXPECT_EQ(list.events.Count(), list.events.Capacity());
    return list;
}

// Source and destination are the same array here. Adding the first copy moves the storage, so a
// function that still read through an old reference would use freed memory.
TEST(PhraseNoteListMovingEvents, SourcesInTheListItself)
{
    const int32 count = PhraseNoteList::kGrowthStep;
    const std::vector<std::pair<const char*, std::function<void(PhraseNoteList&)>>> copies = {
        {"InsertShiftedCopies", [](PhraseNoteList& l) { l.InsertShiftedCopies(l.events, 5000, -1); }},
        {"InsertShifted", [](PhraseNoteList& l) { l.InsertShifted(l.events, 5000); }},
        {"AppendShifted", [](PhraseNoteList& l) { l.AppendShifted(l.events, 5000); }},
        {"InsertIndexedShifted",
            [count](PhraseNoteList& l) {
                // Names every event once in order, so the indexed functions should copy the same
                // events as the plain ones.
                TArray<int32> indices;
                for (int32 i = 0; i < count; ++i)
                    indices.Add(i);
                l.InsertIndexedShifted(indices, l.events, 5000);
            }},
        {"AppendIndexedWithNote",
            [count](PhraseNoteList& l) {
                TArray<int32> indices;
                for (int32 i = 0; i < count; ++i)
                    indices.Add(i);
                l.AppendIndexedWithNote(indices, l.events, 5000, 60);
            }},
        {"AppendSelectedTo", [](PhraseNoteList& l) { l.AppendSelectedTo(l); }},
    };
    for (const auto& [name, copy] : copies) {
        PhraseNoteList list = fullList();
        copy(list);
        // Only the selected half is appended by AppendSelectedTo; the other functions copy every
        // event.
        const int32 added = std::string(name) == "AppendSelectedTo" ? count / 2 : count;
        ASSERT_EQ(list.CountEvents(), count + added) << name;
        for (int32 i = 0; i < added; ++i) {
            // The copies lie behind all the originals. For the inserting functions this relies on
            // the shift of 5000 being larger than the last original start, (kGrowthStep - 1) * 10.
            const PhraseNoteEvent& copied = list.events[count + i];
            ASSERT_NE(copied.curves, nullptr) << name;
            EXPECT_NE(copied.curves.get(), list.events[i].curves.get()) << name << ": a copy of its own";
        }
    }
}

TEST(PhraseNoteListMovingEvents, AppendSelectedTo)
{
    PhraseNoteList list = MakePhraseList(1920,
        {{0, 10, 60, NOTE_ABSOLUTE | NOTE_SELECTED}, {10, 10, 62}, {20, 10, 64, NOTE_DELETED},
            {30, 10, 65, NOTE_ABSOLUTE | NOTE_SELECTED}});
    PhraseNoteList destination = MakePhraseList(960, {{900, 10, 40}});
    // The destination keeps its event at 900 in front, since the copies are appended without
    // sorting. The source still has all four events afterwards, the deleted one included.
    list.AppendSelectedTo(destination);
    EXPECT_EQ(TimesOf(destination), (EventTimes{{900, 10, 40}, {0, 10, 60}, {30, 10, 65}}))
        << "appended, a deleted event is no selected note";
    EXPECT_EQ(list.CountEvents(), 4);
}

PhraseNoteList markedList()
{
    // Two unselected events are neighbours and one is last, so a removal that skipped the event
    // after a removed one would leave note 64 behind.
    PhraseNoteList list = MakePhraseList(1920,
        {{0, 10, 60, NOTE_ABSOLUTE | NOTE_SELECTED}, {10, 10, 62}, {20, 10, 64},
            {30, 10, 65, NOTE_ABSOLUTE | NOTE_SELECTED}, {40, 10, 67}});
    for (int32 i = 0; i < list.CountEvents(); ++i)
        addCurve(list.events[i], i);
    return list;
}

TEST(PhraseNoteListMovingEvents, MoveUnselectedTo)
{
    PhraseNoteList list = markedList();
    // The receiving list owns its pointers and deletes the moved events when it goes out of scope,
    // so the test frees nothing itself.
    TObjectList<PhraseNoteEvent*> moved;
    list.MoveUnselectedTo(moved);
    EXPECT_EQ(TimesOf(list), (EventTimes{{0, 10, 60}, {30, 10, 65}}));
    ASSERT_EQ(moved.Count(), 3);
    const std::vector<int32> notes = {62, 64, 67};
    for (int32 i = 0; i < 3; ++i) {
        // The moved events arrive in their original order, not reversed by the removal.
        EXPECT_EQ(moved.ItemAt(i)->note_rendered, notes[size_t(i)]);
        ASSERT_NE(moved.ItemAt(i)->curves, nullptr) << "each copy has its own curves";
    }

    // With nothing to move, the pointer list stays empty and the event stays in place.
    PhraseNoteList allSelected = MakePhraseList(1920, {{0, 10, 60, NOTE_ABSOLUTE | NOTE_SELECTED}});
    TObjectList<PhraseNoteEvent*> none;
    allSelected.MoveUnselectedTo(none);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(allSelected.CountEvents(), 1);
}

TEST(PhraseNoteListMovingEvents, InsertEventsEmptiesThePointerList)
{
    // An owning list: its events are deleted when it is emptied.
    PhraseNoteList list = MakePhraseList(1920, {{500, 10, 40}});
    TObjectList<PhraseNoteEvent*> owned;
    // Added with the later start first, so the sorted result below comes from the insertion and
    // not from the order of the pointers.
    for (int32 start : {900, 100}) {
        auto* event = new PhraseNoteEvent(start, 10, 60, 100);
        addCurve(*event, start);
        owned.Add(event);
    }
    list.InsertEvents(owned);
    EXPECT_EQ(owned.Count(), 0);
    EXPECT_EQ(TimesOf(list), (EventTimes{{100, 10, 60}, {500, 10, 40}, {900, 10, 60}}));
    // The original was deleted when the owning list was emptied, so the inserted event must have a
    // curve set of its own.
    ASSERT_NE(list.events[0].curves, nullptr);

    // A list that owns nothing: the events stay the caller's.
    PhraseNoteEvent kept(50, 10, 62, 100);
    TList<PhraseNoteEvent*> borrowed;
    borrowed.Add(&kept);
    // A null pointer is skipped: the list grows only from three events to four.
    borrowed.Add(nullptr);
    list.InsertEvents(borrowed);
    EXPECT_EQ(borrowed.Count(), 0);
    EXPECT_EQ(list.CountEvents(), 4);
    // The event lives on the stack, so the call may neither delete it nor change it.
    EXPECT_EQ(kept.start, 50);

    // Pointers into the list itself, whose storage the insertions move.
    PhraseNoteList full = fullList();
    // The pointers are valid only while the storage stays put, so nothing may be added to the list
    // between collecting them and the call.
    TList<PhraseNoteEvent*> own;
    for (int32 i = 0; i < full.CountEvents(); ++i)
        own.Add(&full.events[i]);
    full.InsertEvents(own);
    ASSERT_EQ(full.CountEvents(), 2 * PhraseNoteList::kGrowthStep);
    // The original starts are 10 ticks apart and all differ, so after sorting each original and
    // its copy form a pair at i and i + 1.
    for (int32 i = 0; i + 1 < full.CountEvents(); i += 2) {
        EXPECT_EQ(full.events[i].start, full.events[i + 1].start) << "each next to its copy";
        EXPECT_NE(full.events[i].curves.get(), full.events[i + 1].curves.get());
    }
}

// Unlike InsertEvents, TakeEvents takes over the events themselves and frees them whether or not
// the pointer list owns its items.
TEST(PhraseNoteListMovingEvents, TakeEventsDeletesEachOnce)
{
    PhraseNoteList list = MakePhraseList(1920, {{500, 10, 40}});
    // Owning: the list must not delete the taken events a second time.
    TObjectList<PhraseNoteEvent*> owned;
    // Not owning: the taken events would leak if they were not deleted.
    TList<PhraseNoteEvent*> handedOver;
    // The second list gets each start plus 1, so its events have to be sorted in between those of
    // the first.
    for (int32 start : {900, 100, 300}) {
        auto* event = new PhraseNoteEvent(start, 10, 60, 100);
        addCurve(*event, start);
        owned.Add(event);
        auto* other = new PhraseNoteEvent(start + 1, 10, 62, 100);
        addCurve(*other, start);
        handedOver.Add(other);
    }
    // A null entry must be passed over without adding an event.
    owned.Add(nullptr);
    list.TakeEvents(owned);
    list.TakeEvents(handedOver);
    EXPECT_EQ(owned.Count(), 0);
    EXPECT_EQ(handedOver.Count(), 0);
    EXPECT_EQ(TimesOf(list),
        (EventTimes{{100, 10, 60}, {101, 10, 62}, {300, 10, 60}, {301, 10, 62}, {500, 10, 40}, {900, 10, 60},
            {901, 10, 62}}));
    for (const PhraseNoteEvent& event : list.events)
        EXPECT_EQ(event.curves != nullptr, event.start != 500) << event.start;

    // Moving the unselected events out and taking them back gives the list again, sorted.
    PhraseNoteList marked = markedList();
    TList<PhraseNoteEvent*> moved;
    // This list does not own its items, so after this call the moved events belong to nobody until
    // TakeEvents frees them.
    marked.MoveUnselectedTo(moved);
    marked.TakeEvents(moved);
    EXPECT_EQ(TimesOf(marked), TimesOf(markedList()));
}

} // namespace
