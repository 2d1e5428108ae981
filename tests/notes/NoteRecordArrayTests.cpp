// The arrays the note-list operations keep their records in: events inserted at 0 of an empty
// array and past the count, removals at -1 and at the count of every record array, and the
// note group's ownership of its arrays on copy, move and self-assignment.
#include <gtest/gtest.h>

#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "music/notes/NoteGroup.h"
#include "music/notes/NoteSegment.h"
#include "music/notes/PhraseNoteListSections.h"

namespace {

TEST(NoteRecordArrays, InsertingEvents)
{
    PhraseNoteList list(1024);
    list.events.Insert(PhraseNoteEvent(10, 5, 60, 100), 0);
    // The array holds one event here, so 7 lies past the count and the event is appended. The -1
    // on the next line appends as well, whereas 0 puts the event in front.
    list.events.Insert(PhraseNoteEvent(20, 5, 61, 100), 7);
    list.events.Insert(PhraseNoteEvent(30, 5, 62, 100), -1);
    list.events.Insert(PhraseNoteEvent(0, 5, 63, 100), 0);
    EXPECT_EQ(TimesOf(list), (EventTimes{{0, 5, 63}, {10, 5, 60}, {20, 5, 61}, {30, 5, 62}}));
}

// The array must hold at least one record, as the final step removes the last one to show that a
// valid index still works. Callers can rely on exactly that one record being gone afterwards.
template <typename Record>
void expectRemovalsOutsideChangeNothing(TArray<Record>& array, const char* what)
{
    const int32 count = array.Count();
    array.RemoveAt(-1);
    array.RemoveAt(count);
    EXPECT_EQ(array.Count(), count) << what;
    array.RemoveAt(count - 1);
    EXPECT_EQ(array.Count(), count - 1) << what;
}

TEST(NoteRecordArrays, RemovalsOutsideTheArray)
{
    PhraseNoteList list = MakePhraseList(1024, {{0, 5}, {10, 5, 61}});
    // Of the two events the one at 10 is removed, so the first is left; it was given no note value
    // and reads as 60.
    expectRemovalsOutsideChangeNothing(list.events, "events");
    EXPECT_EQ(TimesOf(list), (EventTimes{{0, 5, 60}}));
    TArray<int32> values{1, 2, 3};
    expectRemovalsOutsideChangeNothing(values, "values");
    EXPECT_EQ(IndicesOf(values), (std::vector<int32>{1, 2}));
    TArray<NoteGroup> groups;
    groups.Add(NoteGroup());
    groups.Add(NoteGroup());
    expectRemovalsOutsideChangeNothing(groups, "groups");
    TArray<NoteSegment> segments;
    InsertNew(segments, 0);
    InsertNew(segments, 0);
    expectRemovalsOutsideChangeNothing(segments, "segments");
    TArray<PhraseNoteList::note_start> sections;
    sections.Add(PhraseNoteList::note_start{});
    sections.Add(PhraseNoteList::note_start{});
    expectRemovalsOutsideChangeNothing(sections, "sections");
}

TEST(NoteRecordArrays, GroupsOwnTheirArrays)
{
    NoteGroup group;
    group.start = 7;
    group.eventIndices.Add(3);
    group.notes.Add(PhraseNoteEvent(0, 10, 60, 100));
    // A second name for the group, so that both assignments below have the same object on each
    // side. An assignment that emptied its target before reading the source would lose the arrays.
    NoteGroup& same = group;
    group = same;
    group = std::move(same);
    EXPECT_EQ(group.notes.Count(), 1) << "assigned to itself";
    EXPECT_EQ(IndicesOf(group.eventIndices), (std::vector<int32>{3}));
    NoteGroup moved;
    moved = std::move(group);
    EXPECT_EQ(moved.start, 7);
    EXPECT_EQ(moved.notes.Count(), 1);
    // Moving takes the arrays over, and the source is left with empty ones.
    EXPECT_TRUE(group.notes.IsEmpty());
    EXPECT_TRUE(group.eventIndices.IsEmpty());
    NoteGroup copy(moved);
    // Changing the copy's event would show up in the other group if both shared one array.
    copy.notes[0].start = 99;
    EXPECT_EQ(moved.notes[0].start, 0) << "copies are deep";
}

} // namespace
