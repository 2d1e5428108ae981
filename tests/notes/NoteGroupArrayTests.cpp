// NoteGroupArray and the group operations the rhythm modifiers use: collecting a group's notes,
// inserting groups, and rebuilding a list from edited groups.
#include "music/notes/NoteGroupArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "music/notes/PhraseNoteList.h"

namespace {

NoteGroup groupOf(int32 start, int32 sourceStart, int32 length, int32 end, std::vector<int32> indices)
{
    NoteGroup group;
    group.start = start;
    group.sourceStart = sourceStart;
    group.length = length;
    group.end = end;
    for (int32 index : indices)
        group.eventIndices.Add(index);
    return group;
}

TEST(NoteGroupArray, CollectNotes)
{
    PhraseNoteList list = MakePhraseList(1024, {{0, 100, 60}, {0, 120, 64}, {256, 50, 62}});
    list.events[1].MakeExpressionCurve(0);

    NoteGroup target;
    target.notes.Add(PhraseNoteEvent(999, 1, 1, 1));
    const NoteGroup indexed = groupOf(0, 0, 256, 120, {0, 1});
    indexed.CollectNotes(list, target);
    ASSERT_EQ(target.notes.Count(), 2) << "the target is filled afresh";
    EXPECT_EQ(target.notes[0].note_rendered, 60);
    EXPECT_EQ(target.notes[1].length, 120);
    EXPECT_EQ(target.notes[1].expression_curve, nullptr) << "copies leave the expression curve behind";
    EXPECT_EQ(target.notes.Capacity(), 2) << "exactly the room needed";

    // A group with notes of its own gives those, not its indexed events.
    NoteGroup again;
    target.CollectNotes(list, again);
    ASSERT_EQ(again.notes.Count(), 2);
    EXPECT_EQ(again.notes[1].note_rendered, 64);
    target.notes[0].start = 7;
    target.eventIndices.Add(2);
    target.CollectNotes(list, again);
    EXPECT_EQ(again.notes[0].start, 7);
    EXPECT_EQ(again.notes.Count(), 2);
}

TEST(NoteGroupArray, InsertAt)
{
    struct Case {
        const char* name;
        int32 index;
        std::vector<int32> starts;
    };
    const std::vector<Case> cases = {
        {"at the front", 0, {5, 0, 100}},
        {"between", 1, {0, 5, 100}},
        {"at the end", 2, {0, 100, 5}},
        {"beyond the end appends", 9, {0, 100, 5}},
        {"a negative index appends", -1, {0, 100, 5}},
    };
    for (const Case& c : cases) {
        NoteGroupArray groups;
        groups.InsertAt(groupOf(0, 0, 100, 50, {0}), -1);
        groups.InsertAt(groupOf(100, 100, 100, 150, {1}), 7);
        NoteGroup moved = groupOf(5, 5, 10, 10, {2, 3});
        const int32* indices = moved.eventIndices.Items();
        groups.InsertAt(std::move(moved), c.index);
        std::vector<int32> starts;
        for (const NoteGroup& group : groups)
            starts.push_back(group.start);
        EXPECT_EQ(starts, c.starts) << c.name;
        EXPECT_EQ(moved.eventIndices.Count(), 0) << c.name;
        bool found = false;
        for (const NoteGroup& group : groups)
            found = found || group.eventIndices.Items() == indices;
        EXPECT_TRUE(found) << c.name << ": the indices were moved, not copied";
    }
}

TEST(NoteGroupArray, Rebuild)
{
    PhraseNoteList list = MakePhraseList(1024, {{0, 100, 60}, {0, 80, 64}, {256, 50, 62}, {512, 30, 65}, {768, 10, 60}});
    NoteGroupArray groups;
    // Moved 32 later, sounding to its end 100: both notes 100 long at 32.
    groups.InsertAt(groupOf(32, 0, 256, 100, {0, 1, 99}), -1);
    // Its own notes, not event 2.
    NoteGroup own = groupOf(300, 300, 100, 364, {2});
    own.notes.Add(PhraseNoteEvent(300, 10, 72, 100));
    groups.InsertAt(std::move(own), -1);
    // No onset distance, then no sound: both lose their notes.
    groups.InsertAt(groupOf(512, 512, 0, 542, {3}), -1);
    groups.InsertAt(groupOf(768, 768, 256, 768, {4}), -1);
    // An earlier onset of the same note as the first group cuts it.
    groups.InsertAt(groupOf(100, 768, 100, 800, {4}), -1);
    groups.Rebuild(list);
    EXPECT_EQ(TimesOf(list), (EventTimes{{32, 68, 60}, {32, 100, 64}, {100, 32, 60}, {300, 64, 72}}));
    EXPECT_EQ(list.len, 1024);

    // Nothing to rebuild from empties the list.
    NoteGroupArray none;
    none.Rebuild(list);
    EXPECT_EQ(list.CountEvents(), 0);
    EXPECT_EQ(list.len, 1024);
}

} // namespace
